#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <string_view>

namespace tervan {

// The icon resources "AppDivuz", "EDITICON", "GRAPHICON" and "TEXTICON", at
// every size the resources hold. An unknown name gives a null icon.
QIcon LoadIconResource(std::string_view name);

// A bitmap resource by number (1100, 1102, 1103, 1106, 1200, 1501), at the device
// pixel ratio given; its size() / devicePixelRatio() is the bitmap's size in
// device-independent pixels. An unknown number gives a null pixmap.
QPixmap LoadBitmapResource(int id, qreal devicePixelRatio = 1.0);

// The bitmap's size in device-independent pixels (empty when unknown).
QSize BitmapResourceSize(int id);

} // namespace tervan
