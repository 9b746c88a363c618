/*
 * Gives a design without an editor one shared hooks object, built on first use, that draws to the
 * null device.
 */
#include "model/ViewHooks.h"

#include "model/DrawDevice.h"
#include "shell/Settings.h"

namespace tervan {

TDrawDevice& TViewHooks::Device() {
    return NullDevice();
}

void TViewHooks::RepaintRect(const TRect&) {}

std::int16_t TViewHooks::RotationStep() const {
    return Settings.RotationAngle;
}

TViewHooks& NullViewHooks() {
    static TViewHooks hooks;
    return hooks;
}

} // namespace tervan
