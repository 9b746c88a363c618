/*
 * Loads icons and bitmaps from the Qt resources by a path built from a name or number, choosing
 * the doubled bitmap for dense screens.
 */
#include "resources/Pictures.h"

#include <QImageReader>
#include <QString>

namespace tervan {

namespace {

QString BitmapPath(int id, bool doubled) {
    return QString(":/tervan/bitmaps/%1%2.png").arg(id).arg(doubled ? "@2x" : "");
}

} // namespace

QIcon LoadIconResource(std::string_view name) {
    QIcon icon;
    const QString base = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (int size : {16, 32, 48, 64, 128}) {
        const QString path = QString(":/tervan/icons/%1-%2.png").arg(base).arg(size);
        if (QImageReader(path).canRead())
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

QSize BitmapResourceSize(int id) {
    // An unreadable file reports the size (-1, -1), which expandedTo raises to (0, 0).
    return QImageReader(BitmapPath(id, false)).size().expandedTo(QSize(0, 0));
}

QPixmap LoadBitmapResource(int id, qreal devicePixelRatio) {
    // A ratio of 1.25 already takes the doubled file: 66 x 42 pixels marked 2.0 still measure 33 x
    // 21.
    const bool doubled = devicePixelRatio > 1.0;
    QPixmap pixmap(BitmapPath(id, doubled));
    if (pixmap.isNull())
        return pixmap;
    pixmap.setDevicePixelRatio(doubled ? 2.0 : 1.0);
    return pixmap;
}

} // namespace tervan
