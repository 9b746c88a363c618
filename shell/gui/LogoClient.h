#pragma once

#include <QMdiArea>

namespace tervan {

// The frame's MDI client area. It paints the logo text behind the child
// windows and reports the parts under the mouse to the hint bar.
class TLogoClient : public QMdiArea {
    Q_OBJECT
public:
    static const char* const LogoText;

    explicit TLogoClient(QWidget* parent = nullptr);

    // The logo's font: "Times" with a character cell of 100 pixels.
    static QFont LogoFont();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tervan
