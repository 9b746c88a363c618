/*
 * Drives the component, meter, subcircuit and statistics dialogs through their numbered controls
 * and checks what they show, refuse and hand back. A test places objects in the shared design,
 * opens a dialog, edits its fields and clicks button 1. A refusal is checked by message box and
 * focused field; an accepted entry arrives as a result in the owner, and StoreProperties then
 * applies it to the object. The fixture's library files and its extra definition must be in place
 * before a dialog opens, because the lists and rows are built from them.
 */
#include "editor/ComponentPropertiesDialog.h"
#include "editor/MeterDialog.h"
#include "editor/StatisticsDialog.h"
#include "editor/SubcircuitPropertiesDialog.h"

#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/MessageBus.h"
#include "tests/model/ModelFixture.h"
#include "tests/support/qt/DialogFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace tervan::test {
namespace {

class PropertiesDialogsTest : public DialogFixture {
protected:
    void SetUp() override {
        // Each line is one parsing case: QX has upper-case keywords, dx is indented and lower
        // case, odd follows two spaces and so yields an empty name, and QIN lies inside a
        // subcircuit and must not be listed. The names offered are therefore "", DX and QX.
        models = library.Dir().Write("models.lib", ".MODEL QX NPN\r\n"
                                                   "  .model dx d (is=1)\r\n"
                                                   ".model  odd\r\n"
                                                   ".subckt INNER 1 2\r\n"
                                                   ".model QIN npn\r\n"
                                                   ".ends\r\n");
        // NESTED lies inside OUTER, so only OUTER and AMP may be offered. OUTER comes first in the
        // file, which lets the expected order AMP, OUTER prove the sorting.
        circuits = library.Dir().Write("circuits.lib", ".subckt OUTER 1 2\r\n"
                                                       ".SUBCKT NESTED 3 4\r\n"
                                                       ".ends nested\r\n"
                                                       ".ends outer\r\n"
                                                       ".subckt AMP 1 2 3\r\n"
                                                       ".ends\r\n");
        TComponentDef& transistor = ComponentLibrary.At(kTransistor);
        transistor.Parameters.Params[0].LibraryFile = models;
        transistor.Parameters.Params[1].Label = "Area";
        // Definition 7: a value, an optional value, a string, an optional
        // model and a subcircuit: every kind of row.
        auto def = TestLibrary::Resistor();
        def->Name = "&Mixed";
        // The placeholders follow the order of Params: the resistor's own value, then the optional
        // value, string, model and circuit added below. Keep both in step when adding a kind.
        def->Parameters.DefText = "Z\\nodes \\value \\value \\string \\model \\circuit";
        // Taken by value, so making it optional and relabelling it leaves the resistor's first
        // parameter required.
        TParamDef optionalValue = def->Parameters.Params[0];
        optionalValue.Optional = true;
        optionalValue.Label = "Offset";
        optionalValue.Unit = "V";
        TParamDef text;
        text.Kind = pkString;
        text.Label = "Remark";
        TParamDef model;
        model.Kind = pkModel;
        model.Optional = true;
        model.LibraryFile = models;
        TParamDef circuit;
        circuit.Kind = pkCircuit;
        circuit.LibraryFile = circuits;
        def->Parameters.Params.insert(def->Parameters.Params.end(),
                                      {optionalValue, text, model, circuit});
        ComponentLibrary.Append(std::move(def));
    }
    static QStringList Items(QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
    // Everything goes to the same point, since the dialogs under test don't depend on position.
    // The design keeps the object; callers must not delete it.
    TComponent* Place(std::size_t index, const std::string& name) {
        TComponent* c = TComponent::Place(design, index, {0, 0}, 1);
        c->Name = name;
        return c;
    }

    // Must equal the index that Append gives the definition in SetUp. It holds while the test
    // library has exactly seven definitions before it, 0 to 6.
    static constexpr std::size_t kMixed = 7;
    TestLibrary library;
    TDesign design;
    std::string models, circuits;
};

// ---- component properties

TEST_F(PropertiesDialogsTest, RowsFollowTheDefinition) {
    TComponent* c = Place(kMixed, "Z1");
    // One entry per parameter, in the definition's order. The nullopt is an unset optional value
    // and shows as an empty field; NOSUCH is in no library, to test a value the list can't match.
    c->Values = {std::string("1K"), std::nullopt, std::string("NOTE"), std::string("NOSUCH"),
                 std::string("AMP")};
    auto& d = Open<TComponentPropertiesDialog>(*c);
    EXPECT_EQ(d.windowTitle(), "Properties");
    EXPECT_EQ(d.Hint(), 30);
    EXPECT_TRUE(c->Flags & ofDialogOpen);
    EXPECT_EQ(Edit(d, 200)->text(), "Z1");
    EXPECT_EQ(Edit(d, 201)->text(), "1K");
    EXPECT_EQ(Edit(d, 202)->text(), "");
    EXPECT_EQ(Edit(d, 203)->text(), "NOTE");
    QStringList labels;
    // Labels are found through their buddy field, and the ids form the outer loop, so the result
    // is in row order whatever order findChildren returns. Id 200 is the name and 201 to 205 are
    // the five parameters.
    for (int id : {200, 201, 202, 203, 204, 205})
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->buddy() == FindControl(&d, id))
                labels << label->text();
    EXPECT_EQ(labels, (QStringList{"&Name", "Resistance (Ohm)", "Offset (V)", "Remark", "&Model",
                                   "&Subcircuit"}));
    // Models outside subcircuits, upper-cased and sorted; an optional list
    // offers "<none>"; two spaces after the keyword give an empty name.
    auto* model = FindControl<QComboBox>(&d, 204);
    EXPECT_EQ(Items(model), (QStringList{"", "<none>", "DX", "QX"}));
    EXPECT_EQ(model->currentIndex(), 0) << "a value matching no entry shows the first";
    auto* circuit = FindControl<QComboBox>(&d, 205);
    EXPECT_EQ(Items(circuit), (QStringList{"AMP", "OUTER"}));
    EXPECT_EQ(circuit->currentText(), "AMP");
    // Labels and frames show the definition.
    QStringList texts;
    for (QLabel* label : d.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("&Mixed"));
    EXPECT_TRUE(texts.contains("Hier de nodes"));
}

TEST_F(PropertiesDialogsTest, ChecksInOrderWithTheirMessagesAndFocus) {
    // One attempt at the dialog: the texts to enter, the expected message and the id of the field
    // that must get the focus. The focus is not used for an accepted case.
    struct Case {
        QString name, value, optionalValue, remark;
        std::string message; // empty: accepted
        int focus;
    };
    // Each refused row has a single bad field, so message and focus can only come from that field.
    // An empty optional value passes, yet "1.." in it is refused: optional means it may be blank,
    // not that its content goes unchecked.
    const Case cases[] = {
        {"X1", "1K", "", "A", "Invalid first character of 'Name' field.", 200},
        {"", "1K", "", "A", "Invalid first character of 'Name' field.", 200},
        {"Z", "1K", "", "A", "The 'Name' field must be longer than one character.", 200},
        {"Z2", "abc", "", "A", "Parameter must be an valid number", 201},
        {"Z2", "", "", "A", "Parameter field is not .", 201},
        {"Z2", "1K", "1..", "A", "Parameter must be an valid number", 202},
        {"Z2", "1K", "", "", "Parameter is verplicht.", 203},
        {"z2", "1 meg", "", "a b", "", -1},
    };
    TComponent* c = Place(kMixed, "Z1");
    for (const Case& k : cases) {
        // Boxes and results are emptied for each case, so a message or result left by an earlier
        // one can't satisfy the checks.
        boxes.Clear();
        owner.results.clear();
        auto& d = Open<TComponentPropertiesDialog>(*c);
        // The field opens with the current name, and keyClicks adds to what is there, so it has to
        // be emptied first.
        Edit(d, 200)->clear();
        QTest::keyClicks(Edit(d, 200), k.name); // typed, so in upper case
        // Set by program and not typed, so "1 meg" reaches the dialog in lower case. The stored
        // "1MEG" then shows the dialog's own normalising, not the upper-case input.
        Edit(d, 201)->setText(k.value);
        Edit(d, 202)->setText(k.optionalValue);
        Edit(d, 203)->clear();
        QTest::keyClicks(Edit(d, 203), k.remark);
        Click(d, 1);
        if (!k.message.empty()) {
            ExpectFieldError(d, k.message, k.focus);
            // A refused dialog is still open; it is dropped here because the next case opens
            // another on the same component.
            d.Abandon();
            continue;
        }
        EXPECT_TRUE(boxes.boxes.empty());
        ASSERT_TRUE(owner.Last<TPropertiesResult>());
        EXPECT_EQ(owner.codes.back(), 32);
        ASSERT_TRUE(StoreProperties(design, *owner.Last<TPropertiesResult>()));
        EXPECT_EQ(c->Name, "Z2");
        // No case touches the two lists, so entries 3 and 4 are what the lists showed on opening.
        // The optional model's empty entry becomes nullopt, while the required subcircuit gives
        // AMP, the first of the sorted names.
        ASSERT_EQ(c->Values.size(), 5u);
        EXPECT_EQ(c->Values[0], "1MEG"); // normalised, without spaces
        EXPECT_EQ(c->Values[1], std::nullopt);
        EXPECT_EQ(c->Values[2], "A B");        // a string as typed (upper-case input)
        EXPECT_EQ(c->Values[3], std::nullopt); // the empty first entry
        EXPECT_EQ(c->Values[4], "AMP");
        EXPECT_FALSE(c->Flags & ofDialogOpen);
    }
}

TEST_F(PropertiesDialogsTest, TypedNamesAreUpperCaseAndLongNamesCut) {
    TComponent* c = Place(kResistor, "R1");
    auto& d = Open<TComponentPropertiesDialog>(*c);
    Edit(d, 200)->clear();
    QTest::keyClicks(Edit(d, 200), "r12");
    EXPECT_EQ(Edit(d, 200)->text(), "R12");
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TPropertiesResult>());
    EXPECT_EQ(owner.Last<TPropertiesResult>()->Name, "R12");

