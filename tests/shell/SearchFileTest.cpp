#include "shell/SearchFile.h"

#include "tests/shell/ScopedProcessState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace tervan {
namespace {

// A working directory, a program directory and two PATH directories, each
// holding files, so a case can see which one a name is found in.
class SearchFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        work_.Write("here.lib", "");
        work_.Write("both.lib", "");
        program_.Write("both.lib", "");
        program_.Write("prog.lib", "");
        program_.Write("onpath", "");
        path1_.Write("onpath", "");
        path2_.Write("second", "");
        work_.Write("sub/dir.lib", "");
        state_ = std::make_unique<test::ScopedProcessState>(work_.Path(),
                                                            path1_.Path() + "::" + path2_.Path());
    }
    void TearDown() override { state_.reset(); }

    test::TempDir work_, program_, path1_, path2_;
    std::unique_ptr<test::ScopedProcessState> state_;
};

TEST_F(SearchFileTest, FindsInOrderAndReturnsTheFullPath) {
    struct Case {
        std::string name;
        std::string found; // empty: not found
    };
    const Case cases[] = {
        {"here.lib", work_.File("here.lib")},
        {"both.lib", work_.File("both.lib")}, // working directory before the program's
        {"prog.lib", program_.File("prog.lib")},
        {"onpath", program_.File("onpath")},        // program directory before PATH
        {"second", path2_.File("second")},          // empty PATH entries are skipped
        {"sub/dir.lib", work_.File("sub/dir.lib")}, // a name with "/" is tested as given
        {"./here.lib", work_.File("here.lib")},
        {program_.File("prog.lib"), program_.File("prog.lib")},
        {"dir.lib", ""}, // bare names are not looked for in subdirectories
        {"sub", ""},     // directories never count
        {"missing", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        bool found = SearchFile(name, program_.Path() + "/");
        EXPECT_EQ(found, !c.found.empty()) << c.name;
        EXPECT_EQ(name, found ? c.found : c.name) << c.name; // unchanged when not found
    }
}

TEST_F(SearchFileTest, WithoutAProgramDirectoryGoesStraightToPath) {
    std::string name = "onpath";
    ASSERT_TRUE(SearchFile(name, ""));
    EXPECT_EQ(name, path1_.File("onpath"));
}

} // namespace
} // namespace tervan
