#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QTimer>

#include <functional>

class QPlainTextEdit;

namespace tervan {

// Puts a long text into a plain text control a slice at a time, so that a
// window on a large file paints its first screens at once and stays
// responsive while the rest goes in from the event loop (filling the control
// costs microseconds per line, far too long for one step on a large file).
//
// While a load runs, the control holds a prefix of the text that ends before
// one of its line breaks; the control is read-only (the caret still moves and
// selects), its undo stack records nothing, the appends never mark the
// document modified and a caret at the loaded end stays where it is. Finish
// puts the whole rest in at once, for whatever needs the complete text; after
// it, the control is exactly as if the text had been set in one step. The
// loader stops with the control: no step runs after either is destroyed.
//
// A text still being read elsewhere can be awaited: the control is empty and
// in the loading state until Load brings the text, and Finish first asks for
// it (the deliver function must Load it before it returns). Whatever was put
// into the control meanwhile stays, and the text goes in after it.
class TTextLoader : public QObject {
    Q_OBJECT
public:
    // The slices: a first one of several screens, then slices of a few tens
    // of milliseconds each. A text of at most FirstSliceLines lines goes in in
    // one step.
    static constexpr qsizetype FirstSliceLines = 16384;
    static constexpr qsizetype FirstSliceChars = 1 << 20;
    static constexpr qsizetype SliceLines = 4096;
    static constexpr qsizetype SliceChars = 1 << 18;

    explicit TTextLoader(QPlainTextEdit& control);

    // Replaces the control's text, stopping a load that runs: a long text in
    // slices when inSlices is set, otherwise all at once.
    void Load(QString text, bool inSlices);
    void Finish();
    // Empties the control and keeps it loading until Load.
    void Await(std::function<void()> deliver);

    bool IsLoading() const { return !text_.isEmpty() || awaiting_; }
    bool IsAwaiting() const { return awaiting_; }
    // True while the loader itself changes the document.
    bool IsChanging() const { return changing_; }
    // How much of the text is in the control, 0 to 100.
    int Percent() const;

signals:
    // After each slice of a load that goes on.
    void Progressed();
    // A load in slices has ended: the whole text is in the control, or
    // another text replaced it.
    void Finished();

private:
    void Step();
    void Append(qsizetype end);
    void End();
    void EnterLoadingState();
    void LeaveLoadingState();

    QPlainTextEdit& control_;
    // The whole text of a load that runs (empty otherwise) and how much of
    // it is in the control.
    QString text_;
    qsizetype loaded_ = 0;
    bool awaiting_ = false;
    std::function<void()> deliver_;
    QTimer timer_;
    bool changing_ = false;
    bool wasReadOnly_ = false;
    Qt::TextInteractionFlags flags_;
};

// Where the slice of text that starts at from ends: before the line break
// that ends its lines-th line, or before the first line break at chars
// characters or more from the start, whichever comes first; the end of the
// text when no such line break follows. A slice after the first starts with
// its line break, and a CR LF pair is never cut.
qsizetype SliceEnd(QStringView text, qsizetype from, qsizetype lines, qsizetype chars);

} // namespace tervan
