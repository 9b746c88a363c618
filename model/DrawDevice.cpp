/*
 * Supplies one shared device that draws nothing, built on first use, and maps an object's state to
 * its pen colour, with black as the fallback.
 */
#include "model/DrawDevice.h"

namespace tervan {

TDrawDevice& NullDevice() {
    static TNullDevice device;
    return device;
}

TColor StateColour(TObjectState state) {
    switch (state) {
    case osSelected:
        return clRed;
    case osMarked:
        return clMagenta;
    case osErasing:
        return clWhite;
    case osNormal:
        break;
    }
    return clBlack;
}

} // namespace tervan
