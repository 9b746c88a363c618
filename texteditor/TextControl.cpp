/*
 * A plain text editor that can fill itself in slices while already in use. The loader inserts the
 * text, and operations that need all of it, such as reading, searching, editing keys or selecting
 * all, first make the loader finish. Changes to the modified state are announced only when they
 * differ from the last announcement and do not come from the loader. Search and replace work on a
 * separate cursor, so nothing moves on screen until ShowSelection makes the result visible.
 */
#include "texteditor/TextControl.h"

#include "texteditor/TextLoader.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

namespace tervan {

TTextControl::TTextControl(QWidget* parent)
    : QPlainTextEdit(parent), loader_(std::make_unique<TTextLoader>(*this)) {
    setObjectName(QStringLiteral("Editor"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Without tracking, moves arrive only while a button is held, and MouseMoved would stay silent
    // for a plain pass over the text.
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    // A found text stays marked while the Search dialog has the focus.
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setBrush(QPalette::Inactive, role, colours.brush(QPalette::Active, role));
    setPalette(colours);
    connect(document(), &QTextDocument::modificationChanged, this, [this] { AnnounceModified(); });
    connect(loader_.get(), &TTextLoader::Progressed, this, &TTextControl::LoadProgress);
    connect(loader_.get(), &TTextLoader::Finished, this, &TTextControl::LoadFinished);
}

// The loader is a member and dies before the base class part that owns the document. A late
// modified signal would then reach AnnounceModified with no loader to ask, so the document is
// disconnected first.
TTextControl::~TTextControl() {
    // The document outlives the loader by a little.
    document()->disconnect(this);
}

// While the loader inserts text, the document's modified mark may change for reasons other than an
// edit, so those changes are held back. Callers that reset the mark around a load call this
// themselves to catch up.
void TTextControl::AnnounceModified() {
    if (loader_->IsChanging() || IsModified() == announcedModified_)
        return;
    announcedModified_ = IsModified();
    emit ModifiedChanged();
}

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TTextControl::SetText(std::string_view text) {
    Replace(FromUtf8(text), false);
}

void TTextControl::LoadText(std::string_view text) {
    Replace(FromUtf8(text), true);
}

void TTextControl::LoadText(QString text) {
    Replace(std::move(text), true);
}

void TTextControl::AwaitText(std::function<void()> deliver) {
    loader_->Await(std::move(deliver));
    document()->setModified(false);
    AnnounceModified();
    setTextCursor(QTextCursor(document()));
}

void TTextControl::Replace(QString text, bool inSlices) {
    // An edit made while the text was read elsewhere is kept: the text goes
    // in after it, and the document stays modified.
    const bool afterEdit = loader_->IsAwaiting() && !document()->isEmpty();
    loader_->Load(std::move(text), inSlices);
    if (afterEdit)
        return;
    document()->setModified(false);
    AnnounceModified();
    QTextCursor start(document());
    setTextCursor(start);
}

bool TTextControl::IsLoading() const {
    return loader_->IsLoading();
}

int TTextControl::LoadedPercent() const {
    return loader_->Percent();
}

void TTextControl::FinishLoading() {
    loader_->Finish();
}

// Moving to the end of a half loaded text would stop at the last slice. The Qt method is not
// virtual, so a call through a base class pointer skips this step.
void TTextControl::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
    if (operation == QTextCursor::End)
        FinishLoading();
    QPlainTextEdit::moveCursor(operation, mode);
}

void TTextControl::selectAll() {
    FinishLoading();
    QPlainTextEdit::selectAll();
}

// Finishes the load even though it is const, so a caller such as a save cannot get half a text.
std::string TTextControl::Text() const {
    loader_->Finish();
    // The raw text keeps every character as typed (toPlainText would turn
    // no-break spaces into spaces); blocks are separated by U+2029.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw.toStdString();
}

bool TTextControl::IsModified() const {
    return document()->isModified();
}

void TTextControl::SetModified(bool modified) {
    document()->setModified(modified);
}

// The end of the selection is its higher position, whichever way it was dragged: selecting from 6
// back to 0 still reports 6.
TTextControl::TCaretPosition TTextControl::CaretPosition() const {
    QTextCursor cursor = textCursor();
    QTextCursor end(document());
    end.setPosition(cursor.selectionEnd());
    return {end.positionInBlock(), end.blockNumber() + 1};
}

bool TTextControl::SearchForward(const std::string& text, bool caseSensitive) {
    const QString needle = QString::fromStdString(text);
    // Returns before the search cursor is made, so an empty text leaves no search under way.
    if (needle.isEmpty())
        return false;
    FinishLoading();
    const std::u16string_view n(QStringView(needle).utf16(),
                                static_cast<std::size_t>(needle.size()));
    QTextDocument* doc = document();
    // The first search starts from the visible caret; later ones go on from this cursor until
    // ShowSelection drops it.
    if (!searchCursor_)
        searchCursor_ = textCursor();
    // Starting at the end of the selection avoids finding the same match again. After a
    // replacement the cursor stands behind the inserted text, so replacing "K" with "KK" does not
    // go round for ever.
    const int from = searchCursor_->selectionEnd();
    QTextBlock block = doc->findBlock(from);
    std::size_t column = static_cast<std::size_t>(from - block.position());
    // The start column counts only in the first line. Each line is searched alone, so a text
    // containing a line break finds nothing, and the search stops at the last line without
    // wrapping.
    for (; block.isValid(); block = block.next(), column = 0) {
        const QString line = block.text();
        const std::size_t at = FindInLine(
            std::u16string_view(QStringView(line).utf16(), static_cast<std::size_t>(line.size())),
            n, column, caseSensitive);
        if (at == std::u16string_view::npos)
            continue;
        // Match offsets and cursor positions both count UTF-16 units, so they can be added: a line
        // starting at 10 with the match at 7 gives the selection 17 to 19.
        const int start = block.position() + static_cast<int>(at);
        searchCursor_->setPosition(start);
        searchCursor_->setPosition(start + static_cast<int>(needle.size()),
                                   QTextCursor::KeepAnchor);
        return true;
    }
    return false;
}

void TTextControl::ReplaceSelection(const std::string& text) {
    FinishLoading();
    if (!searchCursor_)
        searchCursor_ = textCursor();
    // The first replacement opens an edit block that stays open for the following ones, which
    // makes them a single undo step. ShowSelection must be called afterwards to close it.
    if (!editBlockOpen_) {
        searchCursor_->beginEditBlock();
        editBlockOpen_ = true;
    }
    searchCursor_->insertText(QString::fromStdString(text));
}

void TTextControl::ShowSelection() {
    if (!searchCursor_)
        return;
    if (editBlockOpen_) {
        searchCursor_->endEditBlock();
        editBlockOpen_ = false;
    }
    setTextCursor(*searchCursor_);
    // Dropping the cursor makes the next search start from the caret the user then sees, including
    // any move made in between.
    searchCursor_.reset();
}

void TTextControl::DeleteSelection() {
    FinishLoading();
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
}

void TTextControl::mouseMoveEvent(QMouseEvent* event) {
    // First, so that the caret position of a drag selection wins over the
    // (0,0) a plain mouse move shows.
    emit MouseMoved();
    QPlainTextEdit::mouseMoveEvent(event);
}

bool TTextControl::NeedsWholeText(const QKeyEvent& event) {
    // Tested before the switch, because Ctrl+End also carries the End key, which is let through
    // below.
    if (event.matches(QKeySequence::MoveToEndOfDocument) ||
        event.matches(QKeySequence::SelectEndOfDocument))
        return true;
    // Copy needs its own test, since its letter key would fall to the default and force a full
    // load.
    if (event.matches(QKeySequence::Copy))
        return false;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return false;
    // An unlisted key may edit the text, so it waits for the whole of it; keys that only move or
    // modify are named above.
    default:
        return true;
    }
}

void TTextControl::keyPressEvent(QKeyEvent* event) {
    // Moving about stays possible during a load without forcing the rest in at once.
    if (IsLoading() && NeedsWholeText(*event))
        FinishLoading();
    QPlainTextEdit::keyPressEvent(event);
}

void TTextControl::mousePressEvent(QMouseEvent* event) {
    // The middle button pastes the selection of the windowing system.
    if (event->button() == Qt::MiddleButton)
        FinishLoading();
    QPlainTextEdit::mousePressEvent(event);
}

void TTextControl::contextMenuEvent(QContextMenuEvent* event) {
    // The menu edits and selects all: it offers what a loaded text offers.
    FinishLoading();
    QPlainTextEdit::contextMenuEvent(event);
}

// The load is finished when the drag enters, so the text no longer grows while the user picks the
// place to drop.
void TTextControl::dragEnterEvent(QDragEnterEvent* event) {
    FinishLoading();
    QPlainTextEdit::dragEnterEvent(event);
}

} // namespace tervan
