/*
 * Reads an output file into a table, keeps its picture in image_ and turns mouse, wheel, key and
 * menu input into changes of that picture. A change to the view, scale or visible graphs goes
 * through Invalidate, and the next paint lets RenderIfNeeded compute the scale, draw the curves
 * and put the cross-hair or drag rectangle back. Between drawings both are inverted straight into
 * image_, so each must be toggled off at its old position before mousePos_ or dragEnd_ changes,
 * and toggled on afterwards. An empty row list marks a window with nothing to show.
 */
#include "postprocessor/gui/GraphWindow.h"

#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "postprocessor/ClipboardText.h"
#include "postprocessor/GraphZoom.h"
#include "postprocessor/NumberFormat.h"
#include "postprocessor/OutputReader.h"
#include "postprocessor/gui/GraphExport.h"
#include "postprocessor/gui/GraphInfoDialog.h"
#include "postprocessor/gui/TrackingWindow.h"
#include "resources/CommandIds.h"
#include "resources/Pictures.h"
#include "shell/Settings.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuResources.h"
#include "shell/gui/TopBar.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace tervan {

namespace {

// Shows what the reader is doing in the frame's hint bar.
class TFrameHintText : public THintTextTarget {
public:
    void SetText(const std::string& text) override {
        if (THintBar* bar = FrameHintBar())
            bar->SetText(text);
    }
};

constexpr std::uint16_t kGraphHint = 1;

} // namespace

// The file name must be in data_ before SetUp, which reads the file from there. A failed read
// still leaves a window with its title.
TGraphWindow::TGraphWindow(TDivuzFrame* frame, const std::string& fileName,
                           std::optional<std::string> caption)
    : frame_(frame), title_(caption.value_or(fileName)) {
    data_.FileName = fileName;
    setWindowTitle(QString::fromStdString(title_));
    SetUp();
}

// Rows and columns are left to SetUp, which copies them while source_ is set. The duplicate starts
// with the source's view and scale, but not with its choice of visible graphs.
TGraphWindow::TGraphWindow(TDivuzFrame* frame, const TGraphWindow& source)
    : frame_(frame), title_(source.title_), source_(&source) {
    setWindowTitle(QString::fromStdString(source.data_.FileName));
    data_.FileName = source.data_.FileName;
    data_.Digits = source.data_.Digits;
    data_.GraphCount = source.data_.GraphCount;
    data_.Titles = source.data_.Titles;
    zoom_ = source.zoom_;
    scale_ = source.scale_;
    view_ = source.view_;
    SetUp();
}

// The tracking window is shared between graph windows, so a closing one must take itself out or
// the next window to track would call into a deleted object.
TGraphWindow::~TGraphWindow() {
    if (TrackingWindow() == this)
        SetTrackingWindow(nullptr);
}

