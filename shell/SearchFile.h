#pragma once

#include <string>

namespace tervan {

// Looks for a file the way the program finds its simulator and library files:
// a name with a "/" is tested as given; a bare name is looked for in the
// current directory, then in the program directory (users start the program
// from anywhere, and the shipped settings name files that live there), then
// along PATH. Only regular files count. On success the name is replaced by the
// file's absolute path and the result is true; otherwise the name is unchanged.
bool SearchFile(std::string& name, const std::string& programDir);

// SearchFile with the program directory of the global settings.
bool SearchFile(std::string& name);

// While a scope lives, SearchFile answers a name it has looked for already
// from memory: the settings and the component library name the same files,
// and start-up asks each of them once. Outside a scope every search asks the
// file system afresh, so a file the user adds later is found. Scopes nest.
class TSearchFileScope {
public:
    TSearchFileScope();
    ~TSearchFileScope();
    TSearchFileScope(const TSearchFileScope&) = delete;
    TSearchFileScope& operator=(const TSearchFileScope&) = delete;
};

} // namespace tervan
