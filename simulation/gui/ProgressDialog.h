#pragma once

#include "shell/gui/HintDialog.h"
#include "simulation/Progress.h"

#include <QString>

#include <cstdint>

namespace tervan {

class TProgressBarControl;

// The modeless PROGRESS dialog: shows how far a long operation (the netlist
// conversion) has come as a bar of inverted colour that grows from the left,
// under the marks 0%, 50% and 100%. The bar is kept in an image of its own,
// so it repaints whole after the dialog was covered.
class TProgressDialog : public THintDialog {
    Q_OBJECT
public:
    static constexpr int idBar = 2002;

    TProgressDialog(QWidget* parent, std::uint16_t total, const QString& caption);

    std::uint16_t Total() const { return bar_.Total(); }
    int BarWidth() const { return bar_.BarWidth(); }
    int BarPosition() const { return bar_.BarPosition(); }
    // The bar's client area as drawn.
    const QImage& BarImage() const;

    // Moves the bar's end to n of Total; draws only the strip that changes.
    void SetProgress(std::uint16_t n);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpBar();

    TProgressBar bar_;
    TProgressBarControl* control_;
};

// The progress display of the netlist conversion for a window: a progress
// dialog shown over the parent, letting the waiting events be handled after
// every step so windows repaint and the bar moves.
TProgressFactory ProgressDialogFactory(QWidget* parent);

} // namespace tervan
