/*
 * Sends each box to one process-wide sink, or answers it with the first button when there is none.
 * Sinks nest by keeping the pointer SetMessageSink returned, so they must be removed in the
 * reverse order of their installation.
 */
#include "platform/MessageService.h"

#include <cstdio>

namespace tervan {

namespace {
MessageSink* currentSink = nullptr;
}

MsgResult FirstButton(MsgButtons buttons) {
    return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Yes;
}

MsgResult ShowMessage(const std::string& title, const std::string& text, MsgIcon icon,
                      MsgButtons buttons) {
    if (currentSink == nullptr)
        return FirstButton(buttons);
    return currentSink->Show(title, text, icon, buttons);
}

MessageSink* SetMessageSink(MessageSink* sink) {
    MessageSink* previous = currentSink;
    currentSink = sink;
    return previous;
}

MsgResult CountingMessageSink::Show(const std::string& title, const std::string& text, MsgIcon icon,
                                    MsgButtons buttons) {
    ++count_;
    // Uses the sink found at construction, not currentSink, which is this object and would
    // recurse.
    return previous_ != nullptr ? previous_->Show(title, text, icon, buttons)
                                : FirstButton(buttons);
}

MsgResult StderrMessageSink::Show(const std::string& title, const std::string& text, MsgIcon,
                                  MsgButtons buttons) {
    ++count_;
    std::string line = title + ": ";
    for (char c : text) {
        // Line feeds are dropped and carriage returns spelled out, so a box stays on one line.
        if (c == '\r')
            line += "\\r";
        else if (c != '\n')
            line += c;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
    return FirstButton(buttons);
}

} // namespace tervan
