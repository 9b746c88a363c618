/*
 * Drives a text editor window from reading its file, through editing and searching, to saving,
 * closing and starting a simulation on it. Small files are read within the call, larger ones by a
 * reader object whose end hands the text to the edit control; the control then reports load
 * progress, changes and caret moves back through signals. Dialogs are modeless, so their outcome
 * arrives later in DlgClosed, and openDialogs_ remembers which are open and whether a close waits
 * for a save. isNewFile_ decides whether Save may write in place or must ask for a name. Menus and
 * caret position are updated only while the window is the frame's current child.
 */
#include "texteditor/TextWindow.h"

#include "platform/MessageService.h"
#include "resources/CommandIds.h"
#include "resources/Pictures.h"
#include "shell/FileUtils.h"
#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/FileDialog.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/HintTable.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuResources.h"
#include "shell/gui/MessageBus.h"
#include "shell/gui/TopBar.h"
#include "shell/gui/WindowMakers.h"
#include "simulation/gui/SimulationRuns.h"
#include "texteditor/ReplaceDialog.h"
#include "texteditor/SearchDialog.h"
#include "texteditor/TextControl.h"
#include "texteditor/TextFileReader.h"
#include "texteditor/TextSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace tervan {

namespace {

// The hint a mouse move over the text gives.
constexpr std::uint16_t TextHint = 1;

// The information bar holds 16-bit numbers; longer texts show the largest.
std::int16_t Saturate(int value) {
    // Clamping comes before the narrowing cast, so 40000 shows as 32767 instead of wrapping to a
    // negative number.
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

const std::vector<TFileType>& SaveAsFileTypes() {
    static const std::vector<TFileType> types = {
        {"Text files(*.inp)", "*.inp"},
        {"Editor files(*.gef)", "*.gef"},
        {"Postprocessor files(*.gpf)", "*.gpf"},
        {"All files(*.*)", "*.*"},
    };
    return types;
}

} // namespace

// The signals are connected before the file is read, because reading can already make the control
// report progress or an end of loading. Without a file name the control stays empty and isNewFile_
// keeps its initial true.
TTextWindow::TTextWindow(TDivuzFrame* frame, std::optional<std::string> fileName)
    : frame_(frame), editor_(new TTextControl(this)) {
    setObjectName(QStringLiteral("DivuzTextEditor"));
    setWindowIcon(LoadIconResource("TEXTICON"));
    setMouseTracking(true);
    SetControlId(editor_, TTextControl::ControlId);
    // The scroll bars are widgets of their own and their mouse moves don't reach mouseMoveEvent
    // here, so they are watched through eventFilter. Tracking makes them report moves with no
    // button pressed.
    for (QScrollBar* bar : {editor_->horizontalScrollBar(), editor_->verticalScrollBar()}) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }
    connect(editor_, &TTextControl::ModifiedChanged, this, [this] { ModifiedChanged(); });
    connect(editor_, &TTextControl::LoadProgress, this, [this] { ShowLoadProgress(false); });
    connect(editor_, &TTextControl::LoadFinished, this, [this] { ClearLoadProgress(); });
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowCaretPosition(); });
    connect(editor_, &TTextControl::MouseMoved, this, [this] { MouseMoved(); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { UpdatePasteItem(); });

    SetFileName(fileName);
    if (fileName_)
        ReadFile();
}

TTextWindow::~TTextWindow() {
    // The progress text goes first, since nothing else would take it out of the frame's hint bar
    // once this window is gone. The QPointers are null for dialogs that have already been
    // destroyed, and deleting null does nothing.
    ClearLoadProgress();
    // The open dialogs end with the window, without reporting to it.
    for (QPointer<QDialog>* dialog : {&saveAsDialog_, &searchDialog_, &replaceDialog_})
        delete dialog->data();
}

// False without a frame, so code behind this check can use frame_ without testing it again.
bool TTextWindow::IsCurrent() const {
    if (!frame_)
        return false;
    QMdiSubWindow* current = frame_->ActiveSubWindow();
    return current && current->widget() == this;
}

