#include "postprocessor/DataLine.h"

#include "postprocessor/FieldNumber.h"

#include <bit>
#include <cstring>

namespace tervan {

namespace {

// Where the spaces from p on end: a word at a time, the first byte that is
// not a space found from its bits.
const char* SpacesEnd(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, 8);
        w ^= 0x2020202020202020ULL;
        if (w != 0)
            return p + std::countr_zero(w) / 8;
    }
    while (p != end && *p == ' ')
        ++p;
    return p;
}

// One number of the line, the rest of the line's last lower-case "e" known:
// the first lower-case "e" of the rest, else its first "E", sets the width
// when it stands in this field.
[[gnu::always_inline]] inline void AddField(TLineFields& fields, const TFieldScan& scan,
                                            const char* field, std::size_t at,
                                            std::size_t lastLower) {
    if (scan.exponentLetter != std::string_view::npos) {
        const bool lower = field[scan.exponentLetter] == 'e';
        if ((lower || lastLower == std::string_view::npos || lastLower < at) &&
            scan.exponentLetter + 1 < fields.digits)
            fields.digits = static_cast<std::uint16_t>(scan.exponentLetter + 1);
    }
    if (fields.count <= TGraphData::kMaxGraphs)
        StoreFieldValue(scan, fields.values[fields.count]);
    ++fields.count;
}

// The common data line: no tabs, numbers two or more spaces apart; false for
// anything else (a single space inside a field, a field that is not a
// number), which the normalised way decides.
bool ParseRawLine(std::string_view line, bool skipFirstColumn, TLineFields& fields) {
    if (std::memchr(line.data(), '\t', line.size()) != nullptr)
        return false;
    const char* const lineStart = line.data();
    const char* const end = lineStart + line.size();
    const char* p = lineStart;
    while (p != end && *p == ' ')
        ++p;
    auto skipRun = [end](const char* q, bool& ends) {
        // At a field's end: two or more spaces, or spaces up to the line end.
        const char* r = SpacesEnd(q, end);
        ends = r == end;
        return r - q >= 2 || ends ? r : nullptr;
    };
    if (skipFirstColumn) {
        // The first field ends at the first two spaces.
        const char* space =
            static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(end - p)));
        if (space == nullptr || space + 1 == end || space[1] != ' ')
            return false;
        bool ends = false;
        p = skipRun(space, ends);
        if (ends)
            return false;
    }
    const char* const base = p;
    const std::size_t lastLower =
        std::string_view(base, static_cast<std::size_t>(end - base)).rfind('e');
    for (;;) {
        TFieldScan scan = ScanField(p, end, lineStart);
        const char* next = p + scan.length;
        if (!scan.number)
            return false;
        bool ends = next == end;
        const char* after = ends ? end : (*next == ' ' ? skipRun(next, ends) : nullptr);
        if (after == nullptr)
            return false;
        AddField(fields, scan, p, static_cast<std::size_t>(p - base), lastLower);
        if (ends)
            return true;
        p = after;
    }
}

} // namespace

void NormaliseLine(std::string_view line, std::string& out) {
    out.resize(line.size() + 3);
    char* o = out.data();
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        i = line.size();
    const char* p = line.data() + i;
    const char* end = line.data() + line.size();
    if (line.find('\t', i) != std::string_view::npos) {
        for (; p != end; ++p) {
            if (*p == '\t')
                *o++ = kFieldSeparator;
            else if (*p != ' ')
                *o++ = *p;
        }
    } else {
        while (p != end) {
            const char* space =
                static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(end - p)));
            const char* q = space != nullptr ? space : end;
            std::memcpy(o, p, static_cast<std::size_t>(q - p));
            o += q - p;
            p = q;
            while (q != end && *q == ' ')
                ++q;
            if (q - p >= 2)
                *o++ = kFieldSeparator;
            p = q;
        }
    }
    for (int k = 0; k < 3; ++k)
        *o++ = kFieldSeparator;
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string NormaliseLine(std::string_view line) {
    std::string out;
    NormaliseLine(line, out);
    return out;
}

bool ParseNormalisedLine(std::string_view s, bool skipFirstColumn, TLineFields& fields) {
    std::string_view rest = s;
    if (skipFirstColumn) {
        std::size_t sep = rest.find(kFieldSeparator);
        rest = rest.substr(sep == std::string_view::npos ? rest.size() : sep + 1);
    }
    const std::size_t lastLower = rest.rfind('e');
    const char* const base = rest.data();
    const char* const end = base + rest.size();
    const char* p = base;
    do {
        // A field is a number up to the next separator; an empty field, or
        // one that holds more than a number, is not.
        TFieldScan scan = ScanField(p, end, s.data());
        const char* next = p + scan.length;
        if (!scan.number || next == end || *next != kFieldSeparator)
            return false;
        AddField(fields, scan, p, static_cast<std::size_t>(p - base), lastLower);
        p = next + 1;
    } while (!(end - p >= 2 && p[0] == kFieldSeparator && p[1] == kFieldSeparator));
    return true;
}

bool ParseDataLine(std::string_view line, bool skipFirstColumn, TLineFields& fields,
                   std::string& scratch) {
    const std::uint16_t digits = fields.digits;
    if (ParseRawLine(line, skipFirstColumn, fields))
        return true;
    fields.count = 0;
    fields.digits = digits;
    NormaliseLine(line, scratch);
    return ParseNormalisedLine(scratch, skipFirstColumn, fields);
}

} // namespace tervan
