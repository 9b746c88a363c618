/*
 * Shared helpers for simulation tests: they load the component library once per process, turn a
 * design document into comparable text, and run a program with its output sent to files. The dump
 * replaces pointers by list positions, so two separately built documents with the same content
 * give the same text.
 */
#include "tests/simulation/SimulationTestSupport.h"

#include "library/ComponentDef.h"
#include "library/LibraryLoader.h"
#include "model/Component.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "shell/SettingsReader.h"
#include "simulation/DesignDocument.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <sstream>

namespace tervan::test {

// Can be called from any number of tests, as the static's initialiser runs only on the first call.
// Settings come before the library, and they are not put back afterwards. The message sink exists
// just for the duration of the load.
void UseShippedLibrary() {
    static const bool loaded = [] {
        RecordingMessageSink quiet;
        InitialiseSettings(ProgramDir());
        LoadComponentLibrary();
        return true;
    }();
    (void)loaded;
}

namespace {

// Quotes keep an empty text, written as "", apart from a missing one, written as none without
// quotes.
std::string Text(const std::optional<std::string>& text) {
    return text ? '"' + *text + '"' : std::string("none");
}

} // namespace

// Fields are written in a fixed order, and nodes and objects in list order, so a different order
// counts as a difference. A DC source that is not set is written as -1.
std::string DumpDocument(const TDesignDocument& doc) {
    const TDesign& d = doc.Design;
    const TAnalysisSettings& a = doc.Analyses;
    std::ostringstream out;
    out << "title " << Text(d.Title) << " selected " << d.SelectedCount << "\nview "
        << doc.View.Zoom << ' ' << doc.View.XPos << ' ' << doc.View.XRange << ' ' << doc.View.YPos
        << ' ' << doc.View.YRange << "\nac " << a.AC.Enabled << ' ' << a.AC.SweepType << " ["
        << a.AC.Points << "] [" << a.AC.StartFrequency << "] [" << a.AC.StopFrequency << "]\ndc "
        << a.DC.Enabled << ' ' << (a.DC.Source ? d.Objects.IndexOf(a.DC.Source) : -1) << " ["
        << a.DC.Step << "] [" << a.DC.StartVoltage << "] [" << a.DC.StopVoltage << "]\ntran "
        << a.Tran.Enabled << " [" << a.Tran.PrintStep << "] [" << a.Tran.StopTime << "] ["
        << a.Tran.NoPrintTime << "] [" << a.Tran.StepCeiling << "]\n";
    for (const TNode* n : d.Nodes) {
        out << "node " << int(n->State) << ' ' << n->Angle << " (" << n->Position.X << ','
            << n->Position.Y << ") " << n->Number << " [";
        for (const TSchematicObject* o : n->Attached)
            out << ' ' << d.Objects.IndexOf(o);
        out << " ]\n";
    }
    for (const TSchematicObject* o : d.Objects) {
        out << "object " << int(o->Kind()) << ' ' << int(o->State) << ' ' << o->Angle;
        if (o->Kind() == okWire) {
            const auto* w = static_cast<const TWire*>(o);
            out << " wire " << w->Number << " (" << w->End1.X << ',' << w->End1.Y << ")-("
                << w->End2.X << ',' << w->End2.Y << ") " << d.Nodes.IndexOf(w->Node1) << ' '
                << d.Nodes.IndexOf(w->Node2);
        } else {
            // Every kind other than a wire is taken to be a TComponent. A new kind that does not
            // derive from it needs a branch of its own before this cast.
            const auto* c = static_cast<const TComponent*>(o);
            out << ' ' << Text(c->Name) << ' ' << (c->Definition ? c->Definition->Name : "?")
                << " values";
            for (const auto& v : c->Values)
                out << ' ' << Text(v);
            out << " pins";
            for (const TPinRecord& p : c->Pins)
                out << ' ' << p.Number << '@' << d.Nodes.IndexOf(p.Node);
            out << " mirrored " << c->Mirrored << " (" << c->Position.X << ',' << c->Position.Y
                << ')';
            if (o->Kind() == okMeter)
                out << " mode " << int(static_cast<const TMeter*>(o)->MeterMode);
        }
        out << '\n';
    }
    return out.str();
}

// The first argument is the program, so args must not be empty. With no errors path, the error
// output is put behind the normal output in the same file, not mixed in the order it was produced.
int RunProgram(const std::vector<std::string>& args, const std::string& output,
               const std::string& errors) {
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Picks the overload that takes a program name and an argument list and returns a
    // ProcessResult, so this is not a recursive call.
    const ProcessResult result = RunProgram(args.front(), rest);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // caller gets the exit code.
    std::ofstream(output, std::ios::binary) << result.out << (errors.empty() ? result.err : "");
    if (!errors.empty())
        std::ofstream(errors, std::ios::binary) << result.err;
    return result.exitCode;
}

int RunProgram(const std::vector<std::string>& args, const std::string& output) {
    return RunProgram(args, output, std::string());
}

} // namespace tervan::test
