#include "editor/ImageDevice.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tervan {
namespace {

// Arcs on a 41 × 41 image, logical (0, 0) at its top-left corner and y up:
// the circle of radius 15 round logical (20, -20).
class ArcTest : public ::testing::Test {
protected:
    ArcTest() : image_(41, 41, QImage::Format_RGB32) { image_.fill(Qt::white); }

    void Draw(TVector32 start, TVector32 end) {
        TImageDevice device(image_, mapping_);
        device.SetPen({0, 0, 0});
        device.Arc({20, -20}, 15, start, end);
    }
    bool Black(int x, int y) const { return image_.pixelColor(x, y) == QColor(Qt::black); }

    QImage image_;
    TViewMapping mapping_{5000, 5000, 100};
};

TEST_F(ArcTest, WholeCircleIsSymmetricWithoutAStrayPixelWhereItsEndsMeet) {
    Draw({150, 0}, {150, 0});
    EXPECT_TRUE(Black(35, 20));
    EXPECT_TRUE(Black(5, 20));
    EXPECT_TRUE(Black(20, 5));
    EXPECT_FALSE(Black(20, 20));
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(Black(x, y), Black(40 - x, y));
            EXPECT_EQ(Black(x, y), Black(x, 40 - y));
        }
}

TEST_F(ArcTest, HalfArcDrawsOnlyItsHalf) {
    Draw({150, 0}, {-150, 0}); // 0 to 180 degrees: the upper half
    EXPECT_TRUE(Black(20, 5));
    EXPECT_FALSE(Black(20, 35));
}

} // namespace
} // namespace tervan
