// Every way a save can fail, for every kind of file the program saves: a
// failing write (each one in turn), sync or rename through the atomic
// writer's seam, a directory that may not be written, a directory or a
// read-only file in the file's place, a directory that vanished. Each leaves
// the old file as it was, nothing beside it, and shows its box.

#include "library/LibraryLoader.h"
#include "platform/Profile.h"
#include "shell/HeaderFile.h"
#include "shell/SettingsReader.h"
#include "simulation/DesignDocument.h"
#include "simulation/NetlistConverter.h"
#include "texteditor/TextFile.h"

#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace tervan {
namespace {

namespace fs = std::filesystem;
using Step = AtomicFileWriter::Step;

struct Saver {
    const char* kind;
    const char* name;                             // the file's name
    std::function<bool(const std::string&)> save; // false after its box
    bool showsBoxes;                              // settings report through their caller
    // The boxes: of a failure while writing, of a file that cannot be
    // created, and the text for a read-only file.
    const char* writeBox = "Disk Write Error";
    const char* createBox = "IO Error";
    const char* readOnlyText = "File access denied.";
    bool synced = true; // a netlist, made again for every run, is not flushed to disk
};

std::vector<Saver> Savers(const TDesignDocument& doc) {
    return {
        // A design that may not be written at all shows the disk write box too.
        {"design", "d.gef", [&doc](const std::string& path) { return doc.Write(path); }, true,
         "Disk Write Error", "Disk Write Error",
         "Unable to write to file. Disk might be full or write protected. Fix the problem and "
         "retry."},
        {"text", "t.inp",
         [](const std::string& path) {
             return WriteTextFile(path, std::string(5000, 'x') + "\nend\n", TLineEnd::CrLf);
         },
         true},
        {"settings", "s.ini",
         [](const std::string& path) { return WriteProfileString(path, "MAIN", "ANGLE", "90"); },
         false},
        {"header", "h.hdr",
         [](const std::string& path) {
             THeaderInfo info;
             info.HeaderLayout = "FREQ V(2)";
             return WriteHeaderFile(info, path);
         },
         true, "IO Error"}, // the writes go out at the close, whose error has the IO box
        {"netlist", "n.inp",
         [&doc](const std::string& path) {
             return WriteNetlist(doc.Design, doc.Analyses, path).has_value();
         },
         true, "Disk Write Error", "Simmulation error", "Could not create the convert object",
         false},
    };
}

struct Fault {
    std::string what;
    std::function<std::unique_ptr<test::WriteFault>()> inject;
    std::string box; // the expected box's title
};

class SaveFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            test::RecordingMessageSink quiet;
            InitialiseSettings(test::ProgramDir());
            LoadComponentLibrary();
        }
        ASSERT_EQ(doc.Read(test::ProgramDir() + "/examples/rc-lowpass.gef"), dfOk);
    }
    void TearDown() override { ReleaseComponentLibrary(); }
    TDesignDocument doc;
    test::RecordingMessageSink boxes;
};

std::size_t Entries(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

TEST_F(SaveFailureTest, AFailedSaveLeavesTheOldFileAndShowsItsBox) {
    for (const Saver& saver : Savers(doc)) {
        test::TempDir dir;
        const std::string path = dir.File(saver.name);
        // The writes of a good save, to fail each in turn.
        int writes = test::CountWrites([&] { ASSERT_TRUE(saver.save(path)) << saver.kind; });
        ASSERT_GE(writes, 1) << saver.kind;
        std::vector<Fault> faults;
        for (int i = 0; i < writes; ++i)
            faults.push_back(
                {"write " + std::to_string(i),
                 [i] { return std::make_unique<test::WriteFault>(Step::Write, i, ENOSPC); },
                 saver.writeBox});
        faults.push_back({"size limit",
                          [] { return std::make_unique<test::WriteFault>(Step::Write, 0, EFBIG); },
                          saver.writeBox});
        if (saver.synced)
            faults.push_back({"sync",
                              [] { return std::make_unique<test::WriteFault>(Step::Sync, 0, EIO); },
                              saver.writeBox});
        faults.push_back({"rename",
                          [] { return std::make_unique<test::WriteFault>(Step::Rename, 0, EIO); },
                          saver.writeBox});
        // A directory that may not be written (also for the superuser, who
        // may write anywhere).
        faults.push_back(
            {"read-only directory",
             [] { return std::make_unique<test::WriteFault>(Step::Create, 0, EACCES); },
             saver.createBox});

        for (const Fault& fault : faults) {
            boxes.Clear();
            const std::string old = test::TempDir::Read(path);
            {
                auto injected = fault.inject();
                EXPECT_FALSE(saver.save(path)) << saver.kind << ", " << fault.what;
            }
            EXPECT_EQ(test::TempDir::Read(path), old) << saver.kind << ", " << fault.what;
            EXPECT_EQ(Entries(dir.Path()), 1u) << saver.kind << ", " << fault.what;
            if (saver.showsBoxes) {
                ASSERT_EQ(boxes.boxes.size() > 0, true) << saver.kind << ", " << fault.what;
                EXPECT_EQ(boxes.boxes.back().title, fault.box) << saver.kind << ", " << fault.what;
            }
        }

        // A read-only file, a directory in the file's place, a vanished
        // directory: real ones.
        boxes.Clear();
        const std::string old = test::TempDir::Read(path);
        chmod(path.c_str(), 0444);
        EXPECT_FALSE(saver.save(path)) << saver.kind << ", read-only file";
        EXPECT_EQ(test::TempDir::Read(path), old) << saver.kind;
        if (saver.showsBoxes) {
            ASSERT_FALSE(boxes.boxes.empty()) << saver.kind;
            EXPECT_EQ(boxes.boxes.back().text, saver.readOnlyText) << saver.kind;
        }
        const std::string directory = dir.File("in-place");
        fs::create_directory(directory);
        EXPECT_FALSE(saver.save(directory)) << saver.kind << ", directory in place";
        EXPECT_TRUE(fs::is_directory(directory)) << saver.kind;
        EXPECT_TRUE(fs::is_empty(directory)) << saver.kind;
        EXPECT_FALSE(saver.save(dir.File("gone/") + saver.name)) << saver.kind << ", no directory";
        EXPECT_EQ(Entries(dir.Path()), 2u) << saver.kind;
    }
}

} // namespace
} // namespace tervan