void TGraphWindow::SetUp() {
    setObjectName(QStringLiteral("DivuzGraphicPostprocessor"));
    setWindowIcon(LoadIconResource("GRAPHICON"));
    // Without this Qt reports moves only while a button is held, and the cross-hair would not
    // follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallTrackingFilter();
    if (source_) {
        data_.Rows = source_->data_.Rows;
        data_.Columns = source_->data_.Columns;
        // One bit per graph: 3 graphs give (1 << 3) - 1 = 7. Shifting a 32-bit value by 32 is
        // undefined, so a full set is written out.
        data_.Visible = data_.GraphCount >= 32 ? 0xFFFFFFFFU : (1U << data_.GraphCount) - 1;
        // Dropped at once, because the source window may be closed before its duplicate.
        source_ = nullptr;
        ranges_ = ComputeRanges(data_);
        MakePopup();
        UpdateScaleMenu();
        return;
    }
    if (data_.FileName.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFrameHintText hints;
    TOutputReader reader(data_, Settings.HeaderInfo, &hints);
    const bool read = reader.ReadOutputFile();
    QApplication::restoreOverrideCursor();
    if (!read) {
        // Rows read before the failure are discarded, so that painting, zooming and copying treat
        // the window as empty. It gets no popup either.
        data_.Rows.clear();
        return;
    }
    ranges_ = ComputeRanges(data_);
    MakePopup();
}

void TGraphWindow::MakePopup() {
    infoPopup_ = new TGraphInfoDialog(*this);
    popupPlaced_ = false;
    // Until the window has been given a size, width() is just a default. The popup then waits for
    // resizeEvent or showEvent, which see popupPlaced_ still false.
    if (width() > 0 && testAttribute(Qt::WA_Resized))
        PlacePopup();
    infoPopup_->show();
}

void TGraphWindow::PlacePopup() {
    if (!infoPopup_)
        return;
    infoPopup_->move(width() - infoPopup_->width(), 0);
    popupPlaced_ = true;
}

// Moves the popup left or up just as far as it sticks out. QRect::right() is the last column
// inside, hence the + 1: a popup 100 wide at x 250 ends at 349, so in a window 300 wide dx is 350
// - 300 = 50 and it moves to x 200. It is not moved back when the window grows.
void TGraphWindow::KeepPopupInside() {
    if (!infoPopup_)
        return;
    const QRect r = infoPopup_->geometry();
    const int dx = std::max(0, r.right() + 1 - width());
    const int dy = std::max(0, r.bottom() + 1 - height());
    if (dx != 0 || dy != 0)
        infoPopup_->move(r.x() - dx, r.y() - dy);
}

bool TGraphWindow::IsCurrent() const {
    if (!frame_)
        return isActiveWindow();
    QMdiSubWindow* current = frame_->ActiveSubWindow();
    return current && current->widget() == this;
}

// Draws nothing itself: several changes before the next paint cost one drawing.
void TGraphWindow::Invalidate() {
    dirty_ = true;
    update();
    if (infoPopup_)
        infoPopup_->update();
}

void TGraphWindow::RenderIfNeeded() {
    if (PictureCurrent())
        return;
    const double ratio = devicePixelRatioF();
    dirty_ = false;
    zoom_ = 100;
    // The image is kept while size and ratio match, and the painter then draws over the old
    // picture.
    if (image_.deviceIndependentSize() != QSizeF(size()) || image_.devicePixelRatio() != ratio)
        image_ = TGraphPainter::MakeImage(width(), height(), ratio);
    if (!data_.Rows.empty()) {
        const TScaleResult result = UpdateScale();
        if (result == TScaleResult::NonPositiveX) {
            if (TTopBar* bar = FrameTopBar())
                bar->SetMessage("Unable to draw the complete graph :",
                                " some or all of the x coordinates are smaller than or equal to "
                                "zero.");
            Beep();
        }
    }
    painter_.Paint(image_, data_, scale_);
    // The fresh picture holds no inverted lines, so the current one is put in here to match what
    // the next toggle expects to remove. During a drag that is the rectangle alone.
    if (dragging_)
        TGraphPainter::InvertRectangle(image_, DragRectangle());
    if (tracking_ && !dragging_)
        TGraphPainter::InvertCrossHair(image_, mousePos_);
}

TScaleResult TGraphWindow::UpdateScale() {
    if (data_.Rows.empty())
        return TScaleResult::Unchanged;
    return ComputeScale(data_, ranges_, scale_, width(), height(), view_);
}

void TGraphWindow::SetView(const TGraphView& view) {
    view_ = view;
    // At once, so that the readout and a next zoom step use the new axes.
    UpdateScale();
    Invalidate();
    // The mouse has not moved, but the coordinates under it have changed with the axes.
    if (tracking_)
        ShowPosition();
}

void TGraphWindow::paintEvent(QPaintEvent* event) {
    RenderIfNeeded();
    QPainter p(this);
    // Copies just the exposed parts. The source rectangle is in image pixels: at ratio 2, a part
    // at (10, 20) of 30 × 5 comes from (20, 40) and is 60 × 10.
    for (const QRect& r : event->region())
        p.drawImage(r, image_,
                    QRectF(QPointF(r.topLeft()) * image_.devicePixelRatio(),
                           QSizeF(r.size()) * image_.devicePixelRatio()));
}

void TGraphWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Invalidate();
    const QWidget* sub = parentWidget();
    // A minimized sub-window is so small that the popup would be pushed aside, and restoring the
    // window would not bring it back.
    if (sub && sub->isMinimized())
        return;
    if (!popupPlaced_)
        PlacePopup();
    KeepPopupInside();
}

void TGraphWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!popupPlaced_)
        PlacePopup();
}

void TGraphWindow::SetGraphVisible(std::size_t k, bool on) {
    // Graph k owns bit k - 1, so graph 3 has the mask 4. The check also keeps the shift below
    // within the width of the mask.
    if (k < 1 || k > TGraphData::kMaxGraphs)
        return;
    const std::uint32_t bit = 1U << (k - 1);
    data_.Visible = on ? data_.Visible | bit : data_.Visible & ~bit;
    Invalidate();
}

void TGraphWindow::SetLinear(bool linear) {
    if (scale_.Linear == linear)
        return;
    scale_.Linear = linear;
    UpdateScaleMenu();
    Invalidate();
}

// Relies on the menu's order: the scale popup is at index 2 of the graph menu, with linear first
// and logarithmic second. The menu belongs to the frame, so GainFocus calls this again to show the
// marks of the window now in front.
void TGraphWindow::UpdateScaleMenu() {
    if (!frame_)
        return;
    QMenu* scale = frame_->Menu(mkGraph).Popup(2);
    if (!scale || scale->actions().size() < 2)
        return;
    CheckMenuItem(scale->actions()[0], scale_.Linear);
    CheckMenuItem(scale->actions()[1], !scale_.Linear);
}

void TGraphWindow::Command(std::uint16_t id) {
    switch (id) {
    case cmCopy:
        CopyToClipboard();
        return;
    case cmDuplicateGraph:
        Duplicate();
        return;
    case cmScaleLinear:
        SetLinear(true);
        return;
    case cmScaleLogarithmic:
        SetLinear(false);
        return;
    case cmPrint:
        // A graph window has nothing to print yet.
        return;
    case cmGraphZoomAll:
        ZoomAll();
        return;
    case cmGraphExportCsv:
        TGraphExport::AskCsv(*this);
        return;
    case cmGraphExportPicture:
        TGraphExport::AskPicture(*this);
        return;
    default:
        return;
    }
}

// Without a frame the copy has no parent and is not shown; both are then up to the caller.
TGraphWindow* TGraphWindow::Duplicate() {
    auto* copy = new TGraphWindow(frame_, *this);
    if (frame_) {
        copy->resize(size());
        frame_->AddChild(copy);
    }
    return copy;
}

