#pragma once

#include "postprocessor/GraphData.h"
#include "postprocessor/GraphPolyline.h"
#include "postprocessor/GraphScale.h"

#include <QImage>
#include <QPoint>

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
    // The image for a client of width × height device-independent pixels.
    static QImage MakeImage(int width, int height, double ratio);

    void Paint(QImage& image, const TGraphData& data, const TGraphScale& scale,
               TCurveDrawing drawing = TCurveDrawing::Decimated);

    // Inverts a horizontal line over the whole width and a vertical one over
    // the whole height through a point (device-independent pixels, y down).
    // Inverting twice gives back exactly what was there.
    static void InvertCrossHair(QImage& image, QPoint at);

private:
    void PaintAxes(QImage& image, const TGraphData& data, const TGraphScale& scale);
    void PaintCurves(QImage& image, const TGraphData& data, const TGraphScale& scale,
                     TCurveDrawing drawing);

    // Reused between graphs and paints.
    std::vector<TDevicePoint> points_;
};

} // namespace tervan
