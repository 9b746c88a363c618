#pragma once

#include "editor/DialogProtocol.h"
#include "editor/EditState.h"
#include "editor/ImageDevice.h"
#include "editor/StatusLines.h"
#include "editor/ViewMapping.h"
#include "model/DesignHistory.h"
#include "model/ViewHooks.h"
#include "shell/gui/ChildWindow.h"
#include "shell/gui/DialogOwner.h"
#include "simulation/DesignDocument.h"
#include "simulation/Progress.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class QMdiSubWindow;

namespace tervan {

class TDivuzFrame;
class TMouseModes;

// The schematic editor window: the MDI child that shows one design. It owns
// the design with its view and analysis settings, maps logical design units
// (y up) to the client area at its zoom and scroll position, and paints the
// design into a backing image of the client area that its paint event only
// copies to the screen. Painting is incremental: a changed area becomes a
// pending rectangle, and timer 1 draws DrawPriority objects per tick, the
// objects first and the nodes last; a new request while painting merges its
// rectangle and restarts.
class TEditorWindow : public QAbstractScrollArea,
                      public TChildWindow,
                      public TDialogOwner,
                      public TViewHooks {
    Q_OBJECT
public:
    // PaintFlags bits.
    static constexpr std::uint16_t pfTimer = 1;
    static constexpr std::uint16_t pfObjects = 8;
    static constexpr std::uint16_t pfNodes = 16;
    static constexpr int PaintTimerId = 1;

    // New: an empty design named after the frame's running number.
    TEditorWindow(TDivuzFrame* frame, int newNumber);
    // Open: the design read from the stream. The window is usable only when
    // LoadStatus() is 0; otherwise the reader's box has been shown and the
    // window is to be discarded unseen.
    TEditorWindow(TDivuzFrame* frame, std::istream& stream, const std::string& fileName);
    ~TEditorWindow() override;

    int LoadStatus() const { return loadStatus_; }
    TDivuzFrame* Frame() const;

    TDesign& Design() { return document_.Design; }
    const TDesign& Design() const { return document_.Design; }
    TAnalysisSettings& Analyses() { return document_.Analyses; }
    TEditState& EditState() { return editState_; }
    // The mouse and key state machine (Rotate and Mirror, the properties hook).
    TMouseModes& MouseModes() { return *mouse_; }

    std::uint16_t Zoom() const { return document_.View.Zoom; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified);
    const std::string& StatusLine1() const { return status_.Line1; }
    const std::string& StatusLine2() const { return status_.Line2; }
    std::uint16_t PaintFlags() const { return paintFlags_; }
    const TRect& PaintRect() const { return paintRect_; }
    std::uint16_t PaintIndex() const { return paintIndex_; }
    std::uint16_t OpenDialogs() const { return dialogs_.Bits(); }
    TDialogProtocol& Dialogs() { return dialogs_; }

    // The scroller: position, range, line and page steps in pixels.
    std::int32_t XPos() const;
    std::int32_t YPos() const;
    std::int32_t XRange() const;
    std::int32_t YRange() const;
    int XLine() const;
    int YLine() const;
    int XPage() const;
    int YPage() const;
    void ScrollTo(std::int32_t x, std::int32_t y);
    // While a button is held: scrolls when the point (client coordinates) is
    // outside the client area.
    // True when it scrolled.
    bool AutoScroll(QPoint point);
    // Ends the mouse capture of a gesture (auto-scrolling stops).
    void ReleaseMouse();

    // The mapping of the current zoom and scroll position.
    TViewMapping SetupMapping() const;
    int PickTolerance() const { return SetupMapping().PickTolerance(); }
    void UpdateScrollRange();

    void ZoomIn();
    void ZoomOut();
    void ZoomAll();
    void SetZoom(std::uint16_t zoom);
    // Show names and values (EditorLabels.cpp): switches the labels of every
    // editor window and keeps the choice in the settings file.
    void ToggleLabels();
    // Ctrl+wheel (EditorNavigation.cpp): the zoom one step in (steps > 0) or
    // out per step, keeping the logical point under the device point there.
    void ZoomAround(QPoint at, int steps);
    void UpdateLabelsCheck();

    // The platform side of painting: a device area of the client becomes part
    // of the pending rectangle (with erasing it is first filled white), which
    // the paint message hands to the painter.
    void Invalidate(const QRect& area, bool erase);
    void InvalidateAll(bool erase);
    // The paint message: the pending rectangle goes to Paint.
    void ProcessPendingPaint();
    void Paint(const QRect& update);
    void StartIncrementalPaint(TRect area);
    void PaintNextBatch();
    const QImage& BackingImage() const { return image_; }

    // The rubber band from the edit state's Anchor to a corner.
    void DrawBand(TPoint corner);
    void EraseBand(TPoint corner);

    // A handler's drawing: the device on the current mapping, until
    // EndDrawing shows what was drawn.
    TDrawDevice& BeginDrawing();
    void EndDrawing();
    // The client area in logical units: the clip rectangle of the handlers.
    TRect ClientClip() const;

    void UpdateCaption();
    void ShowStatus();
    // Two lines for the information bar that no mode composes (refusals).
    void ShowLines(const std::string& line1, const std::string& line2);
    void ShowObjectCount();
    void SetMode(TEditMode mode);
    void UpdateSaveItem();
    void UpdateEditItems();
    void UpdateAnalysisChecks();

    // ---- undo and redo (EditorUndo.cpp)
    // Undo and Redo restore the state before the last completed edit, and
    // after the last one undone; both only while no gesture runs.
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Records a completed edit now (otherwise done once the event that made
    // it has been handled).
    void SettleEdit();
    const TDesignHistory& History() const { return history_; }
    void UpdateUndoItems();

    bool IsActiveChild() const;
    QMdiSubWindow* SubWindow() const;

    // TChildWindow
    TMenuKind MenuKind() const override { return mkEditor; }
    void Command(std::uint16_t id) override;
    void PlaceKomp(std::uint16_t id) override;
    bool CanClose() override;
    void GainFocus() override;
    void LoseFocus() override;

    // ---- commands (EditorCommands.cpp)
    void Copy();
    void Cut();
    void Paste();
    void Delete();
    void Rotate();
    void Mirror();
    void Statistics();
    void Print();
    // AC (302), DC (303) and transient (304) analysis.
    void AnalysisCommand(std::uint16_t id);
    // Start simulation up to the netlist; the simulator runs through
    // EditorSimulation(). False when no netlist was written.
    bool StartSimulation();

    // ---- files (EditorFileCommands.cpp)
    // Writes the design to FileName, or runs Save As for a noname design.
    // True when the design is on disk now.
    bool Save();
    void SaveAs();
    // Writes the design to FileName; on failure (after its box) the design
    // stays modified.
    bool WriteDesignFile();
    bool CloseAfterSave() const { return dialogs_.IsOpen(dbCloseAfterSave); }

    // ---- dialog results (EditorCommands.cpp)
    // TDialogOwner: the result is applied at once, or held while the design
    // cannot take it (a conversion, a wire gesture) and applied after.
    void DlgClosed(std::uint16_t code, const std::any& result) override;

    // TViewHooks
    TDrawDevice& Device() override;
    void RepaintRect(const TRect& rect) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitialiseView();
    void SetUpWindow();
    void StopPainter();
    void ResizeImage(QSize size);
    void MouseMoved(QPoint position);
    bool MouseEvent(QEvent* event);
    bool WheelEvent(QEvent* event);
    bool PanEvent(QEvent* event);
    void ZoomChanged();
    void SchedulePaint();
    void ApplyDialogResult(std::uint16_t code, const std::any& result);
    void SaveAsClosed(const std::any& result);
    void ApplyHeldResults();
    void ScheduleHeldResults();
    void ResetHistory();
    void NoteEdit();
    void NoteSaved();
    void ScheduleSettle();
    bool HistoryCommand(std::uint16_t id);
    bool RestoreState(const TDesignSnapshot& state);

    QPointer<TDivuzFrame> frame_;
    int loadStatus_ = 0;
    TEditState editState_;
    bool modified_ = false;
    TStatusLines status_;
    std::uint16_t paintFlags_ = 0;
    TRect paintRect_;
    std::uint16_t paintIndex_ = 0;
    TDialogProtocol dialogs_{*this};
    std::vector<THeldResult> heldResults_;
    bool heldScheduled_ = false;
    QBasicTimer paintTimer_;
    QTimer autoScrollTimer_;
    bool setUp_ = false;
    bool paintScheduled_ = false;
    // TERVAN_DEBUG_TIMES: the first complete paint is still to be marked, and
    // the next copy to the screen shows it.
    bool firstPaintMarked_ = false;
    bool markNextCopy_ = false;
    QRect pending_;  // device area waiting for the paint message
    QRect heldBack_; // device area asked for while busy
    QImage image_;
    TViewMapping mapping_;
    TImageDevice device_{image_, mapping_};
    std::unique_ptr<TMouseModes> mouse_;
    TDesignHistory history_;
    bool editPending_ = false; // a change not yet recorded in the history
    bool settleScheduled_ = false;
    bool restoring_ = false;
    QPoint wheelRest_;     // wheel angle not yet a whole step
    bool panning_ = false; // a middle-button drag moves the view
    QPoint panFrom_;       // global position where the pan started
    QPoint panScroll_;     // the scroll position then
    // Last, so the design goes first when the window is destroyed.
    TDesignDocument document_;
};

// Runs the simulator once Start simulation has written the netlist: the
// window and the netlist's path. Unset, Start simulation stops after the
// netlist.
std::function<void(TEditorWindow& window, const std::string& netlistPath)>& EditorSimulation();

// The progress display of the netlist conversion for a window; unset, the
// conversion shows the wait cursor only.
std::function<TProgressFactory(TEditorWindow& window)>& EditorProgress();

// The noname file name of the n-th new design: ProgramDir + "noname" + the
// number (two digits at least) + ".gef".
std::string NewDesignName(const std::string& programDir, int number);

// Is the file name one that Save must not write to but ask for a name (Save
// As)? Its base name (after the last "/", without the extension) is
// "noname", "noname" followed by two characters, or "noname" followed by
// digits (the names of new designs).
bool IsNonameDesign(const std::string& fileName);

} // namespace tervan
