#pragma once

#include "model/DrawDevice.h"
#include "platform/Types.h"

#include <cstdint>

namespace tervan {

// The geometry shared by every schematic object: logical units of the design,
// y pointing up, whole degrees counter-clockwise. Real-to-integer conversions
// round to the nearest integer (halves away from zero); products and squares
// of coordinates are taken in 64 bits.

// A coordinate computed from reals or sums, kept within the 16-bit range.
std::int16_t ClampCoord(long long value);
TPoint Offset(TPoint p, int dx, int dy);

// Rotates the offset by the angle in degrees about (0, 0).
void RotateVector(TPoint& offset, int angle);
void RotateVector(TVector32& offset, int angle);

// The polar angle of the offset in tenths of a degree.
int VectorAngle(TVector32 offset);

// The normalised form of a rectangle: Left <= Right and Bottom <= Top.
struct TBox {
    int MinX, MinY, MaxX, MaxY;
};
TBox Normalise(const TRect& r);

// r becomes (min x, max y, max x, min y) of both rectangles.
void RectUnion(TRect& r, const TRect& s);
// The accumulation of GetBounds: an empty r is replaced, otherwise united.
void AddBounds(TRect& r, const TRect& box);
// The same for areas that may be empty: an empty area adds nothing.
void AddArea(TRect& r, const TRect& area);
bool PointInRect(TPoint p, const TRect& r);
bool PointNearPoint(TPoint p, TPoint q, int tolerance);
bool PointNearSegment(TPoint p, TPoint a, TPoint b, int tolerance);

// An arc as the hit tests see it: angles in degrees, compared as stored.
struct TArc {
    TPoint Centre;
    int Radius = 0;
    int StartAngle = 0;
    int EndAngle = 0;
};
bool PointNearArc(TPoint p, const TArc& arc, int tolerance);
bool SegmentTouchesRect(TPoint a, TPoint b, const TRect& r);
bool ArcTouchesRect(const TArc& arc, const TRect& r);

// The intersection of the line through p1 with direction angle1 and the line
// through p2 with direction angle2; point is left unchanged for equal angles.
void IntersectLines(TPoint& point, TPoint p1, int angle1, TPoint p2, int angle2);

// A wire's direction reduced into 0 ... 179.
std::int16_t ReduceWireAngle(int angle);
// A component's rotation reduced into 0 ... 360 by repeated +-360.
std::int16_t ReduceComponentAngle(int angle);
// The direction perpendicular to a wire's direction, in 0 ... 179.
std::int16_t PerpendicularAngle(int angle);

// The square of half side h around p.
TRect SquareAround(TPoint p, int h);

} // namespace tervan
