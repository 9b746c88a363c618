#include "postprocessor/gui/GraphPainter.h"

#include "postprocessor/AxisLabelFit.h"
#include "postprocessor/CurveBands.h"
#include "postprocessor/GraphAxes.h"
#include "postprocessor/GraphPalette.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tervan {

namespace {

constexpr int kFontCell = 15;
// The picture's background, as image.fill(Qt::white) sets it.
constexpr std::uint32_t kWhite = 0xFFFFFFFFU;
// The fewest rows of a band of the fill: fewer are not worth a hand-over.
constexpr std::size_t kMinFillRows = 64;
// The least room between two numbers along an axis.
constexpr int kLabelGap = 4;

// "Arial" with a character cell of kFontCell pixels: the largest pixel size
// whose line height fits the cell (Qt sizes the em, the classic request the
// cell), the same font the bars use.
QFont AxisFont(TLabelFont kind) {
    static const QFont normal = [] {
        QFont font("Arial");
        font.setStyleHint(QFont::SansSerif);
        int size = kFontCell;
        for (; size > 1; --size) {
            font.setPixelSize(size);
            if (QFontMetrics(font).height() <= kFontCell)
                break;
        }
        font.setPixelSize(size);
        return font;
    }();
    QFont font = normal;
    if (kind == TLabelFont::Bold)
        font.setWeight(QFont::Bold);
    return font;
}

// A classic line: from a towards b, b left out; the axes have only
// horizontal and vertical lines. Plot coordinates (y up) of a client h high.
void AxisLine(QPainter& p, const TAxisLine& line, int h) {
    const QPoint a(line.X1, h - line.Y1), b(line.X2, h - line.Y2);
    if (a == b)
        return;
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    const QPoint last = b - step;
    p.fillRect(QRect(QPoint(std::min(a.x(), last.x()), std::min(a.y(), last.y())),
                     QPoint(std::max(a.x(), last.x()), std::max(a.y(), last.y()))),
               Qt::black);
}

void AxisLabel(QPainter& p, const TAxisLabel& label, int h) {
    const QString text = QString::fromStdString(label.Text);
    p.save();
    p.setFont(AxisFont(label.Font));
    const QFontMetrics metrics = p.fontMetrics();
    p.translate(label.X, h - label.Y);
    if (label.Font == TLabelFont::Rotated)
        p.rotate(-90); // reads upwards
    const int x = TextStart(label.HAlign, metrics.horizontalAdvance(text));
    const int baseline = label.VAlign == TVAlign::Top ? metrics.ascent() : -metrics.descent();
    p.drawText(x, baseline, text);
    p.restore();
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void ClearUpperVectorHalves() {
    __builtin_ia32_vzeroupper();
}
#endif

// Qt's fills leave the upper halves of the wide vector registers in use, and
// every scalar floating-point instruction after that waits on them: the
// polylines took three times as long after Qt's painting as before it.
void AfterQtPainting() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        ClearUpperVectorHalves();
#endif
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
    if (image.isNull())
        return;
    // Taken here, on this thread: bits() detaches a shared image.
    TPixelBuffer whole{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                       image.height(), static_cast<std::size_t>(image.bytesPerLine()) / 4};
    TWorkerPool& pool = pool_;
    const TDeviceMapping mapping{
        static_cast<int>(std::lround(image.deviceIndependentSize().height())),
        image.devicePixelRatio()};
    // White, in bands of rows side by side: several a thread, so that the
    // ones there are take over the bands of a worker that wakes late.
    const std::size_t fills = std::clamp<std::size_t>(
        static_cast<std::size_t>(whole.Height) / kMinFillRows, 1, 4 * pool.Lanes());
    pool.Run(fills, [&](std::size_t i) {
        const auto row = [&](std::size_t band) {
            return static_cast<std::size_t>(whole.Height) * band / fills * whole.Stride;
        };
        std::fill(whole.Bits + row(i), whole.Bits + row(i + 1), kWhite);
    });
    if (!data.Rows.empty())
        PaintCurves(image, whole, data, scale, mapping, drawing);
}

void TGraphPainter::PaintAxes(QImage& image, const TGraphData& data, const TGraphScale& scale) {
    const QSizeF size = image.deviceIndependentSize();
    QPainter p(&image);
    PaintAxes(p, data, scale, static_cast<int>(std::lround(size.width())),
              static_cast<int>(std::lround(size.height())));
}

void TGraphPainter::PaintAxes(QPainter& p, const TGraphData& data, const TGraphScale& scale, int w,
                              int h) {
    const std::string title = data.Titles.empty() ? std::string() : data.Titles.front();
    const TAxesLayout axes = ComputeAxes(scale, title, data.Digits, w, h);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    for (const TAxisLine& line : axes.Lines)
        AxisLine(p, line, h);
    std::vector<TLabelBox> boxes;
    boxes.reserve(axes.Labels.size());
    for (const TAxisLabel& label : axes.Labels) {
        const QFontMetrics metrics(AxisFont(label.Font), p.device());
        boxes.push_back(LabelBox(label,
                                 metrics.horizontalAdvance(QString::fromStdString(label.Text)),
                                 metrics.ascent(), metrics.descent()));
    }
    const std::vector<bool> drawn = FitAxisLabels(axes.Labels, boxes, kLabelGap);
    for (std::size_t i = 0; i < axes.Labels.size(); ++i)
        if (drawn[i])
            AxisLabel(p, axes.Labels[i], h);
    p.restore();
}

void TGraphPainter::PaintCurves(QImage& image, TPixelBuffer buffer, const TGraphData& data,
                                const TGraphScale& scale, const TDeviceMapping& mapping,
                                TCurveDrawing drawing) {
    QPoint origin;
    if (scale.Clipped) {
        // A zoomed view: what lies beyond the plot stays off the axes.
        const QRect plot = PlotDeviceRect(image);
        buffer.Bits += static_cast<std::size_t>(plot.top()) * buffer.Stride +
                       static_cast<std::size_t>(plot.left());
        buffer.Width = plot.width();
        buffer.Height = plot.height();
        origin = plot.topLeft();
    }
    // A pen one device-independent pixel wide.
    const int pen = std::max(1, static_cast<int>(std::lround(mapping.Ratio)));
    std::vector<std::size_t> graphs;
    for (std::size_t k = 1; k <= data.GraphCount && k <= TGraphData::kMaxGraphs; ++k)
        if (data.IsVisible(k))
            graphs.push_back(k);
    if (points_.size() < graphs.size())
        points_.resize(graphs.size());
    // The graphs' points side by side, each into its own list, after the x
    // pixels that the first of them computes, while this thread paints the
    // axes; then all curves in band after band side by side, the last graph
    // over the others as drawn one after another.
    TPlotColumns columns;
    std::once_flag columnsDone;
    TWorkerPool& pool = pool_;
    pool.Run(
        graphs.size(),
        [&](std::size_t i) {
            std::call_once(columnsDone, [&] { columns = ComputeColumns(data, scale, mapping); });
            std::vector<TDevicePoint>& points = points_[i];
            if (drawing == TCurveDrawing::Decimated)
                DecimatedPolyline(data, graphs[i], scale, columns, mapping, points);
            else
                points = FullPolyline(data, graphs[i], scale, columns, mapping);
            if (scale.Clipped)
                for (TDevicePoint& point : points) {
                    point.X -= origin.x();
                    point.Y -= origin.y();
                }
        },
        [&] {
            PaintAxes(image, data, scale);
            AfterQtPainting();
        });
    std::vector<TCurve> curves;
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        const TRgb c = GraphColour(graphs[i]);
        curves.push_back({points_[i],
                          0xFF000000U | std::uint32_t{c.R} << 16 | std::uint32_t{c.G} << 8 | c.B,
                          columns.XIncreasing});
    }
    DrawCurves(buffer, curves, pen, pool);
}

QRect TGraphPainter::PlotDeviceRect(const QImage& image) {
    const double ratio = image.devicePixelRatio();
    const QSizeF size = image.deviceIndependentSize();
    const auto device = [&](double v) { return static_cast<int>(std::lround(v * ratio)); };
    const int pen = std::max(1, static_cast<int>(std::lround(ratio)));
    const QRect plot(QPoint(device(kGraphMargin), device(kGraphMargin)),
                     QPoint(device(size.width() - kGraphMargin) + pen - 1,
                            device(size.height() - kGraphMargin) + pen - 1));
    return plot.intersected(image.rect());
}

void TGraphPainter::InvertCrossHair(QImage& image, QPoint at) {
    const QSizeF size = image.deviceIndependentSize();
    QPainter p(&image);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(QRectF(0, at.y(), size.width(), 1), Qt::black);
    p.fillRect(QRectF(at.x(), 0, 1, size.height()), Qt::black);
}

void TGraphPainter::InvertRectangle(QImage& image, QRect r) {
    if (r.isEmpty())
        return;
    QPainter p(&image);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
    if (r.height() > 1)
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
    if (r.height() > 2) {
        p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), Qt::black);
        if (r.width() > 1)
            p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), Qt::black);
    }
}

} // namespace tervan
