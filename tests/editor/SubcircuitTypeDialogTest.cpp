// The modal choice of the subcircuit to place.
#include "editor/SubcircuitTypeDialog.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/Help.h"
#include "tests/editor/MouseFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace tervan::test {
namespace {

TEST_F(MouseTest, SubcircuitTypeDialogListsTheFileSortedAndPlacesTheChoice) {
    // The library lists TRI before AMP and spells the directive in both cases, so the expected
    // AMP, TRI order proves sorting as well as a match without regard to case.
    Settings.SubcktPath =
        dir.Write("sub.lib", ".subckt TRI 1 2 3\n.ends\n.SUBCKT AMP 1 2 3 4\n.ends\n");
    QStringList shown;
    // PlaceKomp does not return while the modal dialog is open. The timer therefore has to be
    // armed before the call, and its lambda runs inside the dialog's own event loop. An ASSERT in
    // it leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TSubcircuitTypeDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Subcircuit");
        auto* list = FindControl<QComboBox>(dialog, TSubcircuitTypeDialog::idList);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        // The list of help requests outlives a single click, so it is emptied first to make the
        // comparison exact.
        HelpRequests().clear();
        FindControl<QPushButton>(dialog, 998)->click();
        EXPECT_EQ(HelpRequests(), std::vector<int>{hcSubcircuitType});
        // Index 1 of the sorted list is TRI, whose three nodes explain the three pins checked
        // below.
        list->setCurrentIndex(1);
        dialog->accept();
    });
    W().PlaceKomp(204);
    EXPECT_EQ(shown, (QStringList{"AMP", "TRI"}));
    ASSERT_EQ(D().Objects.size(), 1u);
    auto* x = static_cast<TComponent*>(D().Objects[0]);
    EXPECT_EQ(x->Kind(), okSubcircuit);
    EXPECT_EQ(x->Name, "X1");
    EXPECT_EQ(x->Values[0], "TRI");
    EXPECT_EQ(x->Pins.size(), 3u);

    // Cancel places nothing and still uses up the number.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            static_cast<QDialog*>(dialog)->reject();
    });
    W().PlaceKomp(204);
    EXPECT_EQ(D().Objects.size(), 1u);
    // The counter starts at 1, X1 raises it to 2 and the cancelled placement raises it to 3.
    EXPECT_EQ(D().NameCounters[TComponentLibrary::SubcircuitIndex], 3);
}

TEST_F(MouseTest, AFileWithoutSubcircuitsPlacesNothing) {
    Settings.SubcktPath = dir.Write("none.lib", "* no circuits here\n.model D1 D\n");
    // No timer is armed here: the message box replaces the dialog, so nothing would be there to
    // close.
    W().PlaceKomp(204);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "No subcircuits found in file");
    EXPECT_TRUE(D().Objects.empty());
    // A path that cannot be read also ends in one message box, the second in the record.
    Settings.SubcktPath = dir.Path() + "/missing.lib";
    W().PlaceKomp(204);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

} // namespace
} // namespace tervan::test
