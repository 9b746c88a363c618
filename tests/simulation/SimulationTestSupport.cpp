#include "tests/simulation/SimulationTestSupport.h"

#include "library/ComponentDef.h"
#include "library/LibraryLoader.h"
#include "model/Component.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "shell/SettingsReader.h"
#include "simulation/DesignDocument.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace tervan::test {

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

std::string Text(const std::optional<std::string>& text) {
    return text ? '"' + *text + '"' : std::string("none");
}

} // namespace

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

int RunProgram(const std::vector<std::string>& args, const std::string& output,
               const std::string& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (errors.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgram(const std::vector<std::string>& args, const std::string& output) {
    return RunProgram(args, output, std::string());
}

} // namespace tervan::test
