#pragma once

#include "postprocessor/GraphData.h"
#include "postprocessor/GraphView.h"

#include <QByteArray>
#include <QImage>

#include <string>

namespace tervan {

// Pictures of a table's graphs off any screen, for the graph window's Export
// picture and tervan-cli's plot: the window's own drawing (axes, visible
// curves, view) for a picture of Width × Height device-independent pixels.
// Needs a QGuiApplication (the offscreen platform does), no widgets.
struct TGraphPicture {
    bool Linear = true;
    TGraphView View;
    int Width = 0, Height = 0;
};

enum class TPictureFormat { Png, PngTwice, Svg };

// The picture at a device pixel ratio (2 gives twice the size, as sharp).
QImage GraphImage(const TGraphData& data, const TGraphPicture& picture, double ratio = 1);
QByteArray GraphPng(const TGraphData& data, const TGraphPicture& picture, double ratio = 1);
// Vector graphics: the axes' lines and texts and one polyline per curve
// (through the points the screen drawing keeps, four per pixel column at
// most), clipped to the plot when zoomed.
QByteArray GraphSvg(const TGraphData& data, const TGraphPicture& picture);

// The picture in a format, written whole or not at all (the boxes of
// WriteExportFile). True when written.
bool WriteGraphPicture(const std::string& path, const TGraphData& data,
                       const TGraphPicture& picture, TPictureFormat format);

// The format a file name's extension asks for: .svg, else PNG.
TPictureFormat PictureFormatOf(const std::string& path);

} // namespace tervan
