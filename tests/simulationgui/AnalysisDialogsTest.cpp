/*
 * Drives the AC, transient and DC analysis dialogs through their controls, addressed by number,
 * and checks the record each gives its owner. A test opens a dialog on a record, types and clicks,
 * then looks at owner, which gathers the results and the codes sent with them, and at boxes, which
 * gathers the message boxes. In all three dialogs control 1 is OK and 998 is Help; the codes are 8
 * for AC, 64 for transient and 128 for DC. The DC tests add a library and a design, which have to
 * outlive the dialogs opened on them.
 */
#include "simulation/gui/ACAnalysisDialog.h"
#include "simulation/gui/DCAnalysisDialog.h"
#include "simulation/gui/TranAnalysisDialog.h"

#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/Help.h"
#include "shell/gui/MessageBus.h"
#include "tests/model/ModelFixture.h"
#include "tests/support/qt/DialogFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace tervan::test {
namespace {

class AnalysisDialogsTest : public DialogFixture {
protected:
    // Replaces the whole text at once with setText, so no key events are sent and textEdited is
    // not emitted; the id must belong to a line edit.
    static void Type(QWidget& d, int id, const QString& text) {
        FindControl<QLineEdit>(&d, id)->setText(text);
    }
    static bool Enabled(QWidget& d, int id) { return FindControl(&d, id)->isEnabled(); }
    static QString LabelText(QWidget& d, int id) { return FindControl<QLabel>(&d, id)->text(); }
    // The id of the control that has the focus inside the dialog.
    static int Focused(QWidget& d) {
        // QWidget::focusWidget gives the child that last took the focus, even while the dialog is
        // not the active window; it is null, and the result -1, when no child has had it.
        QWidget* w = d.focusWidget();
        return w ? ControlId(w) : -1;
    }
};

// ---- AC

TEST_F(AnalysisDialogsTest, ACOpensWithTheRecordAndSwitchesThePointsLabel) {
    TACAnalysis rec;
    rec.SweepType = TACAnalysis::Octave;
    rec.Points = "7";
    auto& d = Open<TACAnalysisDialog>(rec);
    EXPECT_EQ(d.windowTitle(), "AC Analysis");
    EXPECT_EQ(d.Hint(), 29);
    EXPECT_TRUE(FindControl<QRadioButton>(&d, 103)->isChecked());
    EXPECT_EQ(LabelText(d, 106), "&Pts/Oct");
    EXPECT_EQ(FindControl<QLineEdit>(&d, 105)->text(), "7");
    // The label changes its text with the sweep type but stays the buddy of the one points field,
    // so its shortcut keeps leading there.
    EXPECT_EQ(FindControl<QLabel>(&d, 106)->buddy(), FindControl<QLineEdit>(&d, 105));

    // The dialog opens on 103, so this order makes each click a real change and ends with a return
    // to the first choice.
    const std::pair<int, QString> switches[] = {
        {102, "Total &points"}, {104, "&Pts/Dec"}, {103, "&Pts/Oct"}};
    for (const auto& [radio, label] : switches) {
        Click(d, radio);
        EXPECT_EQ(LabelText(d, 106), label) << radio;
    }
    // Leaves the dialog on a sweep type other than the Octave it was opened with, so the result
    // below shows that the radio buttons are read back into the record.
    Click(d, 104);
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TACAnalysis>());
    // Comparing the whole list also proves that OK reports to the owner exactly once.
    EXPECT_EQ(owner.codes, std::vector<std::uint16_t>{8});
    EXPECT_EQ(owner.Last<TACAnalysis>()->SweepType, TACAnalysis::Decade);
}

TEST_F(AnalysisDialogsTest, ACSweepTypeOtherThanTwoOrThreeShowsLinear) {
    TACAnalysis rec;
    // A value that belongs to none of the radio buttons, as a damaged record might hold; the
    // dialog has to fall back to 102 and the label that goes with it.
    rec.SweepType = 7;
    auto& d = Open<TACAnalysisDialog>(rec);
    EXPECT_TRUE(FindControl<QRadioButton>(&d, 102)->isChecked());
    EXPECT_EQ(LabelText(d, 106), "Total &points");
}

