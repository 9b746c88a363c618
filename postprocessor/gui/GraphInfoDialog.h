#pragma once

#include "shell/gui/HintDialog.h"

#include <QPoint>
#include <QPointer>

namespace tervan {

class TGraphWindow;

// The dialog-unit metrics of the popup, taken from its font: the character
// height, the mean character width of the digits and letters, and the line
// height of one item (both in pixels).
struct TPopupMetrics {
    int CharWidth = 0;
    int CharHeight = 0;
    int LineHeight = 0;
    int X(int units) const { return units * CharWidth / 4; }
    int Y(int units) const { return units * CharHeight / 8; }
    // The check box height, and the top of item k (1..) and the height of n
    // items: LineHeight dialog units apart, or further when the font is so
    // small that the boxes would overlap.
    int BoxHeight() const { return (CharHeight * 5) / 4; }
    bool ClassicPitch() const { return (LineHeight * CharHeight) / 8 >= BoxHeight() + 1; }
    int ItemTop(int k) const {
        return ClassicPitch() ? ((k - 1) * LineHeight * CharHeight) / 8 + 1
                              : (k - 1) * (BoxHeight() + 1) + 1;
    }
    int Height(int n) const {
        return ClassicPitch() ? (LineHeight * n * CharHeight) / 8 : n * (BoxHeight() + 1) + 1;
    }
};
TPopupMetrics PopupMetrics(const QFont& font);

// The GRAPHINFO popup: a borderless child in the graph window's top right
// corner that lists every graph with a check box labelled with its title and
// a swatch in its colour. Unchecking a box hides the graph; the popup can be
// dragged anywhere inside the window. Check boxes have ids 201.., swatches
// 301...
class TGraphInfoDialog : public THintDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t kHint = 48;
    // The bit of the broadcasts addressed to the popup.
    static constexpr std::uint16_t kDialogBit = 1;

    explicit TGraphInfoDialog(TGraphWindow& window);

    const TPopupMetrics& Metrics() const { return metrics_; }
    bool Dragging() const { return dragging_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Esc would hide the popup for good; it stays.
    void reject() override {}

private:
    QPointer<TGraphWindow> window_;
    TPopupMetrics metrics_;
    bool dragging_ = false;
    QPoint dragStart_;
};

} // namespace tervan
