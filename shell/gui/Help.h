#pragma once

#include "shell/HelpContexts.h"

#include <vector>

class QWidget;

namespace tervan {

// The one entry point of the Help buttons: opens ProgramDir + "zethelp.hlp" at
// the context for the window's main window through the registered help viewer.
// Every request is recorded (HelpRequests), so it is known even while no
// viewer is registered.
void ShowHelpContext(QWidget* window, int context);

// The contexts asked for so far, oldest first.
std::vector<int>& HelpRequests();

} // namespace tervan
