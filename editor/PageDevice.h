#pragma once

#include "editor/PrintMapping.h"
#include "model/DrawDevice.h"

#include <QColor>
#include <QPen>

#include <optional>

class QPainter;

namespace tervan {

// The model's drawing device on a printed page: logical units go through a
// printout's mapping to page pixels, and page pixels are scaled to the
// painter's device (a printer or a PDF file) in floating point, so that the
// page is drawn as lines and curves at the device's full resolution. A pen of
// one screen pixel (width 0 or 1) becomes a fine line of LineWidthMm, wider
// pens that many times as wide, whatever the device's resolution.
class TPageDevice final : public TDrawDevice {
public:
    static constexpr double LineWidthMm = 0.2;

    // devicePixels: painter pixels per page pixel; deviceDpi: painter pixels
    // per inch.
    TPageDevice(QPainter& painter, const TPrintMapping& mapping, double devicePixels,
                double deviceDpi);

    void SetPen(TColor colour, TPenStyle style = TPenStyle::Solid, int width = 0) override;
    void SetBrush(std::optional<TColor> colour) override;
    void Line(TPoint a, TPoint b) override;
    void Polyline(std::span<const TPoint> points) override;
    void Ellipse(const TRect& box) override;
    void Rectangle(const TRect& box) override;
    void Arc(TPoint centre, int radius, TVector32 start, TVector32 end) override;
    // Text as text (a PDF or SVG keeps it searchable), at any size.
    void Text(TPoint anchor, std::string_view text, int height, THAlign h, TVAlign v) override;

private:
    QPointF Map(TPoint p) const;
    QRectF Map(const TRect& box) const;
    // Hands a changed pen or brush to the painter.
    void Apply();

    QPainter& painter_;
    TPrintMapping mapping_;
    double devicePixels_;
    double lineWidth_; // painter pixels of a one-pixel pen
    QPen pen_;
    std::optional<QColor> brush_;
    bool dirty_ = true;
};

} // namespace tervan
