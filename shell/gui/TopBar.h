#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace tervan {

// The information bar along the top of the frame: the active child's cursor
// position, two centred message lines, the zoom and the number of objects.
// Each field is updated on its own; the redraw covers the old and the new text
// cell of that field and gives exactly the pixels of a full paint with the new
// values.
class TTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int BarHeight = 29;
    static const char* const DefaultLine1;
    static const char* const DefaultLine2;

    explicit TTopBar(QWidget* parent = nullptr);

    // Both lines given: they are shown; either missing: the default lines.
    void SetMessage(std::optional<std::string> line1, std::optional<std::string> line2);
    void SetPosition(std::int16_t x, std::int16_t y);
    // A position that is no pair of whole numbers (a graph's data
    // coordinates), shown as "(x,y)" until the next SetPosition.
    void SetPositionText(const std::string& x, const std::string& y);
    void SetZoom(std::uint16_t zoom);
    void SetObjectCount(std::uint16_t count);

    QString Line1() const { return line1_; }
    QString Line2() const { return line2_; }
    std::int16_t CursorX() const { return cursorX_; }
    std::int16_t CursorY() const { return cursorY_; }
    std::uint16_t Zoom() const { return zoom_; }
    std::uint16_t ObjectCount() const { return objectCount_; }

    QString PositionText() const;
    QString ZoomText() const;
    QString ObjectCountText() const;

    // The cells the texts occupy with the current values.
    QRect MessageCell() const;
    QRect PositionCell() const;
    QRect ZoomCell() const;
    QRect ObjectCountCell() const;

    QRect LastRedraw() const { return lastRedraw_; }
    int RedrawCount() const { return redrawCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int TextWidth(const QString& text) const;
    void Redraw(const QRect& oldCell, const QRect& newCell);

    QString line1_;
    QString line2_;
    std::int16_t cursorX_ = 0;
    std::int16_t cursorY_ = 0;
    std::optional<QString> positionText_;
    std::uint16_t zoom_ = 0;
    std::uint16_t objectCount_ = 0;
    QRect lastRedraw_;
    int redrawCount_ = 0;
};

} // namespace tervan
