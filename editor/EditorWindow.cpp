/*
 * Runs one design's scrollable window: loading, scrolling, zooming, painting, and the menu items
 * and bars that reflect its state. The Paint event only copies image_ to the screen. Invalidate
 * gathers changed areas in pending_, a zero timer turns them into one paint pass, and that pass
 * draws objects, then nodes, in batches driven by paintTimer_. editState_.Mode gates the painting:
 * emBusy holds it back until SetMode leaves that mode, and emDestroying drops it. The menu and
 * bars belong to the frame, so GainFocus writes this window's values into them.
 */
#include "editor/EditorWindow.h"

#include "editor/MouseModes.h"
#include "editor/PropertiesDialogs.h"
#include "library/ComponentLibrary.h"
#include "model/Design.h"
#include "model/DesignFile.h"
#include "resources/CommandIds.h"
#include "resources/Pictures.h"
#include "shell/DebugTimes.h"
#include "shell/Settings.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/HintTable.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuResources.h"
#include "shell/gui/MessageBus.h"
#include "shell/gui/ModelessDialog.h"
#include "shell/gui/TopBar.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <iterator>
#include <utility>

namespace tervan {

namespace {

constexpr int AutoScrollInterval = 50; // ms between automatic scroll steps

} // namespace

// Builds the name under the program directory, adding the slash only if it is absent: "/home/tv"
// with 3 gives "/home/tv/noname03.gef", and 12 gives "noname12.gef" without padding. An empty
// directory leaves a plain relative name.
std::string NewDesignName(const std::string& programDir, int number) {
    std::string dir = programDir;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir + "noname" + (number < 10 ? "0" : "") + std::to_string(number) + ".gef";
}

// Starts an empty design. ScrollTo needs the ranges set by InitialiseView, since a scroll bar
// clamps its value; at zoom 100 a scroll of WorldSize / 2 puts logical point (0, 0) in the top
// left corner. ResetHistory comes last so that the finished state is the base of undo.
TEditorWindow::TEditorWindow(TDivuzFrame* frame, int newNumber) : frame_(frame), document_(this) {
    InitialiseView();
    Design().FileName = NewDesignName(Settings.ProgramDir, newNumber);
    ScrollTo(WorldSize / 2, WorldSize / 2);
    status_ = {"Window :", Design().FileName};
    ResetHistory();
}

// Opens a stored design. The outcome stays in loadStatus_; on anything but dfOk the error is shown
// and the constructor returns before the stored view is applied and the history is started.
TEditorWindow::TEditorWindow(TDivuzFrame* frame, std::istream& stream, const std::string& fileName)
    : frame_(frame), document_(this) {
    InitialiseView();
    Design().FileName = fileName;
    document_.View.Zoom = 1;
    document_.Analyses = EmptyAnalysisSettings();
    status_ = {"Window :", fileName};

    if (THintBar* hints = FrameHintBar())
        hints->SetText(ReadingStatusText(fileName, nullptr));
    // The whole stream is read before its state is tested, so a read error in the middle is
    // reported as dfReadError and the partial bytes are not decoded.
    const std::string bytes((std::istreambuf_iterator<char>(stream)),
                            std::istreambuf_iterator<char>());
    std::string stored;
    loadStatus_ = stream.bad()
                      ? dfReadError
                      : DecodeDesign(Design(), document_.View, document_.Analyses, bytes, &stored);
    // The second text adds the string that decoding filled in, except for the two results where
    // nothing from the file is to be shown.
    if (THintBar* hints = FrameHintBar())
        hints->SetText(ReadingStatusText(
            fileName,
            loadStatus_ == dfOtherVersion || loadStatus_ == dfNotADesignFile ? nullptr : &stored));
    if (loadStatus_ != dfOk) {
        ShowDesignReadError(loadStatus_);
        return;
    }
    // Set again after decoding, so the design carries the path it was opened from whatever
    // decoding left there.
    Design().FileName = fileName;
    // Zoom is a percentage, and a stored zero would shrink everything to nothing.
    if (document_.View.Zoom == 0)
        document_.View.Zoom = 100;
    // The ranges go in before the position, because setValue clamps to the current range. A
    // negative stored range becomes 0.
    horizontalScrollBar()->setRange(0, std::max(0, document_.View.XRange));
    verticalScrollBar()->setRange(0, std::max(0, document_.View.YRange));
    ScrollTo(document_.View.XPos, document_.View.YPos);
    ResetHistory();
}

// Common groundwork of both constructors. It gives the scroll bars provisional ranges, creates the
// backing image before anything can erase into it, and builds mouse_, which the auto-scroll
// timer's handler uses once that timer is started.
void TEditorWindow::InitialiseView() {
    setObjectName("DivuzEditor");
    setWindowIcon(LoadIconResource("EDITICON"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    // Qt need not clear the background, since the Paint event covers the exposed region from
    // image_; clearing first would cause flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // The bars are separate widgets, so their mouse moves reach this window only through
    // eventFilter, which shows the hints for them.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
        bar->setTracking(true);
    }
    // One name counter for each library component, each starting at 1.
    Design().NameCounters.assign(ComponentLibrary.Count(), 1);
    // A properties dialog on an object that goes (deleted, cut) ends with it.
    Design().AddDestroyListener([](TSchematicObject& object) {
        if (object.Flags & ofDialogOpen)
            TMessageBus::Instance().BroadcastCloseDivuzDlg(&object);
    });
    document_.View.Zoom = 100;
    // The scroller before the first size event.
    horizontalScrollBar()->setRange(0, WorldSize);
    verticalScrollBar()->setRange(0, WorldSize);
    horizontalScrollBar()->setSingleStep(10);
    verticalScrollBar()->setSingleStep(10);
    horizontalScrollBar()->setPageStep(200);
    verticalScrollBar()->setPageStep(200);
    // While a button is held outside the client area the view scrolls and
    // the gesture follows the pointer over the design that came into view.
    connect(&autoScrollTimer_, &QTimer::timeout, this, [this] {
        // The position is asked from the cursor because a pointer resting outside the window sends
        // no move events. The move is replayed only if the view really scrolled, and not while
        // InHandler is set, so that a gesture handler is not entered again.
        const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
        if (AutoScroll(at) && !editState_.InHandler)
            mouse_->MouseMove(at);
    });
    autoScrollTimer_.setInterval(AutoScrollInterval);
    ResizeImage(viewport()->size());
    mouse_ = std::make_unique<TMouseModes>(*this);
    mouse_->SetOpenProperties(
        [this](TSchematicObject& object) { OpenPropertiesDialog(*this, object); });
}

TEditorWindow::~TEditorWindow() {
    // Set before the dialogs end: repaint requests they raise on closing are then dropped by
    // RepaintRect and StartIncrementalPaint instead of drawing a design that is going away.
    editState_.Mode = emDestroying;
    // The window's dialogs end before the design they show, without a result.
    EndDialogsOf(this);
    dialogs_.EndAll();
    if (paintFlags_ & pfTimer) {
        paintTimer_.stop();
        paintFlags_ = 0;
    }
}

// ---- scroller

std::int32_t TEditorWindow::XPos() const {
    return horizontalScrollBar()->value();
}
std::int32_t TEditorWindow::YPos() const {
    return verticalScrollBar()->value();
}
std::int32_t TEditorWindow::XRange() const {
    return horizontalScrollBar()->maximum();
}
std::int32_t TEditorWindow::YRange() const {
    return verticalScrollBar()->maximum();
}
int TEditorWindow::XLine() const {
    return horizontalScrollBar()->singleStep();
}
int TEditorWindow::YLine() const {
    return verticalScrollBar()->singleStep();
}
int TEditorWindow::XPage() const {
    return horizontalScrollBar()->pageStep();
}
int TEditorWindow::YPage() const {
    return verticalScrollBar()->pageStep();
}

// Values outside the ranges are clamped by the scroll bars. A real change makes Qt call
// scrollContentsBy, which moves the picture, so callers need not repaint for the scroll itself.
void TEditorWindow::ScrollTo(std::int32_t x, std::int32_t y) {
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

// Scrolls towards a point outside the client area by its distance from the edge, but at least one
// line. With a width of 800 and a line of 200, x = -30 scrolls by -200 and x = 1100 by 300.
// Returns false when the point is inside or the bars are already at their ends.
bool TEditorWindow::AutoScroll(QPoint point) {
    const QSize client = viewport()->size();
    int dx = 0, dy = 0;
    if (point.x() < 0)
        dx = std::min(point.x(), -XLine());
    else if (point.x() >= client.width())
        dx = std::max(point.x() - client.width(), XLine());
    if (point.y() < 0)
        dy = std::min(point.y(), -YLine());
    else if (point.y() >= client.height())
        dy = std::max(point.y() - client.height(), YLine());
    const QPoint before(XPos(), YPos());
    if (dx != 0 || dy != 0)
        ScrollTo(XPos() + dx, YPos() + dy);
    return before != QPoint(XPos(), YPos());
}

// The timer stops together with the capture, otherwise the view would go on scrolling after the
// gesture.
void TEditorWindow::ReleaseMouse() {
    autoScrollTimer_.stop();
    viewport()->releaseMouse();
}

// Built afresh for each use, since scroll position and zoom can change between two calls; a stored
// copy would soon be stale.
TViewMapping TEditorWindow::SetupMapping() const {
    return {XPos(), YPos(), Zoom()};
}

// Has to run after each change of zoom or client size. Narrowing a range may clamp the position
// and so scroll the view at once. A page is the client size and a line a quarter of it, 200 for a
// width of 800; the minimum of 1 keeps the bars usable in a tiny window.
void TEditorWindow::UpdateScrollRange() {
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, ScrollRange(Zoom(), client.width()));
    verticalScrollBar()->setRange(0, ScrollRange(Zoom(), client.height()));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
    horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 4));
    verticalScrollBar()->setSingleStep(std::max(1, client.height() / 4));
}

