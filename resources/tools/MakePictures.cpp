// Draws the program's icons and bitmaps at build time, so the repository holds
// no binary pictures. Every picture is drawn in a unit box and rendered at each
// size the resources need (the @2x files serve screens with a device pixel
// ratio of 2).
//
// Usage: tervan_make_pictures OUTPUT_DIR

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

using Drawer = std::function<void(QPainter&, double w, double h)>;

// A resistor zigzag from (x1, y) to (x2, y) with leads of a quarter length.
void Zigzag(QPainterPath& path, double x1, double x2, double y, double amp) {
    // From x1 = 0 to x2 = 24 the lead is 6 and the step 2: the peaks lie at 7, 9, 11, 13, 15 and
    // 17, the first one upwards because y grows downwards, and the line returns to y at 18. The
    // half step puts each peak in the middle of its section.
    const double lead = (x2 - x1) / 4;
    path.moveTo(x1, y);
    path.lineTo(x1 + lead, y);
    const double step = (x2 - x1 - 2 * lead) / 6;
    for (int i = 0; i < 6; ++i)
        path.lineTo(x1 + lead + step * (i + 0.5), y + (i % 2 == 0 ? -amp : amp));
    path.lineTo(x2 - lead, y);
    path.lineTo(x2, y);
}

// Draws the sheet with a folded top right corner that EditIcon and TextIcon start from. It leaves
// its own pen and brush set, so callers must choose theirs afterwards.
void Paper(QPainter& p, double w, double h) {
    // Taken from the width for both directions, so the fold stays at 45 degrees. In a 100 x 100
    // box it runs from (60, 4) to (88, 32).
    const double fold = w * 0.28;
    QPainterPath sheet;
    sheet.moveTo(w * 0.12, h * 0.04);
    sheet.lineTo(w * 0.88 - fold, h * 0.04);
    sheet.lineTo(w * 0.88, h * 0.04 + fold);
    sheet.lineTo(w * 0.88, h * 0.96);
    sheet.lineTo(w * 0.12, h * 0.96);
    sheet.closeSubpath();
    // Line widths follow the picture size but keep a minimum: 1 pixel at size 16, where w / 32
    // would be 0.5, and 4 pixels at 128.
    p.setPen(QPen(QColor(70, 70, 70), std::max(1.0, w / 32)));
    p.setBrush(QColor(255, 255, 250));
    p.drawPath(sheet);
    // The path stays open: filling closes it by itself, and the slanted edge already has the
    // sheet's outline.
    QPainterPath corner;
    corner.moveTo(w * 0.88 - fold, h * 0.04);
    corner.lineTo(w * 0.88 - fold, h * 0.04 + fold);
    corner.lineTo(w * 0.88, h * 0.04 + fold);
    p.setBrush(QColor(215, 215, 205));
    p.drawPath(corner);
}

