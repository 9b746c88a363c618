// The buttons, moves and keys of the editing state machine.
#include "editor/MouseModes.h"

#include "editor/EditorWindow.h"
#include "model/Design.h"
#include "model/Geometry.h"
#include "model/Wire.h"
#include "platform/Beep.h"

#include <QScrollBar>

namespace tervan {

namespace {

// Draws through the window's device for the length of one handler.
class TDrawing {
public:
    // The destructor ends the drawing on every way out of a block, so handlers may return early.
    // Where a repaint must follow, the object sits in an inner block to end first.
    explicit TDrawing(TEditorWindow& window) : window_(window), device_(window.BeginDrawing()) {}
    ~TDrawing() { window_.EndDrawing(); }
    TDrawing(const TDrawing&) = delete;
    TDrawing& operator=(const TDrawing&) = delete;
    TDrawDevice& Device() const { return device_; }

private:
    TEditorWindow& window_;
    TDrawDevice& device_;
};

// The range test needs the four arm modes to be consecutive in TEditMode, with these two at the
// ends.
bool IsArmMode(TEditMode mode) {
    return mode >= emArmOutsideBorder && mode <= emArmInside;
}

bool IsRectMode(TEditMode mode) {
    return mode >= emRectOutsideBorder && mode <= emRectInside;
}

TDesign::TRectSelect RectSelectOf(TEditMode mode) {
    switch (mode) {
    case emRectOutsideBorder:
        return TDesign::rsOutsideBorder;
    case emRectOutside:
        return TDesign::rsOutside;
    case emRectInside:
        return TDesign::rsInside;
    // Besides emRectInsideBorder, a mode that is no rectangle mode ends up here as well.
    default:
        return TDesign::rsInsideBorder;
    }
}

} // namespace

TMouseModes::TMouseModes(TEditorWindow& window) : window_(window), wire_(window.Design()) {
    window_.EditState().Editor = &window_;
}

// Starts a gesture, and only from emReady. On an object it prepares a drag or a deselection, on
// empty ground a selection rectangle; the first move or the release then decides what becomes of
// it.
void TMouseModes::LeftButtonDown(QPoint at, TMouseKeys keys) {
    TEditState& state = window_.EditState();
    if (state.Mode != emReady)
        return;
    TDesign& design = window_.Design();
    TDrawing drawing(window_);
    const TRect clip = window_.ClientClip();
    const TPoint p = window_.SetupMapping().ToLogical(at);
    state.Anchor = p;
    if (TSchematicObject* hit = design.FindObjectAt(p, window_.PickTolerance())) {
        if (!keys.Ctrl) {
            // An object that is already selected keeps the whole selection, so that several
            // objects can be dragged by one of them.
            if (hit->State != osSelected) {
                design.DeselectAll(drawing.Device(), clip);
                design.Select(hit, drawing.Device(), clip);
                window_.UpdateEditItems();
            }
            // With Alt the first move only switches to emMoving, so its distance does not shift
            // the selection.
            state.Mode = keys.Alt ? emPickAlt : emPickObject;
        } else if (hit->State != osSelected) {
            design.Select(hit, drawing.Device(), clip);
            window_.UpdateEditItems();
            state.Mode = emPickObject;
        } else {
            // Ctrl on a selected object is left undecided: a release without a move deselects it,
            // a move drags the selection.
            state.Mode = emPickSelected;
        }
        window_.ShowStatus();
    } else {
        // Shift chooses outside over inside. Alt switches the border variant, on with Shift and
        // off without: no key gives InsideBorder, Alt Inside, Shift Outside, and both
        // OutsideBorder.
        if (keys.Shift)
            state.Mode = keys.Alt ? emArmOutsideBorder : emArmOutside;
        else
            state.Mode = keys.Alt ? emArmInside : emArmInsideBorder;
        if (!keys.Ctrl) {
            design.DeselectAll(drawing.Device(), clip);
            window_.UpdateEditItems();
        }
        window_.ShowStatus();
        // The band starts with no extent, its corner on the anchor; the next move or the release
        // erases it at LastPoint.
        window_.DrawBand(p);
    }
    state.LastPoint = p;
}

void TMouseModes::MouseMove(QPoint at) {
    TEditState& state = window_.EditState();
    if (state.Mode == emBusy || state.Mode == emDestroying)
        return;
    // A move that arrives while another is being handled is dropped. It leaves LastPoint alone, so
    // the next handled move still covers its distance.
    if (state.InHandler) {
        Beep();
        window_.ShowLines("Your PC is too slow : I just received",
                          "a window message,while processing the previous one.");
        Beep();
        return;
    }
    if (state.Mode == emReady)
        return;
    state.InHandler = true;
    // Not const, because FollowWire takes the point by reference, and LastPoint stores whatever
    // value it has afterwards.
    TPoint p = window_.SetupMapping().ToLogical(at);
    // The step is in logical units: from (100, 50) to (110, 45) gives dx 10 and dy -5.
    const int dx = p.X - state.LastPoint.X;
    const int dy = p.Y - state.LastPoint.Y;
    switch (state.Mode) {
    case emPickObject:
    case emPickSelected:
        window_.SetModified(true);
        // Set before the step, since MoveSelectionBy may end the gesture and put the mode back to
        // emReady. The check after it then skips the drag's status.
        state.Mode = emMoving;
        MoveSelectionBy(dx, dy);
        if (state.Mode == emMoving) {
            window_.ShowStatus();
            window_.ShowObjectCount();
        }
        break;
    case emMoving:
        MoveSelectionBy(dx, dy);
        break;
    case emPickAlt:
        state.Mode = emMoving;
        window_.ShowStatus();
        break;
    case emArmOutsideBorder:
    case emArmOutside:
    case emArmInside:
    case emArmInsideBorder:
        // Erased at LastPoint, the corner it was last drawn to, before the new corner takes over.
        window_.EraseBand(state.LastPoint);
        // Each rectangle mode must lie four places after its arm mode in TEditMode. The change
        // comes before MarkRectangle, which derives the kind of selection from the mode.
        state.Mode = static_cast<TEditMode>(state.Mode + 4);
        MarkRectangle(p);
        window_.ShowStatus();
        window_.DrawBand(p);
        break;
    case emRectOutsideBorder:
    case emRectOutside:
    case emRectInsideBorder:
    case emRectInside:
        window_.EraseBand(state.LastPoint);
        MarkRectangle(p);
        window_.DrawBand(p);
        break;
    case emWireArmed:
        StartWire(p);
        break;
    case emWireDrawing:
        FollowWire(p);
        break;
    default:
        break;
    }
    state.LastPoint = p;
    state.InHandler = false;
}

// A step of the drag; a step the lists have no room for ends the drag after
// its one box.
void TMouseModes::MoveSelectionBy(int dx, int dy) {
    TDesign& design = window_.Design();
    TRect area{};
    bool moved;
    {
        TDrawing drawing(window_);
        moved = design.MoveSelection(drawing.Device(), window_.ClientClip(), dx, dy, area);
    }
    // The area of the step and the changes the design gathered itself are joined into one repaint
    // request.
    AddArea(area, design.TakeChangedArea());
    if (!area.IsEmpty())
        window_.StartIncrementalPaint(area);
    // Ended after the repaint request, so that whatever a refused step changed is still redrawn.
    if (!moved)
        EndGesture();
}

void TMouseModes::MarkRectangle(TPoint corner) {
    TDrawing drawing(window_);
    window_.Design().MarkByRect(drawing.Device(), window_.ClientClip(), window_.EditState().Anchor,
                                corner, RectSelectOf(window_.EditState().Mode));
}

void TMouseModes::CommitRectangle() {
    TDrawing drawing(window_);
    window_.Design().CommitMarked(drawing.Device(), window_.ClientClip());
}

// Completes the gesture according to the mode the moves have left. In a mode without a branch
// here, such as emReady after a refused drag, it just records the point.
void TMouseModes::LeftButtonUp(QPoint at) {
    TEditState& state = window_.EditState();
    if (state.Mode == emBusy || state.Mode == emDestroying)
        return;
    TDesign& design = window_.Design();
    const TPoint p = window_.SetupMapping().ToLogical(at);
    if (state.Mode == emPickSelected) {
        TDrawing drawing(window_);
        // No move came between, so this was a plain Ctrl click. The object is looked up again at
        // the release point, and nothing is deselected if none is there.
        if (TSchematicObject* hit = design.FindObjectAt(p, window_.PickTolerance()))
            design.Deselect(hit, drawing.Device(), window_.ClientClip());
        window_.UpdateEditItems();
        state.Mode = emReady;
        window_.ShowStatus();
    } else if (IsArmMode(state.Mode)) {
        // A click on empty ground without a move: the band goes and nothing is marked.
        state.Mode = emReady;
        window_.ShowStatus();
        window_.EraseBand(state.LastPoint);
    } else if (IsRectMode(state.Mode)) {
        window_.EraseBand(state.LastPoint);
        CommitRectangle();
        window_.UpdateEditItems();
        state.Mode = emReady;
        window_.ShowStatus();
    } else if (state.Mode == emPickObject || state.Mode == emMoving || state.Mode == emPickAlt) {
        // The clean-up may alter objects outside the last drag step, so its area is repainted
        // together with the design's own changes.
        TRect changed = design.CleanUp();
        AddArea(changed, design.TakeChangedArea());
        if (!changed.IsEmpty())
            window_.StartIncrementalPaint(changed);
        state.Mode = emReady;
        window_.ShowStatus();
        window_.UpdateEditItems();
        // The clean-up removes the bends the drag no longer needs.
        window_.ShowObjectCount();
    }
    state.LastPoint = p;
}

void TMouseModes::LeftDoubleClick(QPoint at) {
    TEditState& state = window_.EditState();
    if (state.Mode == emBusy || state.Mode == emDestroying)
        return;
    const TPoint p = window_.SetupMapping().ToLogical(at);
    // Wires and grounds are filtered out of the search, so a double click on one of them alone
    // beeps.
    TSchematicObject* hit =
        window_.Design().FindObjectAt(p, window_.PickTolerance(), [](const TSchematicObject& o) {
            return o.Kind() != okWire && o.Kind() != okGround;
        });
    if (!hit || !openProperties_) {
        Beep();
        return;
    }
    openProperties_(*hit);
}

// From emReady this arms a wire, which is not created until the first move. During a drag with the
// left button it rotates the selection instead.
void TMouseModes::RightButtonDown(QPoint at) {
    TEditState& state = window_.EditState();
    const TPoint p = window_.SetupMapping().ToLogical(at);
    switch (state.Mode) {
    case emReady: {
        state.Mode = emWireArmed;
        state.Anchor = p;
        TDrawing drawing(window_);
        window_.Design().DeselectAll(drawing.Device(), window_.ClientClip());
        window_.UpdateEditItems();
        window_.ShowStatus();
        break;
    }
    case emPickObject:
    case emMoving:
    case emPickSelected:
        Rotate();
        // Also set when coming from emPickSelected, so the release of the left button then cleans
        // up after a drag instead of deselecting the object.
        state.Mode = emMoving;
        break;
    default:
        break;
    }
}

void TMouseModes::RightButtonUp(QPoint at) {
    TEditState& state = window_.EditState();
    if (state.Mode != emWireDrawing)
        return;
    FinishWire(window_.SetupMapping().ToLogical(at));
}

// The first move after the right button: the wire starts at the anchor with
// its corner towards the mouse. Without room it is not started.
void TMouseModes::StartWire(TPoint at) {
    TEditState& state = window_.EditState();
    TDesign& design = window_.Design();
    bool started;
    {
        TDrawing drawing(window_);
        started = wire_.Start(drawing.Device(), window_.ClientClip(), state.Anchor, at,
                              2 * window_.PickTolerance());
    }
    // Fetched before the result is looked at, so that a refused start is repainted too.
    const TRect changed = design.TakeChangedArea();
    if (!changed.IsEmpty())
        window_.StartIncrementalPaint(changed);
    if (!started) {
        // Reset before EndGesture, which refreshes the status line and the edit items.
        design.SelectedCount = 0;
        EndGesture();
        return;
    }
    window_.SetModified(true);
    state.CurrentWire = wire_.CurrentWire();
    state.Mode = emWireDrawing;
    window_.ShowStatus();
}

void TMouseModes::FollowWire(TPoint& at) {
    TDesign& design = window_.Design();
    TRect repaint{};
    {
        TDrawing drawing(window_);
        // LastPoint is still the previous position here, as MouseMove updates it after this call.
        wire_.Follow(drawing.Device(), window_.ClientClip(), at, window_.EditState().LastPoint,
                     2 * window_.PickTolerance(), repaint);
    }
    AddArea(repaint, design.TakeChangedArea());
    if (!repaint.IsEmpty())
        window_.StartIncrementalPaint(repaint);
}

void TMouseModes::FinishWire(TPoint at) {
    TEditState& state = window_.EditState();
    TDesign& design = window_.Design();
    {
        TDrawing drawing(window_);
        wire_.Finish(drawing.Device(), window_.ClientClip(), at, 2 * window_.PickTolerance());
    }
    const TRect changed = design.TakeChangedArea();
    if (!changed.IsEmpty())
        window_.StartIncrementalPaint(changed);
    // The wire pointer is cleared and the mode made ready before the displays are updated, so that
    // they show the finished state.
    state.CurrentWire = nullptr;
    state.Mode = emReady;
    window_.ShowStatus();
    window_.ShowObjectCount();
    window_.UpdateEditItems();
    state.LastPoint = at;
    // Last, so that whatever was held back during the wire finds the gesture over and LastPoint up
    // to date.
    state.RunHeld();
}

// A gesture refused on the way (the lists are full): back to ready, the
// button no longer drives anything.
void TMouseModes::EndGesture() {
    TEditState& state = window_.EditState();
    state.Mode = emReady;
    state.CurrentWire = nullptr;
    window_.ReleaseMouse();
    window_.ShowStatus();
    window_.UpdateEditItems();
    state.RunHeld();
}

// Returns true when the key belongs to the editor, even if it has no effect in the current mode,
// and false to leave it to the caller. While busy or being destroyed it takes no key.
bool TMouseModes::KeyDown(int key) {
    TEditState& state = window_.EditState();
    if (state.Mode == emBusy || state.Mode == emDestroying)
        return false;
    QScrollBar* vertical = window_.verticalScrollBar();
    QScrollBar* horizontal = window_.horizontalScrollBar();
    switch (key) {
    case Qt::Key_Space:
        if (state.Mode == emPickObject || state.Mode == emMoving) {
            // Mirror runs in emReady, as it does without a drag. Afterwards the mode is emMoving,
            // so the drag goes on from the mirrored selection.
            state.Mode = emReady;
            Mirror();
            state.Mode = emMoving;
            window_.ShowStatus();
        } else if (state.Mode == emReady) {
            Mirror();
        } else if (state.Mode == emWireDrawing) {
            {
                // The wire stays in progress: its corner is flipped and the mode is unchanged, so
                // later moves go on with FollowWire.
                TDrawing drawing(window_);
                wire_.FlipCorner(drawing.Device(), window_.ClientClip());
            }
            const TRect changed = window_.Design().TakeChangedArea();
            if (!changed.IsEmpty())
                window_.StartIncrementalPaint(changed);
        }
        return true;
    case Qt::Key_PageUp:
        // Scrolling goes through the scroll bar's own actions, which use its page and line steps
        // and stop at the ends of its range.
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_End:
        vertical->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    case Qt::Key_Home:
        vertical->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    default:
        return false;
    }
}

} // namespace tervan
