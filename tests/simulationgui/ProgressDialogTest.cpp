/*
 * Checks the progress bar by counting pixels in its image, and the factory by counting visible
 * dialogs. SetProgress inverts just the strip between the old and the new position, so the black
 * pixels of a row must always equal BarPosition.
 */
#include "simulation/gui/ProgressDialog.h"
#include "shell/gui/ControlId.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace tervan {
namespace {

// Pixels of the bar image's middle row that are inverted (black on white).
int InvertedPixels(const QImage& image) {
    // Counts only pure black, so the unfilled part must contain none.
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, image.height() / 2) == QColor(Qt::black))
            ++n;
    return n;
}

TEST(ProgressDialogTest, TheBarGrowsFromTheLeftAndDrawsOnlyWhatChanged) {
    TProgressDialog dialog(nullptr, 4, QStringLiteral("Converting..."));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Converting..."));
    EXPECT_EQ(dialog.ResourceName(), "PROGRESS");
    EXPECT_EQ(dialog.Hint(), 41);
    ASSERT_NE(FindControl(&dialog, TProgressDialog::idBar), nullptr);
    const int width = dialog.BarWidth();
    ASSERT_GT(width, 0);
    ASSERT_EQ(dialog.BarImage().width(), width);
    EXPECT_EQ(InvertedPixels(dialog.BarImage()), 0);

    dialog.SetProgress(1);
    // One step of four, rounded to the nearest pixel by adding half the total: a width of 203
    // gives 205 / 4 = 51.
    EXPECT_EQ(dialog.BarPosition(), (width + 2) / 4);
    EXPECT_EQ(InvertedPixels(dialog.BarImage()), dialog.BarPosition());
    EXPECT_EQ(dialog.BarImage().pixelColor(0, 0), QColor(Qt::black));
    // The same pixel again draws nothing (a second inversion would undo it).
    const QImage before = dialog.BarImage().copy();
    dialog.SetProgress(1);
    EXPECT_EQ(dialog.BarImage(), before);

    dialog.SetProgress(4);
    EXPECT_EQ(dialog.BarPosition(), width);
    EXPECT_EQ(InvertedPixels(dialog.BarImage()), width);
}

TEST(ProgressDialogTest, ANothingToDoOperationShowsAFullBar) {
    // A total of zero leaves nothing to divide by; the bar must then be full at position 0.
    TProgressDialog dialog(nullptr, 0, QStringLiteral("Converting..."));
    dialog.show();
    dialog.SetProgress(0);
    EXPECT_EQ(InvertedPixels(dialog.BarImage()), dialog.BarWidth());
}

TEST(ProgressDialogTest, TheFactoryShowsADialogForTheOperationOnly) {
    TProgressFactory factory = ProgressDialogFactory(nullptr);
    auto count = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TProgressDialog*>(w) && w->isVisible())
                ++n;
        return n;
    };
    {
        // The returned object owns the dialog's lifetime: it is visible from here and gone when
        // the pointer leaves the block.
        std::unique_ptr<TProgress> progress = factory("Converting...", 3);
        EXPECT_EQ(count(), 1);
        for (std::uint16_t i = 1; i <= 3; ++i)
            progress->SetProgress(i);
    }
    EXPECT_EQ(count(), 0);
}

} // namespace
} // namespace tervan
