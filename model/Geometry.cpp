/*
 * Does the coordinate arithmetic for drawing and hit testing: rotation, bounds, nearness to
 * points, segments and arcs, contact with a rectangle, and line intersection. Intermediate results
 * are held in wider integers or long double, pass through RoundReal when they are real, and are
 * narrowed to 16 bits by ClampCoord. Rectangles may come with their corners in any order, so the
 * tests sort them with Normalise first. Horizontal edges reuse the code for vertical ones with x
 * and y exchanged.
 */
#include "model/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tervan {

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// Infinity gives plus or minus 32766, and NaN fails the comparison and gives -32766. The clamp
// keeps finite values within what llround can return.
long long RoundReal(long double value) {
    if (!std::isfinite(value))
        return value > 0 ? 32766 : -32766;
    value = std::clamp(value, -1.0e15L, 1.0e15L);
    return std::llround(value);
}

// The polar angle in degrees: the arctan branch, +180 to the left, +360 below.
long double PolarAngle(long double x, long double y) {
    // The arctangent covers only -90 to 90, so the quadrant is corrected: (-1, 1) gives -45 + 180
    // = 135 and (1, -1) gives -45 + 360 = 315.
    if (x != 0) {
        long double phi = std::atan(y / x) * 180 / Pi;
        if (x < 0)
            phi += 180;
        else if (y < 0)
            phi += 360;
        return phi;
    }
    // The zero offset also ends here and counts as 270.
    return y > 0 ? 90 : 270;
}

bool Between(long long v, long long a, long long b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Does the segment cross the vertical edge x = e from y1 to y2 (x and y
// exchanged for a horizontal edge by the caller)?
bool CrossesEdge(long long ax, long long ay, long long bx, long long by, long long e, long long y1,
                 long long y2) {
    // A segment parallel to the edge touches it only on the same line, and then if an end of one
    // lies within the other.
    if (ax == bx) {
        if (ax != e)
            return false;
        return Between(ay, y1, y2) || Between(by, y1, y2) || Between(y1, ay, by) ||
               Between(y2, ay, by);
    }
    if (!Between(e, ax, bx))
        return false;
    long double exact =
        static_cast<long double>(ay) +
        static_cast<long double>((e - ax) * (by - ay)) / static_cast<long double>(bx - ax);
    // Rounding comes before the range test, so a crossing at 10.4 still meets an edge that ends at
    // 10.
    long long y = RoundReal(exact);
    return Between(y, ay, by) && Between(y, y1, y2);
}

// Finds where the circle meets the line x = e by Pythagoras: radius 5 and distance 3 give
// crossings 4 above and 4 below the centre. The early return keeps the root's argument from going
// negative.
bool CircleCrossesEdge(long long cx, long long cy, long long radius, long long e, long long y1,
                       long long y2) {
    long long d = e - cx;
    if (std::llabs(d) > radius)
        return false;
    long long half = RoundReal(std::sqrt(static_cast<long double>(radius * radius - d * d)));
    return Between(cy + half, y1, y2) || Between(cy - half, y1, y2);
}

} // namespace

// Saturates instead of wrapping: 40000 becomes 32767.
std::int16_t ClampCoord(long long value) {
    return static_cast<std::int16_t>(std::clamp<long long>(value, -32768, 32767));
}

TPoint Offset(TPoint p, int dx, int dy) {
    return {ClampCoord(static_cast<long long>(p.X) + dx),
            ClampCoord(static_cast<long long>(p.Y) + dy)};
}

void RotateVector(TVector32& offset, int angle) {
    // Quarter turns are exact; the real formula rounds to the same result.
    switch (((angle % 360) + 360) % 360) {
    case 0:
        return;
    // Negative angles are brought into range first, so -270 arrives here as 90, and (3, 1) becomes
    // (-1, 3).
    case 90:
        offset = {-offset.Y, offset.X};
        return;
    case 180:
        offset = {-offset.X, -offset.Y};
        return;
    case 270:
        offset = {offset.Y, -offset.X};
        return;
    default:
        break;
    }
    long double x = offset.X;
    long double y = offset.Y;
    // Other angles go through polar form. A zero offset has r = 0 and stays zero whatever its
    // angle.
    long double r = std::sqrt(x * x + y * y);
    long double theta = (PolarAngle(x, y) + angle) * Pi / 180;
    offset.X = static_cast<std::int32_t>(RoundReal(r * std::cos(theta)));
    offset.Y = static_cast<std::int32_t>(RoundReal(r * std::sin(theta)));
}

// Rotates in 32 bits because the result can outgrow a coordinate: (32767, 32767) turned by 45
// degrees reaches about 46340 and is then clamped.
void RotateVector(TPoint& offset, int angle) {
    TVector32 v{offset.X, offset.Y};
    RotateVector(v, angle);
    offset = {ClampCoord(v.X), ClampCoord(v.Y)};
}

// Rounding can give 3600 as well as 0 for directions close to the positive x axis: (10000, -1)
// gives 3600.
int VectorAngle(TVector32 offset) {
    return static_cast<int>(RoundReal(PolarAngle(offset.X, offset.Y) * 10));
}

TBox Normalise(const TRect& r) {
    return {std::min<int>(r.Left, r.Right), std::min<int>(r.Top, r.Bottom),
            std::max<int>(r.Left, r.Right), std::max<int>(r.Top, r.Bottom)};
}

// Takes the extremes over all four edges of both rectangles, so neither needs ordered corners. The
// new value is complete before r is overwritten.
void RectUnion(TRect& r, const TRect& s) {
    r = {std::min({r.Left, r.Right, s.Left, s.Right}), std::max({r.Top, r.Bottom, s.Top, s.Bottom}),
         std::max({r.Left, r.Right, s.Left, s.Right}),
         std::min({r.Top, r.Bottom, s.Top, s.Bottom})};
}

void AddBounds(TRect& r, const TRect& box) {
    if (r.IsEmpty())
        r = box;
    else
        RectUnion(r, box);
}

void AddArea(TRect& r, const TRect& area) {
    if (!area.IsEmpty())
        AddBounds(r, area);
}

bool PointInRect(TPoint p, const TRect& r) {
    TBox b = Normalise(r);
    return b.MinX <= p.X && p.X <= b.MaxX && b.MinY <= p.Y && p.Y <= b.MaxY;
}

bool PointNearPoint(TPoint p, TPoint q, int tolerance) {
    long long dx = p.X - q.X;
    long long dy = p.Y - q.Y;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy)) <= tolerance;
}

