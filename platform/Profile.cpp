/*
 * Parses an INI text into an index of offsets and answers look-ups from it. The loaders hand the
 * text to FromText, which cuts it into line spans; Examine then picks out headers and keys and
 * fills the hash table that FindSection and FindKeyLine probe. A change goes round again:
 * SetString collects the lines as views, alters or adds to them, and Assign builds a new text and
 * index. The line end style is held apart from the text, so that Text can put it back for saving.
 */
#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

namespace tervan {

namespace {

constexpr std::size_t npos = std::string::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The helpers look at the lines in place: the library's profiles are read at
// every start, and copying each line and key costs more than the look-up.
std::string_view Trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    // The result is a slice of s even when empty: Examine subtracts text_.data() from such a slice
    // to get an offset.
    return s.substr(b, e - b);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The section name of a "[name]" line, or none.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    std::size_t close = t.find(']');
    // Without a closing bracket the name runs to the end of the line: "[abc" gives close = 4 and
    // the name "abc", a lone "[" an empty name.
    if (close == npos)
        close = t.size();
    return Trim(t.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    std::string_view t = Trim(line);
    return !t.empty() && t.front() == ';';
}

std::string_view CleanValue(std::string_view raw) {
    std::string_view v = Trim(raw);
    // The size test keeps a lone quote, which is its own front and back. One pair is removed, and
    // blanks inside it stay.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// FNV-1a over the names with bit 5 set in every byte: a letter and its
// capital meet in the same slot (and a few other pairs, which the compare
// that follows tells apart).
constexpr std::uint32_t kHashStart = 2166136261u;

// Takes a running hash so that a key can be hashed on top of its section. Names that EqualsNoCase
// calls equal must hash alike, or a probe would start at the wrong slot and miss the entry: "A"
// (0x41) and "a" (0x61) both go in as 0x61.
std::uint32_t HashLower(std::uint32_t h, std::string_view s) {
    for (char c : s)
        h = (h ^ (static_cast<unsigned char>(c) | 0x20u)) * 16777619u;
    return h;
}

std::uint32_t SectionHash(std::string_view section) {
    return HashLower(kHashStart, section);
}

// An entry's hash goes on from its section's.
std::uint32_t EntryHashStart(std::string_view section) {
    // HashLower never feeds in a byte without bit 5, so the bare line feed (0x0A) marks the
    // border: section "ab" with key "c" differs in its input from section "a" with key "bc".
    return (HashLower(kHashStart, section) ^ '\n') * 16777619u;
}

std::uint32_t EntryHash(std::string_view section, std::string_view key) {
    return HashLower(EntryHashStart(section), key);
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Names are mostly asked for as they are written: a byte is lowered only
    // where the two differ.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

ProfileFile ProfileFile::FromText(std::string text) {
    ProfileFile p;
    // No settings file comes near 4 GiB; the lines' offsets are 32 bits.
    if (text.empty() || text.size() >= UINT32_MAX)
        return p;
    p.lineEnd_ = text.find("\r\n") != npos || text.find('\n') == npos ? "\r\n" : "\n";
    p.text_ = std::move(text);
    const std::string_view all = p.text_;
    std::size_t start = 0;
    // "a\r\nb" gives the spans {0, 1} and {3, 1}, the second without a line end. A text that ends
    // in a line feed leaves by the loop condition instead, so no empty last line is added and
    // finalLineEnd_ stays true.
    while (start < all.size()) {
        const std::size_t nl = all.find('\n', start);
        std::size_t end = nl == npos ? all.size() : nl;
        const bool cr = end > start && all[end - 1] == '\r';
        if (cr)
            --end;
        Line line;
        line.offset = static_cast<std::uint32_t>(start);
        line.length = static_cast<std::uint32_t>(end - start);
        p.lines_.push_back(line);
        if (nl == npos) {
            p.finalLineEnd_ = false;
            p.finalCr_ = cr;
            break;
        }
        start = nl + 1;
    }
    p.Examine();
    return p;
}

ProfileFile ProfileFile::Load(const std::string& path) {
    std::string text;
    if (ReadRegularFile(path, text, UINT32_MAX - 1) != 0)
        return {};
    return FromText(std::move(text));
}

std::optional<ProfileFile> ProfileFile::LoadForUpdate(const std::string& path) {
    std::string text;
    // The limit matches the size test in FromText. A larger file has to fail here, since FromText
    // would return an empty profile for it and a save would then replace the file.
    const int err = ReadRegularFile(path, text, UINT32_MAX - 1);
    if (err == ENOENT)
        return ProfileFile();
    if (err != 0)
        return std::nullopt;
    return FromText(std::move(text));
}

std::string_view ProfileFile::LineText(std::size_t i) const {
    return std::string_view(text_).substr(lines_[i].offset, lines_[i].length);
}

std::string_view ProfileFile::KeyOf(const Line& line) const {
    return std::string_view(text_).substr(line.keyOffset, line.keyLength);
}

std::string_view ProfileFile::NameOf(std::int32_t section) const {
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return std::string_view(text_).substr(s.nameOffset, s.nameLength);
}

void ProfileFile::Assign(const std::vector<std::string_view>& lines) {
    std::string joined;
    std::vector<Line> spans;
    spans.reserve(lines.size());
    for (std::string_view text : lines) {
        Line line;
        line.offset = static_cast<std::uint32_t>(joined.size());
        line.length = static_cast<std::uint32_t>(text.size());
        spans.push_back(line);
        joined.append(text);
        joined += '\n';
    }
    // Replaced only now, because the views passed in by SetString point into the old text_.
    text_ = std::move(joined);
    lines_ = std::move(spans);
    Examine();
}

void ProfileFile::Examine() {
    // The kinds of the lines are not reset: FromText and Assign pass in fresh lines of kind Other,
    // and a line skipped below keeps that.
    sections_.clear();
    std::size_t capacity = 8;
    // A power of two lets the mask stand in for a modulo. A line is inserted at most once, so the
    // table stays at most half full and every probe meets a free slot to stop at; 5 lines give 16
    // slots.
    while (capacity < 2 * lines_.size())
        capacity *= 2;
    table_.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    const auto insert = [this, mask](std::uint32_t hash, std::size_t line) {
        std::size_t slot = hash & mask;
        while (table_[slot] != 0)
            slot = (slot + 1) & mask;
        table_[slot] = static_cast<std::uint32_t>(line + 1);
    };
    std::int32_t current = -1; // a later occurrence of a section has no keys to find
    std::uint32_t entryStart = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view text = LineText(i);
        // The tests of SectionName and SplitKeyLine, made on the line's first
        // non-blank character once.
        std::size_t first = 0;
        while (first < text.size() && IsBlank(text[first]))
            ++first;
        if (first == text.size())
            continue;
        if (text[first] == '[') {
            const std::string_view name = *SectionName(text);
            // Searches the table as filled so far, so a hit means an earlier header has this name.
            // The keys below this one are then passed over until the next header.
            if (FindSection(name) != npos) {
                current = -1;
                continue;
            }
            current = static_cast<std::int32_t>(sections_.size());
            sections_.push_back({static_cast<std::uint32_t>(name.data() - text_.data()),
                                 static_cast<std::uint32_t>(name.size()), i + 1});
            lines_[i].kind = LineKind::Header;
            lines_[i].section = current;
            insert(SectionHash(name), i);
            entryStart = EntryHashStart(name);
            continue;
        }
        if (current < 0 || text[first] == ';')
            continue;
        // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
        const std::size_t eq = text.find('=', first);
        if (eq == npos)
            continue;
        const std::string_view k = Trim(text.substr(first, eq - first));
        if (k.empty())
            continue;
        // A later line of the same key sits further along the probe sequence,
        // so a look-up meets the first one first.
        Line& line = lines_[i];
        line.kind = LineKind::Key;
        line.section = current;
        line.keyOffset = static_cast<std::uint32_t>(k.data() - text_.data());
        line.keyLength = static_cast<std::uint32_t>(k.size());
        // eq counts from the line's start: "name = 5" at offset 10 has eq = 5, so the value begins
        // at 16, its blank still to be trimmed by CleanValue.
        line.valueOffset = static_cast<std::uint32_t>(line.offset + eq + 1);
        insert(HashLower(entryStart, k), i);
    }
}

std::size_t ProfileFile::FindSection(std::string_view section) const {
    if (table_.empty())
        return npos;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = SectionHash(section) & mask; table_[slot] != 0;
         slot = (slot + 1) & mask) {
        const Line& line = lines_[table_[slot] - 1];
        // Key lines share the table and may lie on the same probe path.
        if (line.kind != LineKind::Header)
            continue;
        if (EqualsNoCase(NameOf(line.section), section))
            return sections_[static_cast<std::size_t>(line.section)].body;
    }
    return npos;
}

std::size_t ProfileFile::FindKeyLine(std::string_view section, std::string_view key) const {
    if (table_.empty())
        return npos;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = EntryHash(section, key) & mask; table_[slot] != 0;
         slot = (slot + 1) & mask) {
        const std::size_t i = table_[slot] - 1;
        const Line& line = lines_[i];
        // Different names can share a slot or even a full hash, so both names are compared, not
        // just the key. The section's stored name is enough for that; FindSection is not needed.
        if (line.kind == LineKind::Key && EqualsNoCase(KeyOf(line), key) &&
            EqualsNoCase(NameOf(line.section), section))
            return i;
    }
    return npos;
}

std::optional<std::string_view> ProfileFile::FindView(std::string_view section,
                                                      std::string_view key) const {
    const std::size_t i = FindKeyLine(section, key);
    if (i == npos)
        return std::nullopt;
    const Line& line = lines_[i];
    return CleanValue(std::string_view(text_).substr(line.valueOffset,
                                                     line.offset + line.length - line.valueOffset));
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
    if (auto value = FindView(section, key))
        return std::string(*value);
    return std::nullopt;
}

std::string_view ProfileFile::GetView(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, std::size_t bufferSize) const {
    const std::string_view value = FindView(section, key).value_or(defaultValue);
    // Keeps bufferSize - 1 from wrapping round to the largest size. A size of 4 cuts "hello" to
    // "hel".
    if (bufferSize == 0)
        return {};
    return value.substr(0, bufferSize - 1);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t bufferSize) const {
    return std::string(GetView(section, key, defaultValue, bufferSize));
}

void ProfileFile::SetString(const std::string& section, const std::string& key,
                            const std::string& value) {
    const std::size_t body = FindSection(section);
    const std::size_t line = FindKeyLine(section, key);
    std::vector<std::string_view> lines;
    lines.reserve(lines_.size() + 2);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        lines.push_back(LineText(i));
    // Both strings are declared out here because lines holds views of them until Assign has copied
    // the text.
    std::string header;
    std::string changed;
    if (body == npos) {
        header = "[" + section + "]";
        changed = key + "=" + value;
        lines.push_back(header);
        lines.push_back(changed);
        finalLineEnd_ = true;
    } else if (line != npos) {
        const std::string_view text = lines[line];
        // Keeps the indent, the key's spelling and the blanks before the "=": "  Name = old" set
        // to "new" becomes "  Name =new".
        changed = std::string(text.substr(0, text.find('=') + 1)) + value;
        lines[line] = changed;
    } else {
        // After the section's last entry, so blank separators and a comment
        // that introduces the next section stay where they are.
        std::size_t insertAt = body;
        // With "[a]", "x=1", a blank line, "; next" and "[b]", the scan stops at index 4 and
        // insertAt is 2, right below "x=1". A section without entries gets the key directly under
        // its header.
        for (std::size_t i = body; i < lines.size() && !SectionName(lines[i]); ++i) {
            if (!Trim(lines[i]).empty() && !IsComment(lines[i]))
                insertAt = i + 1;
        }
        changed = key + "=" + value;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), changed);
        // lines has already grown by one, so this asks whether the new line is the last.
        if (insertAt == lines.size() - 1)
            finalLineEnd_ = true;
    }
    Assign(lines);
}

std::string ProfileFile::Text() const {
    std::string out;
    // After Assign text_ holds one byte of line end per line; the extra byte per line makes room
    // for CRLF.
    out.reserve(text_.size() + lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += LineText(i);
        if (i + 1 < lines_.size() || finalLineEnd_)
            out += lineEnd_;
        else if (finalCr_)
            out += '\r';
    }
    return out;
}

bool ProfileFile::Save(const std::string& path) const {
    return WriteFileAtomically(path, Text());
}

std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& defaultValue,
                             std::size_t bufferSize) {
    // GetString copies the value, which must outlive the temporary profile; a view from GetView
    // would not.
    return ProfileFile::Load(path).GetString(section, key, defaultValue, bufferSize);
}

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
    // A missing file starts as an empty profile, so the first write produces the section header
    // and the key line, both ended with CRLF.
    std::optional<ProfileFile> p = ProfileFile::LoadForUpdate(path);
    if (!p)
        return false;
    p->SetString(section, key, value);
    return p->Save(path);
}

} // namespace tervan
