#include "platform/Profile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tervan {
namespace {

TEST(ProfileReadTest, ClassicValueSemantics) {
    const ProfileFile p = ProfileFile::FromText("; comment KEY=commented\r\n"
                                                "[Main]\r\n"
                                                "  Plain  =  some value  \r\n"
                                                "Tabbed=\tx\t\r\n"
                                                "Quoted=\"  kept blanks  \"\r\n"
                                                "Single='q'\r\n"
                                                "HalfQuoted=\"open\r\n"
                                                "Semi=a;b ; c\r\n"
                                                "Empty=\r\n"
                                                "First=1\r\n"
                                                "first=2\r\n"
                                                "no equals sign\r\n"
                                                "  ;Hidden=1\r\n"
                                                "Eq=a=b\r\n"
                                                "[Other]\r\n"
                                                "Plain=other\r\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"MAIN", "plain", "some value"},       // case-insensitive, blanks trimmed
        {"main", "TABBED", "x"},               // tabs are blanks too
        {"Main", "Quoted", "  kept blanks  "}, // quotes around the whole value go
        {"Main", "Single", "q"},
        {"Main", "HalfQuoted", "\"open"},
        {"Main", "Semi", "a;b ; c"}, // ";" inside a value belongs to it
        {"Main", "Empty", ""},
        {"Main", "First", "1"}, // the first occurrence wins
        {"Main", "Hidden", std::nullopt},
        {"Main", "comment KEY", std::nullopt},
        {"Main", "Eq", "a=b"},
        {"Other", "Plain", "other"},
        {"Main", "Missing", std::nullopt},
        {"Nowhere", "Plain", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.Find(c.section, c.key), c.value) << c.section << "/" << c.key;
}

// Look-ups go through a hash table of the lines: names that share a slot
// (bit 5 folds "@" onto "`" as it folds "A" onto "a"), later copies of a
// section or key, keys outside any section, a large file and a copied or
// moved profile must all still answer as a reading from the top does.
TEST(ProfileReadTest, LookupsAgreeWithTheFileOrder) {
    std::string text = "Outside=no\n"
                       "[S@]\nk@=at\nk`=grave\nK@=later\n"
                       "[s`]\nk@=other section\n"
                       "[S@]\nnew=in a later copy\n"
                       "[Big]\n";
    for (int i = 0; i < 3000; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
    const ProfileFile original = ProfileFile::FromText(text);
    // A short text lives inside the string object: a moved profile must not
    // keep pointing at the old one.
    ProfileFile small = ProfileFile::FromText("[a]\nb=c");
    const ProfileFile moved = std::move(small);
    const ProfileFile copied = original;
    for (const ProfileFile* p : {&original, &copied}) {
        EXPECT_EQ(p->Find("s@", "K@"), "at");
        EXPECT_EQ(p->Find("S@", "k`"), "grave");
        EXPECT_EQ(p->Find("S`", "k@"), "other section");
        EXPECT_EQ(p->Find("S@", "new"), std::nullopt);
        EXPECT_EQ(p->Find("", "Outside"), std::nullopt);
        for (int i : {0, 1, 1499, 2999})
            EXPECT_EQ(p->Find("big", "key" + std::to_string(i)), std::to_string(i * 7)) << i;
        EXPECT_EQ(p->Find("Big", "Key3000"), std::nullopt);
    }
    EXPECT_EQ(moved.Find("A", "B"), "c");
}

TEST(ProfileReadTest, DefaultsAndBufferCut) {
    const ProfileFile p = ProfileFile::FromText("[S]\nLong=abcdef\nEmpty=\n");
    EXPECT_EQ(p.GetString("S", "Long", "d", 1000), "abcdef");
    EXPECT_EQ(p.GetString("S", "Long", "d", 4), "abc"); // N-1 characters
    EXPECT_EQ(p.GetString("S", "Missing", "default", 4), "def");
    EXPECT_EQ(p.GetString("S", "Missing", "default", 100), "default");
    EXPECT_EQ(p.GetString("S", "Empty", "default", 100), ""); // present but empty
    EXPECT_EQ(p.GetString("S", "Long", "d", 1), "");
}

TEST(ProfileWriteTest, WritingChangesOnlyTheOneLine) {
    const std::string original = "; top comment\r\n"
                                 "[MAIN]\r\n"
                                 "Unknown = keep me\r\n"
                                 "ANGLE=45\r\n"
                                 "\r\n"
                                 "; between\r\n"
                                 "[POSTPROCESSOR]\r\n"
                                 "Headers=A.HDR\r\n"
                                 "\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    };
    const Case cases[] = {
        {"main", "angle", "90", // replaced in place, key spelling kept
         "; top comment\r\n[MAIN]\r\nUnknown = keep me\r\nANGLE=90\r\n\r\n; between\r\n"
         "[POSTPROCESSOR]\r\nHeaders=A.HDR\r\n\r\n"},
        {"MAIN", "SIMULATOR", "ngspice", // appended after the section's last line
         "; top comment\r\n[MAIN]\r\nUnknown = keep me\r\nANGLE=45\r\nSIMULATOR=ngspice\r\n\r\n"
         "; between\r\n[POSTPROCESSOR]\r\nHeaders=A.HDR\r\n\r\n"},
        {"POSTPROCESSOR", "Extra", "1",
         "; top comment\r\n[MAIN]\r\nUnknown = keep me\r\nANGLE=45\r\n\r\n; between\r\n"
         "[POSTPROCESSOR]\r\nHeaders=A.HDR\r\nExtra=1\r\n\r\n"},
        {"NEW", "Key", "v", // a new section at the end
         original + "[NEW]\r\nKey=v\r\n"},
    };
    for (const auto& c : cases) {
        ProfileFile p = ProfileFile::FromText(original);
        p.SetString(c.section, c.key, c.value);
        EXPECT_EQ(p.Text(), c.expected) << c.key;
        EXPECT_EQ(p.Find(c.section, c.key), c.value);
    }
}

TEST(ProfileWriteTest, KeepsLineEndsAndAMissingFinalLineEnd) {
    ProfileFile lf = ProfileFile::FromText("[A]\nx=1");
    lf.SetString("A", "x", "2");
    EXPECT_EQ(lf.Text(), "[A]\nx=2");
    lf.SetString("A", "y", "3");
    EXPECT_EQ(lf.Text(), "[A]\nx=2\ny=3\n");

    // A file that ends in a CR without its LF: the CR is no part of the value
    // and stays, until a line after it needs a whole line end.
    EXPECT_EQ(ProfileFile::FromText("[A]\nx=1\n\r").Text(), "[A]\nx=1\n\r");
    ProfileFile cr = ProfileFile::FromText("[A]\nx=1\r");
    EXPECT_EQ(cr.Find("A", "x"), "1");
    cr.SetString("A", "x", "2");
    EXPECT_EQ(cr.Text(), "[A]\nx=2\r");
    cr.SetString("A", "y", "3");
    EXPECT_EQ(cr.Text(), "[A]\nx=2\ny=3\n");
}

TEST(ProfileWriteTest, SaveCreatesAndReplacesTheFile) {
    test::TempDir dir;
    const std::string path = dir.File("DODADUDO.INI");
    ASSERT_TRUE(WriteProfileString(path, "MAIN", "OpenPath", "/home/u"));
    EXPECT_EQ(test::TempDir::Read(path), "[MAIN]\r\nOpenPath=/home/u\r\n");
    ASSERT_TRUE(WriteProfileString(path, "MAIN", "OpenPath", "/tmp"));
    EXPECT_EQ(GetProfileString(path, "main", "openpath", "", 1000), "/tmp");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// A file that is there but cannot be read is never replaced by the one key:
// a file too large to index (sparse here), a FIFO, a directory.
TEST(ProfileWriteTest, UnreadableFileIsNotReplaced) {
    test::TempDir dir;
    const std::string large = dir.File("LARGE.INI");
    { std::ofstream(large) << "[MAIN]\r\n"; }
    std::filesystem::resize_file(large, std::uint64_t{1} << 32);
    const std::string fifo = dir.File("FIFO.INI");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("DIR.INI"));
    for (const std::string& path : {large, fifo, dir.File("DIR.INI")}) {
        EXPECT_FALSE(ProfileFile::LoadForUpdate(path)) << path;
        EXPECT_FALSE(WriteProfileString(path, "MAIN", "ANGLE", "90")) << path;
    }
    EXPECT_EQ(std::filesystem::file_size(large), std::uint64_t{1} << 32);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // A missing file is an empty profile, which the write creates.
    const std::optional<ProfileFile> missing = ProfileFile::LoadForUpdate(dir.File("NEW.INI"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Text(), "");
}

TEST(ProfileWriteTest, FailedSaveLeavesTheOldFileWhole) {
    test::TempDir dir;
    const std::string path = dir.File("DODADUDO.INI");
    const std::string old = "[MAIN]\r\nANGLE=45\r\n";
    dir.Write("DODADUDO.INI", old);
    EXPECT_FALSE(WriteProfileString(dir.File("missing/DODADUDO.INI"), "MAIN", "ANGLE", "1"));

    // A file-size limit fails the write as a full disk would, even for root.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 8;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    bool saved_ok = WriteProfileString(path, "MAIN", "SIMULATOR", std::string(100, 's'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(test::TempDir::Read(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file is left behind";
}

} // namespace
} // namespace tervan