bool PointNearSegment(TPoint p, TPoint a, TPoint b, int tolerance) {
    // The ends reach out by the tolerance too: for (0, 0) to (10, 0) and tolerance 2, (12, 2) is
    // near and (13, 0) is not. A segment of zero length ends here, so the division further down
    // never meets a zero length.
    if (a.X == b.X)
        return std::abs(p.X - a.X) <= tolerance && std::min(a.Y, b.Y) - tolerance <= p.Y &&
               p.Y <= std::max(a.Y, b.Y) + tolerance;
    if (a.Y == b.Y)
        return std::abs(p.Y - a.Y) <= tolerance && std::min(a.X, b.X) - tolerance <= p.X &&
               p.X <= std::max(a.X, b.X) + tolerance;
    // The distance below is to the endless line, so this box is what confines the hit to the
    // segment.
    if (p.X < std::min(a.X, b.X) - tolerance || p.X > std::max(a.X, b.X) + tolerance ||
        p.Y < std::min(a.Y, b.Y) - tolerance || p.Y > std::max(a.Y, b.Y) + tolerance)
        return false;
    long long dx = b.X - a.X;
    long long dy = b.Y - a.Y;
    // The cross product divided by the length is the distance: for (0, 0) to (30, 40) and the
    // point (10, 20), 200 / 50 = 4.
    long long c = dx * (p.Y - a.Y) - dy * (p.X - a.X);
    long long d = RoundReal(static_cast<long double>(std::llabs(c)) /
                            std::sqrt(static_cast<long double>(dx * dx + dy * dy)));
    return d <= tolerance;
}

bool PointNearArc(TPoint p, const TArc& arc, int tolerance) {
    long long dx = p.X - arc.Centre.X;
    long long dy = p.Y - arc.Centre.Y;
    long long dist = RoundReal(std::sqrt(static_cast<long double>(dx * dx + dy * dy)));
    if (dist < arc.Radius - tolerance || dist > arc.Radius + tolerance)
        return false;
    // The division drops the tenths, so a direction of 45.9 degrees is compared as 45.
    int angle = VectorAngle({static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)}) / 10;
    return arc.StartAngle <= angle && angle <= arc.EndAngle;
}

