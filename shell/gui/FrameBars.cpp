/*
 * Keeps two plain pointers without owning them, so they must be set to null when the bars go.
 */
#include "shell/gui/FrameBars.h"

namespace tervan {

namespace {
THintBar* theHintBar = nullptr;
TTopBar* theTopBar = nullptr;
} // namespace

THintBar* FrameHintBar() {
    return theHintBar;
}

TTopBar* FrameTopBar() {
    return theTopBar;
}

void SetFrameBars(THintBar* hintBar, TTopBar* topBar) {
    theHintBar = hintBar;
    theTopBar = topBar;
}

} // namespace tervan
