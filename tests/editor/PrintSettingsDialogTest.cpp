/*
 * Tests the print settings dialog by itself, without an editor window. The fixture opens it with
 * given settings, works its controls through their numeric ids and reads the outcome from a
 * recording owner, which gets one call when the dialog closes. OK hands over a TPrintSettings
 * while the other ways out hand over nothing, and both use the same code. Tests that open several
 * dialogs must delete each before opening the next, since the fixture keeps a pointer to just one.
 */
#include "editor/PrintSettingsDialog.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/MessageBus.h"
#include "tests/support/RecordingMessageSink.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tervan::test {
namespace {

using Dialog = TPrintSettingsDialog;

struct Owner : TDialogOwner {
    // A close without a result is stored as an empty optional, so codes and results keep the same
    // length. A result of another type makes any_cast throw, which fails the test.
    void DlgClosed(std::uint16_t code, const std::any& result) override {
        codes.push_back(code);
        results.push_back(result.has_value() ? std::optional(std::any_cast<TPrintSettings>(result))
                                             : std::nullopt);
    }
    std::vector<std::uint16_t> codes;
    std::vector<std::optional<TPrintSettings>> results;
};

class PrintSettingsDialogTest : public ::testing::Test {
protected:
    // Waits until the window is active, because the focus checks depend on it. An earlier dialog
    // must be gone by now: its pointer is overwritten here and would be lost.
    Dialog& Open(TPrintSettings settings) {
        dialog = new Dialog(nullptr, &owner, settings, [this] { ++setups; });
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return *dialog;
    }
    // Runs before the members are destroyed, so the owner outlives the dialog. If the dialog has
    // already deleted itself, the pointer is null and the delete does nothing.
    void TearDown() override { delete dialog.data(); }

    QRadioButton* Radio(int id) const { return FindControl<QRadioButton>(dialog, id); }
    QLineEdit* Field() const { return FindControl<QLineEdit>(dialog, Dialog::idScaleField); }
    QPushButton* Button(int id) const { return FindControl<QPushButton>(dialog, id); }
    // The checked boxes of 101 ... 104.
    std::vector<int> Checked() const {
        // Collected in ascending order, so the expected lists have to be written that way. 101 and
        // 102 choose the range, 103 and 104 the scaling, which normally gives one id from each
        // pair.
        std::vector<int> ids;
        for (int id = 101; id <= 104; ++id)
            if (Radio(id)->isChecked())
                ids.push_back(id);
        return ids;
    }

