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

// Within a scope a name is looked for once: a file that appears later is not
// seen until the scope ends, and another program directory is asked afresh.
TEST_F(SearchFileTest, AScopeAnswersEachNameOnce) {
    const std::string programDir = program_.Path() + "/";
    std::string name;
    {
        const TSearchFileScope scope;
        name = "late.lib";
        EXPECT_FALSE(SearchFile(name, programDir));
        program_.Write("late.lib", "");
        name = "late.lib";
        EXPECT_FALSE(SearchFile(name, programDir));
        {
            const TSearchFileScope nested;
            name = "prog.lib";
            EXPECT_TRUE(SearchFile(name, programDir));
            EXPECT_EQ(name, program_.File("prog.lib"));
        }
        name = "late.lib";
        EXPECT_FALSE(SearchFile(name, programDir)); // the outer scope still remembers
        name = "prog.lib";                          // not the other directory's answer
        EXPECT_FALSE(SearchFile(name, path2_.Path()));
        EXPECT_EQ(name, "prog.lib");
    }
    name = "late.lib";
    EXPECT_TRUE(SearchFile(name, programDir));
    EXPECT_EQ(name, program_.File("late.lib"));
}

} // namespace
} // namespace tervan
