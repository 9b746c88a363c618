#include "library/LibraryLoader.h"

#include "library/BuiltinDefinitions.h"
#include "library/ComponentLibrary.h"
#include "library/LibraryFile.h"
#include "library/SymbolGeometry.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "shell/SearchFile.h"
#include "shell/Settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace tervan {

namespace {

// Buffer sizes of the settings-file reads (one more than the longest value).
constexpr std::size_t kListBuffer = 1000;
constexpr std::size_t kNameBuffer = 200;
constexpr std::size_t kEntryBuffer = 256; // def, Nodes, LineN, ArcN
constexpr std::size_t kParamBuffer = 92;  // ValueXX, StringXX

constexpr const char* kNoneName = "<none>";

enum LoadCode {
    kOk = 0,
    kNoName = 1,
    kNoNode = 2,
    kOneNode = 3,
    kDuplicateName = 4,
    kBadNodes = 5,
    kBadLine = 6,
    kBadArc = 7,
    kNoDef = 9,
    kNoModelFile = 10,
    kNoCircuitFile = 11,
    kBadParameter = 12,
    kNoModels = 13,
    kNoCircuits = 14,
    kFileNotFound = 16,
    kNoValue = 17,
    kBadValue = 18,
    kNoString = 19,
    kTwoNodes = 20,
    kNoNodes = 21,
    kBadString = 22,
    kBadFileEntry = 23,
};

std::string RemoveSpaces(std::string_view text) {
    std::string s(text);
    std::erase(s, ' ');
    return s;
}

std::string_view CutComment(std::string_view text) {
    return text.substr(0, text.find(';'));
}

// Reads a whole number of the signed 16-bit range (an optional sign and
// digits, as from_chars takes them after an optional "+") at p, which is left
// after it; none when there is no such number. Read digit by digit: a
// symbol's hundreds of one- and two-digit numbers cost from_chars more in
// its set-up than in its digits.
std::optional<std::int16_t> ReadNumber(const char*& p, const char* end) {
    if (p != end && *p == '+') {
        ++p;
        if (p != end && *p == '-')
            return std::nullopt;
    }
    const bool negative = p != end && *p == '-';
    const char* digits = negative ? p + 1 : p;
    const char* q = digits;
    constexpr std::int32_t kLargest = -std::int32_t{INT16_MIN}; // of a magnitude
    std::int32_t magnitude = 0;
    for (; q != end && *q >= '0' && *q <= '9'; ++q) {
        magnitude = magnitude * 10 + (*q - '0');
        if (magnitude > kLargest)
            return std::nullopt;
    }
    if (q == digits)
        return std::nullopt;
    const std::int32_t value = negative ? -magnitude : magnitude;
    if (value > INT16_MAX)
        return std::nullopt;
    p = q;
    return static_cast<std::int16_t>(value);
}

// A whole number of the signed 16-bit range and nothing else.
std::optional<std::int16_t> WholeNumber(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    auto value = ReadNumber(p, end);
    if (p != end)
        return std::nullopt;
    return value;
}

// A numbered key ("Line1", "Arc12") built in place: no heap string for each
// of a component's keys.
class TNumberedKey {
public:
    TNumberedKey(std::string_view stem, int number) {
        const std::size_t n = std::min(stem.size(), sizeof text_);
        std::memcpy(text_, stem.data(), n);
        const auto [end, ec] = std::to_chars(text_ + n, text_ + sizeof text_, number);
        length_ = static_cast<std::size_t>((ec == std::errc() ? end : text_ + n) - text_);
    }
    std::string_view View() const { return {text_, length_}; }

private:
    char text_[32];
    std::size_t length_ = 0;
};

// A settings value with its comment cut off and its spaces removed; a value
// without spaces is returned in place, so the usual one is never copied.
std::string_view Compact(std::string_view value, std::string& storage) {
    value = CutComment(value);
    if (value.find(' ') == std::string_view::npos)
        return value;
    storage = RemoveSpaces(value);
    return storage;
}

// The part of text before the next separator; text keeps what follows it.
std::string_view NextPart(std::string_view& text, char separator) {
    const std::size_t at = text.find(separator);
    const std::string_view part = text.substr(0, at);
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + 1);
    return part;
}