    auto& again = Open<TComponentPropertiesDialog>(*c);
    // 250 characters come back as 199, with no refusal. The cut also holds for text set by
    // program, which bypasses typing.
    Edit(again, 200)->setText(QString(250, 'R'));
    Click(again, 1);
    EXPECT_EQ(owner.Last<TPropertiesResult>()->Name, std::string(199, 'R'));
}

TEST_F(PropertiesDialogsTest, AChosenModelBecomesTheDefinitionsDefault) {
    TComponent* q = Place(kTransistor, "Q1");
    auto& d = Open<TComponentPropertiesDialog>(*q);
    auto* model = FindControl<QComboBox>(&d, 201);
    // findText gives -1 for a missing entry, which would clear the choice; DX is there because
    // SetUp pointed this parameter at models.lib.
    model->setCurrentIndex(model->findText("DX"));
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TPropertiesResult>());
    ASSERT_TRUE(StoreProperties(design, *owner.Last<TPropertiesResult>()));
    EXPECT_EQ(q->Values[0], "DX");
    // Storing changes the shared definition as well as this one component.
    EXPECT_EQ(ComponentLibrary.At(kTransistor).Parameters.Params[0].DefaultName, "DX");
}

TEST_F(PropertiesDialogsTest, ADestroyedComponentEndsItsDialogWithoutAResult) {
    TComponent* c = Place(kResistor, "R1");
    // QPointer turns null when the dialog is deleted, so the test can tell a finished dialog from
    // a destroyed one.
    QPointer<TComponentPropertiesDialog> d = &Open<TComponentPropertiesDialog>(*c);
    TMessageBus::Instance().BroadcastCloseDivuzDlg(c);
    EXPECT_TRUE(d->Finished());
    EXPECT_TRUE(owner.results.empty());
    EXPECT_TRUE(c->Flags & ofDialogOpen) << "the object is left alone";
    // Deferred deletion normally waits for the event loop, which doesn't run here. Sending those
    // events by hand makes the deletion happen now.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);
    // A result for an object that went is not stored.
    TPropertiesResult late;
    // The result keeps the pointer after the object has gone, as a late result would. From
    // DestroyObject on, c may only be compared, not dereferenced.
    late.Object = c;
    design.DestroyObject(c);
    EXPECT_FALSE(StoreProperties(design, late));
}

