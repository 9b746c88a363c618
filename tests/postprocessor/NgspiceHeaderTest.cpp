#include "postprocessor/NgspiceHeader.h"
#include "shell/HeaderFile.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace tervan {
namespace {

// share/tervan/NGSPICE.HDR is the header file of NgspiceHeaderInfo(). Run
// with TERVAN_UPDATE_HDR=1 to write it again after the layout changed.
TEST(NgspiceHeaderTest, ShippedFileHoldsTheLayout) {
    const std::string shipped = test::SourceDir() + "/share/tervan/NGSPICE.HDR";
    if (std::getenv("TERVAN_UPDATE_HDR") != nullptr) {
        ASSERT_TRUE(WriteHeaderFile(NgspiceHeaderInfo(), shipped));
    }
    test::TempDir dir;
    ASSERT_TRUE(WriteHeaderFile(NgspiceHeaderInfo(), dir.File("N.HDR")));
    EXPECT_EQ(test::TempDir::Read(shipped), test::TempDir::Read(dir.File("N.HDR")));
    THeaderInfo read;
    ASSERT_TRUE(ReadHeaderFile(read, shipped));
    EXPECT_EQ(read, NgspiceHeaderInfo());
}

} // namespace
} // namespace tervan