// A point list: "x,y/x,y/..." with a comment after ";", spaces anywhere, "//"
// taken as "/" and a trailing "/" allowed. The points replace those in
// points (a vector the caller reuses); false when the list is not valid.
bool PointList(std::string_view value, std::vector<TPoint>& points) {
    std::string storage;
    const std::string_view text = Compact(value, storage);
    points.clear();
    // Only slashes: nothing is left once runs of "/" are one and a trailing
    // one goes. Otherwise a leading "/" leaves an empty first point.
    if (text.find_first_not_of('/') == std::string_view::npos)
        return true;
    if (text.front() == '/')
        return false;
    // A point takes four characters at least ("x,y/").
    points.reserve(text.size() / 4 + 1);
    // Each point is read where it stands: x up to its ",", y up to the next
    // "/" or the end; anything else in between makes the list invalid.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        if (*p == '/') { // one of a run of "/", or the trailing one
            ++p;
            continue;
        }
        const auto x = ReadNumber(p, end);
        if (!x || p == end || *p != ',')
            return false;
        ++p;
        const auto y = ReadNumber(p, end);
        if (!y || (p != end && *p != '/'))
            return false;
        points.push_back({*x, *y});
    }
    return true;
}

// An arc: centre x, centre y, radius, start angle, end angle.
std::optional<TSymbolArc> Arc(std::string_view value) {
    std::string storage;
    std::string_view text = Compact(value, storage);
    while (!text.empty() && text.back() == ',')
        text.remove_suffix(1);
    if (std::count(text.begin(), text.end(), ',') != 4)
        return std::nullopt;
    std::int16_t n[5];
    for (std::int16_t& v : n) {
        auto number = WholeNumber(NextPart(text, ','));
        if (!number)
            return std::nullopt;
        v = *number;
    }
    return MakeSymbolArc(n[0], n[1], n[2], n[3], n[4]);
}

// The comma-separated fields of a parameter line: at most four are used.
struct TFields {
    std::array<std::string_view, 4> parts;
    std::size_t count = 0;
};

std::optional<std::string> Field(const TFields& fields, std::size_t i) {
    if (i >= fields.count || fields.parts[i].empty())
        return std::nullopt;
    return std::string(fields.parts[i]);
}

struct Keyword {
    std::string_view word;
    const char* key;    // the settings key before the digits
    int missingCode;    // the key is missing or empty
    std::size_t commas; // at most this many commas in its line
    int badLineCode;
    TParamKind kind;
};

constexpr Keyword kKeywords[] = {
    {"model", "ModelFile", kNoModelFile, 2, kBadFileEntry, pkModel},
    {"circuit", "CircuitFile", kNoCircuitFile, 2, kBadFileEntry, pkCircuit},
    {"value", "Value", kNoValue, 3, kBadValue, pkValue},
    {"string", "String", kNoString, 2, kBadString, pkString},
};

// Reads one parameter line into param; the result is its code.
int ReadParameter(const ProfileFile& profile, const std::string& section, const Keyword& keyword,
                  const std::string& key, TParamDef& param) {
    // Library file names are paths, which are never cut; the other lines are
    // read into their buffer.
    std::string_view line = keyword.kind == pkModel || keyword.kind == pkCircuit
                                ? profile.FindView(section, key).value_or("")
                                : profile.GetView(section, key, "", kParamBuffer);
    if (line.empty())
        return keyword.missingCode;
    const auto commas = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
    if (commas > keyword.commas || (keyword.kind == pkValue && commas < 1))
        return keyword.badLineCode;
    TFields fields;
    for (fields.count = 0; fields.count <= commas; ++fields.count)
        fields.parts[fields.count] = NextPart(line, ',');

    param.Kind = keyword.kind;
    switch (keyword.kind) {
    case pkValue:
        param.Label = Field(fields, 0);
        param.Unit = Field(fields, 1);
        param.Prefix = Field(fields, 2);
        param.Suffix = Field(fields, 3);
        return kOk;
    case pkString:
        param.Label = Field(fields, 0);
        param.Prefix = Field(fields, 1);
        param.Suffix = Field(fields, 2);
        return kOk;
    case pkModel:
    case pkCircuit:
        break;
    }
    param.Prefix = Field(fields, 1);
    param.Suffix = Field(fields, 2);
    std::string file(fields.parts[0]);
    if (!SearchFile(file))
        return kFileNotFound;
    param.LibraryFile = file;
    std::optional<std::string> first =
        keyword.kind == pkModel ? FirstModelName(file) : FirstSubcircuitName(file);
    if (!first)
        return keyword.kind == pkModel ? kNoModels : kNoCircuits;
    param.DefaultName = param.Optional ? std::string(kNoneName) : *first;
    return kOk;
}

