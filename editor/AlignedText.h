#pragma once

#include "model/DrawDevice.h"

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace tervan {

// Draws one line of text at an anchor point in the painter's current pen and
// font, aligned to it as the model's label asks; the result is the box of the
// text drawn (device units of the painter).
QRectF DrawAlignedText(QPainter& painter, QPointF anchor, const QString& text, THAlign h,
                       TVAlign v);

} // namespace tervan