void TGraphWindow::CopyToClipboard() {
    if (data_.Rows.empty())
        return;
    // Checked from the table's dimensions before any text is built. The clipboard is set last, so
    // a refusal or lack of memory leaves its old contents in place.
    if (ClipboardTooLarge(data_.Rows.size(), data_.GraphCount, data_.Digits)) {
        ShowMessage("Copy Error", "Too many points to convert !", MsgIcon::Exclamation,
                    MsgButtons::Ok);
        return;
    }
    QString text;
    try {
        text = QString::fromStdString(ClipboardText(data_));
    } catch (const std::bad_alloc&) {
        ShowMessage("Copy Error", "Out of memory. Close unused applications and retry.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    QApplication::clipboard()->setText(text);
}

void TGraphWindow::GainFocus() {
    if (frame_)
        frame_->SelectMenu(mkGraph);
    UpdateScaleMenu();
    if (TTopBar* bar = FrameTopBar()) {
        bar->SetZoom(zoom_);
        // Limited rather than cut to 16 bits: 70000 rows show as 65535, not as 4464.
        bar->SetObjectCount(static_cast<std::uint16_t>(
            std::min<std::size_t>(data_.Rows.size(), std::numeric_limits<std::uint16_t>::max())));
        bar->SetMessage(std::string(kInfoText), title_);
    }
    if (THintBar* bar = FrameHintBar()) {
        bar->ShowModified(false);
        bar->ShowPainting(false);
    }
}

void TGraphWindow::LoseFocus() {
    StopTracking();
    if (frame_ && !frame_->ActiveSubWindow())
        frame_->ShowNoChild();
}

// Just the left and bottom margins count as outside here. Positions above or to the right of the
// plot pass, and IntoPlot pulls them in where a drag or zoom needs a point inside.
bool TGraphWindow::InPlotArea(QPoint p) const {
    // The popup covers the plot where it lies; a move over it reaches this
    // window too when the popup's control under the mouse passes it on.
    if (infoPopup_ && infoPopup_->isVisible() && infoPopup_->geometry().contains(p))
        return false;
    return p.x() > kGraphMargin && p.y() < height() - kGraphMargin;
}

// Size and ratio are compared as well as dirty_, since the ratio can change when the window moves
// to another screen.
bool TGraphWindow::PictureCurrent() const {
    return !dirty_ && image_.deviceIndependentSize() == QSizeF(size()) &&
           image_.devicePixelRatio() == devicePixelRatioF();
}

void TGraphWindow::ToggleCrossHair() {
    // Hidden while a rectangle is dragged: its corner follows the mouse, and
    // inverted twice where they meet, its edges would vanish.
    if (dragging_)
        return;
    // A picture still to be drawn gets the cross-hair as tracking then is.
    if (!PictureCurrent()) {
        // Inverting a stale picture would be lost or doubled by the redraw, so this just asks for
        // a paint, and RenderIfNeeded goes by tracking_.
        update();
        return;
    }
    TGraphPainter::InvertCrossHair(image_, mousePos_);
    update(QRect(0, mousePos_.y(), width(), 1));
    update(QRect(mousePos_.x(), 0, 1, height()));
}

void TGraphWindow::ToggleRectangle() {
    if (!PictureCurrent()) {
        update();
        return;
    }
    const QRect band = DragRectangle();
    TGraphPainter::InvertRectangle(image_, band);
    update(band.adjusted(-1, -1, 1, 1));
}

QRect TGraphWindow::DragRectangle() const {
    // Both corners inside (QRect::normalized would move one by a pixel).
    return QRect(
        QPoint(std::min(dragStart_.x(), dragEnd_.x()), std::min(dragStart_.y(), dragEnd_.y())),
        QPoint(std::max(dragStart_.x(), dragEnd_.x()), std::max(dragStart_.y(), dragEnd_.y())));
}

// std::clamp needs its upper bound not below the lower one. In a window narrower than two margins
// the inner max makes both equal kGraphMargin.
QPoint TGraphWindow::IntoPlot(QPoint p) const {
    return QPoint(std::clamp(p.x(), kGraphMargin, std::max(kGraphMargin, width() - kGraphMargin)),
                  std::clamp(p.y(), kGraphMargin, std::max(kGraphMargin, height() - kGraphMargin)));
}

void TGraphWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton || dragging_ || data_.Rows.empty() || !InPlotArea(p))
        return;
    // Must come before dragging_ is set, because ToggleCrossHair does nothing during a drag and
    // the old lines would stay in the picture.
    if (tracking_)
        ToggleCrossHair();
    dragging_ = true;
    dragStart_ = dragEnd_ = IntoPlot(p);
    ToggleRectangle();
}

void TGraphWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    // The rectangle is removed while its corners are unchanged, and dragging_ is cleared before
    // the cross-hair is asked to return.
    ToggleRectangle();
    dragging_ = false;
    if (tracking_)
        ToggleCrossHair();
    // Both corners count, so a plain click gives a band of 1 × 1, and a zoom needs corners at
    // least 2 pixels apart in each direction.
    const QRect band = DragRectangle();
    // A click, or a rectangle too small to mean one, zooms nothing.
    if (band.width() < 3 || band.height() < 3)
        return;
    // The scale counts y upwards from the bottom edge: in a window 300 high, a band from y 40 to
    // 140 is passed as 260 and 160.
    SetView(ZoomToRect(view_, scale_, band.left(), height() - band.top(), band.right(),
                       height() - band.bottom()));
}