// ---- zoom

void TEditorWindow::ZoomChanged() {
    UpdateScrollRange();
    if (TTopBar* bar = FrameTopBar(); bar && IsActiveChild())
        bar->SetZoom(Zoom());
    InvalidateAll(true);
}

void TEditorWindow::ZoomIn() {
    if (Zoom() >= MaxZoom)
        return;
    document_.View.Zoom = ZoomInStep(Zoom());
    ZoomChanged();
}

void TEditorWindow::ZoomOut() {
    if (Zoom() <= MinZoom)
        return;
    document_.View.Zoom = ZoomOutStep(Zoom());
    ZoomChanged();
}

// Zero stands for 100 percent.
void TEditorWindow::SetZoom(std::uint16_t zoom) {
    document_.View.Zoom = zoom == 0 ? 100 : zoom;
    ZoomChanged();
}

// Lets every object extend one common rectangle, then takes zoom and position from ComputeZoomAll.
// Nodes are not measured.
void TEditorWindow::ZoomAll() {
    TRect bounds;
    for (const TSchematicObject* object : Design().Objects)
        object->GetBounds(bounds);
    const QSize client = viewport()->size();
    const TZoomAll fit = ComputeZoomAll(bounds, Zoom(), client.width(), client.height());
    document_.View.Zoom = fit.Zoom;
    // The range must fit the new zoom before scrolling, or the old one could clamp the computed
    // position.
    UpdateScrollRange();
    ScrollTo(fit.XPos, fit.YPos);
    if (TTopBar* bar = FrameTopBar(); bar && IsActiveChild())
        bar->SetZoom(Zoom());
    InvalidateAll(true);
}

