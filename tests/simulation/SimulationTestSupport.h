#pragma once

#include <string>
#include <vector>

namespace tervan {
class TDesignDocument;
}

namespace tervan::test {

// Loads the settings and the component library of the built program
// directory, once per test program. Boxes of the loading (a simulator or
// header file not built yet) are swallowed: the library is what counts.
void UseShippedLibrary();

// A text dump of everything a design file holds, object by object, with
// references as list indexes: two documents with equal dumps are identical.
// NextNode is left out: the file does not keep it, a loaded design continues
// after its highest node number.
std::string DumpDocument(const TDesignDocument& doc);

// Runs a program found along PATH without a shell, standard output and error
// into the file; the exit status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& args, const std::string& output);
// The same with standard output and standard error apart.
int RunProgram(const std::vector<std::string>& args, const std::string& output,
               const std::string& errors);

} // namespace tervan::test