TEST_F(PropertiesDialogsTest, FocusBroadcastNamesTheObject) {
    TComponent* a = Place(kResistor, "R1");
    TComponent* b = Place(kResistor, "R2");
    auto& da = Open<TComponentPropertiesDialog>(*a);
    auto& db = Open<TComponentPropertiesDialog>(*b);
    // Both are hidden first, so becoming visible can only be the answer to the broadcast. The two
    // dialogs are of the same kind, which leaves the object as the only thing to tell them apart.
    da.hide();
    db.hide();
    TMessageBus::Instance().BroadcastDlgFocus(32, b);
    EXPECT_FALSE(da.isVisible());
    EXPECT_TRUE(db.isVisible());
}

TEST_F(PropertiesDialogsTest, RowLayoutInDialogUnits) {
    // bx 7, by 16 (Q 13): the dialog is 203 units wide and Q * N + 85 high.
    for (int parameters : {0, 1, 6}) {
        // The name takes the first row, so there is one row more than parameters.
        const int n = parameters + 1;
        const TPropertiesLayout l(7, 16, n);
        EXPECT_EQ(l.q, 13);
        // Horizontal units are scaled by 7 / 4 and vertical ones by 16 / 8 = 2, with whole-number
        // division. With one row this gives 203 * 7 / 4 = 355 by (13 + 85) * 2 = 196 pixels.
        EXPECT_EQ(l.Client, QSize(203 * 7 / 4, (13 * n + 85) * 2)) << parameters;
        EXPECT_EQ(l.ParamFrame, QRect(7 * 7 / 4, 80, 187 * 7 / 4, (13 * n + 15) * 2));
        EXPECT_EQ(l.Ok, QRect(47 * 7 / 4, (13 * n + 59) * 2, 33 * 7 / 4, 42));
        EXPECT_EQ(l.Picture103.topLeft(), QPoint(162 * 7 / 4, (13 * n + 59) * 2));
        // Rows count from 1. Row 1's field starts at (13 + 39) * 2 = 104 and is 24 high, row 2's
        // starts at 130, so 2 pixels stay free. The label starts 4 pixels lower and is 16 high,
        // which centres it on the field.
        for (int r = 1; r <= n; ++r) {
            EXPECT_EQ(l.RowLabel(r), QRect(17, (13 * r + 41) * 2, 175, 16));
            EXPECT_EQ(l.RowField(r), QRect(134, (13 * r + 39) * 2, 196, 24));
        }
    }
    // A font smaller than 16 pixels keeps the rows' pitch: the last row stays
    // inside the frame and above the buttons.
    for (int by : {12, 14}) {
        const TPropertiesLayout l(7, by, 7);
        // QRect::bottom() is the last pixel inside the rectangle, so equal bottoms still fit the
        // frame, while the button must start strictly below the last field.
        EXPECT_GE(l.ParamFrame.bottom(), l.RowField(7).bottom()) << by;
        EXPECT_GT(l.Ok.top(), l.RowField(7).bottom()) << by;
        EXPECT_GE(l.Client.height(), l.Ok.bottom()) << by;
    }
    // The dialog places its controls by the same layout for its font.
    TComponent* c = Place(kMixed, "Z1");
    auto& d = Open<TComponentPropertiesDialog>(*c);
    const TPropertiesLayout& l = d.Layout();
    EXPECT_EQ(l.n, 6);
    EXPECT_EQ(d.size(), l.Client);
    EXPECT_EQ(FindControl(&d, 205)->geometry(), l.RowField(6));
    EXPECT_EQ(FindControl(&d, 1)->geometry(), l.Ok);
    EXPECT_EQ(FindControl(&d, 998)->geometry(), l.Help);
    TComponent* bare = Place(kResistor, "R1");
    // Without values only the name row is left, although the resistor's definition has a
    // parameter.
    bare->Values.clear();
    auto& nameOnly = Open<TComponentPropertiesDialog>(*bare);
    EXPECT_EQ(nameOnly.Layout().n, 1);
    // Uses the dialog's own q and by, because the font it gets depends on the machine running the
    // test.
    EXPECT_EQ(nameOnly.size().height(), (nameOnly.Layout().q + 85) * nameOnly.Layout().by / 8);
}