// The application: a blue tile with a resistor and a sine wave.
void AppIcon(QPainter& p, double w, double h) {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(52, 101, 164));
    g.setColorAt(1, QColor(22, 48, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(w * 0.03, h * 0.03, w * 0.94, h * 0.94), w * 0.18, h * 0.18);

    QPainterPath wave;
    for (int i = 0; i <= 40; ++i) {
        const double x = w * (0.14 + 0.72 * i / 40.0);
        // The sine is subtracted so that the wave rises first: its crest at i = 10 lies at 0.19 h,
        // its trough at i = 30 at 0.45 h. The resistor below it reaches up to 0.56 h, so the two
        // do not touch.
        const double y = h * (0.32 - 0.13 * std::sin(i / 40.0 * 2 * std::numbers::pi));
        if (i == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    // Without this the open wave would be filled with the tile's gradient.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(252, 200, 60), std::max(1.0, w / 16), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);

    QPainterPath r;
    Zigzag(r, w * 0.1, w * 0.9, h * 0.68, h * 0.12);
    p.setPen(QPen(Qt::white, std::max(1.0, w / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(r);
}

// Schematic editor windows: a sheet with a resistor, a capacitor and wires.
void EditIcon(QPainter& p, double w, double h) {
    Paper(p, w, h);
    const double pw = std::max(1.0, w / 20);
    p.setPen(QPen(Qt::black, pw, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // Clears the brush left by Paper, which would otherwise fill the zigzag.
    p.setBrush(Qt::NoBrush);
    QPainterPath r;
    Zigzag(r, w * 0.2, w * 0.8, h * 0.36, h * 0.07);
    p.drawPath(r);
    // A capacitor below, joined by wires.
    p.drawLine(QPointF(w * 0.2, h * 0.36), QPointF(w * 0.2, h * 0.74));
    // The wires end at the plates, 0.44 w and 0.56 w, leaving the gap that makes the symbol a
    // capacitor.
    p.drawLine(QPointF(w * 0.2, h * 0.74), QPointF(w * 0.44, h * 0.74));
    p.drawLine(QPointF(w * 0.44, h * 0.62), QPointF(w * 0.44, h * 0.86));
    p.drawLine(QPointF(w * 0.56, h * 0.62), QPointF(w * 0.56, h * 0.86));
    p.drawLine(QPointF(w * 0.56, h * 0.74), QPointF(w * 0.8, h * 0.74));
    p.drawLine(QPointF(w * 0.8, h * 0.74), QPointF(w * 0.8, h * 0.36));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    // A diameter, halved below for the radii: 3.2 pixels at size 32.
    const double d = std::max(1.5, w / 10);
    p.drawEllipse(QPointF(w * 0.2, h * 0.36), d / 2, d / 2);
    p.drawEllipse(QPointF(w * 0.8, h * 0.36), d / 2, d / 2);
}

// Graph windows: axes, a grid and two curves.
void GraphIcon(QPainter& p, double w, double h) {
    p.setPen(QPen(QColor(60, 60, 60), std::max(1.0, w / 32)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(w * 0.05, h * 0.08, w * 0.9, h * 0.84));
    p.setPen(QPen(QColor(200, 200, 200), std::max(0.5, w / 64)));
    // Three inner lines each way: at 0.34, 0.53 and 0.72 of the width and at 0.305, 0.47 and 0.635
    // of the height. They come before the axes, so the axes are drawn over them.
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(w * (0.15 + 0.19 * i), h * 0.14),
                   QPointF(w * (0.15 + 0.19 * i), h * 0.8));
        p.drawLine(QPointF(w * 0.15, h * (0.14 + 0.165 * i)),
                   QPointF(w * 0.9, h * (0.14 + 0.165 * i)));
    }
    p.setPen(QPen(Qt::black, std::max(1.0, w / 24)));
    p.drawLine(QPointF(w * 0.15, h * 0.12), QPointF(w * 0.15, h * 0.82));
    p.drawLine(QPointF(w * 0.13, h * 0.8), QPointF(w * 0.9, h * 0.8));
    // Plots one and a half periods of a sine about 0.47 h that dies out as t goes from 0 to 1.
    // Phase 0 starts on the middle line; phase pi / 2 starts at the top, 0.17 h. A larger damp
    // flattens the curve sooner.
    auto curve = [&](QColor colour, double phase, double damp) {
        QPainterPath c;
        for (int i = 0; i <= 60; ++i) {
            const double t = i / 60.0;
            const double x = w * (0.15 + 0.75 * t);
            const double y =
                h * (0.47 - 0.3 * std::exp(-damp * t) * std::sin(t * 3 * std::numbers::pi + phase));
            if (i == 0)
                c.moveTo(x, y);
            else
                c.lineTo(x, y);
        }
        p.setPen(QPen(colour, std::max(1.0, w / 30), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(c);
    };
    curve(QColor(30, 80, 200), 0, 1.5);
    curve(QColor(210, 40, 40), std::numbers::pi / 2, 2.5);
}

// Text windows: a sheet with lines of text.
void TextIcon(QPainter& p, double w, double h) {
    Paper(p, w, h);
    p.setPen(QPen(QColor(40, 40, 120), std::max(1.0, h / 18), Qt::SolidLine, Qt::FlatCap));
    // Fractions of the width, one for each of the seven lines. With the left margin of 0.22 the
    // longest ends at 0.78, inside the sheet's edge at 0.88; an eighth entry would need the loop
    // bound raised too.
    const double lengths[] = {0.42, 0.56, 0.5, 0.3, 0.56, 0.46, 0.2};
    for (int i = 0; i < 7; ++i) {
        const double y = h * (0.32 + 0.085 * i);
        p.drawLine(QPointF(w * 0.22, y), QPointF(w * (0.22 + lengths[i]), y));
    }
}

// Shown in the hint bar while an editor window paints: a small brush.
void PaintingPicture(QPainter& p, double w, double h) {
    // No background is filled here, so what the brush does not cover stays transparent.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 200));
    p.drawEllipse(QRectF(w * 0.02, h * 0.62, w * 0.42, h * 0.34));
    QPainterPath handle;
    handle.moveTo(w * 0.92, h * 0.02);
    handle.lineTo(w * 0.99, h * 0.1);
    handle.lineTo(w * 0.6, h * 0.52);
    handle.lineTo(w * 0.5, h * 0.42);
    handle.closeSubpath();
    p.setBrush(QColor(150, 90, 40));
    p.drawPath(handle);
    // Starts on the handle's lower edge, and the tip starts on this part's lower edge. Moving one
    // of these shared corners means moving it in both paths, or a gap opens.
    QPainterPath ferrule;
    ferrule.moveTo(w * 0.5, h * 0.42);
    ferrule.lineTo(w * 0.6, h * 0.52);
    ferrule.lineTo(w * 0.45, h * 0.68);
    ferrule.lineTo(w * 0.35, h * 0.58);
    ferrule.closeSubpath();
    p.setBrush(QColor(150, 150, 150));
    p.drawPath(ferrule);
    QPainterPath tip;
    tip.moveTo(w * 0.35, h * 0.58);
    tip.lineTo(w * 0.45, h * 0.68);
    // Two curves meet at (0.12, 0.86), a point inside the paint blob, so the tip seems to dip into
    // it.
    tip.quadTo(w * 0.3, h * 0.9, w * 0.12, h * 0.86);
    tip.quadTo(w * 0.22, h * 0.7, w * 0.35, h * 0.58);
    p.setBrush(QColor(20, 60, 170));
    p.drawPath(tip);
}

// The same gray as behind the resistor and printer pictures; the size passed in decides how much
// is filled.
void PlainPixel(QPainter& p, double w, double h) {
    p.fillRect(QRectF(0, 0, w, h), QColor(192, 192, 192));
}

// Decorative dialog pictures: a resistor in a frame, and a scope trace.
void DialogResistor(QPainter& p, double w, double h) {
    p.fillRect(QRectF(0, 0, w, h), QColor(192, 192, 192));
    p.setPen(
        QPen(QColor(30, 30, 30), std::max(1.0, h / 12), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    QPainterPath r;
    // At 33 x 21 the peaks reach about 4.6 pixels above and below the middle line.
    Zigzag(r, w * 0.06, w * 0.94, h * 0.5, h * 0.22);
    p.drawPath(r);
}

// Only the rounded screen is painted, so its corners stay transparent, unlike those of
// DialogResistor.
void DialogScope(QPainter& p, double w, double h) {
    p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, h / 16)));
    p.setBrush(QColor(10, 50, 30));
    p.drawRoundedRect(QRectF(w * 0.04, h * 0.06, w * 0.92, h * 0.88), w * 0.08, h * 0.12);
    QPainterPath wave;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double x = w * (0.1 + 0.8 * t);
        // Two full periods between 0.22 h and 0.78 h, well within the frame at 0.06 h and 0.94 h.
        const double y = h * (0.5 - 0.28 * std::sin(t * 4 * std::numbers::pi));
        if (i == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 250, 120), std::max(1.0, h / 14)));
    p.drawPath(wave);
}

// The printer set-up button: a printer with a sheet coming out.
void PrinterPicture(QPainter& p, double w, double h) {
    // Painted from back to front: the body covers the lower end of the upper sheet, and the lower
    // sheet then covers part of the body.
    p.fillRect(QRectF(0, 0, w, h), QColor(192, 192, 192));
    const double line = std::max(1.0, h / 20);
    p.setPen(QPen(QColor(40, 40, 40), line));
    p.setBrush(QColor(255, 255, 250));
    p.drawRect(QRectF(w * 0.34, h * 0.08, w * 0.32, h * 0.34));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(w * 0.16, h * 0.36, w * 0.68, h * 0.36), w * 0.04, h * 0.06);
    p.setBrush(QColor(255, 255, 250));
    p.drawRect(QRectF(w * 0.3, h * 0.62, w * 0.4, h * 0.3));
    p.setBrush(QColor(90, 220, 110));
    // Both radii use the width, so the lamp stays round in a picture that is not square.
    p.drawEllipse(QPointF(w * 0.74, h * 0.48), w * 0.03, w * 0.03);
}

// The start-up picture.
void Splash(QPainter& p, double w, double h) {
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(28, 58, 112));
    g.setColorAt(1, QColor(10, 22, 48));
    p.fillRect(QRectF(0, 0, w, h), g);

    // A faint circuit across the lower part: source, resistor, capacitor, ground.
    p.setPen(QPen(QColor(110, 150, 210), h / 120, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Wire heights shared by all parts of the circuit. At 480 x 300 they are 186 and 264 with the
    // middle at 225; the source has radius 18, so its wires stop at 207 and 243.
    const double top = h * 0.62, bottom = h * 0.88;
    const double xs = w * 0.12, xr1 = w * 0.3, xr2 = w * 0.62, xc = w * 0.8;
    p.drawEllipse(QPointF(xs, (top + bottom) / 2), h * 0.06, h * 0.06);
    QPainterPath sine;
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        // The sine is 0.07 h wide, 21 pixels at height 300, and so fits inside the source's circle
        // of 36.
        const QPointF pt(xs - h * 0.035 + h * 0.07 * t,
                         (top + bottom) / 2 - h * 0.02 * std::sin(t * 2 * std::numbers::pi));
        if (i == 0)
            sine.moveTo(pt);
        else
            sine.lineTo(pt);
    }
    p.drawPath(sine);
    p.drawLine(QPointF(xs, top), QPointF(xs, (top + bottom) / 2 - h * 0.06));
    p.drawLine(QPointF(xs, bottom), QPointF(xs, (top + bottom) / 2 + h * 0.06));
    p.drawLine(QPointF(xs, top), QPointF(xr1, top));
    QPainterPath r;
    Zigzag(r, xr1, xr2, top, h * 0.03);
    p.drawPath(r);
    p.drawLine(QPointF(xr2, top), QPointF(xc, top));
    p.drawLine(QPointF(xc, top), QPointF(xc, (top + bottom) / 2 - h * 0.015));
    // The plates lie 0.015 h above and below the middle, 9 pixels apart at height 300; the wires
    // on both sides stop at them.
    p.drawLine(QPointF(xc - h * 0.05, (top + bottom) / 2 - h * 0.015),
               QPointF(xc + h * 0.05, (top + bottom) / 2 - h * 0.015));
    p.drawLine(QPointF(xc - h * 0.05, (top + bottom) / 2 + h * 0.015),
               QPointF(xc + h * 0.05, (top + bottom) / 2 + h * 0.015));
    p.drawLine(QPointF(xc, (top + bottom) / 2 + h * 0.015), QPointF(xc, bottom));
    p.drawLine(QPointF(xs, bottom), QPointF(xc, bottom));
    const double xg = (xs + xc) / 2;
    p.drawLine(QPointF(xg, bottom), QPointF(xg, bottom + h * 0.03));
    // Ground symbol: each bar is shorter than the one above it. At height 300 the half lengths are
    // 13.5, 9 and 4.5 pixels.
    for (int i = 0; i < 3; ++i) {
        const double half = h * (0.045 - 0.015 * i);
        const double y = bottom + h * (0.03 + 0.018 * i);
        p.drawLine(QPointF(xg - half, y), QPointF(xg + half, y));
    }
    // The dots come after the wires so that they cover the joints.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 200, 60));
    for (QPointF dot : {QPointF(xs, top), QPointF(xc, top), QPointF(xg, bottom)})
        p.drawEllipse(dot, h / 90, h / 90);

    QFont title("DejaVu Serif");
    // Set in pixels, not points, so the text grows with the picture whatever the screen
    // resolution: 72 at height 300 and 144 in the doubled file.
    title.setPixelSize(static_cast<int>(h * 0.24));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.08, w, h * 0.3), Qt::AlignHCenter | Qt::AlignVCenter, "Tervan");
    QFont sub("DejaVu Sans");
    sub.setPixelSize(static_cast<int>(h * 0.055));
    p.setFont(sub);
    p.setPen(QColor(200, 215, 240));
    p.drawText(QRectF(0, h * 0.38, w, h * 0.1), Qt::AlignHCenter | Qt::AlignVCenter,
               "Schematic editor and simulation shell");
    // The painter holds its own copy of the font, so the new size counts only after setFont is
    // called again.
    sub.setPixelSize(static_cast<int>(h * 0.045));
    p.setFont(sub);
    p.drawText(QRectF(0, h * 0.47, w, h * 0.08), Qt::AlignHCenter | Qt::AlignVCenter,
               "Version 1.0");
}

// Draws one picture at its final size and saves it as PNG. The doubled files come from a second
// call with twice the size, so they are drawn afresh rather than enlarged.
bool Render(const QString& dir, const QString& name, int w, int h, const Drawer& draw) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and several drawers do not cover the whole area.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends painting on the image before it is
        // saved.
        QPainter p(&image);
        // Off for widths 1 and 2, the two sizes of bitmap 1100, which need plain filled pixels.
        p.setRenderHint(QPainter::Antialiasing, w > 2);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p, w, h);
    }
    const QString path = dir + "/" + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text needs the application object. It also removes Qt's own options from argc, so it
    // comes before the count is tested.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tervan_make_pictures OUTPUT_DIR\n");
        // Exit code 2 means wrong usage; 1 means a directory or a picture could not be written.
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parents and succeeds when the directory exists, so the tool can
    // run again into the same place.
    if (!QDir().mkpath(dir + "/icons") || !QDir().mkpath(dir + "/bitmaps")) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Combined with &=, which does not short-circuit: after a failure the remaining pictures are
    // still tried, and each failure is reported.
    bool ok = true;
    const struct {
        const char* name;
        Drawer draw;
    } icons[] = {{"AppDivuz", AppIcon},
                 {"EDITICON", EditIcon},
                 {"GRAPHICON", GraphIcon},
                 {"TEXTICON", TextIcon}};
    // Names and sizes must match those LoadIconResource asks for; it silently skips a size that
    // has no file.
    for (const auto& icon : icons)
        for (int size : {16, 32, 48, 64, 128})
            ok &= Render(dir, QString("icons/%1-%2.png").arg(icon.name).arg(size), size, size,
                         icon.draw);

    const struct {
        int id;
        // The size at ratio 1, which is also what BitmapResourceSize reports.
        int w, h;
        Drawer draw;
    } bitmaps[] = {
        {1100, 1, 1, PlainPixel},    {1102, 33, 21, DialogResistor},
        {1103, 33, 21, DialogScope}, {1106, 16, 15, PaintingPicture},
        {1200, 480, 300, Splash},    {1501, 32, 20, PrinterPicture},
    };
    for (const auto& b : bitmaps) {
        ok &= Render(dir, QString("bitmaps/%1.png").arg(b.id), b.w, b.h, b.draw);
        // For 1102 this gives 66 x 42 next to 33 x 21. The "@2x" suffix must agree with
        // BitmapPath, which builds the same name.
        ok &= Render(dir, QString("bitmaps/%1@2x.png").arg(b.id), b.w * 2, b.h * 2, b.draw);
    }
    return ok ? 0 : 1;
}
