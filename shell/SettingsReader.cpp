/*
 * Turns the INI file into the global Settings, falling back to a default or none after a message
 * box when a value can't be used. InitialiseSettings resets the global, sets the program directory
 * and paths, loads the file and hands it to ReadSettings, which takes the keys one after another.
 * That order matters because the lookups of named files search Settings.ProgramDir.
 */
#include "shell/SettingsReader.h"

#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "shell/HeaderFile.h"
#include "shell/SearchFile.h"
#include "shell/Settings.h"

#include <charconv>
#include <optional>

namespace tervan {

namespace {

constexpr std::size_t kBufferSize = 1000;

void InitError(const std::string& text) {
    ShowMessage("Initialisation Error", text, MsgIcon::Exclamation, MsgButtons::Ok);
}

std::size_t CharacterCount(const std::string& utf8) {
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
    // letter such as "é" counts as 1.
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

// An extension of one to three characters; otherwise the box and the default.
std::string Extension(const std::string& value, const std::string& defaultValue,
                      const std::string& what) {
    std::size_t n = CharacterCount(value);
    if (n >= 1 && n <= 3)
        return value;
    InitError("Invalid " + what + " extension, taking the default value of \"" + defaultValue +
              "\".");
    return defaultValue;
}

// The full path of a file named by a setting, or none after the box.
std::optional<std::string> FoundFile(std::string name, const std::string& missingText) {
    std::string asRead = name;
    // SearchFile refuses an empty name, so a key that is missing or empty gets the box as well.
    if (SearchFile(name, Settings.ProgramDir))
        return name;
    InitError(asRead + missingText);
    return std::nullopt;
}

// A header-file name without a directory is the program directory's first.
std::optional<std::string> FoundHeaderFile(std::string name) {
    // SearchFile would try the current directory before the program directory; looking here first
    // keeps a file of the same name there from winning.
    if (!name.empty() && name.find('/') == std::string::npos) {
        std::string inProgramDir = JoinPath(Settings.ProgramDir, name);
        if (IsRegularFile(inProgramDir))
            return AbsolutePath(inProgramDir);
    }
    return FoundFile(std::move(name), "\rHeader file not found.");
}

} // namespace

std::optional<long long> WholeNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus but no plus, so the plus is skipped by hand. The check after it
    // keeps "+-5" from being read as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return std::nullopt;
    }
    long long value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // For "1.5" parsing stops at the point with value 1, and end != last rejects it; a number too
    // large for long long sets ec.
    if (ec != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

void ReadSettings() {
    ReadSettings(ProfileFile::Load(Settings.IniPath));
}

void ReadSettings(const ProfileFile& ini) {
    auto get = [&ini](const char* section, const char* key, const char* defaultValue) {
        return ini.GetString(section, key, defaultValue, kBufferSize);
    };

    Settings.AutoFocus = EqualsNoCase(get("MAIN", "AUTOFOCUS", "OFF"), "ON");

    auto priority = WholeNumber(get("MAIN", "DrawPriority", "50"));
    // The range is checked on the long long, before the cast: 256 would otherwise wrap to 0 in the
    // 8-bit field.
    if (priority && *priority >= 1 && *priority <= 255) {
        Settings.DrawPriority = static_cast<std::uint8_t>(*priority);
    } else {
        InitError(
            "Error encounterd reading \"DrawPriority\"setting in INI-file. Setting it to 50.");
        Settings.DrawPriority = 50;
    }

    auto angle = WholeNumber(get("MAIN", "ANGLE", "45"));
    if (angle && *angle >= -360 && *angle <= 360) {
        Settings.RotationAngle = static_cast<std::int16_t>(*angle);
    } else {
        InitError("Error encounterd reading \"ANGLE\"setting in INI-file. Setting it to 45.");
        Settings.RotationAngle = 45;
    }

    Settings.SimulatorPath =
        FoundFile(get("MAIN", "SIMULATOR", ""),
                  "\rSimmulator file not found.\rNo simmulation will be possible.");

    Settings.AutoStartGraph = EqualsNoCase(get("MAIN", "AUTOSTARTGRAPH", "OFF"), "ON");
    Settings.ShowLabels = !EqualsNoCase(get("MAIN", "SHOWLABELS", "ON"), "OFF");

    Settings.InputExt = Extension(get("MAIN", "InputExt", "INP"), "INP", "input");
    Settings.OutputExt = Extension(get("MAIN", "OutPutExt", "OUT"), "OUT", "output");

    Settings.SubcktPath =
        FoundFile(get("MAIN", "Subckt", ""),
                  "\rSubcircuit file not found.\rNo global subcircuits can be used.");

    // Without a header file HeaderInfo stays as it was, which is the start-up default after
    // InitialiseSettings.
    if (auto header = FoundHeaderFile(get("POSTPROCESSOR", "Headers", "")))
        ReadHeaderFile(Settings.HeaderInfo, *header);
}

ProfileFile InitialiseSettings(const std::string& programDir) {
    Settings = TSettings{};
    Settings.ProgramDir = programDir;
    if (Settings.ProgramDir.empty() || Settings.ProgramDir.back() != '/')
        Settings.ProgramDir += '/';
    Settings.IniPath = Settings.ProgramDir + "DODADUDO.INI";
    ProfileFile ini = ProfileFile::Load(Settings.IniPath);
    ReadSettings(ini);
    return ini;
}

} // namespace tervan
