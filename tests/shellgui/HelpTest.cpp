/*
 * Checks the help file format, the shipped manual and the viewer window that shows it. The parser
 * tests work on bytes alone: one follows the contexts and links of the shipped file, the other
 * writes a small file, reads it back and feeds the parser broken input. The viewer tests go
 * through ShowHelp or an F1 key press and then ask OpenHelpViewer() for the window, which stays
 * open between calls. The fixture therefore closes it after each test, and its sink collects the
 * message boxes.
 */
#include "shell/HelpContexts.h"
#include "shell/Settings.h"
#include "shell/gui/HelpFile.h"
#include "shell/gui/HelpViewer.h"
#include "shell/gui/HintDialog.h"
#include "shell/gui/WindowMakers.h"
#include "tests/shellgui/QtTestMain.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace tervan {
namespace {

QByteArray ShippedHelp() {
    QFile f(QString::fromStdString(test::ProgramDir() + "/zethelp.hlp"));
    // A failed open is reported here but does not stop the caller; the bytes are then empty, which
    // Parse refuses, so the caller's ASSERT ends the test.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(HelpFileTest, EveryContextTheCodeUsesHasItsOwnTopic) {
    QString error;
    const std::optional<THelpFile> file = THelpFile::Parse(ShippedHelp(), &error);
    ASSERT_TRUE(file) << error.toStdString();
    const QString contents = file->Topics().front().Id;
    for (const THelpContextEntry& c : HelpContexts) {
        SCOPED_TRACE(c.Context);
        EXPECT_TRUE(file->Contexts().count(c.Context));
        // Being listed is not enough: a context mapped to the contents page would pass the check
        // above and fail here.
        EXPECT_NE(file->TopicForContext(c.Context).Id, contents);
    }
    // The numbers the code does not use open the contents.
    EXPECT_EQ(file->TopicForContext(0).Id, contents);
    EXPECT_EQ(file->TopicForContext(99999).Id, contents);

    // Every link between topics names a topic, and every picture is inside.
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)\\s]+)\\)"));
    for (const THelpTopic& topic : file->Topics()) {
        // The pattern takes what stands between "](" and ")": [back](00-contents.md) gives
        // 00-contents.md. A part after # is cut off, so a link within the same page becomes empty
        // and is skipped, as is a target with a colon.
        for (auto it = link.globalMatch(topic.Markdown); it.hasNext();) {
            QString target = it.next().captured(1).section(u'#', 0, 0);
            if (target.contains(u':') || target.isEmpty())
                continue;
            SCOPED_TRACE(topic.Id.toStdString() + " -> " + target.toStdString());
            if (target.startsWith(QStringLiteral("images/"))) {
                // Pictures are stored without the folder: images/a.png is looked up as a.png,
                // seven characters less.
                EXPECT_TRUE(file->Images().count(target.mid(7)));
                continue;
            }
            target.chop(3); // ".md"
            // Links use page file names, topics use bare ids: 00-contents.md loses its ending,
            // then its leading number, and contents is looked up.
            target.remove(QRegularExpression(QStringLiteral("^\\d+-")));
            EXPECT_TRUE(file->Find(target));
        }
    }
}

TEST(HelpFileTest, RoundTripAndRefusals) {
    THelpFile file;
    // Lines starting with @ are directives in the file, so page text that starts that way, with
    // one @ or two, must come back unchanged instead of being read as one.
    file.AddTopic({"contents", "Contents", "# Contents\n@ at the start\n@@ twice\n"});
    file.AddTopic({"settings", "Settings", "# Settings\n\n[back](00-contents.md)\n"});
    file.AddContext(1001, "settings");
    // The byte 0x89 is not valid UTF-8 on its own, so the picture survives only if its bytes are
    // not handled as text.
    file.AddImage("a.png", QByteArray(300, '\x89'));
    const std::optional<THelpFile> back = THelpFile::Parse(file.Serialize());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Topics().size(), 2u);
    EXPECT_EQ(back->Topics()[0].Markdown, file.Topics()[0].Markdown);
    EXPECT_EQ(back->Topics()[1].Title, "Settings");
    EXPECT_EQ(back->TopicForContext(1001).Id, "settings");
    EXPECT_EQ(back->Images().at("a.png"), QByteArray(300, '\x89'));

    const char* bad[] = {
        "",
        "not a help file\n@topic a A\n",
        "TERVAN HELP 1\n",                             // no topic
        "TERVAN HELP 1\n@topic a A\n@topic a Again\n", // repeated topic
        "TERVAN HELP 1\n@topic a A\n@context x a\n",   // malformed context
        "TERVAN HELP 1\n@context 5 b\n@topic a A\n",   // context without its topic
        "TERVAN HELP 1\n@topic a A\n@frobnicate\n",    // unknown directive
        "TERVAN HELP 1\n@topic a/b A\n",               // not a topic name
    };
    for (const char* bytes : bad) {
        QString error;
        EXPECT_FALSE(THelpFile::Parse(bytes, &error)) << bytes;
        EXPECT_FALSE(error.isEmpty()) << bytes;
    }
}

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::App();
        Settings.ProgramDir = test::ProgramDir() + "/";
        RegisterHelpViewer();
    }
    void TearDown() override {
        // A viewer left open would be reused by the next test, along with its history.
        if (THelpViewer* v = OpenHelpViewer())
            v->close();
        QCoreApplication::processEvents();
    }
    static std::string HelpPath() { return test::ProgramDir() + "/zethelp.hlp"; }
    test::RecordingMessageSink boxes;
};