// ---- meter

TEST_F(PropertiesDialogsTest, AnAMeterShowsItsCaptionAndCurrentButton) {
    TMeter* m = TMeter::Place(design, TComponentLibrary::AMeterIndex, {0, 0}, 1);
    m->Name = "VDUMMY1";
    // Mode 9 must show as button 105, and clicking button 106 below must come back as mode 10.
    m->MeterMode = 9;
    auto& d = Open<TMeterDialog>(*m);
    EXPECT_EQ(d.windowTitle(), "A-Meter");
    EXPECT_EQ(d.Hint(), 43);
    EXPECT_EQ(FindControl<QRadioButton>(&d, 102)->text(), "&Current");
    EXPECT_TRUE(FindControl<QRadioButton>(&d, 105)->isChecked());
    EXPECT_TRUE(m->Flags & ofDialogOpen);
    Click(d, 106);
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TPropertiesResult>());
    ASSERT_TRUE(StoreProperties(design, *owner.Last<TPropertiesResult>()));
    EXPECT_EQ(m->MeterMode, 10);
    // The name field was not touched, so the name must survive the round trip.
    EXPECT_EQ(m->Name, "VDUMMY1");
    EXPECT_FALSE(m->Flags & ofDialogOpen);
}

TEST_F(PropertiesDialogsTest, MeterNamesMustStartWithV) {
    TMeter* m = TMeter::Place(design, TComponentLibrary::VMeterIndex, {0, 0}, 1);
    m->MeterMode = 3;
    auto& d = Open<TMeterDialog>(*m);
    EXPECT_EQ(d.windowTitle(), "V-Meter");
    EXPECT_EQ(FindControl<QRadioButton>(&d, 102)->text(), "&Voltage");
    Edit(d, 101)->setText("AM1");
    Click(d, 1);
    ExpectFieldError(d, "Name must start with a 'V'.", 101);
    // The refused dialog stays open and is used again for the second try; only the recorded box is
    // cleared.
    boxes.Clear();
    Edit(d, 101)->clear();
    // Typed in lower case, yet accepted: the field has turned it into VM1 by the time the first
    // letter is checked.
    QTest::keyClicks(Edit(d, 101), "vm1");
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TPropertiesResult>());
    EXPECT_EQ(owner.Last<TPropertiesResult>()->Name, "VM1");
    // No button was clicked, so the mode set before opening comes back unchanged.
    EXPECT_EQ(owner.Last<TPropertiesResult>()->MeterMode, 3);
}

