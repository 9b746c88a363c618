#include "FrameFixture.h"

#include "shell/gui/LogoClient.h"

#include <QMdiSubWindow>

#include <sys/stat.h>
#include <unistd.h>

namespace tervan::test {
namespace {

// A file named from outside (command line, socket) opens as File Open would
// open it, and a name File Open would refuse gets File Open's box.
TEST_F(FrameTest, NamedFilesOpenByExtensionOrGetTheMissingFileBox) {
    const std::string design = dir.Write("amp.gef", "contents");
    const std::string text = dir.Write("notes", "x");
    const std::string folder = dir.File("folder.gef");
    ::mkdir(folder.c_str(), 0700);
    const std::string locked = dir.Write("locked.gef", "x");
    ::chmod(locked.c_str(), 0);
    struct Case {
        std::string path;
        std::string opens; // "" when a box is expected
    };
    std::vector<Case> cases = {
        {design, "editor " + design},
        {text, "text " + text},
        {dir.File("gone.gef"), ""},
        {folder, ""},
    };
    if (::geteuid() != 0) // root reads any file
        cases.push_back({locked, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        opened.clear();
        boxes.boxes.clear();
        Frame().OpenNamedFile(c.path);
        if (!c.opens.empty()) {
            EXPECT_EQ(opened, std::vector<std::string>{c.opens});
            EXPECT_TRUE(boxes.boxes.empty());
            continue;
        }
        EXPECT_TRUE(opened.empty());
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "File Error");
        EXPECT_EQ(boxes.boxes[0].text, "File does not exsist : \r" + c.path);
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Stop);
    }
}

// A design name that turns out to be a FIFO by the time it is opened (after
// the check above) gets the IO Error box and never stops the program waiting
// for a writer.
TEST_F(FrameTest, ADesignThatIsNoRegularFileGetsTheIoErrorBox) {
    const std::string fifo = dir.File("pipe.gef");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Frame().OpenFileByName(fifo);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "IO Error");
}

} // namespace
} // namespace tervan::test

namespace tervan::test {
namespace {

// New windows cascade from the client's corner and never leave its area.
TEST_F(FrameTest, NewWindowsCascadeInsideTheClientArea) {
    TDivuzFrame& frame = Frame();
    frame.show();
    for (int i = 0; i < 12; ++i)
        frame.NewFile();
    const QList<QMdiSubWindow*> windows = frame.Client()->subWindowList();
    ASSERT_EQ(windows.size(), 12);
    const int step = windows[1]->pos().x();
    EXPECT_GT(step, 0);
    const QRect area(QPoint(0, 0), frame.Client()->viewport()->size());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(area.contains(windows[i]->geometry()));
        if (i < 3) {
            EXPECT_EQ(windows[i]->pos(), QPoint(step * i, step * i));
        }
    }
    EXPECT_EQ(windows.back()->pos().x() % step, 0);
    EXPECT_LT(windows.back()->pos().x(), 11 * step); // it came back to the corner
}

} // namespace
} // namespace tervan::test