void TEditorWindow::PlaceKomp(std::uint16_t id) {
    mouse_->PlaceKomp(id);
}

// ---- painting

void TEditorWindow::ResizeImage(QSize size) {
    const qreal ratio = devicePixelRatioF();
    QImage image((size.expandedTo(QSize(1, 1)) * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    if (!image_.isNull() && image_.devicePixelRatio() == ratio) {
        QPainter p(&image);
        p.drawImage(QPoint(0, 0), image_);
    }
    image_ = image;
}

// Any number of requests before the event loop runs again lead to a single call of
// ProcessPendingPaint.
void TEditorWindow::SchedulePaint() {
    if (paintScheduled_)
        return;
    paintScheduled_ = true;
    QTimer::singleShot(0, this, [this] { ProcessPendingPaint(); });
}

// Takes device pixels and cuts them to the viewport, so callers may pass areas that stick out or
// are empty. With erase the area turns white at once; without it the old pixels stay until the
// design is drawn over them.
void TEditorWindow::Invalidate(const QRect& area, bool erase) {
    const QRect r = area.normalized() & QRect(QPoint(0, 0), viewport()->size());
    if (r.isEmpty())
        return;
    if (erase) {
        QPainter p(&image_);
        p.fillRect(r, Qt::white);
        viewport()->update(r);
    }
    // The union is one bounding rectangle: two 10 x 10 corners at (0, 0) and (90, 90) become a 100
    // x 100 area.
    pending_ |= r;
    SchedulePaint();
}

void TEditorWindow::InvalidateAll(bool erase) {
    Invalidate(QRect(QPoint(0, 0), viewport()->size()), erase);
}

void TEditorWindow::ProcessPendingPaint() {
    paintScheduled_ = false;
    if (pending_.isEmpty())
        return;
    const QRect update = pending_;
    // Cleared before painting, so that areas invalidated meanwhile are kept for another round.
    pending_ = QRect();
    Paint(update);
}

void TEditorWindow::Paint(const QRect& update) {
    StartIncrementalPaint(SetupMapping().ToLogical(update));
}

// Begins a pass over the whole design, limited to the given logical area. A pass already running
// is not queued behind but replaced by one that covers both areas.
void TEditorWindow::StartIncrementalPaint(TRect area) {
    if (editState_.Mode == emDestroying)
        return;
    const TViewMapping mapping = SetupMapping();
    if (editState_.Mode == emBusy) {
        // Kept in device pixels, which scrollContentsBy shifts along with the view; SetMode hands
        // it back to Invalidate when the busy mode ends.
        heldBack_ |= mapping.ToDevice(area);
        return;
    }
    if (paintFlags_ & pfTimer) {
        const QRect client(QPoint(0, 0), viewport()->size());
        // The merged area starts again from the first object, because objects already passed were
        // drawn for the old rectangle only.
        const QRect merged = (mapping.ToDevice(paintRect_) | mapping.ToDevice(area)) & client;
        area = mapping.ToLogical(merged);
        paintTimer_.stop();
        paintFlags_ = 0;
    }
    paintRect_ = area;
    paintIndex_ = 0;
    // Objects come first, so nodes end up on top of them.
    if (!Design().Objects.empty())
        paintFlags_ = pfTimer | pfObjects;
    else if (!Design().Nodes.empty())
        paintFlags_ = pfTimer | pfNodes;
    else {
        paintFlags_ = 0;
        return;
    }
    // The next batch as soon as the events that came in meanwhile are
    // handled: the window answers between batches, as with a timer of the
    // shortest period, without waiting a millisecond a batch (a 16,000-object
    // design is 500 batches).
    paintTimer_.start(0, this);
    // The first batch follows directly. The timer must be running before it: a small design
    // finishes in this call, and StopPainter then has a timer to stop.
    if (IsActiveChild())
        if (THintBar* hints = FrameHintBar())
            hints->ShowPainting(true);
    PaintNextBatch();
}

// Draws the next slice and moves paintIndex_ on. While the window is busy it returns without
// touching the index, so the pass later resumes where it stood.
void TEditorWindow::PaintNextBatch() {
    if (editState_.Mode == emBusy || editState_.Mode == emDestroying)
        return;
    if (!(paintFlags_ & (pfObjects | pfNodes)))
        return;
    mapping_ = SetupMapping();
    device_.Begin();
    // At least one item a batch, since with zero the index would never advance.
    const std::size_t batch = std::max<std::size_t>(1, Settings.DrawPriority);
    // Draws one slice and tells whether the list is finished. With 70 items and a batch of 32 the
    // slices start at 0, 32 and 64; the last ends at 70, and 64 + 32 >= 70 returns true.
    const auto drawFrom = [&](auto& list) {
        const std::size_t count = list.size();
        const std::size_t end = std::min(count, std::size_t{paintIndex_} + batch);
        for (std::size_t i = paintIndex_; i < end; ++i)
            list[i]->Draw(device_, paintRect_);
        return std::size_t{paintIndex_} + batch >= count;
    };
    bool stop = false;
    if (paintFlags_ & pfObjects) {
        if (drawFrom(Design().Objects)) {
            if (!Design().Nodes.empty()) {
                // The nodes start from index 0 with the next timer event.
                paintFlags_ = pfTimer | pfNodes;
                paintIndex_ = 0;
            } else {
                stop = true;
            }
        } else {
            paintIndex_ = static_cast<std::uint16_t>(paintIndex_ + batch);
        }
    } else if (paintFlags_ & pfNodes) {
        if (drawFrom(Design().Nodes))
            stop = true;
        else
            paintIndex_ = static_cast<std::uint16_t>(paintIndex_ + batch);
    }
    device_.End();
    viewport()->update(device_.TakeDrawnArea());
    if (stop)
        StopPainter();
}

// Ends the pass but leaves pending_ alone, so requested areas are still painted. RestoreState
// calls it before it replaces the design, because paintIndex_ counts through the present lists.
void TEditorWindow::StopPainter() {
    if (IsActiveChild())
        if (THintBar* hints = FrameHintBar())
            hints->ShowPainting(false);
    paintFlags_ = 0;
    paintTimer_.stop();
    // Only the first pass that ends with no more painting waiting is timed; the mark itself is set
    // by the next Paint event, when the picture reaches the screen.
    if (DebugTimesOn() && !firstPaintMarked_ && pending_.isEmpty() && !paintScheduled_) {
        firstPaintMarked_ = true;
        markNextCopy_ = true;
        viewport()->update(0, 0, 1, 1); // a copy follows even when the last batch drew nothing
    }
}

void TEditorWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == paintTimer_.timerId())
        PaintNextBatch();
    else
        QAbstractScrollArea::timerEvent(event);
}

