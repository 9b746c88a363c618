#pragma once

class QMainWindow;

namespace tervan {

// A developer's aid for looking at the program without a person at the
// screen (under Xvfb, say): when TERVAN_DEBUG_GRAB names a PNG file, the
// program waits TERVAN_DEBUG_GRAB_DELAY milliseconds (default 1500) in its
// event loop, maximizes the current child window when
// TERVAN_DEBUG_GRAB_MAXIMIZE is 1, chooses the menu command whose id is
// TERVAN_DEBUG_GRAB_COMMAND when that is set, opens the menu-bar pop-up at position
// TERVAN_DEBUG_GRAB_MENU when that is set, saves a picture of the screen (of the main window with
// the windows over it where the platform has no screen to grab; of the dialog
// in front alone when TERVAN_DEBUG_GRAB_DIALOG is 1) and ends. Without the
// variable it does nothing.
void ScheduleDebugGrab(QMainWindow& window);

} // namespace tervan
