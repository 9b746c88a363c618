/*
 * Header files are built by hand as bytes and compared with what WriteHeaderFile produces, or
 * handed to ReadHeaderFile and IsHeaderFile. The fixture points the global Settings.ProgramDir at
 * a temporary directory, where bare file names are resolved, and collects message boxes so that
 * failures can be checked by their text. The later tests cover short, missing, foreign and
 * unwritable files, and what each leaves in the record or on disk.
 */
#include "shell/HeaderFile.h"

#include "shell/Settings.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace tervan {
namespace {

// Stores the low byte first, so 17 becomes the bytes 11 00 in hex. Only 16 bits are kept, so a
// value must stay below 65536.
std::string Word(unsigned w) {
    return {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}
// The length counts bytes, not characters. An empty string becomes two zero bytes, the same form
// in which a text of none is stored.
std::string Counted(const std::string& s) {
    return Word(static_cast<unsigned>(s.size())) + s;
}

// The order of the parts is the file format itself: three counted texts, then three flag words of
// two bytes each.
std::string HeaderBytes(const std::string& signature, const std::string& layout,
                        const std::string& other, unsigned skip, unsigned pages, unsigned same) {
    return Counted(signature) + Counted(layout) + Counted(other) + Word(skip) + Word(pages) +
           Word(same);
}

class HeaderFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings is shared by the whole process, so it is saved here and put back in TearDown,
        // or the temporary directory would leak into later tests.
        saved_ = Settings;
        Settings.ProgramDir = dir_.Path() + "/";
    }
    void TearDown() override { Settings = saved_; }

    test::TempDir dir_;
    test::RecordingMessageSink boxes_;
    TSettings saved_;
};

TEST_F(HeaderFileTest, WritesTheFormatByteForByteAndReadsItBack) {
    THeaderInfo info;
    info.SkipFirstColumn = true;
    info.HeaderLayout = "a\r\nb";
    info.PrintInPages = false;
    info.SameHeader = false;
    info.OtherHeader = "x";
    ASSERT_TRUE(WriteHeaderFile(info, "OUT.HDR")); // bare name: the program directory
    EXPECT_EQ(test::TempDir::Read(dir_.File("OUT.HDR")),
              HeaderBytes("Tervan HeaderInfo", "a\r\nb", "x", 1, 0, 0));

    THeaderInfo back;
    EXPECT_TRUE(ReadHeaderFile(back, dir_.File("OUT.HDR"))); // path with "/": as given
    EXPECT_EQ(back, info);
    EXPECT_TRUE(IsHeaderFile("OUT.HDR"));
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(HeaderFileTest, NoneIsStoredAsLengthZeroAndReadsBackAsNone) {
    THeaderInfo info; // both texts none
    ASSERT_TRUE(WriteHeaderFile(info, "EMPTY.HDR"));
    // The signature has 17 bytes; three length words and three flag words of two bytes each add
    // 12, giving 29.
    EXPECT_EQ(test::TempDir::Read(dir_.File("EMPTY.HDR")).size(), 17u + 12u);
    EXPECT_FALSE(IsHeaderFile("EMPTY.HDR")); // exactly signature + 12 bytes
    THeaderInfo back;
    // A leftover text would make the comparison below fail, so this shows that a stored length of
    // zero replaces it with none.
    back.HeaderLayout = "stale";
    EXPECT_TRUE(ReadHeaderFile(back, "EMPTY.HDR"));
    EXPECT_EQ(back, info);
}

TEST_F(HeaderFileTest, AnotherSignatureStillFillsTheRecord) {
    // This signature is also 17 bytes long, so it is refused for its content and not for its
    // length.
    dir_.Write("OTHER.HDR", HeaderBytes("Other HeaderInfo!", "L", "O", 1, 1, 0));
    THeaderInfo info;
    EXPECT_FALSE(ReadHeaderFile(info, "OTHER.HDR"));
    EXPECT_EQ(info.HeaderLayout, "L");
    EXPECT_EQ(info.OtherHeader, "O");
    EXPECT_TRUE(info.SkipFirstColumn);
    EXPECT_TRUE(info.PrintInPages);
    EXPECT_FALSE(info.SameHeader);
    EXPECT_FALSE(IsHeaderFile("OTHER.HDR"));
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(HeaderFileTest, ShortFileStopsAtTheFailedReadWithOneReadErrorBox) {
    // Signature and layout complete, the other header cut short.
    std::string bytes = Counted("Tervan HeaderInfo") + Counted("L") + Word(5) + "ab";
    // The last length word announces five bytes but only two follow, so the read fails inside the
    // other header, before the flags.
    dir_.Write("SHORT.HDR", bytes);
    THeaderInfo info;
    info.OtherHeader = "old";
    info.SkipFirstColumn = true;
    // The result is true because the signature matched; the failed read shows only in the box.
    EXPECT_TRUE(ReadHeaderFile(info, "SHORT.HDR"));
    EXPECT_EQ(info.HeaderLayout, "L");
    EXPECT_FALSE(info.OtherHeader);    // not read: none, never left over
    EXPECT_TRUE(info.SkipFirstColumn); // not read: keeps its value
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, "Disk Read Error");
}

TEST_F(HeaderFileTest, MissingFileShowsTheIoErrorAndClearsTheTexts) {
    test::CountingBeepSink beeps;
    THeaderInfo info;
    info.HeaderLayout = "old";
    info.OtherHeader = "old";
    EXPECT_FALSE(ReadHeaderFile(info, "NONE.HDR"));
    EXPECT_FALSE(info.HeaderLayout);
    EXPECT_FALSE(info.OtherHeader);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, "IO Error");
    EXPECT_EQ(boxes_.boxes[0].text, "File not found.");
    EXPECT_EQ(beeps.count, 1);
    EXPECT_FALSE(IsHeaderFile("NONE.HDR"));
    EXPECT_FALSE(IsHeaderFile(dir_.Path())); // a directory is no header file
}

