#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

namespace tervan {

// Drawing helpers shared by the two bars. Coordinates are device-independent
// pixels, so the bars keep their look at any device pixel ratio.

inline const QColor LightGray{192, 192, 192};

// A line from a to b without its last point, as the classic line drawing does;
// only horizontal and vertical lines occur in the bars. One pixel wide.
void BarLine(QPainter& p, QPoint a, QPoint b, const QColor& colour);

// The classic rectangle (left, top)-(right, bottom), right and bottom
// exclusive, filled and outlined in one pixel.
void BarRectangle(QPainter& p, const QRect& edges, const QColor& outline, const QColor& fill);

// The rectangle with exclusive right and bottom edges as a QRect.
QRect EdgesRect(int left, int top, int right, int bottom);

// The bars' font: "Arial" with a character cell height of the given pixels.
QFont BarFont(int cellHeight);

// Writes the text with the top of its character cell at y.
void BarText(QPainter& p, int x, int y, const QString& text);

} // namespace tervan
