#include "simulation/NetlistConverter.h"

#include "library/ComponentDef.h"
#include "library/LibraryFile.h"
#include "model/Component.h"
#include "model/Design.h"
#include "model/ElementList.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "shell/FileUtils.h"
#include "shell/Settings.h"
#include "simulation/ComponentLineTemplate.h"
#include "simulation/NetlistLines.h"
#include "simulation/TextAppender.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace tervan {

namespace {

constexpr const char* kAMeterName = "&A-Meter";

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    return AbsolutePath(a) == AbsolutePath(b);
}

void SimulationError(const std::string& text) {
    ShowMessage("Simulation Error", text, MsgIcon::Information, MsgButtons::Ok);
}

constexpr char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The element names written so far, compared without regard to case: an
// open-addressed table of element indexes, at most half full: a few pages
// for a large design, where a node-based set cost an allocation and a copy a
// name. The bits of a slot above those an index needs hold bits of its
// name's hash, so a probe compares names only where they likely match.
class TElementNames {
public:
    explicit TElementNames(const TElementList& elements) : elements_(elements) {
        const std::size_t count = elements.Elements.size();
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        slots_.assign(size, kEmpty);
        // Every index is below 2^bits - 1, so no slot in use is kEmpty.
        const int bits = std::bit_width(count);
        tagMask_ = bits >= 32 ? 0 : ~std::uint32_t{0} << bits;
    }

    // False when the name of the element (by its index) is there already;
    // hash is its name's from PutElementName.
    bool Insert(std::uint32_t element, std::uint64_t hash) {
        const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32) & tagMask_;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == kEmpty) {
                slots_[i] = tag | element;
                return true;
            }
            if ((slot & tagMask_) == tag && EqualsNoCase(NameAt(slot & ~tagMask_), NameAt(element)))
                return false;
        }
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    std::string_view NameAt(std::uint32_t element) const {
        return elements_.Elements[element].Name;
    }

    const TElementList& elements_;
    std::vector<std::uint32_t> slots_;
    std::uint32_t tagMask_ = 0;
};

// An element name starts its line, so the simulator reads it as the kind of
// the line: a name from a design file must be one word of printable
// characters that begins with its line's letter, or it could turn the line
// into a control command (".control", "shell ...") or a comment. An
// acceptable name is written at out, which has room for it, and its hash
// (upper-cased, for TElementNames) comes of the same pass over it; none for
// a name that is not acceptable.
std::optional<std::uint64_t> PutElementName(char* out, std::string_view name, char letter) {
    // By byte: its upper-case form when it may stand in a name, 0 when not.
    static constexpr auto kNameChars = [] {
        std::array<unsigned char, 256> chars{};
        for (int c = 0x21; c < 0x7F; ++c)
            chars[c] = static_cast<unsigned char>(UpperChar(static_cast<char>(c)));
        return chars;
    }();
    if (name.empty() || kNameChars[static_cast<unsigned char>(name.front())] != UpperChar(letter))
        return std::nullopt;
    std::uint64_t h = 14695981039346656037ULL;
    for (char c : name) {
        const unsigned char upper = kNameChars[static_cast<unsigned char>(c)];
        if (upper == 0)
            return std::nullopt;
        *out++ = c;
        h = (h ^ upper) * 1099511628211ULL;
    }
    return h;
}

void ShowBadName(const TElement& e, char letter, std::size_t index) {
    SimulationError("The name \"" + NetlistText(e.Name) + "\" of object " + std::to_string(index) +
                    " at (" + std::to_string(e.Position.X) + ", " + std::to_string(e.Position.Y) +
                    ") cannot be written to the netlist.\rA name must begin with the letter " +
                    std::string(1, UpperChar(letter)) +
                    " and hold no spaces. Rename the object and start the simulation again.");
}

void ShowDuplicateName(std::string_view name) {
    SimulationError("Two components are named " + NetlistText(name) +
                    ".\rGive one of them another name in its properties dialog.");
}