// Scans the definition text for its references and reads their parameter
// lines; the result is the code of the first failure.
int ReadDefinition(const ProfileFile& profile, const std::string& section, TParamBlock& block) {
    const std::string& def = *block.DefText;
    // The first character names the placed components; it cannot start a
    // reference.
    if (def.front() == '\\')
        return kBadParameter;
    std::string lower = def;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    std::string_view text = lower;
    bool nodesSeen = false;
    for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
        ++at;
        bool optional = false;
        if (at < text.size() && text[at] == '#') {
            optional = true;
            ++at;
        }
        std::string_view rest = text.substr(at);
        if (rest.starts_with("nodes")) {
            if (nodesSeen)
                return kTwoNodes;
            nodesSeen = true;
            at += 5;
            continue;
        }
        const Keyword* keyword = nullptr;
        for (const Keyword& k : kKeywords) {
            if (rest.starts_with(k.word))
                keyword = &k;
        }
        if (keyword == nullptr)
            return kBadParameter;
        at += keyword->word.size();
        std::size_t digitsEnd = at;
        while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
            ++digitsEnd;
        std::string key = keyword->key + std::string(text.substr(at, digitsEnd - at));
        at = digitsEnd;
        TParamDef param;
        param.Optional = optional;
        if (int code = ReadParameter(profile, section, *keyword, key, param); code != kOk)
            return code;
        block.Params.push_back(std::move(param));
    }
    return nodesSeen ? kOk : kNoNodes;
}

} // namespace

int LoadComponent(const ProfileFile& profile, const std::string& section, TComponentDef& out) {
    out.Name = profile.GetString(section, "Name", "", kNameBuffer);
    if (out.Name.empty())
        return kNoName;
    if (ComponentLibrary.FindByName(out.Name) != nullptr)
        return kDuplicateName;

    const std::string_view nodes = profile.GetView(section, "Nodes", "", kEntryBuffer);
    if (nodes.empty())
        return kNoNode;
    TSymbol& symbol = out.Symbol;
    if (!PointList(nodes, symbol.NodePoints))
        return kBadNodes;
    if (symbol.NodePoints.empty())
        return kNoNode;
    if (symbol.NodePoints.size() == 1)
        return kOneNode;

    std::vector<TPoint> points; // of each line in turn
    // Room for the strokes of most symbols at once.
    symbol.Lines.reserve(16);
    for (int n = 1;; ++n) {
        const std::string_view value =
            profile.GetView(section, TNumberedKey("Line", n).View(), "", kEntryBuffer);
        if (value.empty())
            break;
        if (!PointList(value, points))
            return kBadLine;
        for (std::size_t i = 1; i < points.size(); ++i)
            symbol.Lines.push_back({points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y});
    }
    for (int n = 1;; ++n) {
        const std::string_view value =
            profile.GetView(section, TNumberedKey("Arc", n).View(), "", kEntryBuffer);
        if (value.empty())
            break;
        auto arc = Arc(value);
        if (!arc)
            return kBadArc;
        symbol.Arcs.push_back(*arc);
    }
    if (auto tooLarge = CentreSymbol(symbol)) {
        switch (*tooLarge) {
        case TSymbolPart::Pin:
            return kBadNodes;
        case TSymbolPart::Line:
            return kBadLine;
        case TSymbolPart::Arc:
            return kBadArc;
        }
    }

    const std::string_view def = profile.GetView(section, "def", "", kEntryBuffer);
    if (def.empty())
        return kNoDef;
    out.Parameters.DefText = std::string(def);
    return ReadDefinition(profile, section, out.Parameters);
}

