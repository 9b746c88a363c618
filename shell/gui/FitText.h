#pragma once

#include <QFontMetrics>
#include <QString>

#include <string>

namespace tervan {

// Shortens the text until it fits: empty when width <= 0; otherwise its last
// character is removed while the text is not empty and its width in the
// metrics' font is at least width. A character made of two UTF-16 units goes
// as a whole.
void FitText(const QFontMetrics& metrics, QString& text, int width);
void FitText(const QFontMetrics& metrics, std::string& text, int width);

} // namespace tervan
