// Feeds arbitrary text to the profile reader and writer. The input's first
// three lines are a section, a key and a value; the rest is the file.
//
// Every lookup must give what a plain reading of the lines from the top
// gives, the text must come back as it was read (line ends made uniform),
// and writing the key must leave every other line as it was: one line
// changed in place, one line inserted, or a new section appended.

#include "fuzz/FuzzSupport.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using tervan::EqualsNoCase;
using tervan::ProfileFile;
using tervan::fuzz::Check;

using Lines = std::vector<std::string>;

// The lines of a text as the profile reads them: cut at LF, each without one
// CR at its end.
Lines SplitLines(std::string_view text) {
    Lines lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string line(text.substr(0, nl));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    return lines;
}

std::string Trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

std::optional<std::string> SectionName(const std::string& line) {
    const std::string t = Trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    return Trim(std::string_view(t).substr(1, t.find(']') - 1));
}

// The classic lookup done the slow way: the first section of that name, the
// first key line of that name in it.
std::optional<std::string> Lookup(const Lines& lines, const std::string& section,
                                  const std::string& key) {
    enum { Before, Inside, After } state = Before;
    for (const std::string& line : lines) {
        if (auto name = SectionName(line)) {
            if (state == Inside)
                return std::nullopt;
            if (EqualsNoCase(*name, section))
                state = Inside;
            continue;
        }
        if (state != Inside)
            continue;
        const std::string t = Trim(line);
        const std::size_t eq = line.find('=');
        if (t.empty() || t.front() == ';' || eq == std::string::npos)
            continue;
        const std::string k = Trim(std::string_view(line).substr(0, eq));
        if (k.empty() || !EqualsNoCase(k, key))
            continue;
        std::string v = Trim(std::string_view(line).substr(eq + 1));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return std::nullopt;
}

// The (section, key) pairs the text holds, as far as they are worth looking up.
std::vector<std::pair<std::string, std::string>> Pairs(const Lines& lines) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string section;
    for (const std::string& line : lines) {
        if (auto name = SectionName(line)) {
            section = *name;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos)
            pairs.emplace_back(section, Trim(std::string_view(line).substr(0, eq)));
        if (pairs.size() == 64)
            break;
    }
    return pairs;
}

// A name the program could write: the writer makes a "[name]" or "name=" line
// of it, which must read back as that name.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.front() == ' ' || name.front() == '\t' || name.back() == ' ' ||
        name.back() == '\t')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '[' || c == ']' || c == '=' || c == ';';
    });
}

void CheckLookups(const ProfileFile& profile, const Lines& lines, const std::string& section,
                  const std::string& key) {
    const std::optional<std::string> expected = Lookup(lines, section, key);
    Check(profile.Find(section, key) == expected, "Find differs from the plain reading");
    for (std::size_t size : {0, 1, 2, 5, 92, 256}) {
        std::string cut = expected.value_or("default");
        cut.resize(size == 0 ? 0 : std::min(cut.size(), size - 1));
        Check(profile.GetString(section, key, "default", size) == cut,
              "GetString is not the value cut to its buffer");
    }
}

// Lines of the file after writing (section, key, value): the lines before
// with one changed, one inserted, or a section appended.
void CheckEdit(const Lines& before, const Lines& after, const std::string& section,
               const std::string& key, const std::string& value) {
    const std::string keyLine = key + "=" + value;
    if (after.size() == before.size()) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i])
                continue;
            ++changed;
            const std::size_t eq = before[i].find('=');
            Check(eq != std::string::npos && after[i] == before[i].substr(0, eq + 1) + value,
                  "a line changed other than by its value");
        }
        Check(changed <= 1, "more than one line changed");
        return;
    }
    if (after.size() == before.size() + 1) {
        const auto at = std::mismatch(before.begin(), before.end(), after.begin()).second;
        Check(*at == keyLine, "the inserted line is not the key line");
        Check(std::equal(at + 1, after.end(), before.begin() + (at - after.begin())),
              "lines after the inserted one changed");
        return;
    }
    Check(after.size() == before.size() + 2 &&
              std::equal(before.begin(), before.end(), after.begin()),
          "lines changed besides an appended section");
    Check(after[before.size()] == "[" + section + "]" && after[before.size() + 1] == keyLine,
          "the appended section is not the section and the key line");
}

// The next line of the input, without its CRs.
std::string HeaderLine(std::string_view& input) {
    const std::size_t nl = input.find('\n');
    std::string line(input.substr(0, nl));
    input.remove_prefix(nl == std::string_view::npos ? input.size() : nl + 1);
    std::erase(line, '\r');
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = tervan::fuzz::Bytes(data, size);
    const std::string section = HeaderLine(input);
    const std::string key = HeaderLine(input);
    const std::string value = HeaderLine(input);
    const std::string text(input);

    const ProfileFile profile = ProfileFile::FromText(text);
    const Lines lines = SplitLines(text);
    const std::string written = profile.Text();
    Check(SplitLines(written) == lines, "the lines did not survive reading and writing");
    Check(ProfileFile::FromText(written).Text() == written, "a written text reads back otherwise");
    const std::size_t lf = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::size_t crlf = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 1))
        ++crlf;
    if (crlf == 0 || crlf == lf)
        Check(written == text, "a file with uniform line ends changed");

    const auto pairs = Pairs(lines);
    CheckLookups(profile, lines, section, key);
    for (const auto& [s, k] : pairs)
        CheckLookups(profile, lines, s, k);

    ProfileFile edited = profile;
    edited.SetString(section, key, value);
    const Lines after = SplitLines(edited.Text());
    // A file with LF line ends whose last line ends in a CR of its own (the
    // file ends in two CRs) cannot keep that CR once a line end follows it.
    if (crlf == 0 && text.ends_with("\r\r"))
        return 0;
    CheckEdit(lines, after, section, key, value);
    if (IsPlainName(section) && IsPlainName(key)) {
        Check(edited.Find(section, key) ==
                  Lookup(std::vector<std::string>{"[x]", "x=" + value}, "x", "x"),
              "the written value does not read back");
        for (const auto& [s, k] : pairs) {
            if (!(EqualsNoCase(s, section) && EqualsNoCase(k, key)))
                Check(Lookup(after, s, k) == Lookup(lines, s, k), "writing changed another key");
        }
    }
    for (const auto& [s, k] : pairs)
        CheckLookups(edited, after, s, k);
    return 0;
}
