#pragma once

#include <string>

namespace tervan {

// The application's error box for a window that cannot be created or memory
// that runs out: "Divuz Application Error", stop icon, Yes and No.
std::string ApplicationErrorText(int code);

// Shows the box for a negative status code. True to go on (Yes); false when
// the program must end with the code as exit code: the answer was No, or the
// code is -5 (no main window), which always ends the program.
bool ApplicationErrorContinues(int code);

// Shows the box and ends the program at once when it does not go on.
void ApplicationError(int code);

// Out of memory anywhere: the box with code -2; Yes lets the allocation fail
// as usual, No ends the program.
void InstallOutOfMemoryHandler();

} // namespace tervan
