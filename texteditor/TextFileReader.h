#pragma once

#include "texteditor/TextFile.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace tervan {

// Reads a text file on a thread of its own, so that a large file, a slow disk
// or a network mount never stops the event loop. The thread reads and
// decodes the file and turns it into the QString the edit control takes; the
// reader's own thread gets Done when it has finished, Progressed while it
// reads. Wait ends the read at once for whoever needs the text now: it blocks
// until the thread is through and delivers Done before it returns (Done
// comes exactly once). The reader stops its thread when it is destroyed; a
// result not yet delivered is dropped.
class TTextFileReader : public QObject {
    Q_OBJECT
public:
    explicit TTextFileReader(std::string path);
    ~TTextFileReader() override;
    TTextFileReader(const TTextFileReader&) = delete;
    TTextFileReader& operator=(const TTextFileReader&) = delete;

    const std::string& Path() const { return path_; }
    // How much of the file is read, 0 to 100.
    int Percent() const;
    bool IsDone() const { return delivered_; }
    void Wait();

    // After Done: ReadTextFile's code, the file's line end and its text.
    int Code() const { return code_; }
    TLineEnd LineEnd() const { return lineEnd_; }
    // Hands the text over (the reader keeps none of it).
    QString TakeText() { return std::move(text_); }

signals:
    void Progressed();
    void Done();

private:
    void Read();
    void Deliver();

    std::string path_;
    std::atomic<std::uint64_t> read_{0};
    std::atomic<std::uint64_t> size_{0};
    std::atomic<bool> stop_{false};
    // Written by the thread before it ends, read after the join.
    int code_ = 0;
    TLineEnd lineEnd_ = DefaultLineEnd;
    QString text_;
    bool delivered_ = false;
    QTimer progressTimer_;
    std::thread thread_;
};

} // namespace tervan