// A model or circuit parameter that names a library file: only its
// components have anything to copy.
bool UsesLibraryModels(const TComponentDef& def) {
    return std::any_of(def.Parameters.Params.begin(), def.Parameters.Params.end(),
                       [](const TParamDef& p) {
                           return (p.Kind == pkModel || p.Kind == pkCircuit) && p.LibraryFile;
                       });
}

// The first line is the title; a "*" or "." there could make the simulator
// read the netlist as a script or a command, a space in front never.
std::string TitleLine(std::string_view title) {
    std::string line = NetlistText(title);
    if (!line.empty() && (line.front() == '*' || line.front() == '.'))
        line.insert(line.begin(), ' ');
    return line;
}

} // namespace

TNetlistConverter::TNetlistConverter(const std::string& path, TElementList built,
                                     const TElementList* elements,
                                     const TAnalysisSettings& analyses,
                                     const TProgressFactory& progress)
    : file_(path, FileDurability::Regenerable), built_(std::move(built)),
      elements_(elements ? *elements : built_), analyses_(analyses), progress_(progress) {}

std::unique_ptr<TNetlistConverter>
TNetlistConverter::Opened(std::unique_ptr<TNetlistConverter> converter) {
    if (!converter->file_.IsOpen()) {
        const int err = converter->file_.Error();
        ShowIoError(err == ENOENT ? 3 : IoErrorFromErrno(err, IoDirection::Writing));
        return nullptr;
    }
    return converter;
}

std::unique_ptr<TNetlistConverter> TNetlistConverter::Create(const std::string& path,
                                                             const TDesign& design,
                                                             const TAnalysisSettings& analyses,
                                                             const TProgressFactory& progress) {
    return Opened(std::unique_ptr<TNetlistConverter>(new TNetlistConverter(
        path, TElementList::FromDesign(design, analyses.DC.Source), nullptr, analyses, progress)));
}

std::unique_ptr<TNetlistConverter> TNetlistConverter::Create(const std::string& path,
                                                             const TElementList& elements,
                                                             const TAnalysisSettings& analyses,
                                                             const TProgressFactory& progress) {
    return Opened(std::unique_ptr<TNetlistConverter>(
        new TNetlistConverter(path, TElementList(), &elements, analyses, progress)));
}

void TNetlistConverter::Line(const std::string& text) {
    text_ += text;
    text_ += "\r\n";
}

bool TNetlistConverter::Convert() {
    text_.clear();
    // About a line of 30 bytes a component: one allocation for a typical design.
    text_.reserve(256 + 32 * elements_.ObjectCount);
    const bool grounded = std::any_of(elements_.Elements.begin(), elements_.Elements.end(),
                                      [](const TElement& e) { return e.Kind == okGround; });
    if (!grounded) {
        SimulationError("No ground in design. Each design must have a ground.\rSimulation halted");
        return false;
    }
    if (!CheckAnalysisSelected(analyses_))
        return false;
    const TElement* source = elements_.SourceElement();
    if (analyses_.DC.Enabled && !analyses_.AC.Enabled && !source) {
        SimulationError(
            "The DC analysis has no source.\rChoose the source in the DC analysis settings.");
        return false;
    }

    const bool titled = elements_.Title && !elements_.Title->empty();
    Line(titled ? TitleLine(*elements_.Title) : std::string("No Title"));
    // The models come between the title and the components. Found while the
    // components are written, they are copied only when a definition in use
    // has any: a design without models costs no pass of its own.
    const std::size_t modelsAt = text_.size();
    if (!WriteComponents())
        return false;
    if (copiesModels_) {
        std::string models;
        CopyModels(models);
        text_.insert(modelsAt, models);
    }
    WritePrintLine();
    Line(AnalysisLine(analyses_, source ? source->Name : std::string_view()));
    Line(".WIDTH OUT=80");
    Line(".END");

    if (!file_.WriteThrough(text_) || !file_.Commit()) {
        ShowWriteError();
        return false;
    }
    return true;
}

