/*
 * Tests the dialog for the postprocessor settings, from loading a header file to OK, Cancel, Help
 * and failed writes. The dialog fills its controls from the named header file; OK writes them
 * back, takes them over into the global Settings and reports to the owner, while Cancel reports
 * without a result. OwnerLog stands in for the owner, and the last test uses the real frame. A
 * dialog that closes deletes itself later, so the tests deliver the deferred deletion themselves
 * while the owner still exists.
 */
#include "GraphFixture.h"

#include "postprocessor/gui/PostprocDialog.h"
#include "resources/CommandIds.h"
#include "shell/HeaderFile.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/Help.h"
#include "tests/support/WriteFault.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cerrno>

namespace tervan::test {
namespace {

// Records, for each dialog closed, its code and whether a result came with it. It must outlive the
// dialogs that hold its address.
class OwnerLog : public TDialogOwner {
public:
    void DlgClosed(std::uint16_t code, const std::any& result) override {
        codes.push_back(code);
        results.push_back(result.has_value());
    }
    std::vector<std::uint16_t> codes;
    std::vector<bool> results;
};

// Reports the id of a missing control, which the bare pointer would not tell.
template <typename T> T* Control(QWidget* dialog, int id) {
    T* control = FindControl<T>(dialog, id);
    EXPECT_NE(control, nullptr) << id;
    return control;
}

TEST_F(GraphTest, PostprocessorSettingsRoundTripThroughTheHeaderFile) {
    THeaderInfo stored;
    stored.SkipFirstColumn = true;
    // The file keeps CR LF between lines while the edit control works with a bare LF. The text is
    // converted on loading and back again on OK.
    stored.HeaderLayout = "\\VARANALYSIS\\VAR\r\n\\TITLES";
    stored.PrintInPages = true;
    stored.SameHeader = false;
    stored.OtherHeader = "PAGE\\VAR";
    ASSERT_TRUE(WriteHeaderFile(stored, "TEST.HDR"));
    OwnerLog owner;
    auto* dialog = new TPostprocDialog(nullptr, &owner, "TEST.HDR");
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), "Postprocessor Settings");
    EXPECT_TRUE(Control<QCheckBox>(dialog, 300)->isChecked());
    EXPECT_EQ(Control<QPlainTextEdit>(dialog, 301)->toPlainText(), "\\VARANALYSIS\\VAR\n\\TITLES");
    EXPECT_TRUE(Control<QCheckBox>(dialog, 302)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, 305)->isChecked());
    // Enabled because printing in pages is on; the two header choices depend on that box.
    EXPECT_TRUE(Control<QRadioButton>(dialog, 304)->isEnabled());
    EXPECT_EQ(Control<QPlainTextEdit>(dialog, 306)->toPlainText(), "PAGE\\VAR");

    // Change everything, OK: the file and the current settings both hold it.
    Control<QCheckBox>(dialog, 300)->click();
    Control<QPlainTextEdit>(dialog, 301)->setPlainText("A\nB\\VAR");
    Control<QRadioButton>(dialog, 304)->click();
    // An emptied edit is stored as no other header at all, not as an empty string, hence the
    // nullopt expected below.
    Control<QPlainTextEdit>(dialog, 306)->clear();
    // Control 1 is OK, 2 is Cancel and 998 is Help.
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    THeaderInfo expected;
    expected.SkipFirstColumn = false;
    expected.HeaderLayout = "A\r\nB\\VAR";
    expected.PrintInPages = true;
    expected.SameHeader = true;
    expected.OtherHeader = std::nullopt;
    THeaderInfo read;
    EXPECT_TRUE(ReadHeaderFile(read, "TEST.HDR"));
    EXPECT_EQ(read, expected);
    EXPECT_EQ(Settings.HeaderInfo, expected);
    EXPECT_EQ(owner.codes, (std::vector<std::uint16_t>{8}));
    EXPECT_TRUE(dialog->isHidden());
    // Without a running event loop the deletion would stay in the queue, so it is delivered here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A header file that cannot be written keeps the old file and the current