// Draws the outline between the gesture's anchor and the given logical corner, straight onto the
// picture and without a paint pass.
void TEditorWindow::DrawBand(TPoint corner) {
    mapping_ = SetupMapping();
    device_.Begin();
    device_.SetPen(TColor{128, 0, 0});
    device_.SetBrush(std::nullopt);
    device_.Rectangle({editState_.Anchor.X, editState_.Anchor.Y, corner.X, corner.Y});
    device_.End();
    viewport()->update(device_.TakeDrawnArea());
}

// Needs the same corner and anchor as the DrawBand it undoes. White lines remove the band but also
// cut through whatever they cross, so the area is then painted again, without erasing.
void TEditorWindow::EraseBand(TPoint corner) {
    mapping_ = SetupMapping();
    device_.Begin();
    device_.SetPen(clWhite);
    device_.SetBrush(std::nullopt);
    device_.Rectangle({editState_.Anchor.X, editState_.Anchor.Y, corner.X, corner.Y});
    device_.End();
    viewport()->update(device_.TakeDrawnArea());
    const QRect band =
        mapping_.ToDevice(TRect{editState_.Anchor.X, editState_.Anchor.Y, corner.X, corner.Y});
    // One pixel more to the right and below, so that the far edges of the outline are included.
    Invalidate(band.adjusted(0, 0, 1, 1), false);
}

