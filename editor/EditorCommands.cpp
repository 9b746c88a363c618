// The menu commands of an editor window: the edit commands on the selection,
// the dialogs it opens and the results they report, and Start simulation up
// to the netlist.

#include "editor/EditorWindow.h"
#include "editor/EditorWindows.h"
#include "editor/MouseModes.h"
#include "editor/PrintCommand.h"
#include "editor/PropertiesResult.h"
#include "editor/SchematicExport.h"
#include "editor/StatisticsDialog.h"
#include "model/CopyBuffer.h"
#include "model/Geometry.h"
#include "model/SchematicObject.h"
#include "platform/Beep.h"
#include "resources/CommandIds.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/MenuResources.h"
#include "shell/gui/TopBar.h"
#include "simulation/NetlistConverter.h"
#include "simulation/gui/ACAnalysisDialog.h"
#include "simulation/gui/DCAnalysisDialog.h"
#include "simulation/gui/TranAnalysisDialog.h"

#include <QApplication>
#include <QTimer>

namespace tervan {

namespace {

// The united bounds of the selected objects.
TRect SelectionBounds(const TDesign& design) {
    // With nothing selected no box is added and the default rectangle comes back, which is why
    // Paste and Delete test IsEmpty before they start a repaint.
    TRect r;
    for (const TSchematicObject* object : design.Objects)
        if (object->State == osSelected) {
            TRect box;
            object->GetBounds(box);
            AddBounds(r, box);
        }
    return r;
}

} // namespace

// The hook StartSimulation calls with a finished netlist. It is returned by reference so that
// other code can assign it. Being a local static, it exists from the first call on, whatever the
// order of static initialisation, and it is empty until assigned.
std::function<void(TEditorWindow&, const std::string&)>& EditorSimulation() {
    static std::function<void(TEditorWindow&, const std::string&)> run;
    return run;
}

void TEditorWindow::Command(std::uint16_t id) {
    // The history commands get the id first; once HistoryCommand gives true, the switch must not
    // act on the same id again.
    if (HistoryCommand(id))
        return;
    switch (id) {
    case cmZoomIn:
        ZoomIn();
        break;
    case cmZoomOut:
        ZoomOut();
        break;
    case cmZoomAll:
        ZoomAll();
        break;
    case cmZoom50:
        SetZoom(50);
        break;
    case cmZoom100:
        SetZoom(100);
        break;
    case cmZoom200:
        SetZoom(200);
        break;
    case cmShowLabels:
        ToggleLabels();
        break;
    case cmExportPdf:
        TSchematicExport::Ask(*this, TSchematicFormat::Pdf);
        break;
    case cmExportSvg:
        TSchematicExport::Ask(*this, TSchematicFormat::Svg);
        break;
    case cmCut:
        Cut();
        break;
    case cmCopy:
        Copy();
        break;
    case cmPaste:
        Paste();
        break;
    case cmDelete:
        Delete();
        break;
    case cmRotate:
        Rotate();
        break;
    case cmMirror:
        Mirror();
        break;
    case cmSave:
        Save();
        break;
    case cmSaveAs:
        SaveAs();
        break;
    case cmStatistics:
        Statistics();
        break;
    case cmPrint:
        Print();
        break;
    case cmStartSimulation:
        StartSimulation();
        break;
    case cmACAnalysis:
    case cmDCAnalysis:
    case cmTransientAnalysis:
        AnalysisCommand(id);
        break;
    default:
        break;
    }
}

// ---- edit commands

void TEditorWindow::Copy() {
    TCopyBuffer& buffer = EditorCopyBuffer();
    // The buffer is tested after the copy, not before it, so what counts is what CopySelection
    // left in it.
    buffer.CopySelection(Design());
    if (buffer.Empty()) {
        Beep();
        return;
    }
    // The menu belongs to the frame, so a window without one skips this. The part of the text
    // after the tab is what Qt shows in the shortcut column.
    if (frame_)
        if (QAction* paste = frame_->Menu(mkEditor).FindItem(cmPaste)) {
            paste->setText("&Paste\tShift+Ins");
            paste->setEnabled(true);
        }
}

void TEditorWindow::Paste() {
    // A paste during a conversion is dropped, while one during a wire gesture is kept. The held
    // call enters Paste from the top, so it tests the mode again and pastes what the buffer holds
    // then, not what it held when the command came.
    if (editState_.Mode == emBusy)
        return;
    if (editState_.GestureRunning()) {
        // The gesture holds objects of the design; the paste follows it.
        editState_.RunWhenFree([this] { Paste(); });
        return;
    }
    TCopyBuffer& buffer = EditorCopyBuffer();
    if (buffer.Empty())
        return;
    const TRect visible = ClientClip();
    // The target is the middle of the visible part, in whole units: Left 100 and Right 501 give
    // 601 / 2 = 300.
    const TPoint centre{static_cast<std::int16_t>((visible.Left + visible.Right) / 2),
                        static_cast<std::int16_t>((visible.Top + visible.Bottom) / 2)};
    TDrawDevice& device = BeginDrawing();
    // The old selection goes first, since SelectionBounds below unites the boxes of everything
    // selected and would otherwise repaint the old objects' area as well.
    Design().DeselectAll(device, visible);
    const int made = buffer.PasteBuffer(Design(), device, visible, centre);
    EndDrawing();
    if (made > 0)
        SetModified(true);
    UpdateEditItems();
    ShowStatus();
    ShowObjectCount();
    // The pasted objects drew themselves while their nodes were still empty,
    // so no connection dot shows yet: the pasted area is painted again.
    TRect area = SelectionBounds(Design());
    AddArea(area, Design().TakeChangedArea());
    if (!area.IsEmpty())
        StartIncrementalPaint(area);
}

void TEditorWindow::Delete() {
    // Leaving here with nothing selected also keeps an unchanged design from being marked as
    // modified.
    if (editState_.Mode == emBusy || Design().SelectedCount == 0)
        return;
    // Erasing draws the deleted objects white, which also cuts through
    // whatever lay under them: that area is painted again afterwards.
    TRect area = SelectionBounds(Design());
    // The bounds had to be taken before this call, because afterwards the deleted objects can no
    // longer be asked for them. TakeChangedArea comes after it, to add what the design reports as
    // changed by the deletion.
    Design().DeleteSelection(BeginDrawing(), ClientClip());
    EndDrawing();
    AddArea(area, Design().TakeChangedArea());
    UpdateEditItems();
    ShowStatus();
    SetModified(true);
    ShowObjectCount();
    if (!area.IsEmpty())
        StartIncrementalPaint(area);
}

void TEditorWindow::Cut() {
    // Copy has no test of the mode, so without this one a Cut during a conversion would still
    // replace the buffer although Delete then refuses.
    if (editState_.Mode == emBusy)
        return;
    Copy();
    Delete();
}

void TEditorWindow::Rotate() {
    if (editState_.Mode != emReady)
        return;
    // The mode differs from emReady for the length of the call, so a second Rotate arriving
    // meanwhile returns at the test above.
    editState_.Mode = emPickObject;
    mouse_->Rotate();
    editState_.Mode = emReady;
}

void TEditorWindow::Mirror() {
    mouse_->Mirror(); // only in emReady
}

// ---- dialogs

void TEditorWindow::Statistics() {
    if (editState_.Mode == emBusy)
        return;
    // The lambda runs inside Open, and only while the kind's bit is clear; if the dialog is
    // already open, it is brought forward and nothing is made.
    dialogs_.Open(dbStatistics, [this] { return new TStatisticsDialog(this, this, Design()); });
}

void TEditorWindow::AnalysisCommand(std::uint16_t id) {
    if (editState_.Mode == emBusy)
        return;
    // Each dialog works on a copy of the window's record.
    switch (id) {
    case cmACAnalysis:
        dialogs_.Open(dbAC, [this] { return new TACAnalysisDialog(this, this, Analyses().AC); });
        break;
    case cmDCAnalysis:
        dialogs_.Open(
            dbDC, [this] { return new TDCAnalysisDialog(this, this, Design(), Analyses().DC); });
        break;
    // Command passes only three ids to this method, so the default case is the transient analysis.
    default:
        dialogs_.Open(dbTransient,
                      [this] { return new TTranAnalysisDialog(this, this, Analyses().Tran); });
        break;
    }
}

void TEditorWindow::Print() {
    if (editState_.Mode == emBusy || !TPrintCommand::CheckSomethingToPrint(Design()))
        return;
    dialogs_.Open(dbPrintSettings, [this] { return TPrintCommand::MakeDialog(*this); });
}

void TEditorWindow::DlgClosed(std::uint16_t code, const std::any& result) {
    // A window being destroyed drops its results. Otherwise a result may wait in one of two
    // queues: heldResults_ during a conversion, emptied by ApplyHeldResults, or the edit state's
    // own list during a wire gesture, emptied by RunHeld.
    if (editState_.Mode == emDestroying)
        return;
    // A conversion reads the design: results wait until it is done. A wire
    // gesture holds objects of the design: results wait for its end.
    if (editState_.Mode == emBusy)
        heldResults_.push_back({code, result});
    else
        editState_.RunWhenFree([this, code, result] { ApplyDialogResult(code, result); });
}

// The pointer form of any_cast gives null for an empty result or another type, so a cancelled
// dialog changes no data here but still reaches the Clear at the end.
void TEditorWindow::ApplyDialogResult(std::uint16_t code, const std::any& result) {
    switch (code) {
    case dbSaveAs:
        SaveAsClosed(result);
        break;
    case dbPrintSettings:
        if (const auto* settings = std::any_cast<TPrintSettings>(&result))
            TPrintCommand::Print(*this, *settings);
        break;
    case dbStatistics:
        if (const auto* title = std::any_cast<std::string>(&result)) {
            // An empty text means no title. With "Amp" stored, "Amp" changes nothing, while ""
            // becomes nullopt, differs, and removes the title. With no title stored, "" compares
            // equal and the design stays unmodified.
            std::optional<std::string> newTitle;
            if (!title->empty())
                newTitle = *title;
            // The title is kept in the file: a new one is a change to save.
            if (newTitle != Design().Title) {
                Design().Title = newTitle;
                SetModified(true);
            }
        }
        UpdateCaption();
        break;
    case dbAC:
    case dbDC:
    case dbTransient:
        if (result.has_value()) {
            SetModified(true);
            // The type held in the result picks the record to replace, not the code; the three
            // codes share this branch.
            if (const auto* ac = std::any_cast<TACAnalysis>(&result))
                document_.Apply(*ac);
            else if (const auto* dc = std::any_cast<TDCAnalysis>(&result))
                document_.Apply(*dc);
            else if (const auto* tran = std::any_cast<TTranAnalysis>(&result))
                document_.Apply(*tran);
            UpdateAnalysisChecks();
        }
        break;
    case dbProperties:
        if (const auto* properties = std::any_cast<TPropertiesResult>(&result))
            if (StoreProperties(Design(), *properties)) {
                SetModified(true);
                if (properties->Object->State == osSelected)
                    ShowStatus(); // the description may have changed
            }
        break;
    case dbSubcircuitType:
        // Nothing is stored here; a non-empty string only marks the design as modified.
        if (const auto* changed = std::any_cast<std::string>(&result); changed && !changed->empty())
            SetModified(true);
        break;
    default:
        break;
    }
    // Each case must break rather than return to get here: a bit left set would make later
    // commands for this kind only broadcast a focus request. A held result keeps its bit set until
    // it is applied, so the kind cannot be opened a second time in between.
    dialogs_.Clear(code);
}

void TEditorWindow::ScheduleHeldResults() {
    // One timer serves all results held so far, so further calls before it fires do nothing.
    if (heldScheduled_ || heldResults_.empty())
        return;
    heldScheduled_ = true;
    // After the handler that ended the conversion has returned.
    QTimer::singleShot(0, this, [this] { ApplyHeldResults(); });
}

void TEditorWindow::ApplyHeldResults() {
    // Reset before the mode is tested: if a new conversion is already running, the results stay in
    // the list and a later ScheduleHeldResults can start another timer.
    heldScheduled_ = false;
    if (editState_.Mode == emBusy || editState_.Mode == emDestroying)
        return;
    // The list is moved out first, so a result that arrives while these are applied goes into a
    // fresh list and does not disturb the loop.
    auto held = std::move(heldResults_);
    heldResults_.clear();
    // A wire gesture may have begun since the timer was set; RunWhenFree then passes the result on
    // to the gesture's queue, in the same order.
    for (THeldResult& r : held)
        editState_.RunWhenFree([this, r = std::move(r)] { ApplyDialogResult(r.Code, r.Result); });
}

// ---- simulation

bool TEditorWindow::StartSimulation() {
    if (!CheckAnalysisSelected(Analyses()))
        return false;
    if (editState_.Mode == emBusy)
        return false;
    if (editState_.Mode != emReady) {
        // A gesture holds half-made objects; the netlist waits for its end.
        Beep();
        return false;
    }
    // From here until emReady is set again, edit commands are refused and dialog results are held,
    // so the design stays as the converter reads it.
    SetMode(emBusy);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<std::string> netlist =
        WriteNetlist(Design(), Analyses(), NetlistPathFor(Design().FileName),
                     EditorProgress() ? EditorProgress()(*this) : TProgressFactory());
    // Qt stacks override cursors, so each one set needs exactly one restore. It comes before the
    // simulation hook, which therefore runs without the wait cursor but still in emBusy.
    QApplication::restoreOverrideCursor();
    if (netlist && EditorSimulation())
        EditorSimulation()(*this, *netlist);
    SetMode(emReady);
    return netlist.has_value();
}

// Works like EditorSimulation; while it is empty, StartSimulation hands the converter a
// default-constructed factory.
std::function<TProgressFactory(TEditorWindow&)>& EditorProgress() {
    static std::function<TProgressFactory(TEditorWindow&)> progress;
    return progress;
}

} // namespace tervan