// settings; the dialog stays open with its box shown.
TEST_F(GraphTest, PostprocessorSettingsThatCannotBeWrittenChangeNothing) {
    THeaderInfo stored;
    stored.HeaderLayout = "OLD\\VAR";
    ASSERT_TRUE(WriteHeaderFile(stored, "TEST.HDR"));
    const THeaderInfo current = Settings.HeaderInfo;
    using Step = WriteFault::Step;
    // One pass for each step at which writing can be made to fail, with a new dialog and the same
    // stored file every time.
    for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        OwnerLog owner;
        auto* dialog = new TPostprocDialog(nullptr, &owner, "TEST.HDR");
        dialog->show();
        Control<QPlainTextEdit>(dialog, 301)->setPlainText("NEW\\VAR");
        boxes.Clear();
        {
            // The fault lasts until the end of this block, so the checks below read the file
            // undisturbed.
            WriteFault fault(step, std::nullopt, ENOSPC);
            QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
        }
        EXPECT_EQ(boxes.boxes.size(), 1u);
        THeaderInfo read;
        EXPECT_TRUE(ReadHeaderFile(read, "TEST.HDR"));
        EXPECT_EQ(read, stored);
        EXPECT_EQ(Settings.HeaderInfo, current);
        EXPECT_TRUE(owner.codes.empty());
        EXPECT_TRUE(dialog->isVisible());
        // The dialog has stayed open and so has not scheduled its own deletion.
        delete dialog;
    }
}

TEST_F(GraphTest, PostprocessorSettingsEnableRulesAndCancel) {
    OwnerLog owner;
    auto* dialog = new TPostprocDialog(nullptr, &owner, "MISSING.HDR");
    boxes.Clear(); // the missing file's box
    dialog->show();
    auto* pages = Control<QCheckBox>(dialog, 302);
    auto* same = Control<QRadioButton>(dialog, 304);
    auto* other = Control<QRadioButton>(dialog, 305);
    auto* otherText = Control<QPlainTextEdit>(dialog, 306);
    EXPECT_FALSE(pages->isChecked());
    // Without printing in pages, the choice of header and its text have no use and are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{same, other, otherText})
        EXPECT_FALSE(w->isEnabled());
    pages->click();
    for (QWidget* w : std::initializer_list<QWidget*>{same, other, otherText})
        EXPECT_TRUE(w->isEnabled());
    same->setChecked(true);
    // Clicking into the other-header edit selects "Other header".
    dialog->activateWindow();
    // The focus reason stands in for a mouse click. The window is activated first, as a widget
    // gets the focus only in an active window.
    otherText->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(other->isChecked());
    EXPECT_FALSE(same->isChecked());
    pages->click();
    EXPECT_FALSE(otherText->isEnabled());
    HelpRequests().clear();
    QTest::mouseClick(Control<QPushButton>(dialog, 998), Qt::LeftButton);
    EXPECT_EQ(HelpRequests(), std::vector<int>{hcPostprocessor});

    const THeaderInfo before = Settings.HeaderInfo;
    QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
    // Cancel changes neither the settings nor the disk: the missing header file is not created.
    EXPECT_EQ(Settings.HeaderInfo, before);
    EXPECT_FALSE(IsHeaderFile("MISSING.HDR"));
    EXPECT_EQ(owner.codes, (std::vector<std::uint16_t>{8}));
    // The owner hears of a cancelled dialog under the same code, but without a result.
    EXPECT_EQ(owner.results, (std::vector<bool>{false}));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(GraphTest, TheFrameOpensThePostprocessorSettingsOnceForItsHeaderFile) {
    // Written before the first call of Frame(), which creates the frame; the header file's name
    // comes from this entry.
    dir.Write("DODADUDO.INI", "[POSTPROCESSOR]\r\nHeaders=NG.HDR\r\n");
    ASSERT_TRUE(WriteHeaderFile(NgspiceHeaderInfo(), "NG.HDR"));
    Frame().Command(cmPostprocessorSettings);
    // The flag 8 in OpenDialogs() is also the code the dialog reports on closing, and the frame
    // clears it then.
    EXPECT_EQ(Frame().OpenDialogs() & TDivuzFrame::dlgPostprocessor, 8);
    TPostprocDialog* dialog = Frame().findChild<TPostprocDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->HeaderFile(), "NG.HDR");
    EXPECT_EQ(dialog->Info(), NgspiceHeaderInfo());
    // An open graph window keeps its data when the settings change.
    TGraphWindow* window = Open(OutputText("  T  A", "0  1\n1  2\n"));
    Control<QPlainTextEdit>(dialog, 301)->setPlainText("nothing matches this");
    dialog->Ok();
    EXPECT_EQ(Frame().OpenDialogs() & TDivuzFrame::dlgPostprocessor, 0);
    // The new layout would match no table, but the rows read earlier are kept and the file is not
    // read again.
    EXPECT_EQ(window->Data().Rows.size(), 2u);
    EXPECT_EQ(Settings.HeaderInfo.HeaderLayout, "nothing matches this");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace tervan::test
