#include "editor/PainterArc.h"

#include <cmath>
#include <numbers>

namespace tervan {

namespace {

// The direction of a logical vector (y up) in degrees, counter-clockwise.
double Direction(TVector32 v) {
    return std::atan2(static_cast<double>(v.Y), static_cast<double>(v.X)) * 180 / std::numbers::pi;
}

} // namespace

TPainterArc TPainterArc::Between(TVector32 start, TVector32 end) {
    const double from = Direction(start);
    double span = Direction(end) - from;
    while (span <= 0)
        span += 360;
    return {static_cast<int>(std::lround(from * 16)), static_cast<int>(std::lround(span * 16))};
}

} // namespace tervan