TEST_F(AnalysisDialogsTest, ACEnableBoxSwitchesTheFields) {
    TACAnalysis rec;
    rec.Enabled = false;
    auto& d = Open<TACAnalysisDialog>(rec);
    // Labels are switched together with their fields: 106, for one, is the label of the points
    // field 105.
    const int fields[] = {102, 103, 104, 105, 106, 107, 108, 109, 110};
    for (int id : fields)
        EXPECT_FALSE(Enabled(d, id)) << id;
    Click(d, 101);
    for (int id : fields)
        EXPECT_TRUE(Enabled(d, id)) << id;
    // Record() is the dialog's working copy; it follows the enable box at once, without waiting
    // for OK.
    EXPECT_TRUE(d.Record().Enabled);
    Click(d, 101);
    EXPECT_FALSE(Enabled(d, 107));
    EXPECT_FALSE(d.Record().Enabled);
}

TEST_F(AnalysisDialogsTest, ACChecksItsFieldsInOrder) {
    struct Case {
        QString points, start, stop;
        std::string message; // empty: accepted
        int focus;
    };
    // The first case has three bad fields but expects only the message for the points, which
    // proves the order of the checks. A suffix without digits ("K") is refused like an empty
    // field. In the accepted case the blank is dropped and the suffix put in capitals: "1 k"
    // becomes "1K" and "10µ" becomes "10U".
    const Case cases[] = {
        {"x", "y", "z", "Integer value expected for number of point", 105},
        {"", "1", "2", "Integer value expected for number of point", 105},
        {"10", "1..", "2", "Integer value expected for \"Startfrequency\".", 107},
        {"10", "1", "", "Integer value expected for \"Stopfrequency\".", 108},
        {"10", "1", "K", "Integer value expected for \"Stopfrequency\".", 108},
        {"10", "1 k", "10µ", "", -1},
    };
    for (const Case& c : cases) {
        // The accepted case expects no box at all, so those of the refused cases before it must be
        // gone; the results are emptied for the same reason, as Last has to find this case's
        // record.
        boxes.Clear();
        owner.results.clear();
        // A default TACAnalysis is enabled, so its fields are checked; the transient and DC
        // records start disabled and need Enabled set first.
        auto& d = Open<TACAnalysisDialog>(TACAnalysis{});
        Type(d, 105, c.points);
        Type(d, 107, c.start);
        Type(d, 108, c.stop);
        Click(d, 1);
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.boxes.empty());
            ASSERT_TRUE(owner.Last<TACAnalysis>());
            EXPECT_EQ(owner.Last<TACAnalysis>()->StartFrequency, "1K");
            EXPECT_EQ(owner.Last<TACAnalysis>()->StopFrequency, "10U");
            continue;
        }
        ExpectFieldError(d, c.message, c.focus);
        // A refused OK leaves the dialog open, so it is dropped here before the next case opens
        // its own.
        d.Abandon();
    }
}

TEST_F(AnalysisDialogsTest, FieldsReadBeforeAFailureKeepTheirTextInTheCopy) {
    auto& d = Open<TACAnalysisDialog>(TACAnalysis{});
    Type(d, 105, "20");
    Type(d, 107, "bad");
    Click(d, 1);
    // The fields go into the working copy one by one as they pass, so the points are already
    // stored when the start frequency fails. Nothing is rolled back, and the owner's record is not
    // involved until OK succeeds.
    EXPECT_EQ(d.Record().Points, "20");
    // The user mends the field; OK then succeeds with everything typed.
    Type(d, 107, "5");
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TACAnalysis>());
    EXPECT_EQ(owner.Last<TACAnalysis>()->Points, "20");
    EXPECT_EQ(owner.Last<TACAnalysis>()->StartFrequency, "5");
}

TEST_F(AnalysisDialogsTest, DisabledAnalysisKeepsWhateverItsFieldsHold) {
    TACAnalysis rec;
    rec.Enabled = false;
    rec.Points = "garbage";
    auto& d = Open<TACAnalysisDialog>(rec);
    Click(d, 1);
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_TRUE(owner.Last<TACAnalysis>());
    // The whole record is compared: with the analysis disabled, OK neither checks the points
    // "garbage" nor changes them.
    EXPECT_EQ(*owner.Last<TACAnalysis>(), rec);
}