inline const TNetlistConverter::TDefinitionUse& TNetlistConverter::UseOf(const TComponentDef& def) {
    // The slot of the definition in recentUses_, by the bits of its address.
    const std::size_t slot =
        (reinterpret_cast<std::uintptr_t>(&def) * 0x9E3779B97F4A7C15ULL) >> (64 - kRecentBits);
    const TRecentUse& recent = recentUses_[slot];
    return recent.Definition == &def ? uses_[recent.Use] : FindUse(def, slot);
}

const TNetlistConverter::TDefinitionUse& TNetlistConverter::FindUse(const TComponentDef& def,
                                                                    std::size_t slot) {
    TRecentUse& recent = recentUses_[slot];
    recent.Definition = &def;
    for (std::size_t i = 0; i < usedDefinitions_.size(); ++i) {
        if (usedDefinitions_[i] == &def) {
            recent.Use = static_cast<std::uint32_t>(i);
            return uses_[i];
        }
    }
    recent.Use = static_cast<std::uint32_t>(uses_.size());
    return AddUse(def);
}

const TNetlistConverter::TDefinitionUse& TNetlistConverter::AddUse(const TComponentDef& def) {
    usedDefinitions_.push_back(&def);
    TDefinitionUse& use = uses_.emplace_back();
    copiesModels_ = copiesModels_ || UsesLibraryModels(def);
    const std::optional<std::string>& text = def.Parameters.DefText;
    if (text && !text->empty()) {
        use.Letter = text->front();
        use.Line.emplace(*text, def.Parameters.Params);
    }
    return use;
}

// Every model and subcircuit in use, once, in the order of first use. A name
// its file does not hold (or a file gone since start-up) copies nothing; the
// simulator reports what is missing.
void TNetlistConverter::CopyModels(std::string& out) const {
    TLibraryFileScope scope; // each library file is read once
    std::set<std::pair<TParamKind, std::string>> copied;
    for (const TElement& e : elements_.Elements) {
        if (!e.Definition || !UsesLibraryModels(*e.Definition))
            continue;
        const std::vector<TParamDef>& params = e.Definition->Parameters.Params;
        const std::span<const std::optional<std::string_view>> values = elements_.Values(e);
        for (std::size_t i = 0; i < params.size() && i < values.size(); ++i) {
            const TParamDef& def = params[i];
            if (def.Kind != pkModel && def.Kind != pkCircuit)
                continue;
            const std::optional<std::string_view>& value = values[i];
            if (!value || IsNoneName(*value) || !def.LibraryFile)
                continue;
            const std::string name(*value);
            if (!copied.emplace(def.Kind, UpperAscii(name)).second)
                continue;
            if (def.Kind == pkModel)
                CopyModel(*def.LibraryFile, name, out);
            else
                CopySubcircuit(*def.LibraryFile, name, out);
        }
    }
}

