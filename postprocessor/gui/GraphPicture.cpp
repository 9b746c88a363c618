/*
 * Draws a table's graphs without a window, as a raster image through TGraphPainter or as SVG
 * through a QPainter on a QSvgGenerator. Both ways take their axes from PictureScale, so the same
 * picture settings give the same ranges. The encoded bytes are gathered in memory first, and
 * WriteGraphPicture hands them to WriteExportFile when they are complete.
 */
#include "postprocessor/gui/GraphPicture.h"

#include "postprocessor/GraphCsv.h"
#include "postprocessor/GraphPalette.h"
#include "postprocessor/GraphPolyline.h"
#include "postprocessor/GraphScale.h"
#include "postprocessor/gui/GraphPainter.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>

namespace tervan {

namespace {

// Without rows there are no ranges to compute, so the scale keeps its defaults apart from Linear,
// and the callers draw just the white ground.
TGraphScale PictureScale(const TGraphData& data, const TGraphPicture& picture) {
    TGraphScale scale;
    scale.Linear = picture.Linear;
    if (!data.Rows.empty())
        ComputeScale(data, ComputeRanges(data), scale, picture.Width, picture.Height, picture.View);
    return scale;
}

} // namespace

QImage GraphImage(const TGraphData& data, const TGraphPicture& picture, double ratio) {
    QImage image = TGraphPainter::MakeImage(picture.Width, picture.Height, ratio);
    TGraphPainter().Paint(image, data, PictureScale(data, picture));
    return image;
}

QByteArray GraphPng(const TGraphData& data, const TGraphPicture& picture, double ratio) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    GraphImage(data, picture, ratio).save(&buffer, "PNG");
    return bytes;
}

QByteArray GraphSvg(const TGraphData& data, const TGraphPicture& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(picture.Width, picture.Height));
    svg.setResolution(96); // a pixel of the screen
    svg.setViewBox(QRect(0, 0, picture.Width, picture.Height));
    svg.setTitle(QString::fromStdString(data.FileName));
    const TGraphScale scale = PictureScale(data, picture);
    QPainter p(&svg);
    p.fillRect(QRect(0, 0, picture.Width, picture.Height), Qt::white);
    if (!data.Rows.empty()) {
        TGraphPainter::PaintAxes(p, data, scale, picture.Width, picture.Height);
        // Set after the axes are drawn, so that their numbers in the margins are not cut off with
        // the curves.
        if (scale.Clipped)
            p.setClipRect(
                QRect(QPoint(kGraphMargin, kGraphMargin),
                      QPoint(picture.Width - kGraphMargin, picture.Height - kGraphMargin)));
        // At ratio 1 a device pixel is one unit of the view box, so the points need no further
        // scaling.
        const TDeviceMapping mapping{picture.Height, 1};
        const TPlotColumns columns = ComputeColumns(data, scale, mapping);
        std::vector<TDevicePoint> points;
        QPolygonF line;
        for (std::size_t k = 1; k <= data.GraphCount && k <= TGraphData::kMaxGraphs; ++k) {
            if (!data.IsVisible(k))
                continue;
            DecimatedPolyline(data, k, scale, columns, mapping, points);
            line.clear();
            // Through the middles of the pixels the screen drawing sets.
            for (const TDevicePoint point : points)
                line << QPointF(point.X + 0.5, point.Y + 0.5);
            const TRgb c = GraphColour(k);
            p.setPen(QPen(QColor(c.R, c.G, c.B), 1));
            p.drawPolyline(line);
        }
    }
    // QSvgGenerator completes the document when painting ends, so this must come before bytes is
    // returned.
    p.end();
    return bytes;
}

TPictureFormat PictureFormatOf(const std::string& path) {
    std::string lower = path;
    // tolower is undefined for negative values, hence the unsigned char. "Plot.SVG" gives Svg;
    // "plot.jpg" or a name without an extension gives Png, and PngTwice has to be chosen by the
    // caller.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.ends_with(".svg") ? TPictureFormat::Svg : TPictureFormat::Png;
}

bool WriteGraphPicture(const std::string& path, const TGraphData& data,
                       const TGraphPicture& picture, TPictureFormat format) {
    const QByteArray bytes = format == TPictureFormat::Svg        ? GraphSvg(data, picture)
                             : format == TPictureFormat::PngTwice ? GraphPng(data, picture, 2)
                                                                  : GraphPng(data, picture, 1);
    return WriteExportFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace tervan
