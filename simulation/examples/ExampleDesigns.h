#pragma once

#include <string>
#include <vector>

namespace tervan {

class TDesignDocument;

// The example designs shipped in the program directory's examples/ folder,
// built in code so that they follow the library they are drawn with.
struct TExampleDesign {
    const char* FileName; // e.g. "rc-lowpass.gef"
    // Builds the design into a new document; false when the library lacks
    // something it needs.
    bool (*Build)(TDesignDocument& document);
};

const std::vector<TExampleDesign>& ExampleDesigns();

// Builds every example into a new document and writes it into the directory
// (which must exist). False after the first failed write's box.
bool WriteExampleDesigns(const std::string& directory);

} // namespace tervan