TEST_F(HelpViewerTest, OpensAtTheTopicWithHistoryLinksAndSearch) {
    ShowHelp(nullptr, HelpPath(), 1001);
    THelpViewer* viewer = OpenHelpViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->CurrentTopic().toStdString(), "settings");
    EXPECT_TRUE(viewer->Browser()->toPlainText().startsWith(QStringLiteral("Settings")));

    // A second call reuses the window.
    ShowHelp(nullptr, HelpPath(), 1002);
    EXPECT_EQ(OpenHelpViewer(), viewer);
    EXPECT_EQ(viewer->CurrentTopic().toStdString(), "analyses");

    // A link to another page, then back and forward.
    emit viewer->Browser()->anchorClicked(QUrl(QStringLiteral("00-contents.md")));
    EXPECT_EQ(viewer->CurrentTopic().toStdString(), "contents");
    // The pages seen so far are settings, analyses and contents, so two steps back reach settings,
    // a third changes nothing, and one step forward gives analyses.
    viewer->Back();
    EXPECT_EQ(viewer->CurrentTopic().toStdString(), "analyses");
    viewer->Back();
    EXPECT_EQ(viewer->CurrentTopic().toStdString(), "settings");
    viewer->Back(); // nothing further back
    EXPECT_EQ(viewer->CurrentTopic().toStdString(), "settings");
    viewer->Forward();
    EXPECT_EQ(viewer->CurrentTopic().toStdString(), "analyses");

    // An unknown context opens the contents; a link to no topic says so.
    viewer->ShowContext(4242);
    EXPECT_EQ(viewer->CurrentTopic().toStdString(), "contents");
    emit viewer->Browser()->anchorClicked(QUrl(QStringLiteral("nowhere.md")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The manual has no topic nowhere.");

    // Search lists the pages holding every word; nothing found says so.
    EXPECT_GE(viewer->Search(QStringLiteral("analysis")), 2);
    EXPECT_EQ(viewer->Search(QStringLiteral("xyzzy-never")), 0);
    EXPECT_EQ(viewer->TopicList()->count(), 1);
    viewer->ShowContents();
    EXPECT_GT(viewer->TopicList()->count(), 10);

    // Escape closes it.
    viewer->activateWindow();
    // The key goes to the text pane, not the window, so Escape has to work from inside the page.
    QTest::keyClick(viewer->Browser(), Qt::Key_Escape);
    // Outside a running event loop a deferred delete stays pending, so it is delivered by hand
    // before asking whether the viewer is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(OpenHelpViewer());
}

TEST_F(HelpViewerTest, ClosingTheMainWindowEndsTheProgramWhileHelpIsOpen) {
    QMainWindow frame;
    frame.show();
    ShowHelp(&frame, HelpPath(), 1001);
    ASSERT_TRUE(OpenHelpViewer());
    EXPECT_TRUE(OpenHelpViewer()->isVisible());
    // A program kept running by the help window fails instead of hanging;
    // the guard ends with the test, so it stops no later event loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    // The zero timer fires once exec() runs, so the close happens inside the loop it has to end.
    // Status 0 means the close ended it, 1 means the guard did.
    QTimer::singleShot(0, &frame, [&] { frame.close(); });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(HelpViewerTest, AMissingOrBrokenFileGivesABox) {
    test::TempDir dir;
    ShowHelp(nullptr, dir.File("none.hlp"), 1000);
    EXPECT_FALSE(OpenHelpViewer());
    ShowHelp(nullptr, dir.Write("bad.hlp", "TERVAN HELP 1\n@context 1 x\n@topic a A\n"), 1000);
    EXPECT_FALSE(OpenHelpViewer());
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, "Help");
    EXPECT_NE(boxes.boxes[0].text.find("Cannot show the help file " + dir.File("none.hlp")),
              std::string::npos);
    EXPECT_NE(boxes.boxes[1].text.find("Context 1 names the missing topic x"), std::string::npos);
}

TEST_F(HelpViewerTest, F1OverADialogOpensItsPage) {
    // The first two dialog names lead to their own pages; the third is unknown and falls back to
    // the contents.
    for (const auto& [resource, topic] :
         {std::pair{"STATISTICS", "statistics"}, std::pair{"SETTINGS", "settings"},
          std::pair{"NO_SUCH_DIALOG", "contents"}}) {
        THintDialog dialog(nullptr, resource, 37);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_F1);
        ASSERT_TRUE(OpenHelpViewer()) << resource;
        EXPECT_EQ(OpenHelpViewer()->CurrentTopic().toStdString(), topic);
    }
}

} // namespace
} // namespace tervan
