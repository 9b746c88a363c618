#pragma once

#include "shell/HeaderInfo.h"
#include "shell/Settings.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace tervan::cli {

// The JSON forms of the settings for tervan-cli; keys keep the order given
// here, absent texts are null.

inline nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

// The five header fields, appended to an object.
inline void AddHeaderInfo(nlohmann::ordered_json& out, const THeaderInfo& info) {
    out["skipFirstColumn"] = info.SkipFirstColumn;
    out["headerLayout"] = TextOrNull(info.HeaderLayout);
    out["printInPages"] = info.PrintInPages;
    out["sameHeader"] = info.SameHeader;
    out["otherHeader"] = TextOrNull(info.OtherHeader);
}

inline nlohmann::ordered_json SettingsJson(const TSettings& s) {
    nlohmann::ordered_json out;
    out["autoFocus"] = s.AutoFocus;
    out["drawPriority"] = s.DrawPriority;
    out["rotationAngle"] = s.RotationAngle;
    out["autoStartGraph"] = s.AutoStartGraph;
    out["simulatorPath"] = TextOrNull(s.SimulatorPath);
    out["programDir"] = s.ProgramDir;
    out["iniPath"] = s.IniPath;
    out["inputExt"] = s.InputExt;
    out["outputExt"] = s.OutputExt;
    out["subcktPath"] = TextOrNull(s.SubcktPath);
    nlohmann::ordered_json header = nlohmann::ordered_json::object();
    AddHeaderInfo(header, s.HeaderInfo);
    out["header"] = std::move(header);
    return out;
}

// Prints a JSON value on stdout, two-space indented, invalid UTF-8 replaced.
void PrintJson(const nlohmann::ordered_json& value);

} // namespace tervan::cli
