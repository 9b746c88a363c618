#pragma once

#include "postprocessor/CurveRaster.h"
#include "postprocessor/WorkerPool.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tervan {

// One curve of a picture. Points whose x never falls from one to the next
// (the usual table, in the order of its rows) let a band find its part of
// the curve without looking at the rest.
struct TCurve {
    std::span<const TDevicePoint> Points;
    std::uint32_t Colour = 0;
    bool XIncreasing = false;
};

// Draws the curves one after another, as DrawCurve each, with the pixels of
// a later curve over those of an earlier one. A large picture is cut into
// vertical bands drawn side by side on the pool, each band with all curves
// in their order, so the result is the same to the bit as drawing the
// curves into the whole picture. Bands 0 chooses their number by the
// picture and the pool; 1 draws on the calling thread alone.
void DrawCurves(TPixelBuffer& buffer, std::span<const TCurve> curves, int pen, TWorkerPool& pool,
                std::size_t bands = 0);

} // namespace tervan