// Every call needs a matching EndDrawing, which closes the device and sends the drawn area to the
// screen.
TDrawDevice& TEditorWindow::BeginDrawing() {
    mapping_ = SetupMapping();
    device_.Begin();
    return device_;
}

void TEditorWindow::EndDrawing() {
    device_.End();
    viewport()->update(device_.TakeDrawnArea());
}

TRect TEditorWindow::ClientClip() const {
    return SetupMapping().ToLogical(QRect(QPoint(0, 0), viewport()->size()));
}

// For drawing while the device is already open: only the mapping is refreshed, and Begin is not
// called.
TDrawDevice& TEditorWindow::Device() {
    mapping_ = SetupMapping();
    return device_;
}

// First shows what has been drawn so far, then requests a repaint of the logical rectangle with a
// margin for line edges: 20 x 20 pixels at (10, 10) become 23 x 23 at (9, 9).
void TEditorWindow::RepaintRect(const TRect& rect) {
    if (editState_.Mode == emDestroying)
        return;
    viewport()->update(device_.TakeDrawnArea());
    Invalidate(SetupMapping().ToDevice(rect).adjusted(-1, -1, 2, 2), false);
}

// ---- window

void TEditorWindow::UpdateCaption() {
    const auto& title = Design().Title;
    const std::string caption =
        Design().FileName + (title && !title->empty() ? " - " + *title : " - No Title");
    setWindowTitle(QString::fromStdString(caption));
}

