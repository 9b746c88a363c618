#pragma once

#include <string>

namespace tervan {

enum class MsgIcon { None, Exclamation, Stop, Question, Information };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgResult { Ok, Yes, No, Cancel };

// Where message boxes go. The program installs a QMessageBox sink, tervan-cli a
// stderr sink and tests a recording sink; code that reports a failure only
// calls ShowMessage and never knows which one is listening. A "\r" in a text is
// a line break.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgResult Show(const std::string& title, const std::string& text, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// Shows a box through the installed sink. Without a sink the box is answered
// with the first button (OK or Yes), as a headless caller would want.
MsgResult ShowMessage(const std::string& title, const std::string& text,
                      MsgIcon icon = MsgIcon::Exclamation, MsgButtons buttons = MsgButtons::Ok);

// Installs a sink (not owned; nullptr removes it) and returns the previous one.
MessageSink* SetMessageSink(MessageSink* sink);

// The first button of a set: what a headless sink answers.
MsgResult FirstButton(MsgButtons buttons);

// Installs a sink for the lifetime of the guard and restores the previous one.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink& sink) : previous_(SetMessageSink(&sink)) {}
    ~ScopedMessageSink() { SetMessageSink(previous_); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* previous_;
};

// Passes every box on to the sink installed before it (for its lifetime) and
// counts them, so a caller learns whether an operation reported a failure.
class CountingMessageSink : public MessageSink {
public:
    CountingMessageSink() : previous_(SetMessageSink(this)) {}
    ~CountingMessageSink() override { SetMessageSink(previous_); }
    CountingMessageSink(const CountingMessageSink&) = delete;
    CountingMessageSink& operator=(const CountingMessageSink&) = delete;

    MsgResult Show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override;
    int Count() const { return count_; }

private:
    MessageSink* previous_;
    int count_ = 0;
};

// tervan-cli's sink: one line "TITLE: TEXT" on stderr, each line break written
// as the two characters \r; a question gets its first button. It remembers
// whether a box was shown so the command can exit with status 1.
class StderrMessageSink : public MessageSink {
public:
    MsgResult Show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override;
    int Count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace tervan
