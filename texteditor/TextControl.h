#pragma once

#include "texteditor/TextSearch.h"

#include <QPlainTextEdit>

#include <optional>
#include <string>
#include <string_view>

namespace tervan {

// The multi-line edit control of a text window (control id 200): the
// document with its modified flag, undo and clipboard operations, and the
// control's own forward search and replacement on its cursor. Lines do not
// wrap and the text has no size limit. The selection stays visible when the
// control loses the focus.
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

    // Replaces the whole text (UTF-8, "\n" between lines): no undo step, the
    // modified flag cleared, the caret at the start.
    void SetText(std::string_view text);
    // The whole text as UTF-8 with "\n" between lines, exactly as typed.
    std::string Text() const;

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

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::optional<QTextCursor> searchCursor_;
    bool editBlockOpen_ = false;
};

} // namespace tervan
