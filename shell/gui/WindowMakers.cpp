/*
 * Holds one registry, created on first use and shared by all callers.
 */
#include "shell/gui/WindowMakers.h"

namespace tervan {

TWindowMakers& WindowMakers() {
    static TWindowMakers makers;
    return makers;
}

} // namespace tervan
