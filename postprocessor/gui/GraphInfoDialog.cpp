/*
 * Builds and runs the small legend panel inside a graph window. The constructor sizes the panel
 * from its font, then adds a check box and a colour swatch for each graph; clicking a box passes
 * the graph's number and new state straight to the window. Message bus broadcasts give the panel
 * focus or close it, and both are matched against its own window. The mouse handlers share
 * dragging_ and dragStart_ to move the panel within its parent.
 */
#include "postprocessor/gui/GraphInfoDialog.h"

#include "postprocessor/GraphPalette.h"
#include "postprocessor/gui/GraphWindow.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/MessageBus.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace tervan {

namespace {

// The owner-drawn swatch: a rectangle in the graph's colour; clicks change
// nothing.
class TColourSwatch : public QWidget {
public:
    TColourSwatch(QWidget* parent, TRgb colour) : QWidget(parent), colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor c(colour_.R, colour_.G, colour_.B);
        p.fillRect(rect(), c);
    }

private:
    TRgb colour_;
};

// A title longer than the box's room shows its start and an ellipsis, and
// the whole title as the box's tooltip, rather than being cut off unmarked.
void ShowTitle(QCheckBox& box, const QString& title) {
    // The room for text is what remains of the box's width after the indicator and its spacing, so
    // the geometry must be set before this is called.
    const QStyle* style = box.style();
    const int room = box.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box) -
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &box);
    const QFontMetrics metrics(box.font());
    if (metrics.horizontalAdvance(title) <= room) {
        box.setText(title);
        return;
    }
    // A very narrow box can make room negative, hence the floor of 0.
    box.setText(metrics.elidedText(title, Qt::ElideRight, std::max(room, 0)));
    box.setToolTip(title);
}

} // namespace

TPopupMetrics PopupMetrics(const QFont& font) {
    const QFontMetrics fm(font);
    TPopupMetrics m;
    m.CharHeight = fm.height();
    // The classic measure takes the terminating NUL as a 62nd character.
    m.CharWidth =
        fm.horizontalAdvance("0123456789abcdefghijklmnopqrtuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") / 62;
    // A height of 16 gives 11, and rows 11 * 16 / 8 = 22 pixels apart, enough for boxes of 20. A
    // height of 15 gives 10 and only 18 pixels for boxes of 18, so ItemTop spaces them by 19
    // instead.
    m.LineHeight = m.CharHeight - 5;
    return m;
}

TGraphInfoDialog::TGraphInfoDialog(TGraphWindow& window)
    : THintDialog(&window, "GRAPHINFO", kHint), window_(&window) {
    // A child window of the graph window, with a border and no caption.
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
    metrics_ = PopupMetrics(font());
    const TGraphData& graphs = window.Data();
    const int n = graphs.GraphCount;
    // With a character width of 8 the panel is 118 pixels wide: the check box covers 2 to 102 and
    // the swatch 102 to 114.
    resize(metrics_.X(59), metrics_.Height(n));
    // Graphs count from 1, and the same k indexes Titles, the colour and the control ids. A graph
    // without a title still gets its row, with an empty label.
    for (int k = 1; k <= n; ++k) {
        const int y = metrics_.ItemTop(k);
        const QString title =
            static_cast<std::size_t>(k) < graphs.Titles.size()
                ? QString::fromStdString(graphs.Titles[static_cast<std::size_t>(k)])
                : QString();
        auto* box = new QCheckBox(this);
        SetControlId(box, 200 + k);
        box->setGeometry(metrics_.CharWidth / 4, y, (metrics_.CharWidth * 25) / 2,
                         metrics_.BoxHeight());
        ShowTitle(*box, title);
        box->setChecked(true);
        // The clicked signal comes from user action and not from setChecked, so filling the panel
        // does not call back into the window.
        connect(box, &QCheckBox::clicked, this, [this, k](bool checked) {
            if (window_)
                window_->SetGraphVisible(static_cast<std::size_t>(k), checked);
        });
        auto* swatch = new TColourSwatch(this, GraphColour(static_cast<std::size_t>(k)));
        SetControlId(swatch, 300 + k);
        swatch->setGeometry((metrics_.CharWidth * 51) / 4, y, (metrics_.CharWidth * 3) / 2,
                            metrics_.BoxHeight());
    }
    connect(&TMessageBus::Instance(), &TMessageBus::DlgFocus, this,
            [this](std::uint16_t bit, const void* owner) {
                // The bus reaches every open panel, so the owner tells which window's panel is
                // meant.
                if (bit == kDialogBit && owner == window_.data())
                    setFocus();
            });
    connect(&TMessageBus::Instance(), &TMessageBus::CloseDivuzDlg, this,
            [this](const void* object) {
                if (object == window_.data()) {
                    // Hidden at once, since the deletion itself waits for the event loop.
                    hide();
                    deleteLater();
                }
            });
}

void TGraphInfoDialog::paintEvent(QPaintEvent* event) {
    THintDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // A one pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one to keep them visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TGraphInfoDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        THintDialog::mousePressEvent(event);
        return;
    }
    // The press grabs the mouse until the release.
    dragging_ = true;
    // Kept in the panel's own coordinates and left unchanged during the drag.
    dragStart_ = event->position().toPoint();
    event->accept();
}

void TGraphInfoDialog::mouseMoveEvent(QMouseEvent* event) {
    THintDialog::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    if (!dragging_ || at == dragStart_ || !parentWidget())
        return;
    // Within the graph window: the popup never goes where it cannot be
    // taken back from.
    const QSize room = parentWidget()->size() - size();
    // The panel moves by the pointer's distance from the grabbed point. Pressed at x 10 and now at
    // 14, a panel at 50 goes to 54, which puts the pointer over 10 again.
    QPoint to = pos() + (at - dragStart_);
    // The inner max keeps clamp's upper bound from falling below 0 when the panel is larger than
    // the window; it then stays at 0.
    to.setX(std::clamp(to.x(), 0, std::max(0, room.width())));
    to.setY(std::clamp(to.y(), 0, std::max(0, room.height())));
    move(to);
}

void TGraphInfoDialog::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button during a drag does not end it.
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    THintDialog::mouseReleaseEvent(event);
}

} // namespace tervan
