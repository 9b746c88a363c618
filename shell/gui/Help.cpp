/*
 * Records a help request, then passes it to the viewer if one is registered.
 */
#include "shell/gui/Help.h"

#include "shell/Settings.h"
#include "shell/gui/WindowMakers.h"

#include <QWidget>

namespace tervan {

std::vector<int>& HelpRequests() {
    static std::vector<int> requests;
    return requests;
}

void ShowHelpContext(QWidget* window, int context) {
    HelpRequests().push_back(context);
    if (WindowMakers().ShowHelp) {
        QWidget* main = window ? window->window() : nullptr;
        // A dialog's window() is the dialog itself, so one step to its parent reaches the window
        // behind it.
        if (main && main->parentWidget())
            main = main->parentWidget()->window();
        WindowMakers().ShowHelp(main, Settings.ProgramDir + "zethelp.hlp", context);
    }
}

} // namespace tervan
