#pragma once

#include "postprocessor/CurveRaster.h"
#include "postprocessor/GraphData.h"
#include "postprocessor/GraphPolyline.h"
#include "postprocessor/GraphScale.h"
#include "postprocessor/WorkerPool.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <vector>

namespace tervan {

// How the curves are drawn: through the reduced points of each pixel column
// (the normal way) or through every point (the reference the reduced drawing
// must match pixel for pixel).
enum class TCurveDrawing { Decimated, EveryPoint };

// Paints a graph window's picture into an image whose device pixel ratio
// gives the screen's resolution: white, and, when the table has rows, the
// axes and one curve per visible graph over them. Sizes are
// device-independent pixels; the curves are placed on device pixels, so they
// stay sharp at any ratio, with a pen one device-independent pixel wide.
class TGraphPainter {
public:
    // The curves are drawn side by side on the pool's threads.
    explicit TGraphPainter(TWorkerPool& pool = TWorkerPool::Shared()) : pool_(pool) {}

    // The image for a client of width × height device-independent pixels.
    static QImage MakeImage(int width, int height, double ratio);

    void Paint(QImage& image, const TGraphData& data, const TGraphScale& scale,
               TCurveDrawing drawing = TCurveDrawing::Decimated);

    // The axes of a picture of w × h device-independent pixels on any
    // painter (an image, an SVG file).
    static void PaintAxes(QPainter& p, const TGraphData& data, const TGraphScale& scale, int w,
                          int h);
    // The device pixels of the plot, up to and with the axes' far ends: a
    // zoomed view's curves are clipped to it.
    static QRect PlotDeviceRect(const QImage& image);

    // Inverts a horizontal line over the whole width and a vertical one over
    // the whole height through a point (device-independent pixels, y down).
    // Inverting twice gives back exactly what was there.
    static void InvertCrossHair(QImage& image, QPoint at);
    // Inverts the outline of a rectangle (device-independent pixels, edges
    // included), each pixel once, so inverting twice restores it.
    static void InvertRectangle(QImage& image, QRect rect);

private:
    void PaintAxes(QImage& image, const TGraphData& data, const TGraphScale& scale);
    void PaintCurves(QImage& image, TPixelBuffer buffer, const TGraphData& data,
                     const TGraphScale& scale, const TDeviceMapping& mapping,
                     TCurveDrawing drawing);

    TWorkerPool& pool_;
    // Each visible graph's points, reused between paints.
    std::vector<std::vector<TDevicePoint>> points_;
};

} // namespace tervan