TEST_F(AnalysisDialogsTest, CancelEscapeAndCloseBoxGiveNoRecord) {
    // Way 0 is the Cancel button, 1 the Escape key and 2 the window's close box.
    for (int way = 0; way < 3; ++way) {
        owner.results.clear();
        auto& d = Open<TACAnalysisDialog>(TACAnalysis{});
        Type(d, 105, "55");
        if (way == 0)
            Click(d, 2);
        else if (way == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        // Every way of leaving reports once, with an empty result under the usual code, so the
        // owner can tell that the dialog is gone although the typed "55" is lost.
        ASSERT_EQ(owner.results.size(), 1u) << way;
        EXPECT_FALSE(owner.results[0].has_value());
        EXPECT_EQ(owner.codes.back(), 8);
    }
}

TEST_F(AnalysisDialogsTest, EnterIsOk) {
    auto& d = Open<TACAnalysisDialog>(TACAnalysis{});
    FindControl<QLineEdit>(&d, 105)->setFocus();
    // The key is sent to the line edit and not to the dialog, so this covers Enter pressed while
    // typing in a field.
    QTest::keyClick(FindControl<QLineEdit>(&d, 105), Qt::Key_Return);
    EXPECT_TRUE(owner.Last<TACAnalysis>());
}

TEST_F(AnalysisDialogsTest, HelpButtonsAskForTheirContexts) {
    // The request list is shared between tests, and the comparison below expects exactly the three
    // clicks made here.
    HelpRequests().clear();
    TDesign design;
    Click(Open<TACAnalysisDialog>(TACAnalysis{}), 998);
    // Only this dialog is kept in a variable: it refers to the local design, which is destroyed
    // when the test body ends, before the fixture's TearDown.
    auto& dc = Open<TDCAnalysisDialog>(design, TDCAnalysis{});
    Click(dc, 998);
    Click(Open<TTranAnalysisDialog>(TTranAnalysis{}), 998);
    EXPECT_EQ(HelpRequests(), (std::vector<int>{1002, 1003, 1004}));
    dc.Abandon(); // before the design goes
}

TEST_F(AnalysisDialogsTest, FocusBroadcastReachesOnlyTheMatchingDialog) {
    RecordingOwner other;
    auto& mine = Open<TACAnalysisDialog>(TACAnalysis{});
    auto* theirs = &OpenFor<TACAnalysisDialog>(other, TACAnalysis{});
    // Both dialogs are hidden first, so becoming visible again is the sign that a broadcast
    // reached one of them.
    mine.hide();
    theirs->hide();
    TMessageBus::Instance().BroadcastDlgFocus(64, &owner); // another kind
    EXPECT_FALSE(mine.isVisible());
    // Code and owner both have to match. The 64 above had the right owner but the wrong kind; here
    // the kind fits both dialogs and the owner decides between them.
    TMessageBus::Instance().BroadcastDlgFocus(8, &owner);
    EXPECT_TRUE(mine.isVisible());
    EXPECT_FALSE(theirs->isVisible());
}

TEST_F(AnalysisDialogsTest, LabelsReachTheirFieldsForKeyboardAndScreenReaders) {
    TTranAnalysis rec;
    rec.Enabled = true;
    auto& d = Open<TTranAnalysisDialog>(rec);
    const std::pair<int, int> pairs[] = {{102, 103}, {104, 105}, {106, 107}, {108, 109}};
    for (const auto& [label, field] : pairs)
        EXPECT_EQ(FindControl<QLabel>(&d, label)->buddy(), FindControl(&d, field)) << label;
    d.activateWindow();
    // Qt matches a label's Alt shortcut only in the active window, so the key press would be lost
    // if it were sent before the activation is complete.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier); // "Step &ceiling"
    EXPECT_EQ(Focused(d), 109);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(FindControl(&d, 109));
    ASSERT_TRUE(field);
    // The field has no text of its own to announce; its accessible name comes from the buddy
    // label, with the "&" removed.
    EXPECT_EQ(field->text(QAccessible::Name), "Step ceiling");
}

// ---- transient

TEST_F(AnalysisDialogsTest, TransientChecksRequiredAndOptionalFields) {
    struct Case {
        QString step, stop, noPrint, ceiling;
        std::string message;
        int focus;
    };
    // Step and stop are required, while the no-print time and the ceiling may stay empty, as the
    // last case shows for the former. Once something is typed there it is checked too: "q" and
    // "5IK" are refused, and "0.1n" is stored as "0.1N".
    const Case cases[] = {
        {"", "10", "", "", "Integer value expected for \"Starttime\".", 103},
        {"1", "MEG", "", "", "Integer value expected for \"Stoptime\".", 105},
        {"1", "10", "q", "", "Integer value expected for \"No print interval\".", 107},
        {"1", "10", "", "5IK", "Integer value expected for \"Step ceiling\".", 109},
        {"1", "10", "", "0.1n", "", -1},
    };
    TTranAnalysis rec;
    // A default transient record is disabled and would open with its fields switched off.
    rec.Enabled = true;
    for (const Case& c : cases) {
        boxes.Clear();
        owner.results.clear();
        auto& d = Open<TTranAnalysisDialog>(rec);
        EXPECT_EQ(d.windowTitle(), "Transient Analysis");
        Type(d, 103, c.step);
        Type(d, 105, c.stop);
        Type(d, 107, c.noPrint);
        Type(d, 109, c.ceiling);
        Click(d, 1);
        if (c.message.empty()) {
            ASSERT_TRUE(owner.Last<TTranAnalysis>());
            EXPECT_EQ(owner.Last<TTranAnalysis>()->NoPrintTime, "");
            EXPECT_EQ(owner.Last<TTranAnalysis>()->StepCeiling, "0.1N");
            EXPECT_EQ(owner.codes.back(), 64);
            continue;
        }
        ExpectFieldError(d, c.message, c.focus);
        d.Abandon();
    }
}

TEST_F(AnalysisDialogsTest, TransientEnableBoxSwitchesItsFields) {
    auto& d = Open<TTranAnalysisDialog>(TTranAnalysis{});
    // The range takes in labels and fields alike, which alternate from 102 to 109.
    for (int id = 102; id <= 109; ++id)
        EXPECT_FALSE(Enabled(d, id)) << id;
    Click(d, 101);
    for (int id = 102; id <= 109; ++id)
        EXPECT_TRUE(Enabled(d, id)) << id;
}

// ---- DC

class DCDialogTest : public AnalysisDialogsTest {
protected:
    // Adds two sources to the test library that differ in the first letter of DefText, capital V
    // against small v. The dialog lists only parts defined with the capital letter.
    void SetUp() override {
        library.emplace();
        auto source = TestLibrary::Resistor();
        source->Name = "&Voltage source";
        source->Parameters.DefText = "V\\nodes \\value1";
        ComponentLibrary.Append(std::move(source));
        auto lower = TestLibrary::Resistor();
        lower->Name = "&Odd source";
        lower->Parameters.DefText = "v\\nodes \\value1";
        ComponentLibrary.Append(std::move(lower));
    }
    void TearDown() override {
        // The order matters: dialogs left open by a test still refer to the design, and the
        // design's components were placed from the library. So the base class cleans up first,
        // then the design goes, and the library last.
        AnalysisDialogsTest::TearDown();
        design.reset();
        library.reset();
    }
    // Places a library part in the design, which owns it; the returned pointer is good until the
    // design destroys the object. All parts share one position, as the source list does not depend
    // on it.
    TComponent* Add(std::size_t index, const std::string& name) {
        auto* c = TComponent::Place(*design, index, {0, 0}, 1);
        c->Name = name;
        return c;
    }
    // Library positions of the two sources appended in SetUp, directly after the seven parts
    // TestLibrary brings; they shift if that number changes.
    static constexpr std::size_t kSource = 7, kLowerV = 8;
    std::optional<TestLibrary> library;
    std::unique_ptr<TDesign> design = std::make_unique<TDesign>();
};

TEST_F(DCDialogTest, ListsTheVoltageSourcesAndSelectsTheRecordsSource) {
    Add(kResistor, "R1");
    TComponent* v1 = Add(kSource, "V1");
    Add(kLowerV, "VX");
    TComponent* v2 = Add(kSource, "V2");
    // The meter, the resistor and the small-v source are there to be left out; only V1 and V2 may
    // appear, in the order they were placed.
    TMeter::Place(*design, 0, {50, 50}, 1);
    TDCAnalysis rec;
    rec.Enabled = true;
    rec.Source = v2;
    auto& d = Open<TDCAnalysisDialog>(*design, rec);
    auto* list = FindControl<QComboBox>(&d, 103);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "V1");
    EXPECT_EQ(list->itemText(1), "V2");
    EXPECT_EQ(list->currentIndex(), 1);
    // Picks the entry the record did not name, so the result must come from the list: index 0 has
    // to lead back to the component v1, not merely to its name.
    list->setCurrentIndex(0);
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TDCAnalysis>());
    EXPECT_EQ(owner.Last<TDCAnalysis>()->Source, v1);
    EXPECT_EQ(owner.codes.back(), 128);
}