void TTextWindow::SetFileName(const std::optional<std::string>& name) {
    if (name != fileName_)
        fileName_ = name;
    // From the window's own data: the frame's title holds a maximized
    // child's caption.
    setWindowTitle(Caption(frame_ ? QString(TDivuzFrame::Caption) : QString(), fileName_));
}

QString TTextWindow::Caption(const QString& frameTitle, const std::optional<std::string>& name) {
    const QString shown = name ? QString::fromStdString(*name) : QStringLiteral("(Untitled)");
    if (frameTitle.isEmpty())
        return shown;
    // The frame's title is cut to 40 characters; a path is shown whole.
    return frameTitle.left(40) + QStringLiteral(" - ") + shown;
}

bool TTextWindow::ReadFile() {
    if (!fileName_)
        return false;
    // A reader from an earlier call is dropped before anything else, so it can't deliver its text
    // after the new read has begun.
    reader_.reset();
    std::error_code error;
    // The size is compared first because that call fills in the error; on failure it returns the
    // largest value, which is why the error must be tested as well. A file of exactly 1048576
    // bytes is still read at once, one byte more goes to the reader. A file whose size can't be
    // found takes the direct path, which then reports the failure.
    if (std::filesystem::file_size(*fileName_, error) > ReadAtOnceLimit && !error) {
        reader_ = std::make_unique<TTextFileReader>(*fileName_);
        connect(reader_.get(), &TTextFileReader::Progressed, this,
                [this] { ShowLoadProgress(false); });
        connect(reader_.get(), &TTextFileReader::Done, this, [this] { ReadDone(); });
        // The control gets a way to wait for the reader when it needs the whole text early.
        // reader_ is tested when the callback runs, not when it is handed over, as it may have
        // been reset in between.
        editor_->AwaitText([this] {
            if (reader_)
                reader_->Wait();
        });
        ShowLoadProgress(true);
        return true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TTextFileContent content;
    const int code = ReadTextFile(*fileName_, content);
    // A failed read loads an empty text, so nothing from a previous file stays on screen under
    // this name.
    editor_->LoadText(code == 0 ? std::string_view(content.Text) : std::string_view());
    // The normal cursor is back before a message box can open below.
    QApplication::restoreOverrideCursor();
    if (editor_->IsLoading())
        ShowLoadProgress(true);
    if (code == kTextFileTooLarge) {
        ShowTextFileTooLarge(*fileName_);
        return false;
    }
    if (code != 0) {
        ShowIoError(code);
        return false;
    }
    // Reached only after a successful read. After a failed first read isNewFile_ stays true, so a
    // later Save asks for a name instead of overwriting the file that could not be read.
    lineEnd_ = content.LineEnd;
    isNewFile_ = false;
    return true;
}

// The line end and isNewFile_ are set before the text enters the control, and the error box comes
// last, when the control and the hint bar are already in their final state.
void TTextWindow::ReadDone() {
    const int code = reader_->Code();
    if (code == 0) {
        lineEnd_ = reader_->LineEnd();
        isNewFile_ = false;
    }
    editor_->LoadText(code == 0 ? reader_->TakeText() : QString());
    if (editor_->IsLoading())
        ShowLoadProgress(false);
    else
        ClearLoadProgress();
    if (code == kTextFileTooLarge)
        ShowTextFileTooLarge(reader_->Path());
    else if (code != 0)
        ShowIoError(code);
}

// The percentage covers two phases in turn: first the reader's, then the control's. It can
// therefore start again from a low value when the reader is done.
int TTextWindow::LoadPercent() const {
    if (reader_ && !reader_->IsDone())
        return reader_->Percent();
    return editor_->LoadedPercent();
}

bool TTextWindow::WriteFile() {
    if (!fileName_)
        return false;
    // Text() finishes a load that still runs, and with a read on a thread
    // sets the line end: it comes first.
    const std::string text = editor_->Text();
    if (!WriteTextFile(*fileName_, text, lineEnd_))
        return false;
    isNewFile_ = false;
    // The modified mark is cleared only after the write succeeded; a failed write returns earlier
    // and leaves Save and QuerySave still seeing unsaved text.
    editor_->SetModified(false);
    return true;
}

void TTextWindow::FinishReading() {
    if (reader_ && !reader_->IsDone())
        reader_->Wait();
}

// An unmodified text returns true even when it is new, so a true result alone doesn't prove that a
// file exists; StartSimulation checks isNewFile_ too. For a new text the result is false because
// the dialog has only been opened.
bool TTextWindow::Save() {
    if (!editor_->IsModified())
        return true;
    // Whether the text is a new one is known when its read has ended.
    FinishReading();
    if (isNewFile_) {
        SaveAs();
        return false;
    }
    return WriteFile();
}

// True means that the dialog is open, not that anything was saved. A second call while it is open
// only brings the focus to it.
bool TTextWindow::SaveAs() {
    if (openDialogs_ & dlgSaveAs) {
        TMessageBus::Instance().BroadcastDlgFocus(dlgSaveAs, this);
        return true;
    }
    auto* dialog =
        new TFileDialog(this, this, SaveAsFileTypes(),
                        TFileDialog::fdProposedDir | TFileDialog::fdAskOverwrite, fileName_);
    saveAsDialog_ = dialog;
    dialog->show();
    openDialogs_ |= dlgSaveAs;
    return true;
}

bool TTextWindow::CanClose() {
    // The order matters: if the text question is cancelled or the write fails, the runs are not
    // asked about.
    return QuerySave() && MayCloseRunsOf(this);
}

bool TTextWindow::QuerySave() {
    if (!editor_->IsModified())
        return true;
    const std::string text = fileName_ ? "File \"" + *fileName_ + "\" has changed.  Save?"
                                       : "Untitled file has changed. Save?";
    switch (ShowMessage("File Changed", text, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgResult::Yes:
        FinishReading();
        if (isNewFile_) {
            // The close is refused for now and remembered in this bit. If a Save As dialog is
            // already open, its result then closes the window as well.
            openDialogs_ |= CloseAfterSave;
            SaveAs();
            return false;
        }
        return WriteFile();
    case MsgResult::No:
        return true;
    default:
        return false;
    }
}

// With Save As open and a close waiting, openDialogs_ is 1 + 16 = 17; clearing CloseAfterSave
// leaves 1, and the last line clears that to 0. The close request is dropped even when the dialog
// was cancelled, so it can't act on a later save.
void TTextWindow::DlgClosed(std::uint16_t code, const std::any& result) {
    if (code == dlgReplace && result.has_value())
        DoSearch();
    if (code == dlgSaveAs) {
        // The pointer form of any_cast gives null for an empty result or another type instead of
        // throwing; null means no name was chosen.
        const auto* name = std::any_cast<std::string>(&result);
        const bool closeAfterSave = openDialogs_ & CloseAfterSave;
        openDialogs_ &= static_cast<std::uint16_t>(~CloseAfterSave);
        if (name) {
            // The name must be set first, as WriteFile writes to fileName_.
            SetFileName(*name);
            const bool written = WriteFile();
            if (IsCurrent())
                if (TTopBar* bar = FrameTopBar())
                    bar->SetMessage("Editing File", fileName_);
            // The window closes only when its text is safe on disk.
            if (closeAfterSave && written)
                QTimer::singleShot(0, this, [this] {
                    // Runs from the event loop, after DlgClosed has returned and cleared its bit;
                    // with this as context, it is dropped if the window is destroyed before. Under
                    // a frame the enclosing subwindow is closed, while a window on its own closes
                    // itself.
                    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                        sub->close();
                    else
                        close();
                });
        }
    }
    openDialogs_ &= static_cast<std::uint16_t>(~code);
}

void TTextWindow::UpdateSaveItem() {
    if (!IsCurrent())
        return;
    if (QAction* item = frame_->Menu(mkText).FindItem(cmSave)) {
        item->setText(QStringLiteral("&Save\tF2"));
        item->setEnabled(editor_->IsModified());
    }
}

// Clipboard changes are ignored while another child is current, so GainFocus has to call this
// again to catch up.
void TTextWindow::UpdatePasteItem() {
    if (!IsCurrent())
        return;
    if (QAction* item = frame_->Menu(mkText).FindItem(cmPaste)) {
        const QMimeData* clip = QApplication::clipboard()->mimeData();
        item->setText(QStringLiteral("&Paste\tShift+Ins"));
        item->setEnabled(clip != nullptr && clip->hasText());
    }
}

void TTextWindow::ShowCaretPosition() {
    if (!IsCurrent())
        return;
    if (TTopBar* bar = FrameTopBar()) {
        const TTextControl::TCaretPosition p = editor_->CaretPosition();
        bar->SetPosition(Saturate(p.Column), Saturate(p.Line));
    }
}

void TTextWindow::ModifiedChanged() {
    UpdateSaveItem();
    if (IsCurrent())
        if (THintBar* bar = FrameHintBar())
            bar->ShowModified(editor_->IsModified());
}

void TTextWindow::ShowLoadProgress(bool force) {
    THintBar* bar = FrameHintBar();
    // If the bar shows a menu hint instead of the last "... 12%" text, an unforced call leaves it
    // alone. When both the bar and loadHint_ are empty they match, so the progress appears.
    if (!bar || !fileName_ || (!force && bar->Text() != loadHint_))
        return;
    loadHint_ = QString::fromStdString("Reading file \"" + *fileName_ + "\" ... " +
                                       std::to_string(LoadPercent()) + "%");
    bar->SetText(loadHint_.toStdString());
}

void TTextWindow::ClearLoadProgress() {
    if (loadHint_.isEmpty())
        return;
    // The bar is emptied only if it still shows this window's own text; loadHint_ is cleared
    // either way.
    if (THintBar* bar = FrameHintBar(); bar && bar->Text() == loadHint_)
        bar->SetText("");
    loadHint_.clear();
}

// Brings the shared menu items and bars up to date with this window, since its updates were
// skipped while it was not current.
void TTextWindow::GainFocus() {
    UpdatePasteItem();
    UpdateSaveItem();
    ShowCaretPosition();
    editor_->setFocus();
    if (frame_)
        frame_->SelectMenu(mkText);
    if (TTopBar* bar = FrameTopBar()) {
        bar->SetZoom(0);
        bar->SetObjectCount(0);
        bar->SetMessage("Editing File", fileName_);
    }
    if (THintBar* bar = FrameHintBar()) {
        bar->ShowModified(editor_->IsModified());
        bar->ShowPainting(false);
    }
    if (editor_->IsLoading())
        ShowLoadProgress(true);
}

void TTextWindow::LoseFocus() {
    // When another child takes over there is still an active subwindow, and nothing is reset here.
    if (frame_ && !frame_->ActiveSubWindow())
        frame_->ShowNoChild();
}

void TTextWindow::MouseMoved() {
    if (editor_->IsLoading())
        ShowLoadProgress(true);
    else if (THintBar* bar = FrameHintBar())
        bar->SetHint(TextHint);
    if (IsCurrent()) {
        if (TTopBar* bar = FrameTopBar())
            bar->SetPosition(0, 0);
    } else if (Settings.AutoFocus && frame_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame_->Client()->setActiveSubWindow(sub);
    }
}

void TTextWindow::mouseMoveEvent(QMouseEvent* event) {
    MouseMoved();
    QWidget::mouseMoveEvent(event);
}

bool TTextWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        // The filter is installed on the two scroll bars alone, so whatever is not the vertical
        // one is the horizontal one. The event is passed on, and the bar still handles it.
        const THitTestCode code = watched == editor_->verticalScrollBar() ? htVScroll : htHScroll;
        if (THintBar* bar = FrameHintBar())
            bar->SetHint(HitTestHint(code, ChildClientHint, ChildCaptionHint));
    }
    return QWidget::eventFilter(watched, event);
}

void TTextWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The control's border lies outside the client area.
    editor_->setGeometry(-1, -1, width() + 2, height() + 2);
}

void TTextWindow::closeEvent(QCloseEvent* event) {
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TTextWindow::Command(std::uint16_t id) {
    switch (id) {
    case cmSave:
        Save();
        return;
    case cmSaveAs:
        SaveAs();
        return;
    case cmFind:
        Find();
        return;
    case cmReplace:
        Replace();
        return;
    case cmStartSimulation:
        StartSimulation();
        return;
    case cmCut:
        // Cut, paste and undo change the text, so the rest of it is loaded first; an edit never
        // meets a half-filled control here.
        editor_->FinishLoading();
        editor_->cut();
        return;
    case cmCopy:
        // A selection lies within the loaded text.
        editor_->copy();
        return;
    case cmPaste:
        editor_->FinishLoading();
        editor_->paste();
        return;
    case cmDelete:
        editor_->DeleteSelection();
        return;
    case cmUndo:
        editor_->FinishLoading();
        editor_->undo();
        return;
    default:
        return;
    }
}

// The bit must be dlgSearch or dlgReplace, since anything but dlgSearch is stored in
// replaceDialog_. It stays set until DlgClosed clears it, and until then make is not called again.
void TTextWindow::OpenDialog(std::uint16_t bit, const std::function<QDialog*()>& make) {
    if (openDialogs_ & bit) {
        TMessageBus::Instance().BroadcastDlgFocus(bit, this);
        return;
    }
    if (QDialog* dialog = make()) {
        (bit == dlgSearch ? searchDialog_ : replaceDialog_) = dialog;
        dialog->show();
        openDialogs_ |= bit;
    }
}

void TTextWindow::Find() {
    OpenDialog(dlgSearch, [this] { return new TSearchDialog(this); });
}

void TTextWindow::Replace() {
    OpenDialog(dlgReplace, [this] { return new TReplaceDialog(this); });
}

void TTextWindow::DoSearch() {
    // The namespace is needed: a plain DoSearch would find this member function, which takes no
    // arguments.
    tervan::DoSearch(*editor_, searchRec_);
}

void TTextWindow::StartSimulation() {
    // A run needs the text on disk under a name: an untitled text is not
    // simulated, and nothing runs after a failed write or while the Save As
    // dialog is open.
    if (!fileName_) {
        ShowMessage("Simmulation error",
                    "This text has no file name yet.\rSave it with Save As, then start the "
                    "simulation again.",
                    MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    FinishReading();
    // Save passes an unmodified text, including the empty one left by a failed read; isNewFile_
    // stops that case.
    if (!Save() || isNewFile_)
        return;
    editor_->FinishLoading();
    // Calling an empty std::function throws, so an unset one is skipped.
    if (TextWindowSimulation())
        TextWindowSimulation()(*this, *fileName_);
}

// The static inside the function exists from the first call on, so it can be set at any point of
// startup. Callers assign through the returned reference.
std::function<void(TTextWindow&, const std::string&)>& TextWindowSimulation() {
    static std::function<void(TTextWindow&, const std::string&)> run;
    return run;
}

void RegisterTextWindows() {
    TextWindowSimulation() = [](TTextWindow& window, const std::string& inputFile) {
        StartSimulationRun(&window, inputFile, nullptr);
    };
    TWindowMakers& makers = WindowMakers();
    makers.OpenText = [](TDivuzFrame& frame, const std::string& path) -> QWidget* {
        return new TTextWindow(&frame, path);
    };
    // A graph maker registered earlier is kept, and one assigned later replaces this fallback.
    if (!makers.OpenGraph)
        makers.OpenGraph = makers.OpenText;
}

} // namespace tervan