    Owner owner;
    // Becomes null when the dialog is deleted, by the test or by itself.
    QPointer<Dialog> dialog;
    // Counts the runs of the callback handed to the dialog, which button 501 sets off.
    int setups = 0;
    RecordingMessageSink boxes;
};

TEST_F(PrintSettingsDialogTest, EveryControlIsThereByItsId) {
    Open({});
    EXPECT_EQ(dialog->windowTitle(), "Printer");
    EXPECT_EQ(dialog->ResourceName(), "PRINTERSETTINGS");
    EXPECT_EQ(dialog->Hint(), 45);
    for (int id : {101, 102, 103, 104})
        EXPECT_NE(Radio(id), nullptr) << id;
    for (int id : {1, 2, 100, 501, 998})
        EXPECT_NE(Button(id), nullptr) << id;
    ASSERT_NE(FindControl<QComboBox>(dialog, Dialog::idPrinters), nullptr);
    // The list of printers is there but holds no entries.
    EXPECT_EQ(FindControl<QComboBox>(dialog, Dialog::idPrinters)->count(), 0);
    // Four characters make 9999 the largest scale that can be typed.
    EXPECT_EQ(Field()->maxLength(), 4);
    EXPECT_EQ(Radio(101)->text(), "&All objects");
    EXPECT_EQ(Radio(102)->text(), "&Selected objects");
    EXPECT_EQ(Radio(103)->text(), "&Fit to page");
    EXPECT_EQ(Radio(104)->text(), "S&cale");
    // Placed as the template places them: the scale field right of "S&cale",
    // the buttons in a row below the frames.
    EXPECT_LT(Radio(104)->geometry().right(), Field()->geometry().left());
    // bottom() is the last row still inside the widget; the 2 lets the two neighbours overlap by
    // up to two rows.
    EXPECT_LT(Radio(101)->geometry().bottom(), Radio(102)->geometry().top() + 2);
    EXPECT_EQ(Button(1)->geometry().top(), Button(2)->geometry().top());
    EXPECT_LT(Button(1)->geometry().right(), Button(2)->geometry().left());
    EXPECT_LT(Button(501)->geometry().right(), Button(998)->geometry().left());
    EXPECT_GT(Button(1)->geometry().top(), Radio(102)->geometry().bottom());

    QTest::mouseClick(Button(501), Qt::LeftButton);
    EXPECT_EQ(setups, 1);
}

TEST_F(PrintSettingsDialogTest, SetUpShowsTheSettings) {
    struct Case {
        TPrintSettings settings;
        std::vector<int> checked;
        const char* field;
    };
    // A scale of 0 stands for Fit to page and leaves the field empty; another value chooses Scale
    // and is shown. So {2, 0} checks 102 and 103, while {2, 9999} checks 102 and 104.
    const Case cases[] = {
        {{1, 0}, {101, 103}, ""},
        {{2, 0}, {102, 103}, ""},
        {{1, 250}, {101, 104}, "250"},
        {{2, 9999}, {102, 104}, "9999"},
    };
    for (const Case& c : cases) {
        Open(c.settings);
        EXPECT_EQ(Checked(), c.checked) << c.settings.Range << " " << c.settings.Scale;
        EXPECT_EQ(Field()->text().toStdString(), c.field);
        delete dialog.data();
    }
}

TEST_F(PrintSettingsDialogTest, TheScaleFieldAndScaleChoiceGoTogether) {
    enum Action { ClickScale, ClickField, TabIntoField, ClickFit };
    struct Case {
        const char* name;
        TPrintSettings settings;
        Action action;
        std::vector<int> checked;
        bool fieldFocused;
    };
    // The range must survive whatever happens to the scaling: the case that starts with range 2
    // still has 102 checked at the end.
    const Case cases[] = {
        {"clicking Scale focuses the field", {1, 0}, ClickScale, {101, 104}, true},
        {"clicking into the field chooses Scale", {1, 0}, ClickField, {101, 104}, true},
        {"tabbing into the field chooses Scale", {2, 0}, TabIntoField, {102, 104}, true},
        {"the field keeps Scale chosen", {1, 50}, ClickField, {101, 104}, true},
        {"Fit to page leaves the field", {1, 50}, ClickFit, {101, 103}, false},
    };
    for (const Case& c : cases) {
        Open(c.settings);
        switch (c.action) {
        case ClickScale:
            QTest::mouseClick(Radio(104), Qt::LeftButton);
            break;
        case ClickField:
            QTest::mouseClick(Field(), Qt::LeftButton);
            break;
        case TabIntoField:
            Radio(103)->setFocus();
            // Each Tab goes to the widget that has the focus at that moment. The limit of ten ends
            // the loop if the field is never reached, and the checks below then fail.
            for (int i = 0; i < 10 && !Field()->hasFocus(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case ClickFit:
            QTest::mouseClick(Radio(103), Qt::LeftButton);
            break;
        }
        EXPECT_EQ(Checked(), c.checked) << c.name;
        EXPECT_EQ(Field()->hasFocus(), c.fieldFocused) << c.name;
        // The next case needs a fresh dialog, with neither the focus nor the choices of this one.
        delete dialog.data();
    }
}

TEST_F(PrintSettingsDialogTest, OkReportsTheSettingsAndCloses) {
    Open({1, 0});
    QTest::mouseClick(Radio(102), Qt::LeftButton);
    QTest::mouseClick(Field(), Qt::LeftButton);
    // Typed key by key so that the length limit applies: the fifth digit is dropped and the
    // settings come out as {2, 1234}.
    QTest::keyClicks(Field(), "12345");
    EXPECT_EQ(Field()->text(), "1234");
    QTest::mouseClick(Button(1), Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes.empty());
    // Cancelling reports the same 2, so an owner has to look at the result to tell whether OK was
    // chosen.
    ASSERT_EQ(owner.codes, std::vector<std::uint16_t>{2});
    EXPECT_EQ(owner.results[0], (TPrintSettings{2, 1234}));
    EXPECT_FALSE(dialog->isVisible());
    // Closing hides the dialog at once but leaves its deletion to a posted event. No event loop
    // runs here, so that event is delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(PrintSettingsDialogTest, FitToPageIgnoresTheField) {
    Open({1, 0});
    // As a scale this text would be refused; with Fit to page chosen it must not even be looked
    // at.
    Field()->setText("x");
    Radio(103)->setChecked(true);
    dialog->Ok();
    EXPECT_EQ(owner.results.at(0), (TPrintSettings{1, 0}));
}

TEST_F(PrintSettingsDialogTest, AScaleThatIsNoWholeNumberOfAtLeastOneIsRefused) {
    // Digits alone are accepted. " 5" and "+5" are listed because common number parsers would take
    // them, and "0" because a scale of 0 already means Fit to page.
    for (const char* text : {"", "abc", "12a", " 5", "0", "-5", "+5", "1.5"}) {
        Open({1, 100});
        Field()->setText(text);
        // The focus is moved away first, so that finding it in the field afterwards shows the
        // dialog put it there for the correction.
        Button(1)->setFocus();
        QTest::mouseClick(Button(1), Qt::LeftButton);
        ASSERT_EQ(boxes.boxes.size(), 1u) << text;
        EXPECT_EQ(boxes.boxes[0].title, "Initialisation error");
        EXPECT_EQ(boxes.boxes[0].text, "Integer value expected for scale factor.");
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::None);
        EXPECT_TRUE(owner.codes.empty()) << text;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(Field()->hasFocus()) << text;
        // Each round expects exactly one box, so the one from this text must not be carried over.
        boxes.Clear();
        delete dialog.data();
    }
}

TEST_F(PrintSettingsDialogTest, CancelEscapeAndClosingReportNoResult) {
    // The three ways are the Cancel button, the Escape key and closing the window. The owner is
    // shared between them, so its records are emptied before each.
    for (int way = 0; way < 3; ++way) {
        owner.codes.clear();
        owner.results.clear();
        Open({2, 100});
        if (way == 0)
            QTest::mouseClick(Button(2), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        ASSERT_EQ(owner.codes, std::vector<std::uint16_t>{2}) << way;
        EXPECT_FALSE(owner.results[0].has_value());
        delete dialog.data();
    }
}

TEST_F(PrintSettingsDialogTest, AFocusRequestForItsOwnerBringsItForward) {
    Open({});
    dialog->hide();
    // An address other than the owner's. The three requests change one thing at a time: wrong
    // owner, wrong code, then both right, and just the last may show the dialog.
    TMessageBus::Instance().BroadcastDlgFocus(2, &owner + 1);
    EXPECT_FALSE(dialog->isVisible());
    TMessageBus::Instance().BroadcastDlgFocus(4, &owner);
    EXPECT_FALSE(dialog->isVisible());
    TMessageBus::Instance().BroadcastDlgFocus(2, &owner);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
} // namespace tervan::test
