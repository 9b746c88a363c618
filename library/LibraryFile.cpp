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

// A library file read once into memory. Its examined lines are made when a
// question first needs them all: the first name of a file, all the library
// loader asks, is found by examining the lines up to it.
class LibraryText {
public:
    std::string text;
    const std::vector<LibraryLine>& Lines() const;

private:
    mutable std::once_flag examined_;
    mutable std::vector<LibraryLine> lines_;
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

// The end of the line that starts at pos: the next LF or CR, or the end.
std::size_t LineEnd(std::string_view all, std::size_t pos) {
    // Two scans for one byte each, which the C library does a block at a
    // time, rather than a test of every byte against both.
    const std::size_t lf = std::min(all.find('\n', pos), all.size());
    return std::min(all.substr(0, lf).find('\r', pos), lf);
}

// Examines the lines of a text one at a time, keeping the block depth.
class TLineScanner {
public:
    explicit TLineScanner(std::string_view all) : all_(all) {}
    // The next line; false at the end of the text.
    bool Next(LibraryLine& line);

private:
    std::string_view all_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

bool TLineScanner::Next(LibraryLine& line) {
    if (pos_ >= all_.size())
        return false;
    const std::size_t end = LineEnd(all_, pos_);
    line = LibraryLine{};
    line.text = all_.substr(pos_, end - pos_);
    pos_ = end + ((end + 1 < all_.size() && all_[end] == '\r' && all_[end + 1] == '\n') ? 2 : 1);

    while (line.first < line.text.size() && line.text[line.first] == ' ')
        ++line.first;
    if (line.first == line.text.size()) {
        line.depth = depth_;
        return true;
    }
    std::string_view recognised = RecognisedPart(line.text);
    std::string_view examined =
        line.first < recognised.size() ? recognised.substr(line.first) : std::string_view();
    // Every keyword begins with "."; most lines are comments and
    // continuations.
    if (examined.empty() || examined.front() != '.') {
        line.kind = LineKind::Other;
    } else if (StartsWithNoCase(examined, ".model ")) {
        line.kind = LineKind::Model;
        line.name = NameAfter(examined, 7);
    } else if (StartsWithNoCase(examined, ".subckt ")) {
        line.kind = LineKind::Header;
        line.name = NameAfter(examined, 8);
    } else if (StartsWithNoCase(examined, ".ends")) {
        line.kind = LineKind::End;
        if (depth_ > 0)
            --depth_;
    } else {
        line.kind = LineKind::Other;
    }
    line.depth = depth_;
    if (line.kind == LineKind::Header)
        ++depth_;
    return true;
}

const std::vector<LibraryLine>& LibraryText::Lines() const {
    std::call_once(examined_, [this] {
        std::string_view all = text;
        std::size_t count = 1;
        for (std::size_t at = all.find('\n'); at != std::string_view::npos;
             at = all.find('\n', at + 1))
            ++count;
        lines_.reserve(count);
        TLineScanner scanner(all);
        for (LibraryLine line; scanner.Next(line);)
            lines_.push_back(line);
    });
    return lines_;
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
    const auto& lines = lib.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LibraryLine& line = lines[i];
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
    TLineScanner scanner(lib->text);
    for (LibraryLine line; scanner.Next(line);) {
        if (line.kind == LineKind::Model && line.depth == 0)
            return std::string(line.name);
    }
    return std::nullopt;
}

std::optional<std::string> FirstSubcircuitName(const std::string& file) {
    auto lib = Library(file);
    if (!lib)
        return std::nullopt;
    TLineScanner scanner(lib->text);
    for (LibraryLine line; scanner.Next(line);) {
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
        for (const LibraryLine& line : lib->Lines()) {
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
        for (const LibraryLine& line : lib->Lines()) {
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
    const auto& lines = lib->Lines();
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
    const auto& lines = lib->Lines();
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
    for (const LibraryLine& line : lib->Lines()) {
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
