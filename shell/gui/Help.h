#pragma once

#include <vector>

class QWidget;

namespace tervan {

// The help contexts of the program's dialogs.
enum THelpContext : int {
    hcFileDialog = 1000,
    hcSettings = 1001,
    hcACAnalysis = 1002,
    hcDCAnalysis = 1003,
    hcTranAnalysis = 1004,
};

// The one entry point of the Help buttons: opens ProgramDir + "zethelp.hlp" at
// the context for the window's main window through the registered help viewer.
// Every request is recorded (HelpRequests), so it is known even while no
// viewer is registered.
void ShowHelpContext(QWidget* window, int context);

// The contexts asked for so far, oldest first.
std::vector<int>& HelpRequests();

} // namespace tervan
