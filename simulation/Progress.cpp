/*
 * Converts a count of finished steps into a pixel position and remembers it, so each call reports
 * just the difference.
 */
#include "simulation/Progress.h"

#include <algorithm>

namespace tervan {

bool TProgressBar::Advance(std::uint16_t done, Strip& strip) {
    int x = barWidth_;
    if (total_ != 0) {
        const long long n = std::min<long long>(done, total_);
        // Adding total_ before dividing by twice the total rounds: 2 of 3 steps at width 100 give
        // 403 / 6 = 67.
        x = static_cast<int>((n * barWidth_ * 2 + total_) / (2LL * total_));
    }
    if (x == barPosition_)
        return false;
    strip.From = std::min(barPosition_, x);
    strip.To = std::max(barPosition_, x);
    barPosition_ = x;
    return true;
}

} // namespace tervan
