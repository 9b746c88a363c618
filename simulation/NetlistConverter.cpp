#include "simulation/NetlistConverter.h"

#include "library/ComponentDef.h"
#include "library/LibraryFile.h"
#include "model/Component.h"
#include "model/Design.h"
#include "model/Meter.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "shell/FileUtils.h"
#include "shell/Settings.h"
#include "simulation/ComponentLineTemplate.h"
#include "simulation/NetlistLines.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace tervan {

namespace {

constexpr const char* kAMeterName = "&A-Meter";

// The pin numbers of the component, into a buffer kept from line to line.
std::span<const std::uint16_t> PinNumbers(const TComponent& c,
                                          std::vector<std::uint16_t>& numbers) {
    numbers.clear();
    for (const TPinRecord& pin : c.Pins)
        numbers.push_back(pin.Number);
    return numbers;
}

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

const TComponent* ComponentOf(const TSchematicObject* object) {
    return IsComponentKind(object->Kind()) ? static_cast<const TComponent*>(object) : nullptr;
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

char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The element names written so far, compared without regard to case: an
// open-addressed table of the components' slots in Objects, at most
// half full: a few pages for a large design, where a node-based set cost an
// allocation and a copy a name.
class TElementNames {
public:
    explicit TElementNames(const TDesign& design) : design_(design) {
        std::size_t size = 16;
        while (size < design.Objects.SlotCount() * 2)
            size *= 2;
        slots_.assign(size, kEmpty);
    }

    // False when the name of the component (one of the design's Objects) is
    // there already.
    bool Insert(const TComponent& c) {
        const auto slot = static_cast<std::uint32_t>(design_.Objects.SlotOf(&c));
        const std::string_view name = NameAt(slot);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(name) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == kEmpty) {
                slots_[i] = slot;
                return true;
            }
            if (Same(NameAt(slots_[i]), name))
                return false;
        }
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    std::string_view NameAt(std::uint32_t slot) const {
        const auto* c = static_cast<const TComponent*>(design_.Objects.Slot(slot));
        return c->Name ? std::string_view(*c->Name) : std::string_view();
    }
    static std::size_t Hash(std::string_view name) {
        std::size_t h = 14695981039346656037ULL;
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(UpperChar(c))) * 1099511628211ULL;
        return h;
    }
    static bool Same(std::string_view a, std::string_view b) { return EqualsNoCase(a, b); }

    const TDesign& design_;
    std::vector<std::uint32_t> slots_;
};