// ---- subcircuit

TEST_F(PropertiesDialogsTest, SubcircuitNamesStayXElements) {
    TSubcircuit* x = TSubcircuit::Place(design, "AMP", {0, 0}, 1);
    ASSERT_TRUE(x);
    x->Name = "X1";
    auto& d = Open<TSubcircuitPropertiesDialog>(*x);
    EXPECT_EQ(FindControl<QLabel>(&d, 200)->text(), "AMP");
    EXPECT_EQ(FindControl<QLabel>(&d, 202)->text(), "Hier de nodes");
    EXPECT_EQ(Edit(d, 201)->text(), "X1");
    const std::pair<QString, std::string> refused[] = {
        {"AMP", "Invalid first character of 'Name' field."},
        {"X", "The 'Name' field must be longer than one character."}};
    for (const auto& [name, message] : refused) {
        boxes.Clear();
        Edit(d, 201)->setText(name);
        Click(d, 1);
        ExpectFieldError(d, message, 201);
    }
    Edit(d, 201)->clear();
    QTest::keyClicks(Edit(d, 201), "xamp");
    Click(d, 1);
    ASSERT_TRUE(owner.Last<TPropertiesResult>());
    ASSERT_TRUE(StoreProperties(design, *owner.Last<TPropertiesResult>()));
    EXPECT_EQ(x->Name, "XAMP");
    // Renaming touches the element's name only; the subcircuit it stands for is still AMP.
    EXPECT_EQ(x->Values[0], "AMP");
}

