/*
 * Paints a one-line status strip and repaints it piecemeal: a setter stores the new state and,
 * through Redraw, invalidates just the box that shows it. The paint routine rebuilds the strip
 * from the stored state and clips each box's contents to the rectangle its setter invalidates, so
 * both sides must use the same box methods. Free texts and numbered hints share one text slot,
 * with number 0 marking a free text.
 */
#include "shell/gui/HintBar.h"

#include "resources/Pictures.h"
#include "shell/gui/BarPainting.h"
#include "shell/gui/FitText.h"
#include "shell/gui/HintTable.h"

#include <QMouseEvent>
#include <QPaintEvent>

namespace tervan {

namespace {

constexpr int FontCell = 15;
const QColor BoxShadow{128, 128, 128};

} // namespace

THintBar::THintBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString THintBar::Text() const {
    return text_ ? *text_ : QString::fromStdString(HintText(1));
}

QString THintBar::ShownText() const {
    QString text = Text();
    // The box starts at 82 and stops 2 short of the right edge, hence 84: a bar 600 wide leaves
    // 516 for the text.
    FitText(QFontMetrics(BarFont(FontCell)), text, width() - 84);
    return text;
}

QRect THintBar::TextBox() const {
    return EdgesRect(82, 4, width() - 2, height() - 3);
}

QRect THintBar::ModifiedBox() const {
    return EdgesRect(3, 4, 61, height() - 3);
}

QRect THintBar::PaintingBox() const {
    return EdgesRect(64, 4, 80, 19);
}

void THintBar::Redraw(const QRect& area) {
    lastRedraw_ = area;
    ++redrawCount_;
    update(area);
}

void THintBar::SetHint(std::uint16_t n) {
    if (n == hintNumber_)
        return;
    hintNumber_ = n;
    text_ = QString::fromStdString(HintText(n));
    Redraw(TextBox());
}

void THintBar::SetText(std::optional<std::string> text) {
    // Zero is no table number, so a following SetHint with a table hint gets past its equality
    // check, even for the hint shown before the free text.
    hintNumber_ = 0;
    if (text)
        text_ = QString::fromStdString(*text);
    else
        text_.reset();
    Redraw(TextBox());
}

void THintBar::ShowModified(bool flag) {
    if (flag == modified_)
        return;
    modified_ = flag;
    Redraw(ModifiedBox());
}

void THintBar::ShowPainting(bool flag) {
    if (flag == Painting())
        return;
    // The pixmap is also the flag: if loading gives a null one, Painting() stays false and the
    // next ShowPainting(true) tries again.
    if (flag)
        picture_ = LoadBitmapResource(PaintingPictureId, devicePixelRatioF());
    else
        picture_ = QPixmap();
    Redraw(PaintingBox());
}

void THintBar::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    const int w = width(), h = height();

    BarRectangle(p, EdgesRect(0, 1, w, h), Qt::white, LightGray);
    BarLine(p, QPoint(0, 0), QPoint(w, 0), Qt::black);

    // Both boxes look sunken: gray on the top and left, white on the bottom
    // and right.
    BarLine(p, QPoint(60, 3), QPoint(2, 3), BoxShadow);
    BarLine(p, QPoint(2, 3), QPoint(2, h - 3), BoxShadow);
    BarLine(p, QPoint(w - 4, 3), QPoint(63, 3), BoxShadow);
    BarLine(p, QPoint(63, 3), QPoint(63, h - 3), BoxShadow);
    BarLine(p, QPoint(w - 1, 0), QPoint(w - 1, h), BoxShadow);
    BarLine(p, QPoint(60, 3), QPoint(60, h - 3), Qt::white);
    BarLine(p, QPoint(60, h - 3), QPoint(2, h - 3), Qt::white);
    BarLine(p, QPoint(w - 3, 3), QPoint(w - 3, h - 3), Qt::white);
    BarLine(p, QPoint(w - 3, h - 3), QPoint(63, h - 3), Qt::white);

    p.setFont(BarFont(FontCell));
    p.setPen(Qt::black);
    p.save();
    // Intersecting keeps the event's region in force; replacing the clip would let text be drawn
    // outside the area being repainted.
    p.setClipRect(TextBox(), Qt::IntersectClip);
    BarText(p, 82, 3, ShownText());
    p.restore();

    if (modified_) {
        p.save();
        p.setClipRect(ModifiedBox(), Qt::IntersectClip);
        BarText(p, 7, 3, "Modified");
        p.restore();
    }
    if (!picture_.isNull()) {
        p.save();
        p.setClipRect(PaintingBox(), Qt::IntersectClip);
        p.drawPixmap(64, 4, picture_);
        p.restore();
    }
}

void THintBar::mouseMoveEvent(QMouseEvent* event) {
    SetHint(event->position().x() <= 60 ? ModifiedBoxHint : HintBarHint);
}

void THintBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace tervan
