/*
 * Compares path, text, file and message functions with literal results. Some tests change state
 * that outlives a single call: the PATH variable and the current message sink, which are saved
 * first and put back at the end, and files, which are kept in a temporary directory. The file test
 * uses one target twice, first with a writer dropped uncommitted and then with a committed one, so
 * the second half starts from the old content and mode.
 */
#include "platform/Environment.h"
#include "platform/AtomicFile.h"
#include "platform/MessageService.h"
#include "platform/TextCodec.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace tervan {
namespace {

TEST(EnvironmentTest, ExtensionIsAfterTheLastDotOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* extension;
        const char* replaced; // with "INP"
    };
    const Case cases[] = {
        {"amp.v2.gef", "gef", "amp.v2.INP"},
        {"/home/u/.local/amp", "", "/home/u/.local/amp.INP"},
        {"a:b.longext", "longext", "a:b.INP"},
        {"dir.d/name", "", "dir.d/name.INP"},
        {"name.", "", "name.INP"},
        {"x.OUT", "OUT", "x.INP"},
    };
    // A dot in a directory name does not count, so "/home/u/.local/amp" has no extension and gains
    // ".INP". A closing dot is reused: "name." becomes "name.INP", not "name..INP".
    for (const auto& c : cases) {
        EXPECT_EQ(Extension(c.path), c.extension) << c.path;
        EXPECT_EQ(ReplaceExtension(c.path, "INP"), c.replaced) << c.path;
    }
}

TEST(EnvironmentTest, PathIsSplitAtColonsWithoutEmptyEntries) {
    const std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // Splitting gives five fields, of which the first, third and last are empty; only "/a" and
    // "/b/c" remain, in their order.
    setenv("PATH", ":/a::/b/c:", 1);
    EXPECT_EQ(PathDirectories(), (std::vector<std::string>{"/a", "/b/c"}));
    setenv("PATH", saved.c_str(), 1);
}

TEST(EnvironmentTest, PathHelpers) {
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(AbsolutePath("/a/./b/../c"), "/a/c");
    EXPECT_EQ(AbsolutePath("/Mixed/Case"), "/Mixed/Case");
    // An absolute path comes back as the standard library normalises it,
    // whether it is taken apart or not.
    for (const char* path :
         {"/", "/a", "/a/", "/a/b.lib", "//a", "/a//b", "/a/.", "/a/./b", "/a/..", "/a/../b/",
          "/.hidden/x", "/a/.../b", "/a/b/..c", "/x/\xC3\xA9/y"})
        EXPECT_EQ(AbsolutePath(path), std::filesystem::path(path).lexically_normal().string())
            << path;
    EXPECT_TRUE(ExecutableDirectory().ends_with("/"));
    EXPECT_TRUE(UserDataDirectory().ends_with("/tervan/"));
}

TEST(TextCodecTest, InvalidUtf8IsReadAsWindows1252) {
    EXPECT_EQ(DecodeText("plain"), "plain");
    EXPECT_EQ(DecodeText("10\xC2\xB5"), "10\xC2\xB5"); // valid UTF-8 kept
    EXPECT_EQ(DecodeText("10\xB5"), "10\xC2\xB5");     // the old platform's micro sign
    EXPECT_EQ(DecodeText("\x80"), "\xE2\x82\xAC");     // euro sign
    // 0xC3 opens a two-byte sequence but "(" cannot continue it, and 0xFF never occurs in UTF-8.
    // Only the validity of the result is checked here.
    EXPECT_TRUE(IsValidUtf8(DecodeText("\xC3(\xFF")));
    // Valid runs around invalid bytes stay as they were; the owned variant
    // gives the same.
    EXPECT_EQ(DecodeText("a\xC2\xB5\xB5"
                         "b\xE2\x82\xAC\x80"),
              "a\xC2\xB5\xC2\xB5"
              "b\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(DecodeOwnedText(std::string("x\xB5")), "x\xC2\xB5");
    EXPECT_EQ(DecodeOwnedText(std::string("x\xC2\xB5")), "x\xC2\xB5");
}

TEST(AtomicFileTest, UncommittedWriterLeavesTheTargetAndNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir.Write("f", "old");
    chmod(path.c_str(), 0600);
    {
        // The inner block ends the writer's life without a Commit, so its destructor has run
        // before the directory is counted.
        AtomicFileWriter w(path);
        ASSERT_TRUE(w.IsOpen());
        w.Write("new");
    }
    EXPECT_EQ(test::TempDir::Read(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    AtomicFileWriter w(path);
    w.Write(std::string(200000, 'x')); // larger than the writer's buffer
    ASSERT_TRUE(w.Commit());
    // This writer is still alive, so the new content must be in place through Commit itself and
    // not through the destructor.
    EXPECT_EQ(test::TempDir::Read(path), std::string(200000, 'x'));
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // permissions kept
}

TEST(MessageServiceTest, WithoutASinkTheFirstButtonAnswers) {
    MessageSink* previous = SetMessageSink(nullptr);
    EXPECT_EQ(ShowMessage("t", "x", MsgIcon::Question, MsgButtons::YesNoCancel), MsgResult::Yes);
    EXPECT_EQ(ShowMessage("t", "x"), MsgResult::Ok);
    SetMessageSink(previous);
}

} // namespace
} // namespace tervan