// When ComposeStatus has nothing to say, the former lines stay. They are kept in status_ so that
// GainFocus can show them again after another window has used the bar.
void TEditorWindow::ShowStatus() {
    if (auto lines = ComposeStatus(editState_.Mode, Design(), status_)) {
        status_ = *lines;
        if (TTopBar* bar = FrameTopBar())
            bar->SetMessage(status_.Line1, status_.Line2);
    }
}

void TEditorWindow::ShowLines(const std::string& line1, const std::string& line2) {
    status_ = {line1, line2};
    if (TTopBar* bar = FrameTopBar())
        bar->SetMessage(status_.Line1, status_.Line2);
}

void TEditorWindow::ShowObjectCount() {
    if (TTopBar* bar = FrameTopBar(); bar && IsActiveChild())
        bar->SetObjectCount(static_cast<std::uint16_t>(Design().Objects.size()));
}

// All mode changes that end a busy phase or a gesture should pass here, since work put off
// meanwhile is released here: held areas, held results and an unrecorded edit.
void TEditorWindow::SetMode(TEditMode mode) {
    const bool leavesBusy = editState_.Mode == emBusy && mode != emBusy;
    editState_.Mode = mode;
    if (leavesBusy && !heldBack_.isEmpty()) {
        // Copied and cleared first, so the same area is not released twice.
        const QRect held = heldBack_;
        heldBack_ = QRect();
        Invalidate(held, false);
    }
    if (leavesBusy)
        ScheduleHeldResults();
    UpdateUndoItems();
    // SettleEdit gives up while a gesture runs and leaves editPending_ set; this schedules it
    // again, making the whole gesture one undo step.
    if (mode == emReady && editPending_)
        ScheduleSettle();
}

// The history is told before the comparison below, because a further edit of an already modified
// design changes no flag but is still a step of its own. During RestoreState restoring_ blocks
// this, or an undo would be recorded as a new edit.
void TEditorWindow::SetModified(bool modified) {
    if (!restoring_) {
        if (modified)
            NoteEdit();
        else
            NoteSaved();
    }
    if (modified == modified_)
        return;
    modified_ = modified;
    UpdateSaveItem();
    if (IsActiveChild())
        if (THintBar* hints = FrameHintBar())
            hints->ShowModified(modified_);
}

