#pragma once

#include "postprocessor/GraphData.h"
#include "postprocessor/GraphScale.h"
#include "postprocessor/GraphView.h"
#include "postprocessor/gui/GraphInfoDialog.h"
#include "postprocessor/gui/GraphPainter.h"
#include "shell/gui/ChildWindow.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace tervan {

class TDivuzFrame;

// The MDI child that shows the graphs of one simulator output file: one curve
// per value column against the first column, on numbered axes with a linear
// or logarithmic x axis; a popup in its corner chooses the graphs shown. The
// cross-hair follows the mouse over the plot and shows the data coordinates
// under it in the information bar; Copy puts the whole table on the
// clipboard; Duplicate graph opens a second window on the same data.
// A rectangle dragged with the left button zooms into it, the wheel zooms
// the x axis around the mouse (with Ctrl the y axis), Zoom all (Home) shows
// the whole table again; the view is the window's own and a duplicate's
// starts as it. The File menu exports the visible graphs as CSV and the
// picture as PNG or SVG.
//
// The picture is kept in an image of the client's size at the screen's
// resolution and drawn anew only when something it shows changed; the
// cross-hair is inverted into that image, so removing it restores exactly
// what was under it. The ranges and scales are those of the last drawing,
// which the readout uses.
class TGraphWindow : public QWidget, public TChildWindow {
    Q_OBJECT
public:
    static constexpr const char* kInfoText = "Graphic Postprocessor";

    // Opens a window on an output file and reads it by the current header
    // layout; the caption is the file name unless one is given. The frame may
    // be null (a window on its own, as in tests).
    TGraphWindow(TDivuzFrame* frame, const std::string& fileName,
                 std::optional<std::string> caption = std::nullopt);
    // A duplicate of another window: its data with every graph shown.
    TGraphWindow(TDivuzFrame* frame, const TGraphWindow& source);
    ~TGraphWindow() override;

    const TGraphData& Data() const { return data_; }
    const TGraphScale& Scale() const { return scale_; }
    const TGraphView& View() const { return view_; }
    // Shows a part of the table (or all of it) and draws the picture anew.
    void SetView(const TGraphView& view);
    void ZoomAll() { SetView({}); }
    bool DraggingRectangle() const { return dragging_; }
    const std::string& Title() const { return title_; }
    bool Linear() const { return scale_.Linear; }
    std::uint16_t Zoom() const { return zoom_; }
    bool Tracking() const { return tracking_; }
    QPoint MousePos() const { return mousePos_; }
    TGraphInfoDialog* InfoPopup() const { return infoPopup_; }
    // The picture as last drawn (cross-hair included while it shows).
    const QImage& Picture() const { return image_; }

    TMenuKind MenuKind() const override { return mkGraph; }
    void Command(std::uint16_t id) override;
    void GainFocus() override;
    void LoseFocus() override;

    // Shows or hides graph k (1..32) and draws the picture anew.
    void SetGraphVisible(std::size_t k, bool on);
    void SetLinear(bool linear);
    void UpdateScaleMenu();
    // A new window on the same data, given to the frame when there is one.
    TGraphWindow* Duplicate();
    void CopyToClipboard();

    // The cross-hair (handled on every mouse move over the window).
    void MouseMoved(QPoint position);
    void StopTracking();
    void ShowPosition();

    // Draws the picture now when it is out of date.
    void RenderIfNeeded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUp();
    void MakePopup();
    void PlacePopup();
    void KeepPopupInside();
    void Invalidate();
    bool IsCurrent() const;
    bool InPlotArea(QPoint p) const;
    bool PictureCurrent() const;
    void ToggleCrossHair();
    void ToggleRectangle();
    TScaleResult UpdateScale();
    QPoint IntoPlot(QPoint p) const;
    QRect DragRectangle() const;

    QPointer<TDivuzFrame> frame_;
    TGraphData data_;
    TGraphRanges ranges_;
    TGraphScale scale_;
    TGraphView view_;
    bool dragging_ = false;
    QPoint dragStart_, dragEnd_;
    std::uint16_t zoom_ = 100;
    std::string title_;
    QPoint mousePos_{-1, -1};
    bool tracking_ = false;
    const TGraphWindow* source_ = nullptr; // during construction only
    QPointer<TGraphInfoDialog> infoPopup_;
    bool popupPlaced_ = false;
    TGraphPainter painter_;
    QImage image_;
    bool dirty_ = true;
};

} // namespace tervan