// Stops at the first object whose name cannot start its element line or
// repeats an earlier one: the simulator refuses two elements of one name.
bool TNetlistConverter::WriteComponents() {
    std::unique_ptr<TProgress> progress;
    if (progress_) {
        const std::size_t total = std::min<std::size_t>(elements_.ObjectCount, 0xFFFF);
        progress = progress_("Converting...", static_cast<std::uint16_t>(total));
    }
    // One step per object, the wires between the elements included.
    std::size_t reported = 0;
    const auto advance = [&](std::size_t done) {
        for (; reported < done; ++reported)
            progress->SetProgress(
                static_cast<std::uint16_t>(std::min<std::size_t>(reported + 1, 0xFFFF)));
    };
    TElementNames written(elements_);
    TTextAppender out(text_);
    // Held here: the writes through char pointers could alias the list's
    // members, which the loop would then read again for every line.
    const std::span<const TElement> elements = elements_.Elements;
    for (std::uint32_t i = 0; i < elements.size(); ++i) {
        const TElement& e = elements[i];
        const std::size_t done = e.ObjectIndex + std::size_t{1};
        if (progress)
            advance(done);
        const TDefinitionUse* use = e.Definition ? &UseOf(*e.Definition) : nullptr;
        // An ammeter is a zero-volt source; only a definition text makes the
        // line of any other component (a built-in symbol among the
        // components can come only from a file made elsewhere).
        const bool ammeter = e.Kind == okMeter && use && e.Definition->Name == kAMeterName;
        if (!ammeter && (e.Kind == okGround || e.Kind == okMeter || !use || !use->Line))
            continue;
        const char letter = ammeter ? 'V' : use->Letter;
        const std::span<const std::optional<std::string_view>> values = elements_.Values(e);
        const std::span<const std::uint16_t> pins = elements_.Pins(e);
        const std::size_t room =
            e.Name.size() + 2 +
            (ammeter ? AmmeterLineRoom(pins.size()) : use->Line->Room(values, pins));
        char* const line = out.Room(room);
        const std::optional<std::uint64_t> hash = PutElementName(line, e.Name, letter);
        if (!hash) {
            ShowBadName(e, letter, done);
            return false;
        }
        if (!written.Insert(i, *hash)) {
            ShowDuplicateName(e.Name);
            return false;
        }
        char* at = line + e.Name.size();
        at = ammeter ? PutAmmeterNodes(at, pins) : use->Line->Put(at, values, pins);
        *at++ = '\r';
        *at++ = '\n';
        out.Commit(at);
    }
    if (progress)
        advance(elements_.ObjectCount);
    return true;
}

void TNetlistConverter::WritePrintLine() {
    std::string line = ".PRINT" + PrintKeyword(analyses_);
    for (const TElement& e : elements_.Elements) {
        if (e.Kind != okMeter)
            continue;
        const std::span<const std::uint16_t> pins = elements_.Pins(e);
        if (pins.size() < 2)
            continue;
        line += PrintItem(e.MeterMode, pins[0], pins[1], e.Name);
    }
    Line(line);
}

bool ContainsObject(const TDesign& design, const void* object) {
    if (!object)
        return false;
    for (const TSchematicObject* o : design.Objects) {
        if (o == object)
            return true;
    }
    return false;
}

bool CheckAnalysisSelected(const TAnalysisSettings& analyses) {
    if (analyses.AnyEnabled())
        return true;
    ShowMessage("Simmulation error",
                "Please select an analysis type before you start the simmulation.",
                MsgIcon::Information, MsgButtons::Ok);
    return false;
}

std::string NetlistPathFor(const std::string& designFileName) {
    return ReplaceExtension(designFileName, Settings.InputExt);
}

std::optional<std::string> WriteNetlist(const TDesign& design, const TAnalysisSettings& analyses,
                                        const std::string& netlistPath,
                                        const TProgressFactory& progress) {
    TElementList elements = TElementList::FromDesign(design, analyses.DC.Source);
    return WriteNetlist(elements, analyses, netlistPath, progress);
}

std::optional<std::string> WriteNetlist(const TElementList& elements,
                                        const TAnalysisSettings& analyses,
                                        const std::string& netlistPath,
                                        const TProgressFactory& progress) {
    if (!CheckAnalysisSelected(analyses))
        return std::nullopt;
    if (SameFile(netlistPath, elements.FileName)) {
        // An input extension of "gef" would write the netlist over the design.
        ShowMessage("Simmulation error",
                    "The netlist would replace the design file " + elements.FileName +
                        ".\rChoose another input extension in the settings.",
                    MsgIcon::Information, MsgButtons::Ok);
        return std::nullopt;
    }
    std::unique_ptr<TNetlistConverter> converter =
        TNetlistConverter::Create(netlistPath, elements, analyses, progress);
    if (!converter) {
        ShowMessage("Simmulation error", "Could not create the convert object",
                    MsgIcon::Information, MsgButtons::Ok);
        return std::nullopt;
    }
    if (!converter->Convert())
        return std::nullopt;
    return netlistPath;
}

} // namespace tervan
