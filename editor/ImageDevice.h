#pragma once

#include "editor/ViewMapping.h"
#include "model/DrawDevice.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <memory>
#include <optional>

namespace tervan {

// The model's drawing device on an editor's backing image: logical units go
// through the view's mapping to device-independent pixels, drawn without
// antialiasing so that drawing an object again gives the same pixels. Between
// Begin and End one painter serves every primitive; outside them each
// primitive opens its own. It also gathers the device area drawn, so the
// window updates only that part of the screen.
class TImageDevice final : public TDrawDevice {
public:
    TImageDevice(QImage& image, const TViewMapping& mapping) : image_(image), mapping_(mapping) {}
    ~TImageDevice() override;

    void Begin();
    void End();

    void SetPen(TColor colour, TPenStyle style = TPenStyle::Solid, int width = 0) override;
    void SetBrush(std::optional<TColor> colour) override;
    void Line(TPoint a, TPoint b) override;
    void Polyline(std::span<const TPoint> points) override;
    void Ellipse(const TRect& box) override;
    void Rectangle(const TRect& box) override;
    void Arc(TPoint centre, int radius, TVector32 start, TVector32 end) override;
    // Without antialiasing as well, so that drawing it in white erases it;
    // too small to read (below MinTextPixels) it is left out.
    void Text(TPoint anchor, std::string_view text, int height, THAlign h, TVAlign v) override;

    static constexpr int MinTextPixels = 5;

    // The device area touched since the last call, and forgets it.
    QRect TakeDrawnArea();

private:
    QPainter& Painter();
    void Touch(const QRect& r);

    QImage& image_;
    const TViewMapping& mapping_;
    std::unique_ptr<QPainter> painter_;
    int depth_ = 0;
    QColor pen_ = Qt::black;
    bool penNull_ = false;
    int penWidth_ = 0;
    std::optional<QColor> brush_;
    QRect drawn_;
};

} // namespace tervan
