#include "library/LibraryFile.h"

#include "platform/Profile.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace tervan {

namespace {

// Keywords and names are recognised in the first 255 characters of a line.
constexpr std::size_t kRecognisedLength = 255;
constexpr std::string_view kNoneName = "<none>";

enum class LineKind { Empty, Model, Header, End, Other };

struct LibraryLine {
    std::string_view text; // the whole line, without its line end
    std::size_t first = 0; // offset of the first character that is not a space
    LineKind kind = LineKind::Empty;
    int depth = 0;         // block depth at which the line was examined
    std::string_view name; // of a model line or header
    std::string_view Unindented() const { return text.substr(first); }
};

// A library file read once into memory and split into examined lines.
struct LibraryText {
    std::string text;
    std::vector<LibraryLine> lines;
};

bool SameName(std::string_view a, std::string_view b) {
    return EqualsNoCase(a, b);
}

bool StartsWithNoCase(std::string_view text, std::string_view keyword) {
    return text.size() >= keyword.size() && SameName(text.substr(0, keyword.size()), keyword);
}

// The text after the keyword's space up to the next space or the end.
std::string_view NameAfter(std::string_view examined, std::size_t keywordLength) {
    std::string_view rest = examined.substr(keywordLength);
    return rest.substr(0, rest.find(' '));
}

// The first kRecognisedLength bytes of a line, never ending inside a UTF-8
// sequence.
std::string_view RecognisedPart(std::string_view line) {
    if (line.size() <= kRecognisedLength)
        return line;
    std::size_t cut = kRecognisedLength;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return line.substr(0, cut);
}

void ExamineLines(LibraryText& lib) {
    std::string_view all = lib.text;
    lib.lines.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
    int depth = 0;
    std::size_t pos = 0;
    while (pos < all.size()) {
        // A plain scan: find_first_of tests each byte against the set.
        std::size_t end = pos;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        LibraryLine line;
        line.text = all.substr(pos, end - pos);
        pos = end + ((end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n') ? 2 : 1);

        line.first = line.text.find_first_not_of(' ');
        if (line.first == std::string_view::npos) {
            line.first = line.text.size();
            line.depth = depth;
            lib.lines.push_back(line);
            continue;
        }
        std::string_view recognised = RecognisedPart(line.text);
        std::string_view examined =
            line.first < recognised.size() ? recognised.substr(line.first) : std::string_view();
        if (StartsWithNoCase(examined, ".model ")) {
            line.kind = LineKind::Model;
            line.name = NameAfter(examined, 7);
        } else if (StartsWithNoCase(examined, ".subckt ")) {
            line.kind = LineKind::Header;
            line.name = NameAfter(examined, 8);
        } else if (StartsWithNoCase(examined, ".ends")) {
            line.kind = LineKind::End;
            if (depth > 0)
                --depth;
        } else {
            line.kind = LineKind::Other;
        }
        line.depth = depth;
        if (line.kind == LineKind::Header)
            ++depth;
        lib.lines.push_back(line);
    }
}

std::shared_ptr<const LibraryText> ReadLibrary(const std::string& path) {
    std::string bytes;
    if (ReadRegularFile(path, bytes) != 0)
        return nullptr;
    // A Ctrl+Z ends a text file from the old platform.
    if (auto eof = bytes.find('\x1A'); eof != std::string::npos)
        bytes.resize(eof);
    auto lib = std::make_shared<LibraryText>();
    lib->text = DecodeOwnedText(std::move(bytes));
    ExamineLines(*lib);
    return lib;
}

struct ScopeCache {
    std::mutex mutex;
    int depth = 0;
    std::map<std::string, std::shared_ptr<const LibraryText>> files;
};

ScopeCache& Cache() {
    static ScopeCache cache;
    return cache;
}

// The file's lines, or null when it cannot be read.
std::shared_ptr<const LibraryText> Library(const std::string& path) {
    ScopeCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (cache.depth == 0)
        return ReadLibrary(path);
    auto found = cache.files.find(path);
    if (found != cache.files.end())
        return found->second;
    auto lib = ReadLibrary(path);
    cache.files.emplace(path, lib);
    return lib;
}

std::string UpperCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

void AppendLine(std::string& netlist, std::string_view line) {
    netlist.append(line);
    netlist.append("\r\n");
}

// The index of the top-level header of that name, or npos.
std::size_t FindTopLevelHeader(const LibraryText& lib, std::string_view name) {
    for (std::size_t i = 0; i < lib.lines.size(); ++i) {
        const LibraryLine& line = lib.lines[i];
        if (line.kind == LineKind::Header && line.depth == 0 && SameName(line.name, name))
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::optional<std::string> FirstModelName(const std::string& file) {
    auto lib = Library(file);
    if (!lib)
        return std::nullopt;
    for (const LibraryLine& line : lib->lines) {
        if (line.kind == LineKind::Model && line.depth == 0)
            return std::string(line.name);
    }
    return std::nullopt;
}

std::optional<std::string> FirstSubcircuitName(const std::string& file) {
    auto lib = Library(file);
    if (!lib)
        return std::nullopt;
    for (const LibraryLine& line : lib->lines) {
        if (line.kind == LineKind::Header)
            return std::string(line.name);
    }
    return std::nullopt;
}

std::vector<std::string> ListModelNames(const std::string& file, bool optional) {
    std::vector<std::string> names;
    if (optional)
        names.emplace_back(kNoneName);
    if (auto lib = Library(file)) {
        for (const LibraryLine& line : lib->lines) {
            if (line.kind == LineKind::Model && line.depth == 0)
                names.push_back(UpperCase(line.name));
        }
    }
    return names;
}

std::vector<std::string> ListSubcircuitNames(const std::string& file, bool optional) {
    std::vector<std::string> names;
    if (optional)
        names.emplace_back(kNoneName);
    if (auto lib = Library(file)) {
        for (const LibraryLine& line : lib->lines) {
            if (line.kind == LineKind::Header && line.depth == 0)
                names.push_back(UpperCase(line.name));
        }
    }
    return names;
}

bool CopyModel(const std::string& file, const std::string& name, std::string& netlist) {
    if (SameName(name, kNoneName))
        return false;
    auto lib = Library(file);
    if (!lib)
        return false;
    const auto& lines = lib->lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Model || lines[i].depth != 0 ||
            !SameName(lines[i].name, name))
            continue;
        AppendLine(netlist, lines[i].Unindented());
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (lines[j].kind == LineKind::Empty)
                continue;
            if (lines[j].Unindented().starts_with('.'))
                break;
            AppendLine(netlist, lines[j].text);
        }
        return true;
    }
    return false;
}

bool CopySubcircuit(const std::string& file, const std::string& name, std::string& netlist) {
    if (SameName(name, kNoneName))
        return false;
    auto lib = Library(file);
    if (!lib)
        return false;
    std::size_t header = FindTopLevelHeader(*lib, name);
    if (header == std::string_view::npos)
        return false;
    const auto& lines = lib->lines;
    AppendLine(netlist, lines[header].Unindented());
    int depth = 1;
    for (std::size_t j = header + 1; j < lines.size() && depth > 0; ++j) {
        const LibraryLine& line = lines[j];
        if (line.kind == LineKind::Empty)
            continue;
        AppendLine(netlist, line.text);
        if (line.kind == LineKind::End)
            --depth;
        else if (line.kind == LineKind::Header)
            ++depth;
    }
    return true;
}

int SubcircuitPinCount(const std::string& file, const std::string& name) {
    auto lib = Library(file);
    if (!lib)
        return -1;
    for (const LibraryLine& line : lib->lines) {
        if (line.kind != LineKind::Header || line.depth != 0)
            continue;
        // For the pin count the name starts after any spaces that follow the
        // keyword; the pins are counted on the whole line.
        std::string_view recognised = RecognisedPart(line.text);
        std::size_t start = recognised.find_first_not_of(' ', line.first + 8);
        if (start == std::string_view::npos)
            start = recognised.size();
        std::size_t end = std::min(recognised.find(' ', start), recognised.size());
        if (!SameName(recognised.substr(start, end - start), name))
            continue;
        std::string_view rest = line.text.substr(end);
        int pins = 0;
        std::size_t p = 0;
        for (;;) {
            while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t'))
                ++p;
            if (p >= rest.size() || rest[p] < '0' || rest[p] > '9')
                break;
            while (p < rest.size() && rest[p] >= '0' && rest[p] <= '9')
                ++p;
            ++pins;
        }
        return pins;
    }
    return -1;
}

int SubcircuitPinCount(const std::string& name) {
    if (!Settings.SubcktPath)
        return -1;
    return SubcircuitPinCount(*Settings.SubcktPath, name);
}

TLibraryFileScope::TLibraryFileScope() {
    ScopeCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    ++cache.depth;
}

TLibraryFileScope::~TLibraryFileScope() {
    ScopeCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (--cache.depth == 0)
        cache.files.clear();
}

} // namespace tervan