void TGraphWindow::wheelEvent(QWheelEvent* event) {
    event->accept();
    // Fine-stepped wheels send parts of a notch: 60 gives 0.8 to the power 0.5, about 0.89, and
    // two notches at once give 0.64. A purely sideways turn gives 0 and is ignored.
    const int steps = event->angleDelta().y();
    if (steps == 0 || data_.Rows.empty())
        return;
    // One notch (120) takes a fifth off the range, the other way adds it back.
    const double factor = std::pow(0.8, steps / 120.0);
    const QPoint at = IntoPlot(event->position().toPoint());
    if (event->modifiers() & Qt::ControlModifier)
        SetView(ZoomYAround(view_, scale_, height() - at.y(), factor));
    else
        SetView(ZoomXAround(view_, scale_, at.x(), factor));
}

void TGraphWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) {
        ZoomAll();
        return;
    }
    if (event->key() == Qt::Key_Escape && dragging_) {
        // Gives the drag up without zooming, in the same order as a release.
        ToggleRectangle();
        dragging_ = false;
        if (tracking_)
            ToggleCrossHair();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TGraphWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // The first toggle removes the outline at the old corner, the second draws it at the new
        // one. MouseMoved then still updates the readout, while its cross-hair toggles have no
        // effect.
        ToggleRectangle();
        dragEnd_ = IntoPlot(event->position().toPoint());
        ToggleRectangle();
    }
    MouseMoved(event->position().toPoint());
    // Handled here: passed on, the move would reach the sub-window as a
    // move over another window and end the cross-hair.
    event->accept();
}

void TGraphWindow::MouseMoved(QPoint position) {
    if (THintBar* bar = FrameHintBar())
        bar->SetHint(kGraphHint);
    // A window that is not current shows no cross-hair. With AutoFocus this move just activates
    // it, and a later move starts the tracking.
    if (!IsCurrent()) {
        setCursor(Qt::ArrowCursor);
        if (Settings.AutoFocus && frame_)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                frame_->Client()->setActiveSubWindow(sub);
        return;
    }
    if (tracking_) {
        // Removed at the old mousePos_ before that changes. If the mouse has left the plot, the
        // lines are already gone and just the state has to be cleared.
        ToggleCrossHair();
        mousePos_ = position;
        if (InPlotArea(position)) {
            ShowPosition();
            ToggleCrossHair();
        } else {
            setCursor(Qt::ArrowCursor);
            tracking_ = false;
            SetTrackingWindow(nullptr);
        }
        return;
    }
    mousePos_ = position;
    if (InPlotArea(position)) {
        ShowPosition();
        setCursor(Qt::BlankCursor);
        // One window tracks at a time. The previous one is stopped first, because its StopTracking
        // clears the shared pointer that is set to this window next.
        if (TGraphWindow* previous = TrackingWindow(); previous && previous != this)
            previous->StopTracking();
        SetTrackingWindow(this);
        tracking_ = true;
        ToggleCrossHair();
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void TGraphWindow::StopTracking() {
    if (!tracking_)
        return;
    // Cleared before the toggle, so that a picture still to be redrawn comes out without the
    // cross-hair; a current one has it inverted away.
    tracking_ = false;
    if (TrackingWindow() == this)
        SetTrackingWindow(nullptr);
    ToggleCrossHair();
    setCursor(Qt::ArrowCursor);
}

void TGraphWindow::ShowPosition() {
    // The ranges and scales of the last drawing.
    const long double x = ReadoutX(scale_, mousePos_.x());
    // Measured from the bottom edge, as in the zoom calls: at height 300, a mouse at y 40 reads
    // the value at 260.
    const long double y = ReadoutY(scale_, height() - mousePos_.y());
    if (TTopBar* bar = FrameTopBar())
        bar->SetPositionText(FormatNumber(x, data_.Digits), FormatNumber(y, data_.Digits));
}

} // namespace tervan
