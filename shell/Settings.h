#pragma once

#include "shell/HeaderInfo.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tervan {

// The global settings read from DODADUDO.INI at start-up. Changed afterwards
// only by the settings dialog, the postprocessor settings and the simulation
// dialog's Autostart Graph box.
struct TSettings {
    bool AutoFocus = false;
    std::uint8_t DrawPriority = 50;
    std::int16_t RotationAngle = 45;
    bool AutoStartGraph = false;
    // The editor shows the components' names and values beside them.
    bool ShowLabels = true;
    std::optional<std::string> SimulatorPath;
    std::string ProgramDir; // always ends in "/"
    std::string IniPath;    // ProgramDir + "DODADUDO.INI"
    std::string InputExt = "INP";
    std::string OutputExt = "OUT";
    std::optional<std::string> SubcktPath;
    THeaderInfo HeaderInfo;
};

extern TSettings Settings;

} // namespace tervan
