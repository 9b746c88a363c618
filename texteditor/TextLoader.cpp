/*
 * Moves a text into the control slice by slice, driven by a zero-interval timer. Load sets the
 * first slice and starts the timer, Step appends the next one and starts it again, and End stops
 * it once loaded_ reaches the length of text_. Finish appends all that is left at once. Entering
 * the loading state saves the control's flags, so entering twice without leaving would lose the
 * originals.
 */
#include "texteditor/TextLoader.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace tervan {

qsizetype SliceEnd(QStringView text, qsizetype from, qsizetype lines, qsizetype chars) {
    qsizetype count = 0;
    // Starting at from + 1 skips the line break a later slice begins with. With lines = 1,
    // "a\nb\nc" is cut into "a", "\nb" and "\nc".
    for (qsizetype i = text.indexOf(u'\n', from + 1); i >= 0; i = text.indexOf(u'\n', i + 1)) {
        // The control takes CR LF as one line break: cut before the pair.
        const qsizetype cut = text[i - 1] == u'\r' ? i - 1 : i;
        // When a slice begins with a CR LF pair, its LF is found at from + 1 and cut equals from;
        // returning that would give an empty slice.
        if (cut <= from)
            continue;
        if (++count >= lines || cut - from >= chars)
            return cut;
    }
    return text.size();
}

TTextLoader::TTextLoader(QPlainTextEdit& control) : control_(control) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

int TTextLoader::Percent() const {
    if (!IsLoading())
        return 100;
    if (awaiting_)
        return 0;
    return static_cast<int>(loaded_ * 100 / text_.size());
}

void TTextLoader::Load(QString text, bool inSlices) {
    // The rest of an old text goes; the control leaves its loading state. The
    // awaited text is no other text: the load goes on.
    if (awaiting_) {
        awaiting_ = false;
        deliver_ = nullptr;
        if (!control_.document()->isEmpty()) {
            // Something was put in while the text was read: the text goes in
            // after it, as the slices of a load would.
            text_ = std::move(text);
            // loaded_ counts characters of text_, not of the document, so it starts at 0 even
            // though the control isn't empty.
            loaded_ = 0;
            Append(inSlices ? SliceEnd(text_, 0, FirstSliceLines, FirstSliceChars) : text_.size());
            if (loaded_ == text_.size())
                End();
            else
                timer_.start();
            return;
        }
        // Putting the control's own flags back first lets EnterLoadingState below save those and
        // not the ones of the loading state.
        LeaveLoadingState();
    } else if (IsLoading()) {
        End();
    }
    const qsizetype first =
        inSlices ? SliceEnd(text, 0, FirstSliceLines, FirstSliceChars) : text.size();
    changing_ = true;
    if (first == text.size()) {
        control_.setPlainText(text);
        changing_ = false;
        return;
    }
    control_.setPlainText(text.first(first));
    changing_ = false;
    text_ = std::move(text);
    loaded_ = first;
    EnterLoadingState();
    timer_.start();
}

void TTextLoader::Await(std::function<void()> deliver) {
    if (IsLoading())
        End();
    changing_ = true;
    control_.setPlainText(QString());
    changing_ = false;
    awaiting_ = true;
    deliver_ = std::move(deliver);
    EnterLoadingState();
}

void TTextLoader::EnterLoadingState() {
    wasReadOnly_ = control_.isReadOnly();
    flags_ = control_.textInteractionFlags();
    control_.document()->setUndoRedoEnabled(false);
    control_.setReadOnly(true);
    // setReadOnly changes the interaction flags itself, so they are set after it, here and in
    // LeaveLoadingState.
    control_.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TTextLoader::LeaveLoadingState() {
    control_.document()->setUndoRedoEnabled(true);
    control_.setReadOnly(wasReadOnly_);
    control_.setTextInteractionFlags(flags_);
}

void TTextLoader::Finish() {
    if (awaiting_) {
        // The deliverer loads the text, which ends the awaiting.
        std::function<void()> deliver = std::move(deliver_);
        // Load clears deliver_, so the function runs from a local variable and isn't destroyed
        // during its own call.
        deliver_ = nullptr;
        if (deliver)
            deliver();
        if (awaiting_)
            End();
    }
    if (!IsLoading())
        return;
    Append(text_.size());
    End();
}

void TTextLoader::Step() {
    Append(SliceEnd(text_, loaded_, SliceLines, SliceChars));
    if (loaded_ == text_.size()) {
        End();
        return;
    }
    // Started before the signal, so that a slot calling Finish can stop it again through End.
    timer_.start();
    emit Progressed();
}

void TTextLoader::Append(qsizetype end) {
    QTextDocument* document = control_.document();
    const bool wasModified = document->isModified();
    // A caret at the loaded end would move with the insertion; it stays, and
    // so does the view.
    const QTextCursor caret = control_.textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    const int x = control_.horizontalScrollBar()->value();
    const int y = control_.verticalScrollBar()->value();

    changing_ = true;
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text_.sliced(loaded_, end - loaded_));
    if (!wasModified)
        document->setModified(false);
    changing_ = false;
    loaded_ = end;

    QTextCursor moved = control_.textCursor();
    // With the caret at the loaded end 500 and 300 characters appended, it would land at 800 and
    // is put back to 500. The scroll bars come last because setTextCursor can scroll.
    if (moved.anchor() != anchor || moved.position() != position) {
        moved.setPosition(anchor);
        moved.setPosition(position, QTextCursor::KeepAnchor);
        control_.setTextCursor(moved);
        control_.horizontalScrollBar()->setValue(x);
        control_.verticalScrollBar()->setValue(y);
    }
}

void TTextLoader::End() {
    timer_.stop();
    // Read before the fields are cleared, as IsLoading is computed from them; Finished comes last,
    // so its slots find the loader idle.
    const bool finished = IsLoading();
    if (finished)
        LeaveLoadingState();
    text_ = QString();
    loaded_ = 0;
    awaiting_ = false;
    deliver_ = nullptr;
    if (finished)
        emit Finished();
}

} // namespace tervan
