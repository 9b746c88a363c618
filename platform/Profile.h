#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    // Reads the file for a change that is saved back to it: none when the
    // file is there but cannot be read (or is too large to index), so that
    // saving never replaces what could not be read. A missing file gives an
    // empty profile.
    static std::optional<ProfileFile> LoadForUpdate(const std::string& path);
    static ProfileFile FromText(std::string text);

    // The value of the key, or none when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The same as a view into the profile, valid until the profile changes:
    // the component library reads hundreds of values it needs only briefly.
    std::optional<std::string_view> FindView(std::string_view section, std::string_view key) const;

    // The value (or the default when the key is missing) cut to bufferSize - 1
    // characters, as a read into a buffer of bufferSize characters gives.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const;
    // The same as a view into the profile or into defaultValue.
    std::string_view GetView(std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t bufferSize) const;

    // Replaces the key's value in place, else appends the key to its section,
    // else appends a new section at the end.
    void SetString(const std::string& section, const std::string& key, const std::string& value);

    // The whole file as it would be written.
    std::string Text() const;

    // Writes a new file next to the path and renames it over the old one, so a
    // failure never leaves a half-written file. False on any failure.
    bool Save(const std::string& path) const;

private:
    // The lines live in text_, each without its line end; a line is examined
    // once, when the text is taken in.
    enum class LineKind : std::uint8_t { Other, Header, Key };
    struct Line {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        // A Header begins a section's first occurrence, a Key is a key line
        // inside one; a later occurrence of a section is never looked in.
        LineKind kind = LineKind::Other;
        std::uint32_t keyOffset = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t valueOffset = 0; // of a Key: just after its "="
        std::int32_t section = -1;     // of a Header or Key: its index in sections_
    };
    // Offsets rather than views, so that a copied or moved profile stays whole.
    struct Section {
        std::uint32_t nameOffset = 0; // the name as written, blanks trimmed
        std::uint32_t nameLength = 0;
        std::size_t body = 0; // index of the line after its header
    };
    std::string text_;
    std::vector<Line> lines_;
    std::vector<Section> sections_; // first occurrences, in file order
    // An open-addressing table (linear probing) of the Header and Key lines'
    // indices + 1 (0: free), placed by a hash of the lower-cased names: a
    // look-up probes a slot or two and copies no name.
    std::vector<std::uint32_t> table_;
    std::string lineEnd_ = "\r\n";
    bool finalLineEnd_ = true;
    // The file ends in a CR without its LF: no part of the last line's value,
    // but written back as it was.
    bool finalCr_ = false;

    std::string_view LineText(std::size_t i) const;
    std::string_view KeyOf(const Line& line) const;
    std::string_view NameOf(std::int32_t section) const;
    // Takes in lines that have no line end: text_, lines_ and the lookups.
    void Assign(const std::vector<std::string_view>& lines);
    void Examine();
    // Index of the first line of the first matching section's body, or npos.
    std::size_t FindSection(std::string_view section) const;
    std::size_t FindKeyLine(std::string_view section, std::string_view key) const;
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
