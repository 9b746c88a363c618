#pragma once

#include "postprocessor/GraphScale.h"
#include "postprocessor/GraphView.h"

namespace tervan {

// Zooming a graph window's view, from the scale of its last drawing and plot
// positions (x from the left edge, y from the bottom edge upwards, as the
// readout takes them). A logarithmic x axis zooms in decades, so the point
// under the mouse stays where it is on either kind of axis. A step that
// would leave a range too narrow to number (or, on a logarithmic axis, not
// above zero) leaves the view as it was.

// The rectangle between two plot positions becomes the view.
TGraphView ZoomToRect(const TGraphView& view, const TGraphScale& scale, int x1, int y1, int x2,
                      int y2);

// The x range, or the y range, scaled by factor around a plot position:
// below 1 zooms in, above 1 out.
TGraphView ZoomXAround(const TGraphView& view, const TGraphScale& scale, int px, double factor);
TGraphView ZoomYAround(const TGraphView& view, const TGraphScale& scale, int py, double factor);

} // namespace tervan
