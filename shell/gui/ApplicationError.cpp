/*
 * Puts a numbered failure before the user and ends the process unless the user chooses to go on.
 * The installed new-handler sends failed allocations by operator new through the same question
 * with code -2.
 */
#include "shell/gui/ApplicationError.h"

#include "platform/MessageService.h"

#include <cstdlib>
#include <new>

namespace tervan {

std::string ApplicationErrorText(int code) {
    std::string text;
    switch (code) {
    case -1:
        text = "Could not create window.";
        break;
    case -2:
        text = "Out of memory.";
        break;
    case -3:
        text = "Client window could not be created.";
        break;
    case -4:
        text = "Child window is invalid.";
        break;
    case -5:
        text = "Could not create the main window.";
        break;
    default:
        text = "An error ocured.";
        break;
    }
    return text + "\rErrorcode : " + std::to_string(code) + "\rContinue anyway ?";
}

bool ApplicationErrorContinues(int code) {
    MsgResult answer = ShowMessage("Divuz Application Error", ApplicationErrorText(code),
                                   MsgIcon::Stop, MsgButtons::YesNo);
    // Code -5 gives false whatever the answer, as there is no main window to continue with.
    return answer == MsgResult::Yes && code != -5;
}

void ApplicationError(int code) {
    if (!ApplicationErrorContinues(code))
        std::_Exit(code);
}

namespace {

void OnOutOfMemory() {
    // The box itself may need memory; a failure while it is up just fails.
    static bool inside = false;
    if (inside)
        throw std::bad_alloc();
    inside = true;
    bool goOn = ApplicationErrorContinues(-2);
    inside = false;
    if (!goOn)
        std::_Exit(-2);
    // A new-handler that returns makes operator new try again, so throwing is what turns a Yes
    // into an ordinary failed allocation instead of a repeated box.
    throw std::bad_alloc();
}

} // namespace

void InstallOutOfMemoryHandler() {
    std::set_new_handler(OnOutOfMemory);
}

} // namespace tervan
