#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tervan {

// The operations on the simulator's model and subcircuit library files: text
// files of ".model" lines and ".subckt" ... ".ends" blocks. The program never
// parses them fully; it recognises models and blocks by their first keyword,
// reads their names, counts the pins of a subcircuit and copies the text of a
// model or a block into a netlist.
//
// A file that cannot be read (it was found at start-up and has gone since)
// holds nothing: no names, nothing copied, no pin count. Names compare without
// regard to case.

// The name of the first model line outside any subcircuit block, or none.
std::optional<std::string> FirstModelName(const std::string& file);

// The name of the first subcircuit header of the file, or none.
std::optional<std::string> FirstSubcircuitName(const std::string& file);

// "<none>" first when optional, then the names of the models outside any
// subcircuit block in file order, upper-cased.
std::vector<std::string> ListModelNames(const std::string& file, bool optional = false);

// "<none>" first when optional, then the names of the top-level subcircuits in
// file order, upper-cased.
std::vector<std::string> ListSubcircuitNames(const std::string& file, bool optional = false);

// Appends the first model of that name to the netlist: its line, then every
// following non-empty line up to the next line that begins with "." (or the
// end of the file). "<none>" copies nothing. True when something was copied.
bool CopyModel(const std::string& file, const std::string& name, std::string& netlist);

// Appends the top-level subcircuit block of that name, from its header to its
// closing ".ends", without empty lines. True when something was copied.
bool CopySubcircuit(const std::string& file, const std::string& name, std::string& netlist);

// The number of pins of the top-level subcircuit of that name, or -1 when the
// file holds none.
int SubcircuitPinCount(const std::string& file, const std::string& name);

// The same on the global subcircuit file (Settings.SubcktPath); -1 when there
// is no such file.
int SubcircuitPinCount(const std::string& name);

// While a scope lives, every library file is read once and the operations
// above answer from that copy. The library loader asks for the first name of
// the same file for many components; one scope over the loading reads it once.
// Outside a scope each operation reads the file afresh, so a user who edits a
// library file while the program runs sees the change. Scopes may nest.
class TLibraryFileScope {
public:
    TLibraryFileScope();
    ~TLibraryFileScope();
    TLibraryFileScope(const TLibraryFileScope&) = delete;
    TLibraryFileScope& operator=(const TLibraryFileScope&) = delete;
};

} // namespace tervan
