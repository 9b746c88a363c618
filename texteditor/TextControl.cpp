#include "texteditor/TextControl.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>

namespace tervan {

TTextControl::TTextControl(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("Editor"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    // A found text stays marked while the Search dialog has the focus.
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setBrush(QPalette::Inactive, role, colours.brush(QPalette::Active, role));
    setPalette(colours);
}

void TTextControl::SetText(std::string_view text) {
    setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    document()->setModified(false);
    QTextCursor start(document());
    setTextCursor(start);
}

std::string TTextControl::Text() const {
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

TTextControl::TCaretPosition TTextControl::CaretPosition() const {
    QTextCursor cursor = textCursor();
    QTextCursor end(document());
    end.setPosition(cursor.selectionEnd());
    return {end.positionInBlock(), end.blockNumber() + 1};
}

bool TTextControl::SearchForward(const std::string& text, bool caseSensitive) {
    const QString needle = QString::fromStdString(text);
    if (needle.isEmpty())
        return false;
    const std::u16string_view n(QStringView(needle).utf16(),
                                static_cast<std::size_t>(needle.size()));
    QTextDocument* doc = document();
    if (!searchCursor_)
        searchCursor_ = textCursor();
    const int from = searchCursor_->selectionEnd();
    QTextBlock block = doc->findBlock(from);
    std::size_t column = static_cast<std::size_t>(from - block.position());
    for (; block.isValid(); block = block.next(), column = 0) {
        const QString line = block.text();
        const std::size_t at = FindInLine(
            std::u16string_view(QStringView(line).utf16(), static_cast<std::size_t>(line.size())),
            n, column, caseSensitive);
        if (at == std::u16string_view::npos)
            continue;
        const int start = block.position() + static_cast<int>(at);
        searchCursor_->setPosition(start);
        searchCursor_->setPosition(start + static_cast<int>(needle.size()),
                                   QTextCursor::KeepAnchor);
        return true;
    }
    return false;
}

void TTextControl::ReplaceSelection(const std::string& text) {
    if (!searchCursor_)
        searchCursor_ = textCursor();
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
    searchCursor_.reset();
}

void TTextControl::DeleteSelection() {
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

} // namespace tervan
