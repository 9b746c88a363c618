/*
 * Checks with real files that text survives the way from disk to memory and back, and that a
 * failure gives its result code or its message box. Each test makes its own TempDir, so the tests
 * share no files. A failed read is told by a number, a failed write by false and a box. The sink
 * that records boxes is not passed to WriteTextFile, so it has to exist before the call.
 */
#include "texteditor/TextFile.h"

#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace tervan {
namespace {

TEST(TextFileTest, LineEndsSurviveReadingAndWriting) {
    struct Case {
        const char* bytes;
        TLineEnd lineEnd;
        const char* text;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", TLineEnd::CrLf, "a\nb\n"},
        {"a\nb\n", TLineEnd::Lf, "a\nb\n"},
        {"a\nb", TLineEnd::Lf, "a\nb"},
        {"one line", DefaultLineEnd, "one line"},
        {"", DefaultLineEnd, ""},
        // Mixed files take the line end most of their lines have.
        {"a\r\nb\r\nc\n", TLineEnd::CrLf, "a\nb\nc\n"},
        {"a\nb\nc\r\n", TLineEnd::Lf, "a\nb\nc\n"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string path = dir.Write("f.inp", c.bytes);
        TTextFileContent content;
        ASSERT_EQ(ReadTextFile(path, content), 0);
        EXPECT_EQ(content.Text, c.text);
        EXPECT_EQ(content.LineEnd, c.lineEnd);
        ASSERT_TRUE(WriteTextFile(path, content.Text, content.LineEnd));
        std::string written = test::TempDir::Read(path);
        // A file with one kind of line end comes back byte for byte.
        if (std::string_view(c.bytes).find('c') == std::string_view::npos) {
            // The letter c occurs only in the two mixed inputs and so picks them out; they hold
            // two kinds of line end but are written with a single one.
            EXPECT_EQ(written, c.bytes);
        }
    }
}

TEST(TextFileTest, LargeTextIsWrittenWhole) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "R" + std::to_string(i) + " 1 2 1K\n";
    test::TempDir dir;
    std::string path = dir.File("big.inp");
    ASSERT_TRUE(WriteTextFile(path, text, TLineEnd::CrLf));
    TTextFileContent content;
    ASSERT_EQ(ReadTextFile(path, content), 0);
    EXPECT_EQ(content.Text, text);
    EXPECT_EQ(content.LineEnd, TLineEnd::CrLf);
}

TEST(TextFileTest, InvalidUtf8ReadsAsWindows1252) {
    test::TempDir dir;
    // A lone 0xB5 cannot begin a UTF-8 sequence, so the bytes count as Windows-1252, where it is
    // the micro sign; in UTF-8 that is 0xC2 0xB5.
    std::string path = dir.Write("f.inp", "R1 1 2 10\xb5\n");
    TTextFileContent content;
    ASSERT_EQ(ReadTextFile(path, content), 0);
    EXPECT_EQ(content.Text, "R1 1 2 10\xc2\xb5\n");
}

TEST(TextFileTest, UnreadableFileGivesItsCode) {
    test::TempDir dir;
    TTextFileContent content;
    // A failed read must leave the caller's content as it was.
    content.Text = "kept";
    EXPECT_EQ(ReadTextFile(dir.File("missing.inp"), content), 2);
    EXPECT_EQ(ReadTextFile(dir.Path(), content), 5);
    EXPECT_EQ(content.Text, "kept");
}

TEST(TextFileTest, FileThatCannotBeCreatedShowsIoError) {
    test::TempDir dir;
    // A plain file in the place of a directory makes the open fail whatever rights the user has.
    std::string notADirectory = dir.Write("plain", "x");
    test::RecordingMessageSink boxes;
    test::CountingBeepSink beeps;
    EXPECT_FALSE(WriteTextFile(notADirectory + "/f.inp", "new\n", TLineEnd::Lf));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "IO Error");
    EXPECT_EQ(boxes.boxes[0].text, "Path not found.");
    EXPECT_EQ(beeps.count, 1);
}

// A file size limit makes the writes fail after the file was created, as a
// full disk does.
TEST(TextFileTest, FailureWhileWritingShowsWriteErrorAndKeepsOldFile) {
    test::TempDir dir;
    std::string path = dir.Write("f.inp", "old\n");
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // A write past the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
    // the write return an error instead.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Just the soft limit goes down, so it can be raised again without privileges.
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    test::RecordingMessageSink boxes;
    bool ok = WriteTextFile(path, std::string(200000, 'x'), TLineEnd::Lf);
    // The limit holds for the whole process, so it is lifted before the checks below.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Disk Write Error");
    EXPECT_EQ(test::TempDir::Read(path), "old\n");
}

} // namespace
} // namespace tervan
