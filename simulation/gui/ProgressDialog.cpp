/*
 * Draws a progress bar by inverting strips of an image and wraps it as the TProgress object that a
 * conversion reports to. A step goes from TDialogProgress to TProgressDialog, where TProgressBar
 * works out the changed strip and the control inverts it in its image and asks for a repaint. The
 * bar's width has to be measured before the first step, which SetUpBar does. After each step one
 * waiting message is processed, so that the window can repaint while the long operation holds the
 * thread.
 */
#include "simulation/gui/ProgressDialog.h"

#include "resources/Pictures.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/ProcessOneMessage.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace tervan {

// Control 2002: a framed static whose client area is an image in which the
// dialog inverts strips.
class TProgressBarControl : public QFrame {
public:
    explicit TProgressBarControl(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMinimumSize(240, 22);
    }

    // Makes the image the size of the client area, all background.
    void Reset() {
        // At least 1 by 1 pixel, since a painter cannot work on a null image.
        image_ = QImage(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image_.fill(Qt::white);
        update();
    }

    // Takes from as included and to as excluded, with from not above to. Inverting ignores the
    // fill colour, so a strip drawn twice is white again: Invert(0, 60) and Invert(60, 120) leave
    // pixels 0 to 119 black, and a further Invert(90, 120) shortens the bar to 90.
    void Invert(int from, int to) {
        QPainter p(&image_);
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(QRect(from, 0, to - from, image_.height()), Qt::black);
        p.end();
        // The image starts inside the frame, so the strip is shifted by the contents' origin to
        // get widget coordinates.
        update(
            QRect(contentsRect().left() + from, contentsRect().top(), to - from, image_.height()));
    }

    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        p.drawImage(contentsRect().topLeft(), image_);
    }

private:
    QImage image_;
};

TProgressDialog::TProgressDialog(QWidget* parent, std::uint16_t total, const QString& caption)
    : THintDialog(parent, "PROGRESS", 41), bar_(total) {
    setWindowTitle(caption);
    setModal(false);

    auto* picture = new QLabel(this);
    picture->setPixmap(LoadIconResource("AppDivuz").pixmap(32, 32));
    SetControlId(picture, 100);
    auto* shade = new QFrame(this);
    shade->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetControlId(shade, 101);
    auto* marks = new QHBoxLayout;
    marks->addWidget(new QLabel(QStringLiteral("0%"), this));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("50%"), this));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("100%"), this));
    control_ = new TProgressBarControl(this);
    SetControlId(control_, idBar);
    auto* inner = new QGridLayout(shade);
    inner->addLayout(marks, 0, 0);
    inner->addWidget(control_, 1, 0);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetControlId(frame, 103);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(picture);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(shade, 1);
    // Polishing and sizing come before SetUpBar so that the bar has a real width even if progress
    // is reported before the dialog is shown.
    ensurePolished();
    adjustSize();
    SetUpBar();
}

const QImage& TProgressDialog::BarImage() const {
    return control_->Image();
}

void TProgressDialog::SetUpBar() {
    // Only the first lay-out measures the bar; once it has grown it keeps its
    // width, so the strips drawn so far stay true.
    if (bar_.BarPosition() != 0)
        return;
    // Forces the pending layout now, otherwise contentsRect could still give the old size. The
    // image is then made to match the measured width.
    layout()->activate();
    bar_.SetBarWidth(control_->contentsRect().width());
    control_->Reset();
}

void TProgressDialog::showEvent(QShowEvent* event) {
    THintDialog::showEvent(event);
    SetUpBar();
}

void TProgressDialog::SetProgress(std::uint16_t n) {
    TProgressBar::Strip strip;
    if (!bar_.Advance(n, strip))
        return;
    // Invert needs its ends in ascending order, so a strip from 120 to 90 is passed as 90 to 120.
    control_->Invert(std::min(strip.From, strip.To), std::max(strip.From, strip.To));
}

namespace {

// The converter's progress through a dialog; the dialog goes with it.
class TDialogProgress : public TProgress {
public:
    TDialogProgress(QWidget* parent, std::uint16_t total, const QString& caption)
        : dialog_(new TProgressDialog(parent, total, caption)) {
        // The dialog deletes itself when closed, also when the user closes it early. The QPointer
        // then becomes null, and later steps draw nothing but still process messages.
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        dialog_->show();
        ProcessOneMessage();
    }
    ~TDialogProgress() override {
        if (dialog_)
            dialog_->close();
    }
    TDialogProgress(const TDialogProgress&) = delete;
    TDialogProgress& operator=(const TDialogProgress&) = delete;

    void SetProgress(std::uint16_t done) override {
        if (dialog_)
            dialog_->SetProgress(done);
        ProcessOneMessage();
    }

private:
    QPointer<TProgressDialog> dialog_;
};

} // namespace

TProgressFactory ProgressDialogFactory(QWidget* parent) {
    // The factory may be called long after it was made. If the parent is gone by then, the pointer
    // is null and the dialog opens without a parent.
    QPointer<QWidget> owner(parent);
    return [owner](const std::string& caption, std::uint16_t total) -> std::unique_ptr<TProgress> {
        return std::make_unique<TDialogProgress>(owner.data(), total,
                                                 QString::fromStdString(caption));
    };
}

} // namespace tervan