bool SegmentTouchesRect(TPoint a, TPoint b, const TRect& r) {
    if (PointInRect(a, r) || PointInRect(b, r))
        return true;
    TBox box = Normalise(r);
    // Both ends are outside from here on. A segment running straight through between two opposite
    // sides is settled with integer comparisons, before any crossing is calculated.
    bool xInside = Between(a.X, box.MinX, box.MaxX) && Between(b.X, box.MinX, box.MaxX);
    bool ySpans = std::min(a.Y, b.Y) <= box.MinY && std::max(a.Y, b.Y) >= box.MaxY;
    if (xInside && ySpans)
        return true;
    bool yInside = Between(a.Y, box.MinY, box.MaxY) && Between(b.Y, box.MinY, box.MaxY);
    bool xSpans = std::min(a.X, b.X) <= box.MinX && std::max(a.X, b.X) >= box.MaxX;
    if (yInside && xSpans)
        return true;
    for (int e : {box.MinX, box.MaxX}) {
        if (CrossesEdge(a.X, a.Y, b.X, b.Y, e, box.MinY, box.MaxY))
            return true;
    }
    for (int e : {box.MinY, box.MaxY}) {
        // Exchanging x and y in the segment and the limits turns a horizontal edge into the
        // vertical one CrossesEdge expects.
        if (CrossesEdge(a.Y, a.X, b.Y, b.X, e, box.MinX, box.MaxX))
            return true;
    }
    return false;
}

bool ArcTouchesRect(const TArc& arc, const TRect& r) {
    TBox box = Normalise(r);
    for (int e : {box.MinX, box.MaxX}) {
        if (CircleCrossesEdge(arc.Centre.X, arc.Centre.Y, arc.Radius, e, box.MinY, box.MaxY))
            return true;
    }
    for (int e : {box.MinY, box.MaxY}) {
        if (CircleCrossesEdge(arc.Centre.Y, arc.Centre.X, arc.Radius, e, box.MinX, box.MaxX))
            return true;
    }
    return false;
}

// Only equal angles are recognised as parallel, so directions should be in the 0 ... 179 form of
// ReduceWireAngle. A direction of 90 has no usable tangent and takes its x straight from its own
// point.
void IntersectLines(TPoint& point, TPoint p1, int angle1, TPoint p2, int angle2) {
    if (angle1 == angle2)
        return;
    auto t = [](int a) { return std::tan(static_cast<long double>(a) * Pi / 180); };
    if (angle1 == 90) {
        point.X = p1.X;
        point.Y = ClampCoord(RoundReal(t(angle2) * (p1.X - p2.X) + p2.Y));
    } else if (angle2 == 90) {
        point.X = p2.X;
        point.Y = ClampCoord(RoundReal(p1.Y + t(angle1) * (p2.X - p1.X)));
    } else {
        long double t1 = t(angle1);
        long double t2 = t(angle2);
        // Equates the two line equations: (0, 0) at 45 and (10, 0) at 135 give slopes 1 and -1, so
        // x = 10 / 2 = 5 and y = 5.
        long long x = RoundReal((p2.Y - p1.Y + t1 * p1.X - t2 * p2.X) / (t1 - t2));
        point.X = ClampCoord(x);
        point.Y = ClampCoord(RoundReal(t1 * (point.X - p1.X) + p1.Y));
    }
}

// The second remainder handles negative input: -45 becomes 135, and 180 becomes 0.
std::int16_t ReduceWireAngle(int angle) {
    return static_cast<std::int16_t>(((angle % 180) + 180) % 180);
}

// 360 itself is kept and not turned into 0; 450 becomes 90 and -90 becomes 270.
std::int16_t ReduceComponentAngle(int angle) {
    while (angle > 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    return static_cast<std::int16_t>(angle);
}

// 30 gives 120 and 120 gives 30.
std::int16_t PerpendicularAngle(int angle) {
    return ReduceWireAngle(angle < 90 ? angle + 90 : angle - 90);
}

// Top is the larger y, as y points up. Near the end of the coordinate range the square is cut
// short, not wrapped.
TRect SquareAround(TPoint p, int h) {
    return {ClampCoord(p.X - h), ClampCoord(p.Y + h), ClampCoord(p.X + h), ClampCoord(p.Y - h)};
}

} // namespace tervan
