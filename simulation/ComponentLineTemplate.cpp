#include "simulation/ComponentLineTemplate.h"

#include "simulation/NetlistLines.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tervan {

namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Length of the keyword of a reference, by its first letter; 0 for none.
std::size_t KeywordLength(char first) {
    switch (first) {
    case 'N': // NODES
    case 'V': // VALUE
    case 'M': // MODEL
        return 5;
    case 'S': // STRING
        return 6;
    case 'C': // CIRCUIT
        return 7;
    default:
        return 0;
    }
}

} // namespace

TComponentLineTemplate::TComponentLineTemplate(std::string_view defText) {
    // The definition text from its second character on, read upper-cased.
    std::string text;
    if (defText.size() > 1)
        AppendNetlistText(text, defText.substr(1));
    std::transform(text.begin(), text.end(), text.begin(), Upper);
    int values = 0; // value references seen
    TPart part;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t slash = text.find('\\', i);
        const std::size_t end = slash == std::string::npos ? text.size() : slash;
        part.Text.append(text, i, end - i);
        if (slash == std::string::npos)
            break;
        std::size_t k = slash + 1;
        if (k < text.size() && text[k] == '#')
            ++k;
        const std::size_t length = k < text.size() ? KeywordLength(text[k]) : 0;
        if (length == 0) {
            // Not a reference (the library refuses such texts): keep it as text.
            part.Text += '\\';
            i = slash + 1;
            continue;
        }
        const bool nodesRef = text[k] == 'N';
        k = std::min(text.size(), k + length);
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
            ++k;
        i = k;
        part.Reference = nodesRef ? kNodes : values++;
        parts_.push_back(std::move(part));
        part = TPart();
    }
    if (!part.Text.empty())
        parts_.push_back(std::move(part));
}

namespace {

// Copies text to out, every control character written as a space.
char* PutNetlistText(char* out, std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        *out++ = (u < 0x20 || u == 0x7F) ? ' ' : c;
    }
    return out;
}

char* PutPinList(char* out, std::span<const std::uint16_t> nodes) {
    for (std::uint16_t n : nodes) {
        *out++ = ' ';
        out = std::to_chars(out, out + 5, n).ptr;
    }
    return out;
}

} // namespace

// The line is written into room reserved at the end of out for its longest
// form, then cut to what was written: one growth of out a line instead of
// one for every piece.
void TComponentLineTemplate::Append(std::string& out, std::string_view name,
                                    const std::vector<TParamDef>& params,
                                    std::span<const std::optional<std::string_view>> values,
                                    std::span<const std::uint16_t> nodes) const {
    const auto valueAt = [&](int reference) -> const std::string_view* {
        const auto index = static_cast<std::size_t>(reference);
        if (index >= values.size() || !values[index] || IsNoneName(*values[index]))
            return nullptr;
        return &*values[index];
    };
    const auto paramAt = [&](int reference) -> const TParamDef* {
        const auto index = static_cast<std::size_t>(reference);
        return index < params.size() ? &params[index] : nullptr;
    };

    std::size_t room = name.size();
    for (const TPart& part : parts_) {
        room += part.Text.size();
        if (part.Reference == kNodes) {
            room += 6 * nodes.size(); // a space and at most five digits
        } else if (part.Reference != kNoReference) {
            if (const std::string_view* value = valueAt(part.Reference)) {
                room += value->size();
                if (const TParamDef* def = paramAt(part.Reference)) {
                    room += def->Prefix ? def->Prefix->size() + 1 : 0;
                    room += def->Suffix ? def->Suffix->size() + 1 : 0;
                }
            }
        }
    }
    const std::size_t start = out.size();
    out.resize(start + room);
    char* at = PutNetlistText(out.data() + start, name);
    for (const TPart& part : parts_) {
        at = std::copy(part.Text.begin(), part.Text.end(), at);
        if (part.Reference == kNodes) {
            at = PutPinList(at, nodes);
            continue;
        }
        if (part.Reference == kNoReference)
            continue;
        const std::string_view* value = valueAt(part.Reference);
        if (!value)
            continue;
        const TParamDef* def = paramAt(part.Reference);
        if (def && def->Prefix) {
            at = PutNetlistText(at, *def->Prefix);
            *at++ = ' ';
        }
        at = PutNetlistText(at, *value);
        if (def && def->Suffix) {
            at = PutNetlistText(at, *def->Suffix);
            *at++ = ' ';
        }
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

} // namespace tervan
