/*
 * Paints a fixed 520 by 320 picture in memory, from back to front: gradient, dot grid, circuit,
 * response curve with its axes, then two lines of text. Later strokes cover earlier ones, so the
 * order of the steps shows in the result. The small drawing helpers set no pen or brush of their
 * own; they use what the painter holds when they are called.
 */
#include "shell/gui/SplashPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tervan {

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 320;

// A resistor as a zigzag between two leads, from (x, y) to the right.
void DrawResistor(QPainter& p, qreal x, qreal y, qreal length) {
    QPainterPath path({x, y});
    qreal lead = length / 4;
    path.lineTo(x + lead, y);
    // The middle half of the length is split into six steps with a peak at the centre of each. For
    // length 160 the leads are 40 and a step is 13.3, so the first peak lies 46.7 from x.
    qreal step = (length - 2 * lead) / 6;
    for (int i = 0; i < 6; ++i)
        path.lineTo(x + lead + step * (i + 0.5), y + (i % 2 == 0 ? -8 : 8));
    path.lineTo(x + length - lead, y);
    path.lineTo(x + length, y);
    p.drawPath(path);
}

void DrawCapacitor(QPainter& p, qreal x, qreal y, qreal length) {
    qreal mid = x + length / 2;
    p.drawLine(QPointF(x, y), QPointF(mid - 4, y));
    p.drawLine(QPointF(mid - 4, y - 12), QPointF(mid - 4, y + 12));
    p.drawLine(QPointF(mid + 4, y - 12), QPointF(mid + 4, y + 12));
    p.drawLine(QPointF(mid + 4, y), QPointF(x + length, y));
}

void DrawGround(QPainter& p, qreal x, qreal y) {
    p.drawLine(QPointF(x, y), QPointF(x, y + 12));
    // The bars shrink downwards: half-widths 12, 8 and 4, at 12, 17 and 22 below y.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(x - 12 + 4 * i, y + 12 + 5 * i),
                   QPointF(x + 12 - 4 * i, y + 12 + 5 * i));
}

} // namespace

QPixmap SplashPicture() {
    QPixmap picture(kWidth, kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(18, 40, 78));
    sky.setColorAt(1, QColor(8, 18, 36));
    p.fillRect(picture.rect(), sky);

    // Drawing paper: a faint dot grid.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.5));
    // Starting half a step in leaves equal margins: the last dots lie at 510 and 310.
    for (int x = 10; x < kWidth; x += 20)
        for (int y = 10; y < kHeight; y += 20)
            p.drawPoint(x, y);

    // A source, a resistor and a capacitor to ground.
    QPen wire(QColor(120, 200, 255), 2.5);
    wire.setJoinStyle(Qt::RoundJoin);
    p.setPen(wire);
    p.setBrush(Qt::NoBrush);
    const qreal top = 210;
    const qreal bottom = 280;
    p.drawEllipse(QPointF(70, (top + bottom) / 2), 18, 18);
    QPainterPath wave;
    // One sine period centred on the source, x from 58 to 82. The minus sign makes it rise first,
    // as y grows downwards: t = 0.25 gives y = 238.
    for (int i = 0; i <= 20; ++i) {
        qreal t = i / 20.0;
        QPointF pt(58 + 24 * t, (top + bottom) / 2 - 7 * std::sin(t * 2 * M_PI));
        i == 0 ? wave.moveTo(pt) : wave.lineTo(pt);
    }
    p.drawPath(wave);
    p.drawLine(QPointF(70, top), QPointF(70, (top + bottom) / 2 - 18));
    p.drawLine(QPointF(70, (top + bottom) / 2 + 18), QPointF(70, bottom));
    DrawResistor(p, 70, top, 160);
    p.drawLine(QPointF(230, top), QPointF(300, top));
    // After the turn the local x axis points down, so the capacitor runs from (300, 210) to (300,
    // 280). Without the restore, everything after it would be turned too.
    p.save();
    p.translate(300, top);
    p.rotate(90);
    DrawCapacitor(p, 0, 0, bottom - top);
    p.restore();
    p.drawLine(QPointF(70, bottom), QPointF(300, bottom));
    DrawGround(p, 185, bottom);
    // This fill is for the junction dot only; left set, it would also fill the area under the
    // response path.
    p.setBrush(QColor(120, 200, 255));
    p.drawEllipse(QPointF(300, top), 3.5, 3.5);

    // The response the simulation would show, to the right.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 200, 90), 2.5));
    QPainterPath response;
    // An exponential rise towards y = 210: at t = 0.2 it has covered 63 percent (y = 235.8), at t
    // = 1 over 99 percent.
    for (int i = 0; i <= 100; ++i) {
        qreal t = i / 100.0;
        QPointF pt(340 + 150 * t, bottom - 70 * (1 - std::exp(-5 * t)));
        i == 0 ? response.moveTo(pt) : response.lineTo(pt);
    }
    p.drawPath(response);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.5));
    p.drawLine(QPointF(340, bottom), QPointF(495, bottom));
    p.drawLine(QPointF(340, bottom), QPointF(340, top - 5));

    QFont title(QStringLiteral("Sans Serif"), 44, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 40, kWidth, 80), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Tervan"));
    QFont subtitle(QStringLiteral("Sans Serif"), 12);
    p.setFont(subtitle);
    p.setPen(QColor(200, 215, 235));
    p.drawText(QRect(0, 118, kWidth, 30), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("schematic editor and simulation shell"));
    return picture;
}

} // namespace tervan