std::string ComponentErrorText(int code, const std::string& section) {
    const char* message = "Not defined error in ";
    switch (code) {
    case kNoName:
        message = "Komponent has no name : ";
        break;
    case kNoNode:
        message = "Komponent has no node : ";
        break;
    case kOneNode:
        message = "Komponent has only one node : ";
        break;
    case kDuplicateName:
        message = "Duplicate name for komponent : ";
        break;
    case kBadNodes:
        message = "Invalid character in \"nodes\" defenition of ";
        break;
    case kBadLine:
        message = "Invalid character in \"line\" defenition of ";
        break;
    case kBadArc:
        message = "Invalid character in \"arc\" defenition of ";
        break;
    case kNoDef:
        message = "No defenition given for komponent ";
        break;
    case kNoModelFile:
        message = "Model parameter specified in the 'def=' entry is not assigned a "
                  "modelfile.\rKomponent : ";
        break;
    case kNoCircuitFile:
        message = "Circuit parameter specified in the 'def=' entry is not assigned a "
                  "circuitfile.\rKomponent : ";
        break;
    case kBadParameter:
        message = "Invalid parameter in 'def=' entry of komponent ";
        break;
    case kNoModels:
        message = "The model file of the following component doesn't contain any models : ";
        break;
    case kNoCircuits:
        message = "The circuit file of the following component doesn't contain any curcuits : ";
        break;
    case kFileNotFound:
        message = "Library file (for circuit or model parameter) of the following component is "
                  "not found :\r";
        break;
    case kNoValue:
        message = "Value parameter specified in the 'def=' entry is not defined.\rKomponent : ";
        break;
    case kBadValue:
        message = "The 'ValueXX=' entry is invalid in komponent ";
        break;
    case kNoString:
        message = "String parameter specified in \"def\" entry is not defined.\rKomponent : ";
        break;
    case kTwoNodes:
        message = "Theire is more than one node parameter in the definition of ";
        break;
    case kNoNodes:
        message = "Theire is no node parameter in the defenition of ";
        break;
    case kBadString:
        message = "The 'StringXX=' entry is invalid in komponent ";
        break;
    case kBadFileEntry:
        message = "The 'ModelXX=' entry is invalid in komponent ";
        break;
    default:
        break;
    }
    return message + section + ".\rThis komponent will be ignored.";
}

void LoadComponentLibrary() {
    LoadComponentLibrary(ProfileFile::Load(Settings.IniPath));
}

void LoadComponentLibrary(const ProfileFile& profile) {
    ComponentLibrary.Clear();
    for (auto& def : MakeBuiltinDefinitions())
        ComponentLibrary.Append(std::move(def));

    const std::string list = RemoveSpaces(profile.GetView("MAIN", "KOMPONENTS", "", kListBuffer));
    if (list.empty())
        return;
    // Each library file is looked for and read once however many components
    // name it.
    TSearchFileScope searches;
    TLibraryFileScope scope;
    for (std::string_view rest = list; !rest.empty();) {
        const std::string_view section = NextPart(rest, ',');
        if (section.empty())
            break;
        auto def = std::make_unique<TComponentDef>();
        const std::string name(section);
        if (int code = LoadComponent(profile, name, *def); code != kOk)
            ShowMessage("Initialisation Error", ComponentErrorText(code, name),
                        MsgIcon::Exclamation, MsgButtons::Ok);
        else
            ComponentLibrary.Append(std::move(def));
    }
}

int AppendGeneratedDefinition(std::unique_ptr<TComponentDef> def) {
    if (!def || CentreSymbol(def->Symbol))
        return -1;
    const int index = static_cast<int>(ComponentLibrary.Count());
    ComponentLibrary.Append(std::move(def));
    return index;
}

void ReleaseComponentLibrary() {
    ComponentLibrary.Clear();
}

} // namespace tervan
