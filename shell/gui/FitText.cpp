/*
 * Trims text from its end, measuring again after each cut; the std::string form runs through the
 * QString one.
 */
#include "shell/gui/FitText.h"

namespace tervan {

void FitText(const QFontMetrics& metrics, QString& text, int width) {
    if (width <= 0) {
        text.clear();
        return;
    }
    while (!text.isEmpty() && metrics.horizontalAdvance(text) >= width) {
        qsizetype n = text.size();
        // Chopping half of a surrogate pair would leave text that isn't valid UTF-16.
        bool pair = n >= 2 && text[n - 1].isLowSurrogate() && text[n - 2].isHighSurrogate();
        text.chop(pair ? 2 : 1);
    }
}

void FitText(const QFontMetrics& metrics, std::string& text, int width) {
    QString t = QString::fromStdString(text);
    FitText(metrics, t, width);
    text = t.toStdString();
}

} // namespace tervan
