#pragma once

#include "library/ComponentDef.h"

#include <memory>
#include <string>

namespace tervan {

class ProfileFile;

// Builds ComponentLibrary: the four built-ins, then every component section
// named in MAIN/KOMPONENTS of the settings file (Settings.IniPath) that loads
// without error, in list order. Each rejected component is reported in its own
// "Initialisation Error" box and left out; the loading as a whole never fails.
void LoadComponentLibrary();
// The same from the settings file as read already (by InitialiseSettings).
void LoadComponentLibrary(const ProfileFile& profile);

// Loads the component of one settings-file section into out. The result is 0,
// or the code of the first failing check (out is then to be discarded).
// Duplicate names are looked for in ComponentLibrary.
int LoadComponent(const ProfileFile& profile, const std::string& section, TComponentDef& out);

// The text of the box that reports a rejected component.
std::string ComponentErrorText(int code, const std::string& section);

// Appends a definition generated while the program runs (the subcircuit
// symbols): its symbol is centred and sized as a loaded one's, and it goes
// after every other entry. The result is its library index, or -1 (nothing
// appended) when the symbol is too large for 16-bit sizes.
int AppendGeneratedDefinition(std::unique_ptr<TComponentDef> def);

// Releases every definition at program end.
void ReleaseComponentLibrary();

} // namespace tervan