// ---- statistics

TEST_F(PropertiesDialogsTest, StatisticsListsTheChosenGroupsComponentsSorted) {
    Place(kResistor, "R2");
    Place(kTransistor, "Q1");
    Place(kResistor, "R10");
    Place(kCoil, "L1");
    // Lower case on purpose. Sorting by plain character codes would put r1 last; the expected
    // order ignores case. It is also by character and not by number, so R10 precedes R2.
    Place(kResistor, "r1");
    TMeter::Place(design, TComponentLibrary::VMeterIndex, {0, 0}, 1)->Name = "VM1";
    TSubcircuit::Place(design, "AMP", {0, 0}, 1)->Name = "X1";
    design.FileName = "/tmp/amp.gef";
    design.Title = "Amplifier";
    auto& d = Open<TStatisticsDialog>(design);
    EXPECT_EQ(d.windowTitle(), "Statistics");
    EXPECT_EQ(d.Hint(), 37);
    EXPECT_EQ(FindControl<QLabel>(&d, 202)->text(), "/tmp/amp.gef");
    EXPECT_EQ(Edit(d, 203)->text(), "Amplifier"); // only typed text turns upper case
    auto* groups = FindControl<QListWidget>(&d, 201);
    QStringList names;
    for (int i = 0; i < groups->count(); ++i)
        names << groups->item(i)->text();
    // The meter placed above adds no group to this list.
    EXPECT_EQ(names, (QStringList{"&Subcircuit", "&Resistor", "&Transistor", "&Coil", "&Mixed",
                                  " Subcircuit4"})); // the generated definition of X1
    groups->item(1)->setSelected(true);
    groups->item(2)->setSelected(true);
    auto* components = FindControl<QListWidget>(&d, 200);
    QStringList listed;
    for (int i = 0; i < components->count(); ++i)
        listed << components->item(i)->text();
    // L1 is missing because its group, &Coil, is not selected; the two selected groups are merged
    // into one sorted list.
    EXPECT_EQ(listed, (QStringList{"Q1", "r1", "R10", "R2"}));
    groups->item(0)->setSelected(true); // subcircuit instances are never listed
    EXPECT_EQ(components->count(), 4);

    Edit(d, 203)->setText("New ");
    // Puts the cursor at the end without selecting, so the typed letters are added to "New " and
    // don't replace it.
    Edit(d, 203)->end(false);
    QTest::keyClicks(Edit(d, 203), "title");
    Click(d, 1);
    EXPECT_EQ(owner.codes, std::vector<std::uint16_t>{4});
    ASSERT_TRUE(owner.Last<std::string>());
    EXPECT_EQ(*owner.Last<std::string>(), "New TITLE");
}

TEST_F(PropertiesDialogsTest, StatisticsCancelGivesNoTitle) {
    auto& d = Open<TStatisticsDialog>(design);
    Click(d, 2);
    EXPECT_EQ(owner.codes, std::vector<std::uint16_t>{4});
    // Cancelling still reports to the owner with code 4, but with an empty result. A dialog ended
    // by its object's destruction reports nothing at all.
    EXPECT_FALSE(owner.results.back().has_value());
}

} // namespace
} // namespace tervan::test
