#pragma once

namespace tervan {

class THintBar;
class TTopBar;

// The frame's two bars, for the windows and dialogs that report into them.
// Null while no frame exists (tests of single windows, tervan-cli).
THintBar* FrameHintBar();
TTopBar* FrameTopBar();

// Called by the frame when it creates and destroys its bars.
void SetFrameBars(THintBar* hintBar, TTopBar* topBar);

} // namespace tervan
