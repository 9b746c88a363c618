#pragma once

#include <string>

namespace tervan {

// A main window that opens files named from outside the program: on the
// command line, or by another copy or program over the local socket. The
// start-up hands such files to its main window through this interface, so it
// needs to know nothing of the frame.
class TFileOpener {
public:
    virtual ~TFileOpener() = default;

    // Opens the file (an absolute path) as File Open would open it; a file
    // that does not exist gets File Open's box.
    virtual void OpenNamedFile(const std::string& path) = 0;
};

} // namespace tervan
