#include "postprocessor/gui/GraphPainter.h"

#include "postprocessor/CurveRaster.h"
#include "postprocessor/GraphAxes.h"
#include "postprocessor/GraphPalette.h"
#include "shell/gui/BarPainting.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace tervan {

namespace {

constexpr int kFontCell = 15;

QFont AxisFont(TLabelFont kind) {
    QFont font = BarFont(kFontCell);
    if (kind == TLabelFont::Bold)
        font.setWeight(QFont::Bold);
    return font;
}

// A classic line: from a towards b, b left out; the axes have only
// horizontal and vertical lines. Plot coordinates (y up) of a client h high.
void AxisLine(QPainter& p, const TAxisLine& line, int h) {
    BarLine(p, QPoint(line.X1, h - line.Y1), QPoint(line.X2, h - line.Y2), Qt::black);
}

void AxisLabel(QPainter& p, const TAxisLabel& label, int h) {
    const QString text = QString::fromStdString(label.Text);
    p.save();
    p.setFont(AxisFont(label.Font));
    const QFontMetrics metrics = p.fontMetrics();
    p.translate(label.X, h - label.Y);
    if (label.Font == TLabelFont::Rotated)
        p.rotate(-90); // reads upwards
    const int width = metrics.horizontalAdvance(text);
    const int x = label.HAlign == THAlign::Left     ? 0
                  : label.HAlign == THAlign::Centre ? -width / 2
                                                    : -width;
    const int baseline = label.VAlign == TVAlign::Top ? metrics.ascent() : -metrics.descent();
    p.drawText(x, baseline, text);
    p.restore();
}

} // namespace

QImage TGraphPainter::MakeImage(int width, int height, double ratio) {
    const QSize device(static_cast<int>(std::lround(std::max(width, 0) * ratio)),
                       static_cast<int>(std::lround(std::max(height, 0) * ratio)));
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

void TGraphPainter::Paint(QImage& image, const TGraphData& data, const TGraphScale& scale,
                          TCurveDrawing drawing) {
    image.fill(Qt::white);
    if (data.Rows.empty() || image.isNull())
        return;
    PaintAxes(image, data, scale);
    PaintCurves(image, data, scale, drawing);
}

void TGraphPainter::PaintAxes(QImage& image, const TGraphData& data, const TGraphScale& scale) {
    const QSizeF size = image.deviceIndependentSize();
    const int w = static_cast<int>(std::lround(size.width()));
    const int h = static_cast<int>(std::lround(size.height()));
    const std::string title = data.Titles.empty() ? std::string() : data.Titles.front();
    const TAxesLayout axes = ComputeAxes(scale, title, data.Digits, w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    for (const TAxisLine& line : axes.Lines)
        AxisLine(p, line, h);
    for (const TAxisLabel& label : axes.Labels)
        AxisLabel(p, label, h);
}

void TGraphPainter::PaintCurves(QImage& image, const TGraphData& data, const TGraphScale& scale,
                                TCurveDrawing drawing) {
    const double ratio = image.devicePixelRatio();
    const TDeviceMapping mapping{
        static_cast<int>(std::lround(image.deviceIndependentSize().height())), ratio};
    const TPlotColumns columns = ComputeColumns(data, scale, mapping);
    TPixelBuffer buffer{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                        image.height(), static_cast<std::size_t>(image.bytesPerLine()) / 4};
    // A pen one device-independent pixel wide.
    const int pen = std::max(1, static_cast<int>(std::lround(ratio)));
    for (std::size_t k = 1; k <= data.GraphCount && k <= TGraphData::kMaxGraphs; ++k) {
        if (!data.IsVisible(k))
            continue;
        if (drawing == TCurveDrawing::Decimated)
            DecimatedPolyline(data, k, scale, columns, mapping, points_);
        else
            points_ = FullPolyline(data, k, scale, columns, mapping);
        const TRgb c = GraphColour(k);
        DrawCurve(buffer, points_,
                  0xFF000000U | std::uint32_t{c.R} << 16 | std::uint32_t{c.G} << 8 | c.B, pen);
    }
}

void TGraphPainter::InvertCrossHair(QImage& image, QPoint at) {
    const QSizeF size = image.deviceIndependentSize();
    QPainter p(&image);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(QRectF(0, at.y(), size.width(), 1), Qt::black);
    p.fillRect(QRectF(at.x(), 0, 1, size.height()), Qt::black);
}

} // namespace tervan
