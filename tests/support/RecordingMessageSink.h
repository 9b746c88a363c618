#pragma once

#include "platform/Beep.h"
#include "platform/MessageService.h"

#include <deque>
#include <string>
#include <vector>

namespace tervan::test {

// Records every box shown and answers from a script (then the first button).
// Installs itself for its lifetime.
class RecordingMessageSink : public MessageSink {
public:
    struct Box {
        std::string title;
        std::string text;
        MsgIcon icon;
        MsgButtons buttons;
    };

    RecordingMessageSink() : previous_(SetMessageSink(this)) {}
    ~RecordingMessageSink() override { SetMessageSink(previous_); }
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

    MsgResult Show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override {
        boxes.push_back({title, text, icon, buttons});
        if (!answers.empty()) {
            MsgResult r = answers.front();
            answers.pop_front();
            return r;
        }
        return FirstButton(buttons);
    }

    // The texts of all boxes, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes)
            t.push_back(b.text);
        return t;
    }
    void Clear() { boxes.clear(); }

    std::vector<Box> boxes;
    std::deque<MsgResult> answers;

private:
    MessageSink* previous_;
};

// Counts beeps; installs itself for its lifetime.
class CountingBeepSink : public BeepSink {
public:
    CountingBeepSink() : previous_(SetBeepSink(this)) {}
    ~CountingBeepSink() override { SetBeepSink(previous_); }
    CountingBeepSink(const CountingBeepSink&) = delete;
    CountingBeepSink& operator=(const CountingBeepSink&) = delete;
    void Beep() override { ++count; }
    int count = 0;

private:
    BeepSink* previous_;
};

} // namespace tervan::test
