#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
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
    if (close == npos)
        close = t.size();
    return Trim(t.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    std::string_view t = Trim(line);
    return !t.empty() && t.front() == ';';
}

// Splits "key=value" into its trimmed key and raw value; false for other lines.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    if (IsComment(line))
        return false;
    std::size_t eq = line.find('=');
    if (eq == npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = line.substr(eq + 1);
    return !key.empty();
}

std::string CleanValue(std::string_view raw) {
    std::string_view v = Trim(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Appends s in lower case.
void AppendLower(std::string& out, std::string_view s) {
    for (char c : s)
        out += LowerAscii(c);
}

std::string Lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    AppendLower(out, s);
    return out;
}

// The index's key of an entry: section '\n' key, in lower case.
std::string EntryKey(std::string_view section, std::string_view key) {
    std::string out;
    out.reserve(section.size() + key.size() + 1);
    AppendLower(out, section);
    out += '\n';
    AppendLower(out, key);
    return out;
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

ProfileFile ProfileFile::FromText(const std::string& text) {
    ProfileFile p;
    if (text.empty())
        return p;
    p.lineEnd_ = text.find("\r\n") != npos || text.find('\n') == npos ? "\r\n" : "\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == npos ? npos : nl - start);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr)
            line.pop_back();
        p.lines_.push_back({line});
        if (nl == npos) {
            p.finalLineEnd_ = false;
            p.finalCr_ = cr;
            break;
        }
        start = nl + 1;
    }
    return p;
}

ProfileFile ProfileFile::Load(const std::string& path) {
    std::string text;
    if (ReadRegularFile(path, text) != 0)
        return {};
    return FromText(text);
}

void ProfileFile::BuildIndex() const {
    index_.sections.clear();
    index_.keys.clear();
    std::string current;
    bool inFirstOccurrence = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = SectionName(lines_[i].text)) {
            current = Lower(*name);
            inFirstOccurrence = index_.sections.emplace(current, i + 1).second;
            continue;
        }
        std::string_view k;
        std::string_view v;
        if (inFirstOccurrence && SplitKeyLine(lines_[i].text, k, v))
            index_.keys.emplace(EntryKey(current, k), i);
    }
    index_.valid = true;
}

std::size_t ProfileFile::FindSection(const std::string& section) const {
    if (!index_.valid)
        BuildIndex();
    auto it = index_.sections.find(Lower(section));
    return it == index_.sections.end() ? npos : it->second;
}

std::size_t ProfileFile::FindKeyLine(const std::string& section, const std::string& key) const {
    if (!index_.valid)
        BuildIndex();
    auto it = index_.keys.find(EntryKey(section, key));
    return it == index_.keys.end() ? npos : it->second;
}

std::optional<std::string> ProfileFile::Find(const std::string& section,
                                             const std::string& key) const {
    std::size_t line = FindKeyLine(section, key);
    if (line == npos)
        return std::nullopt;
    std::string_view k;
    std::string_view v;
    SplitKeyLine(lines_[line].text, k, v);
    return CleanValue(v);
}

std::string ProfileFile::GetString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue, std::size_t bufferSize) const {
    std::string value = Find(section, key).value_or(defaultValue);
    if (bufferSize == 0)
        return {};
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

void ProfileFile::SetString(const std::string& section, const std::string& key,
                            const std::string& value) {
    std::size_t body = FindSection(section);
    std::size_t line = FindKeyLine(section, key);
    index_.valid = false;
    if (body == npos) {
        lines_.push_back({"[" + section + "]"});
        lines_.push_back({key + "=" + value});
        finalLineEnd_ = true;
        return;
    }
    if (line != npos) {
        std::string& text = lines_[line].text;
        text = text.substr(0, text.find('=') + 1) + value;
        return;
    }
    // After the section's last entry, so blank separators and a comment that
    // introduces the next section stay where they are.
    std::size_t insertAt = body;
    for (std::size_t i = body; i < lines_.size() && !SectionName(lines_[i].text); ++i) {
        if (!Trim(lines_[i].text).empty() && !IsComment(lines_[i].text))
            insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), {key + "=" + value});
    if (insertAt == lines_.size() - 1)
        finalLineEnd_ = true;
}

std::string ProfileFile::Text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].text;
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
    return ProfileFile::Load(path).GetString(section, key, defaultValue, bufferSize);
}

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
    ProfileFile p = ProfileFile::Load(path);
    p.SetString(section, key, value);
    return p.Save(path);
}

} // namespace tervan