void TEditorWindow::UpdateSaveItem() {
    if (!frame_)
        return;
    if (QAction* save = frame_->Menu(mkEditor).FindItem(cmSave)) {
        save->setText("&Save\tF2");
        save->setEnabled(modified_);
    }
}

// Cut, copy and delete need any selection, while rotate and mirror need a complete group. Call it
// after each change of the selection.
void TEditorWindow::UpdateEditItems() {
    if (!frame_)
        return;
    TMenuResource& menu = frame_->Menu(mkEditor);
    const bool selection = Design().SelectedCount != 0;
    const bool group = Design().IsCompleteGroup();
    const std::pair<std::uint16_t, const char*> selectionItems[] = {
        {24320, "&Cut\tShift+Del"}, {24321, "C&opy\tCtrl+Ins"}, {24323, "&Delete\tDel"}};
    for (const auto& [id, text] : selectionItems)
        if (QAction* item = menu.FindItem(id)) {
            item->setText(text);
            item->setEnabled(selection);
        }
    const std::pair<std::uint16_t, const char*> groupItems[] = {{110, "&Rotate"}, {111, "&Mirror"}};
    for (const auto& [id, text] : groupItems)
        if (QAction* item = menu.FindItem(id)) {
            item->setText(text);
            item->setEnabled(group);
        }
    UpdateUndoItems();
}

void TEditorWindow::UpdateAnalysisChecks() {
    if (!frame_)
        return;
    TMenuResource& menu = frame_->Menu(mkEditor);
    CheckMenuItem(menu.FindItem(302), Analyses().AC.Enabled);
    CheckMenuItem(menu.FindItem(303), Analyses().DC.Enabled);
    CheckMenuItem(menu.FindItem(304), Analyses().Tran.Enabled);
}

TDivuzFrame* TEditorWindow::Frame() const {
    return frame_;
}

// Null when the window does not sit directly in an MDI child window; callers test for that.
QMdiSubWindow* TEditorWindow::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// Guards the shared bars: a window in the background must not overwrite the values of the active
// one.
bool TEditorWindow::IsActiveChild() const {
    return frame_ && SubWindow() && frame_->ActiveSubWindow() == SubWindow();
}

// Runs once, at the first show. The provisional or stored scroll ranges are replaced here by ones
// that fit the zoom and the client size.
void TEditorWindow::SetUpWindow() {
    setUp_ = true;
    UpdateCaption();
    UpdateScrollRange();
    UpdateSaveItem();
    UpdateEditItems();
    UpdateAnalysisChecks();
    if (frame_)
        frame_->SelectMenu(mkEditor);
    ShowStatus();
}

void TEditorWindow::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (!setUp_)
        SetUpWindow();
}

void TEditorWindow::GainFocus() {
    UpdateLabelsCheck();
    UpdateSaveItem();
    UpdateEditItems();
    UpdateAnalysisChecks();
    if (frame_)
        frame_->SelectMenu(mkEditor);
    if (TTopBar* bar = FrameTopBar()) {
        bar->SetZoom(Zoom());
        bar->SetObjectCount(static_cast<std::uint16_t>(Design().Objects.size()));
        bar->SetMessage(status_.Line1, status_.Line2);
    }
    if (THintBar* hints = FrameHintBar()) {
        hints->ShowModified(modified_);
        hints->ShowPainting((paintFlags_ & pfTimer) != 0);
    }
}

// If another child is current, its GainFocus fills the bars; they are reset only when none is
// left.
void TEditorWindow::LoseFocus() {
    if (frame_ && !frame_->Client()->currentSubWindow())
        frame_->ShowNoChild();
}

void TEditorWindow::closeEvent(QCloseEvent* event) {
    if (QueryClose())
        event->accept();
    else
        event->ignore();
}

