#pragma once

#include "model/DrawDevice.h"

#include <QColor>

namespace tervan {

// What the drawing devices on a QPainter (the editor's image, a printed page)
// share in turning the model's primitives into the painter's terms.

inline QColor ToQColor(TColor c) {
    return QColor(c.R, c.G, c.B);
}

// An arc from the direction of start counter-clockwise to that of end (y up),
// in the painter's sixteenths of a degree. Equal directions make a whole
// circle, which a device draws as one, without the stray pixel that an arc
// leaves where its ends meet.
struct TPainterArc {
    int From16 = 0;
    int Span16 = 0;

    static TPainterArc Between(TVector32 start, TVector32 end);
    bool WholeCircle() const { return Span16 >= 360 * 16; }
};

} // namespace tervan
