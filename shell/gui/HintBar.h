#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace tervan {

// The hint bar along the bottom of the frame: one line of help about whatever
// the mouse is over, free texts of longer operations, the active editor's
// "Modified" indicator and the picture shown while it paints. Every update
// redraws only the box it changes; that redraw gives exactly the pixels a full
// paint with the new state gives, because the full paint keeps each box's
// contents inside its box.
class THintBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int BarHeight = 22;
    static constexpr int PaintingPictureId = 1106;

    explicit THintBar(QWidget* parent = nullptr);

    // Shows hint n of the table; nothing when it is shown already.
    void SetHint(std::uint16_t n);
    // Shows a free text (none: the default text, hint 1); always redraws.
    void SetText(std::optional<std::string> text);
    void ShowModified(bool flag);
    void ShowPainting(bool flag);

    std::uint16_t HintNumber() const { return hintNumber_; }
    bool Modified() const { return modified_; }
    bool Painting() const { return !picture_.isNull(); }
    // The full text of the bar (before it is shortened to fit).
    QString Text() const;
    // The text as the box shows it, shortened to fit the bar's width.
    QString ShownText() const;

    // The boxes that single updates redraw.
    QRect TextBox() const;
    QRect ModifiedBox() const;
    QRect PaintingBox() const;

    // The area of the last redraw request and the number of requests so far,
    // so that tests can follow what an update repaints.
    QRect LastRedraw() const { return lastRedraw_; }
    int RedrawCount() const { return redrawCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Redraw(const QRect& area);

    bool modified_ = false;
    std::uint16_t hintNumber_ = 1;
    QPixmap picture_;
    std::optional<QString> text_;
    QRect lastRedraw_;
    int redrawCount_ = 0;
};

} // namespace tervan
