#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tervan {

// An INI profile file with the classic profile-API semantics: sections and keys
// compare without regard to case, the first occurrence wins, a value loses the
// blanks around it and the quotes around it when quoted as a whole, and only a
// line that begins with ";" is a comment (a ";" inside a value belongs to it).
// Writing a key changes that one line, or adds one, and keeps every other line
// of the file exactly as it was. It exists because QSettings rewrites and
// escapes the whole file.
class ProfileFile {
public:
    ProfileFile() = default;

    // Reads the file; a missing or unreadable file gives an empty profile.
    static ProfileFile Load(const std::string& path);
    static ProfileFile FromText(const std::string& text);

    // The value of the key, or none when the section or key is missing.
    std::optional<std::string> Find(const std::string& section, const std::string& key) const;

    // The value (or the default when the key is missing) cut to bufferSize - 1
    // characters, as a read into a buffer of bufferSize characters gives.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue, std::size_t bufferSize) const;

    // Replaces the key's value in place, else appends the key to its section,
    // else appends a new section at the end.
    void SetString(const std::string& section, const std::string& key, const std::string& value);

    // The whole file as it would be written.
    std::string Text() const;

    // Writes a new file next to the path and renames it over the old one, so a
    // failure never leaves a half-written file. False on any failure.
    bool Save(const std::string& path) const;

private:
    struct Line {
        std::string text; // without its line end
    };
    std::vector<Line> lines_;
    std::string lineEnd_ = "\r\n";
    bool finalLineEnd_ = true;
    // The file ends in a CR without its LF: no part of the last line's value,
    // but written back as it was.
    bool finalCr_ = false;

    // Lookups by lower-cased name, built on the first read and dropped by
    // every change: the component library reads thousands of keys.
    struct Index {
        bool valid = false;
        std::unordered_map<std::string, std::size_t> sections; // name -> first body line
        std::unordered_map<std::string, std::size_t> keys;     // section '\n' key -> line
    };
    mutable Index index_;

    void BuildIndex() const;
    // Index of the first line of the first matching section's body, or npos.
    std::size_t FindSection(const std::string& section) const;
    std::size_t FindKeyLine(const std::string& section, const std::string& key) const;
};

// One-shot helpers over ProfileFile, reading the file on every call.
std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& defaultValue,
                             std::size_t bufferSize);
bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);

// Compares two texts without regard to ASCII case.
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace tervan