// An element name starts its line, so the simulator reads it as the kind of
// the line: a name from a design file must be one word of printable
// characters that begins with its line's letter, or it could turn the line
// into a control command (".control", "shell ...") or a comment.
bool IsElementName(std::string_view name, char letter) {
    if (name.empty() || UpperChar(name.front()) != UpperChar(letter))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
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

TNetlistConverter::TNetlistConverter(const std::string& path, const TDesign& design,
                                     const TAnalysisSettings& analyses,
                                     const TProgressFactory& progress)
    : file_(path, FileDurability::Regenerable), design_(design), analyses_(analyses),
      progress_(progress) {}

std::unique_ptr<TNetlistConverter> TNetlistConverter::Create(const std::string& path,
                                                             const TDesign& design,
                                                             const TAnalysisSettings& analyses,
                                                             const TProgressFactory& progress) {
    std::unique_ptr<TNetlistConverter> converter(
        new TNetlistConverter(path, design, analyses, progress));
    if (!converter->file_.IsOpen()) {
        const int err = converter->file_.Error();
        ShowIoError(err == ENOENT ? 3 : IoErrorFromErrno(err, IoDirection::Writing));
        return nullptr;
    }
    return converter;
}

void TNetlistConverter::Line(const std::string& text) {
    text_ += text;
    text_ += "\r\n";
}

bool TNetlistConverter::Convert() {
    text_.clear();
    // About a line of 30 bytes a component: one allocation for a typical design.
    text_.reserve(256 + 32 * design_.Objects.size());
    bool grounded = false;
    for (const TSchematicObject* object : design_.Objects) {
        if (object->Kind() == okGround) {
            grounded = true;
            break;
        }
    }
    if (!grounded) {
        SimulationError("No ground in design. Each design must have a ground.\rSimulation halted");
        return false;
    }
    if (!CheckAnalysisSelected(analyses_))
        return false;
    const bool sourceKnown = analyses_.DC.Source && ContainsObject(design_, analyses_.DC.Source);
    if (analyses_.DC.Enabled && !analyses_.AC.Enabled && !sourceKnown) {
        SimulationError(
            "The DC analysis has no source.\rChoose the source in the DC analysis settings.");
        return false;
    }

    const bool titled = design_.Title && !design_.Title->empty();
    Line(titled ? TitleLine(*design_.Title) : std::string("No Title"));
    CopyModels();
    if (!WriteComponents())
        return false;
    WritePrintLine();
    const TComponent* source = sourceKnown ? analyses_.DC.Source : nullptr;
    Line(AnalysisLine(analyses_, source && source->Name ? *source->Name : std::string()));
    Line(".WIDTH OUT=80");
    Line(".END");

    if (!file_.Write(text_) || !file_.Commit()) {
        ShowWriteError();
        return false;
    }
    return true;
}

// Every model and subcircuit in use, once, in the order of first use. A name
// its file does not hold (or a file gone since start-up) copies nothing; the
// simulator reports what is missing.
void TNetlistConverter::CopyModels() {
    TLibraryFileScope scope; // each library file is read once
    std::set<std::pair<TParamKind, std::string>> copied;
    for (const TSchematicObject* object : design_.Objects) {
        const TComponent* c = ComponentOf(object);
        if (!c || !c->Definition)
            continue;
        const std::vector<TParamDef>& params = c->Definition->Parameters.Params;
        for (std::size_t i = 0; i < params.size() && i < c->Values.size(); ++i) {
            const TParamDef& def = params[i];
            if (def.Kind != pkModel && def.Kind != pkCircuit)
                continue;
            const std::optional<std::string>& value = c->Values[i];
            if (!value || IsNoneName(*value) || !def.LibraryFile)
                continue;
            if (!copied.emplace(def.Kind, UpperAscii(*value)).second)
                continue;
            if (def.Kind == pkModel)
                CopyModel(*def.LibraryFile, *value, text_);
            else
                CopySubcircuit(*def.LibraryFile, *value, text_);
        }
    }
}

// Stops at the first object whose name cannot start its element line or
// repeats an earlier one: the simulator refuses two elements of one name.
bool TNetlistConverter::WriteComponents() {
    std::unique_ptr<TProgress> progress;
    if (progress_) {
        const std::size_t total = std::min<std::size_t>(design_.Objects.size(), 0xFFFF);
        progress = progress_("Converting...", static_cast<std::uint16_t>(total));
    }
    std::size_t done = 0;
    TElementNames written(design_);
    const auto unique = [&](const TComponent& c, std::string_view name) {
        if (written.Insert(c))
            return true;
        SimulationError("Two components are named " + NetlistText(name) +
                        ".\rGive one of them another name in its properties dialog.");
        return false;
    };
    std::vector<std::uint16_t> pins;
    // Each definition's text is taken apart once: a design uses a handful.
    std::vector<std::pair<const TComponentDef*, TComponentLineTemplate>> templates;
    const auto templateOf =
        [&templates](const TComponentDef& def) -> const TComponentLineTemplate& {
        for (const auto& [known, lineTemplate] : templates) {
            if (known == &def)
                return lineTemplate;
        }
        return templates.emplace_back(&def, TComponentLineTemplate(*def.Parameters.DefText)).second;
    };
    for (const TSchematicObject* object : design_.Objects) {
        ++done;
        if (progress)
            progress->SetProgress(static_cast<std::uint16_t>(std::min<std::size_t>(done, 0xFFFF)));
        const TComponent* c = ComponentOf(object);
        if (!c || object->Kind() == okGround)
            continue;
        const std::string_view name = c->Name ? std::string_view(*c->Name) : std::string_view();
        if (object->Kind() == okMeter) {
            if (c->Definition && c->Definition->Name == kAMeterName) {
                if (!CheckName(*c, name, 'V', done) || !unique(*c, name))
                    return false;
                AppendAmmeterLine(text_, name, PinNumbers(*c, pins));
                text_ += "\r\n";
            }
            continue;
        }
        // Only a definition text makes a netlist line (a built-in symbol
        // among the components can come only from a file made elsewhere).
        if (!c->Definition || !c->Definition->Parameters.DefText ||
            c->Definition->Parameters.DefText->empty())
            continue;
        const TParamBlock& block = c->Definition->Parameters;
        if (!CheckName(*c, name, block.DefText->front(), done) || !unique(*c, name))
            return false;
        templateOf(*c->Definition)
            .Append(text_, name, block.Params, c->Values, PinNumbers(*c, pins));
        text_ += "\r\n";
    }
    return true;
}

bool TNetlistConverter::CheckName(const TComponent& c, std::string_view name, char letter,
                                  std::size_t index) {
    if (IsElementName(name, letter))
        return true;
    SimulationError("The name \"" + NetlistText(name) + "\" of object " + std::to_string(index) +
                    " at (" + std::to_string(c.Position.X) + ", " + std::to_string(c.Position.Y) +
                    ") cannot be written to the netlist.\rA name must begin with the letter " +
                    std::string(1, UpperChar(letter)) +
                    " and hold no spaces. Rename the object and start the simulation again.");
    return false;
}

void TNetlistConverter::WritePrintLine() {
    std::string line = ".PRINT" + PrintKeyword(analyses_);
    for (const TSchematicObject* object : design_.Objects) {
        if (object->Kind() != okMeter)
            continue;
        const auto& meter = static_cast<const TMeter&>(*object);
        if (meter.Pins.size() < 2)
            continue;
        line += PrintItem(meter.MeterMode, meter.Pins[0].Number, meter.Pins[1].Number,
                          meter.Name.value_or(std::string()));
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
    if (!CheckAnalysisSelected(analyses))
        return std::nullopt;
    if (SameFile(netlistPath, design.FileName)) {
        // An input extension of "gef" would write the netlist over the design.
        ShowMessage("Simmulation error",
                    "The netlist would replace the design file " + design.FileName +
                        ".\rChoose another input extension in the settings.",
                    MsgIcon::Information, MsgButtons::Ok);
        return std::nullopt;
    }
    std::unique_ptr<TNetlistConverter> converter =
        TNetlistConverter::Create(netlistPath, design, analyses, progress);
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
