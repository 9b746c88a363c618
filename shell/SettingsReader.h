#pragma once

#include "platform/Profile.h"

#include <optional>
#include <string>

namespace tervan {

// Reads and checks every setting of DODADUDO.INI (Settings.IniPath) into the
// global Settings, in a fixed order, each value read into a 1000-character
// buffer. A bad or missing value shows its "Initialisation Error" box and the
// default is used; reading always goes on to the next key. Never writes.
void ReadSettings();
// The same from the settings file as read already.
void ReadSettings(const ProfileFile& ini);

// Starts the settings afresh for a program directory: ProgramDir (given a
// trailing "/"), IniPath, every other field at its start-up default, then
// ReadSettings. The settings file as it was read, for a caller that reads
// more of it at once (the component library).
ProfileFile InitialiseSettings(const std::string& programDir);

// A whole number with an optional sign and nothing else, as ANGLE and
// DrawPriority hold; none otherwise ("+-5", "1.5", "").
std::optional<long long> WholeNumber(const std::string& text);

} // namespace tervan
