#pragma once

#include "postprocessor/GraphPolyline.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tervan {

// A picture of 32-bit pixels to draw curves into (a screen image's rows).
struct TPixelBuffer {
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    std::size_t Stride = 0; // pixels from one row to the next
};

// Draws a curve through the points: every line from a point up to the next
// one without it (the classic line drawing), and the last point. A line's
// pixels depend on its two ends only: in each step along its longer axis the
// other coordinate is the line's exact value rounded, so a line is never
// changed by what was drawn before it, and a curve whose points in one pixel
// column are reduced to the first, lowest, highest and last sets exactly the
// same pixels. Each pixel is a square of pen × pen pixels from it to the
// right and down. Only what lies in the buffer is drawn, however far the
// points lie outside. The points are drawn less the origin, which places a
// buffer that is part of a larger picture; as the pixels of a line depend
// only on its ends, a curve drawn part by part into the parts of a picture
// sets the same pixels as drawn into the whole.
void DrawCurve(TPixelBuffer& buffer, std::span<const TDevicePoint> points, std::uint32_t colour,
               int pen, TDevicePoint origin = {});

} // namespace tervan
