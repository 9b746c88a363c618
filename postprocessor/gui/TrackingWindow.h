#pragma once

namespace tervan {

class TGraphWindow;

// The one graph window of the program whose cross-hair is shown, or null.
TGraphWindow* TrackingWindow();
void SetTrackingWindow(TGraphWindow* window);

// Installs, once, the application-wide mouse filter that removes the
// cross-hair as soon as the mouse is over another window or leaves the
// tracking window's client area.
void InstallTrackingFilter();

} // namespace tervan
