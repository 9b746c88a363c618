#pragma once

#include <optional>
#include <string>

namespace tervan {

// Where the program may find its program directory, in the order it looks.
struct ProgramDirCandidates {
    std::string executableDir; // used when it holds DODADUDO.INI
    std::string userDataDir;   // else this one, filled on first use from:
    std::string installedShareDir;
};

// This platform's candidates: the executable's directory, the per-user data
// directory and the installed share/tervan/.
ProgramDirCandidates DefaultProgramDirCandidates();

// The program directory, always absolute and ending in "/": the option's
// directory when given; else the executable's directory when it holds
// DODADUDO.INI (a build tree or a portable install); else the per-user
// directory, which gets a copy of the installed program directory when it has
// no DODADUDO.INI yet (existing files are never overwritten, and a missing
// installed directory is skipped). The settings the program writes thus always
// stay writable.
std::string DetermineProgramDir(const std::optional<std::string>& option,
                                const ProgramDirCandidates& candidates);
std::string DetermineProgramDir(const std::optional<std::string>& option);

} // namespace tervan
