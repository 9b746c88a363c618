#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace tervan {

// Dialog units of a font, as dialog templates place their controls: a
// horizontal unit is a quarter of the font's average letter width, a vertical
// unit an eighth of its height.
class TDialogUnits {
public:
    explicit TDialogUnits(const QFontMetrics& metrics)
        : baseX_((metrics.horizontalAdvance(
                      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) +
                  26) /
                 52),
          baseY_(metrics.height()) {}

    int X(int units) const { return (units * baseX_ + 2) / 4; }
    int Y(int units) const { return (units * baseY_ + 4) / 8; }
    QRect Rect(int x, int y, int w, int h) const { return {X(x), Y(y), X(w), Y(h)}; }

private:
    int baseX_;
    int baseY_;
};

} // namespace tervan
