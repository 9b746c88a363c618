#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tervan {

// How a long operation tells how far it has come. The netlist converter makes
// one with its caption and the number of steps, then reports after each step;
// the program shows a progress dialog behind it, tests record the calls and a
// headless caller passes nothing. An implementation may also let one pending
// window message be processed per call, so the windows stay responsive.
class TProgress {
public:
    virtual ~TProgress() = default;
    // done steps of the total have been completed.
    virtual void SetProgress(std::uint16_t done) = 0;
};

// Makes the progress display of one operation: (caption, total) -> display.
using TProgressFactory =
    std::function<std::unique_ptr<TProgress>(const std::string& caption, std::uint16_t total)>;

// The bar of the progress dialog as numbers: a strip that grows from the left
// of a bar BarWidth pixels wide. Advance tells which strip becomes newly
// inverted, so the dialog draws only what changed.
class TProgressBar {
public:
    // Pixels [From, To) that change colour.
    struct Strip {
        int From = 0;
        int To = 0;
    };

    explicit TProgressBar(std::uint16_t total = 0) : total_(total) {}

    void SetBarWidth(int width) { barWidth_ = width; }
    std::uint16_t Total() const { return total_; }
    int BarWidth() const { return barWidth_; }
    int BarPosition() const { return barPosition_; }

    // Moves the bar's end to done / Total of the width, rounded to the nearest
    // pixel; a total of 0 counts as complete. False (and no strip) when the
    // end stays on the same pixel.
    bool Advance(std::uint16_t done, Strip& strip);

private:
    std::uint16_t total_;
    int barWidth_ = 0;
    int barPosition_ = 0;
};

} // namespace tervan