// Shows the logical position under the pointer or, with AutoFocus on, activates a background
// window that the pointer passes over.
void TEditorWindow::MouseMoved(QPoint position) {
    if (THintBar* hints = FrameHintBar())
        hints->SetHint(1);
    if (IsActiveChild()) {
        const TPoint p = SetupMapping().ToLogical(position);
        if (TTopBar* bar = FrameTopBar())
            bar->SetPosition(p.X, p.Y);
    } else if (Settings.AutoFocus && frame_ && SubWindow()) {
        frame_->Client()->setActiveSubWindow(SubWindow());
    }
}

// ---- events

void TEditorWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The old size in logical pixels, taken before ResizeImage replaces the image; 1600 pixels at
    // a ratio of 2 count as 800.
    const QSize before = image_.size() / image_.devicePixelRatio();
    ResizeImage(viewport()->size());
    UpdateScrollRange();
    const QSize now = viewport()->size();
    // The newly exposed strips are painted; what was shown stays.
    if (now.width() > before.width())
        Invalidate(QRect(before.width(), 0, now.width() - before.width(), now.height()), true);
    if (now.height() > before.height())
        Invalidate(QRect(0, before.height(), now.width(), now.height() - before.height()), true);
    // Before the setup, or when the old image was only the 1 x 1 minimum, there is no picture
    // worth keeping.
    if (!setUp_ || before.width() <= 1 || before.height() <= 1)
        InvalidateAll(true);
}

// Qt passes the movement of the contents: scrolling right by 10 gives dx = -10, and in a width of
// 800 the strip from 790 to 799 is invalidated. A jump wider than the view yields an oversized
// strip, which Invalidate cuts down to the whole client area.
void TEditorWindow::scrollContentsBy(int dx, int dy) {
    // The picture moves with the scroll; the uncovered strips are painted.
    const QSize size = viewport()->size();
    QImage moved(image_.size(), image_.format());
    moved.setDevicePixelRatio(image_.devicePixelRatio());
    moved.fill(Qt::white);
    {
        QPainter p(&moved);
        p.drawImage(QPoint(dx, dy), image_);
    }
    image_ = moved;
    // Areas still waiting are in device pixels and must move with the picture, or the wrong places
    // would be painted. paintRect_ is logical and needs no shift.
    if (!pending_.isEmpty())
        pending_.translate(dx, dy);
    if (!heldBack_.isEmpty())
        heldBack_.translate(dx, dy);
    viewport()->update();
    if (dx > 0)
        Invalidate(QRect(0, 0, dx, size.height()), true);
    else if (dx < 0)
        Invalidate(QRect(size.width() + dx, 0, -dx, size.height()), true);
    if (dy > 0)
        Invalidate(QRect(0, 0, size.width(), dy), true);
    else if (dy < 0)
        Invalidate(QRect(0, size.height() + dy, size.width(), -dy), true);
}

bool TEditorWindow::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(viewport());
        const auto* paint = static_cast<QPaintEvent*>(event);
        p.setClipRegion(paint->region());
        p.drawImage(QPoint(0, 0), image_);
        // The flag is cleared as it is read, so one copy sets one mark.
        if (std::exchange(markNextCopy_, false))
            MarkDebugTime("editor-painted");
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Panning is asked first; what it takes, such as a middle-button drag, does not reach the
        // editing gestures.
        return PanEvent(event) || MouseEvent(event);
    case QEvent::Wheel:
        return WheelEvent(event);
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

// Only watches the scroll bars to show their hints; the event still goes on to the bar, so
// dragging works as usual.
bool TEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const bool horizontal = watched == horizontalScrollBar();
        if (horizontal || watched == verticalScrollBar())
            if (THintBar* hints = FrameHintBar())
                hints->SetHint(HitTestHint(horizontal ? htHScroll : htVScroll, ChildClientHint,
                                           ChildCaptionHint));
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace tervan