TEST_F(DCDialogTest, ASourceNotInTheListSelectsTheFirstEntry) {
    Add(kSource, "V1");
    TDCAnalysis rec;
    // The record names a component that is in the design but is no voltage source, so the list
    // cannot show it and falls back to V1.
    rec.Source = Add(kResistor, "R1");
    auto& d = Open<TDCAnalysisDialog>(*design, rec);
    EXPECT_EQ(FindControl<QComboBox>(&d, 103)->currentIndex(), 0);
    for (int id = 102; id <= 109; ++id)
        EXPECT_FALSE(Enabled(d, id)) << id;
}

TEST_F(DCDialogTest, WithoutASourceAnEnabledDCAnalysisEndsDisabled) {
    Add(kResistor, "R1");
    TDCAnalysis rec;
    rec.Enabled = true;
    auto& d = Open<TDCAnalysisDialog>(*design, rec);
    // With an empty list OK does not hold the dialog open as a bad field does: it shows one
    // information box and still hands over the record, with Enabled cleared.
    Click(d, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Error");
    EXPECT_EQ(boxes.boxes[0].text,
              "You must have at least one source in your design to preform a DC analysis.");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Information);
    ASSERT_TRUE(owner.Last<TDCAnalysis>());
    EXPECT_FALSE(owner.Last<TDCAnalysis>()->Enabled);
}

