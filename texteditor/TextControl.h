#pragma once

#include "texteditor/TextSearch.h"

#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tervan {

class TTextLoader;

// The multi-line edit control of a text window (control id 200): the
// document with its modified flag, undo and clipboard operations, and the
// control's own forward search and replacement on its cursor. Lines do not
// wrap and the text has no size limit. The selection stays visible when the
// control loses the focus.
//
// A large text can be loaded in slices from the event loop (LoadText). The
// control then behaves as if it held the whole text: whatever needs all of
// it (its text, searching, editing, select all, going to the end, the
// context menu, a drop) first puts the rest in; only moving and selecting
// within the loaded part and copying go on while it loads.
class TTextControl : public QPlainTextEdit, public TSearchTarget {
    Q_OBJECT

public:
    static constexpr int ControlId = 200;

    // Where the caret stands: the column in its line counted from 0 and the
    // line counted from 1, at the end of the selection.
    struct TCaretPosition {
        int Column = 0;
        int Line = 1;
        bool operator==(const TCaretPosition&) const = default;
    };

    explicit TTextControl(QWidget* parent = nullptr);
    ~TTextControl() override;

    // Replaces the whole text (UTF-8, "\n" between lines): no undo step, the
    // modified flag cleared, the caret at the start.
    void SetText(std::string_view text);
    // The same, but a long text goes in in slices: its first screens at once,
    // the rest from the event loop (LoadProgress after each slice,
    // LoadFinished at the end).
    void LoadText(std::string_view text);
    void LoadText(QString text);
    // Empties the control and keeps it loading until LoadText brings the
    // text that is being read elsewhere; whatever needs the whole text first
    // calls deliver, which must LoadText it (or an empty text) at once.
    void AwaitText(std::function<void()> deliver);
    bool IsLoading() const;
    // How much of a text being loaded is in the control, 0 to 100.
    int LoadedPercent() const;
    // Puts the rest of a text being loaded in at once.
    void FinishLoading();

    // The whole text as UTF-8 with "\n" between lines, exactly as typed (a
    // load still running is finished first).
    std::string Text() const;

    // QPlainTextEdit's own, finishing a load first when they reach the end.
    void moveCursor(QTextCursor::MoveOperation operation,
                    QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    void selectAll();

    bool IsModified() const;
    void SetModified(bool modified);

    TCaretPosition CaretPosition() const;

    // A run of searches and replacements works on a cursor of its own, one
    // undo step, and shows its selection (scrolling to it) only in
    // ShowSelection: a replace all of thousands of occurrences must not lay
    // out and scroll the view for each of them.
    bool SearchForward(const std::string& text, bool caseSensitive) override;
    void ReplaceSelection(const std::string& text) override;
    void ShowSelection() override;

    // Delete of the Edit menu: removes the selection, nothing without one.
    void DeleteSelection();

signals:
    // The mouse moved over the text (for the hint bar and the auto focus).
    void MouseMoved();
    // The document's modified flag changed (never by filling the control).
    void ModifiedChanged();
    void LoadProgress();
    void LoadFinished();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    // Whether a key needs the whole text: everything but moving and selecting
    // within the loaded part and copying.
    static bool NeedsWholeText(const QKeyEvent& event);
    void Replace(QString text, bool inSlices);
    // Emits ModifiedChanged when the flag differs from the one last told.
    void AnnounceModified();

    std::unique_ptr<TTextLoader> loader_;
    bool announcedModified_ = false;
    std::optional<QTextCursor> searchCursor_;
    bool editBlockOpen_ = false;
};

} // namespace tervan
