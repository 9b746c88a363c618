#pragma once

#include "model/AnalysisSettings.h"
#include "model/ElementList.h"
#include "platform/AtomicFile.h"
#include "simulation/ComponentLineTemplate.h"
#include "simulation/Progress.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervan {

class TDesign;

// Converts one design into the simulator's input file: the title line, the
// models and subcircuits in use copied from their library files, one line per
// component, the .PRINT line of the meters, the line of the enabled analysis,
// ".WIDTH OUT=80" and ".END", every line ending in CR LF.
//
// The netlist is written to a new file that replaces the old one only when
// the whole conversion succeeded, so a failed conversion never leaves a
// partly written netlist for the simulator to run.
class TNetlistConverter {
public:
    // Prepares the file; when it cannot be created the "IO Error" box is shown
    // and the result is null (the caller then shows "Could not create the
    // convert object"). progress, when given, makes the "Converting..."
    // display, advanced once per object.
    static std::unique_ptr<TNetlistConverter> Create(const std::string& path, const TDesign& design,
                                                     const TAnalysisSettings& analyses,
                                                     const TProgressFactory& progress = {});
    // The same for a design's element list, which must outlive the converter;
    // its Source is the DC source (analyses.DC.Source is not looked at).
    static std::unique_ptr<TNetlistConverter> Create(const std::string& path,
                                                     const TElementList& elements,
                                                     const TAnalysisSettings& analyses,
                                                     const TProgressFactory& progress = {});

    // Writes the whole netlist. False after a box: no ground, no analysis or
    // no DC source, an element name that cannot start its line or that two
    // lines share (compared without regard to case), or a failed
    // write ("Disk Write Error").
    bool Convert();

    // The netlist text written by the last Convert.
    const std::string& Text() const { return text_; }

private:
    // Converts elements, or built when elements is null.
    TNetlistConverter(const std::string& path, TElementList built, const TElementList* elements,
                      const TAnalysisSettings& analyses, const TProgressFactory& progress);
    // The converter, or null after the box when its file could not be made.
    static std::unique_ptr<TNetlistConverter> Opened(std::unique_ptr<TNetlistConverter> converter);

    // What the conversion needs of a definition the components use, found
    // once: a design uses a handful, each for many components.
    struct TDefinitionUse {
        char Letter = 0;                            // the first of the definition text
        std::optional<TComponentLineTemplate> Line; // none without a definition text
    };
    const TDefinitionUse& UseOf(const TComponentDef& def);
    // UseOf's search of the uses when the recent one in slot is another's.
    const TDefinitionUse& FindUse(const TComponentDef& def, std::size_t slot);
    const TDefinitionUse& AddUse(const TComponentDef& def);

    // Appends the models and subcircuits the components use to out.
    void CopyModels(std::string& out) const;
    bool WriteComponents();
    void WritePrintLine();
    void Line(const std::string& text);

    AtomicFileWriter file_;
    TElementList built_;
    const TElementList& elements_;
    const TAnalysisSettings& analyses_;
    TProgressFactory progress_;
    std::string text_;
    std::vector<const TComponentDef*> usedDefinitions_; // searched, in the order of uses_
    std::vector<TDefinitionUse> uses_;
    // The uses found last, by a hash of the definition's address: most
    // lookups end in one comparison instead of a search of usedDefinitions_.
    struct TRecentUse {
        const TComponentDef* Definition = nullptr;
        std::uint32_t Use = 0; // its index in uses_
    };
    static constexpr int kRecentBits = 6;
    std::array<TRecentUse, std::size_t{1} << kRecentBits> recentUses_{};
    bool copiesModels_ = false; // a definition in use has a model or circuit to copy
};

// The check of Start simulation: false (after the "Simmulation error" box)
// when no analysis is enabled.
bool CheckAnalysisSelected(const TAnalysisSettings& analyses);

// Start simulation up to the simulator: the analysis check, the converter
// and its conversion into netlistPath (NetlistPathFor the design's file
// name), with the boxes of each step; a netlist path that names the design
// file itself is refused. The netlist's path on success, none after a box.
std::optional<std::string> WriteNetlist(const TDesign& design, const TAnalysisSettings& analyses,
                                        const std::string& netlistPath,
                                        const TProgressFactory& progress = {});
// The same for a design read as its element list (ReadElementList), whose
// FileName is the design's file.
std::optional<std::string> WriteNetlist(const TElementList& elements,
                                        const TAnalysisSettings& analyses,
                                        const std::string& netlistPath,
                                        const TProgressFactory& progress = {});

// Is the object in the design's Objects? Compares addresses only, so a
// pointer to an object destroyed long ago is safely answered no.
bool ContainsObject(const TDesign& design, const void* object);

// The netlist path of a design file: its extension replaced by InputExt.
std::string NetlistPathFor(const std::string& designFileName);

} // namespace tervan