TEST_F(DCDialogTest, ChecksTheVoltagesInOrder) {
    Add(kSource, "V1");
    struct Case {
        QString start, stop, step;
        std::string message;
        int focus;
    };
    // Again all fields of the first case are bad and only the first is reported. Negative voltages
    // are accepted, and a decimal comma is stored as a point: "0,5" becomes "0.5".
    const Case cases[] = {
        {"a", "b", "c", "Integer value expected for \"Start voltage\".", 105},
        {"0", "", "c", "Integer value expected for \"Stop voltage\".", 107},
        {"0", "5", "", "Integer value expected for \"Step\".", 109},
        {"-1", "5", "0,5", "", -1},
    };
    TDCAnalysis rec;
    rec.Enabled = true;
    for (const Case& c : cases) {
        boxes.Clear();
        owner.results.clear();
        auto& d = Open<TDCAnalysisDialog>(*design, rec);
        Type(d, 105, c.start);
        Type(d, 107, c.stop);
        Type(d, 109, c.step);
        Click(d, 1);
        if (c.message.empty()) {
            ASSERT_TRUE(owner.Last<TDCAnalysis>());
            EXPECT_EQ(owner.Last<TDCAnalysis>()->Step, "0.5");
            continue;
        }
        ExpectFieldError(d, c.message, c.focus);
        d.Abandon();
    }
}

TEST_F(DCDialogTest, ASourceDestroyedWhileOpenLeavesTheList) {
    TComponent* v1 = Add(kSource, "V1");
    TComponent* v2 = Add(kSource, "V2");
    TDCAnalysis rec;
    rec.Enabled = true;
    rec.Source = v1;
    auto& d = Open<TDCAnalysisDialog>(*design, rec);
    // The record's source vanishes under the open dialog, which must drop the entry at once or be
    // left with a dangling pointer. V2 then becomes the selection, and OK returns it in place of
    // v1.
    design->DestroyObject(v1);
    auto* list = FindControl<QComboBox>(&d, 103);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), "V2");
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TDCAnalysis>());
    EXPECT_EQ(owner.Last<TDCAnalysis>()->Source, v2);
}

} // namespace
} // namespace tervan::test