TEST_F(HeaderFileTest, TextsOfTheOldPlatformAreDecoded) {
    // The single byte B5 becomes the two UTF-8 bytes C2 B5, so the decoded text is longer than the
    // length word in the file says.
    dir_.Write("OLD.HDR", HeaderBytes("Tervan HeaderInfo", "\xB5V", "", 0, 0, 1));
    THeaderInfo info;
    EXPECT_TRUE(ReadHeaderFile(info, "OLD.HDR"));
    EXPECT_EQ(info.HeaderLayout, "\xC2\xB5V");
}

TEST_F(HeaderFileTest, FullDiskKeepsTheOldFile) {
    // A file-size limit makes the write fail as a full disk would, even for root.
    dir_.Write("KEEP.HDR", "old");
    THeaderInfo info;
    // Well above the limit of 1000 bytes set below, yet still small enough for the 16-bit length
    // word.
    info.HeaderLayout = std::string(20000, 'x');
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without privileges.
    small.rlim_cur = 1000;
    // By default SIGXFSZ ends the process. It must be ignored before the limit applies, so that
    // the write returns an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = WriteHeaderFile(info, "KEEP.HDR");
    // The limit holds for the whole process, so it is lifted before any expectation can write
    // output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(test::TempDir::Read(dir_.File("KEEP.HDR")), "old");
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, "IO Error");
    EXPECT_EQ(boxes_.boxes[0].text, "Disk write error.");
}

TEST_F(HeaderFileTest, UncreatableFileShowsPathNotFound) {
    dir_.Write("plain", "");
    // Here the parent is a plain file, in the next call it does not exist; both give the same
    // text.
    EXPECT_FALSE(WriteHeaderFile(THeaderInfo{}, dir_.File("plain/X.HDR")));
    EXPECT_FALSE(WriteHeaderFile(THeaderInfo{}, dir_.File("missing/X.HDR")));
    ASSERT_EQ(boxes_.Texts(), (std::vector<std::string>{"Path not found.", "Path not found."}));
}

} // namespace
} // namespace tervan
