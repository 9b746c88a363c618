#pragma once

#include "shell/gui/ChildWindow.h"
#include "shell/gui/DialogOwner.h"
#include "texteditor/SearchRec.h"
#include "texteditor/TextFile.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDialog;

namespace tervan {

class TDivuzFrame;
class TTextControl;
class TTextFileReader;

// The MDI child in which the user reads and edits a plain text file: a
// netlist, a simulator listing or any other text. One edit control fills it;
// it keeps the file name and the file's line ends, saves in place or through
// the Save As dialog, finds and replaces through its two modeless dialogs,
// shows the caret position and the modified state in the frame's bars, and
// can start the simulator on its file. It refuses to close while its text is
// modified unless the user lets it (QuerySave), and a text that could not be
// read or written is never taken for saved. A large file is shown at once and
// read into the control in slices, with its progress in the hint bar; every
// command that needs the whole text finishes that first. A file past
// ReadAtOnceLimit is read and decoded on a thread of its own before that,
// with its progress in the hint bar too: the window stays responsive while
// the disk works.
class TTextWindow : public QWidget, public TChildWindow, public TDialogOwner {
    Q_OBJECT
public:
    // Bits of OpenDialogs.
    static constexpr std::uint16_t dlgSaveAs = 1;
    static constexpr std::uint16_t dlgSearch = 4;
    static constexpr std::uint16_t dlgReplace = 8;
    static constexpr std::uint16_t CloseAfterSave = 16;
    // Files of up to this size are read at once: that takes milliseconds.
    static constexpr std::uint64_t ReadAtOnceLimit = std::uint64_t{1} << 20;

    // The frame may be null (a window on its own, as in tests): then there
    // are no bars and menus to report to. A file name is read at once.
    TTextWindow(TDivuzFrame* frame, std::optional<std::string> fileName);
    ~TTextWindow() override;

    TTextControl* Editor() const { return editor_; }
    TSearchRec& SearchRec() { return searchRec_; }
    std::uint16_t OpenDialogs() const { return openDialogs_; }
    const std::optional<std::string>& FileName() const { return fileName_; }
    bool IsNewFile() const { return isNewFile_; }
    TLineEnd LineEnd() const { return lineEnd_; }

    TMenuKind MenuKind() const override { return mkText; }
    void Command(std::uint16_t id) override;
    // Asks about a modified text, then about runs started from the window.
    bool CanClose() override;
    void GainFocus() override;
    void LoseFocus() override;
    void DlgClosed(std::uint16_t code, const std::any& result) override;

    void SetFileName(const std::optional<std::string>& name);
    // Reads FileName into the control (a large text goes on loading from the
    // event loop); a file that cannot be read shows its "IO Error" box and
    // leaves an empty, new text. A file past ReadAtOnceLimit is read on a
    // thread: the call returns true at once, and the box (if any) comes when
    // the read ends.
    bool ReadFile();
    // Writes the text to FileName; on failure the text stays modified.
    bool WriteFile();
    // True when the text is on disk: not modified, or written now. False
    // after a failed write and while a Save As dialog decides.
    bool Save();
    bool SaveAs();
    // May the window close? Asks about a modified text.
    bool QuerySave();
    void UpdateSaveItem();
    void UpdatePasteItem();
    void ShowCaretPosition();
    // Runs the search record on the text.
    void DoSearch();
    // Start simulation: saves, then runs the simulator on the file.
    void StartSimulation();

    // The two find commands and their dialogs.
    void Find();
    void Replace();

    // The caption for a file name under a frame title ("%0.40s - %0.37s").
    static QString Caption(const QString& frameTitle, const std::optional<std::string>& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether this window is the frame's current child (its menus and bars
    // are the ones shown).
    bool IsCurrent() const;
    void MouseMoved();
    void ModifiedChanged();
    // The hint bar's text while the text loads. Unless forced, it replaces
    // only its own earlier text, never a hint shown since.
    void ShowLoadProgress(bool force);
    void ClearLoadProgress();
    // How far the file is read and loaded, 0 to 100.
    int LoadPercent() const;
    // The read on a thread has ended: the text goes into the control.
    void ReadDone();
    // Waits for a read on a thread to end.
    void FinishReading();
    void OpenDialog(std::uint16_t bit, const std::function<QDialog*()>& make);

    QPointer<TDivuzFrame> frame_;
    TTextControl* editor_;
    TSearchRec searchRec_;
    std::uint16_t openDialogs_ = 0;
    std::optional<std::string> fileName_;
    bool isNewFile_ = true;
    TLineEnd lineEnd_ = DefaultLineEnd;
    // The progress text last put into the hint bar, empty when none.
    QString loadHint_;
    // The read of a large file, while it runs (and after, emptied).
    std::unique_ptr<TTextFileReader> reader_;
    // The modeless dialogs of this window, ended with it.
    QPointer<QDialog> saveAsDialog_;
    QPointer<QDialog> searchDialog_;
    QPointer<QDialog> replaceDialog_;
};

// Starts a simulation run on a saved input file of a text window.
// RegisterTextWindows sets it; unset, Start simulation only saves.
std::function<void(TTextWindow& window, const std::string& inputFile)>& TextWindowSimulation();

// Registers the text window with the frame's window makers: every file that
// is neither a design nor an output file opens in a text window, and output
// files too while no graph window is registered.
void RegisterTextWindows();

} // namespace tervan
