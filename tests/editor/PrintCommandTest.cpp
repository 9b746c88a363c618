/*
 * Follows the print command from the check for something to print, through the settings dialog, to
 * a PDF file on disk. The printer belongs to the window and decides the route: with an output file
 * name set, printing writes there at once, and without one a file dialog opens and the printing
 * waits for its OK. The fixture therefore clears that name before and after each test. Dialogs are
 * found among the visible top-level widgets, and refusals are read from the recorded message
 * boxes.
 */
#include "EditorFixture.h"

#include "editor/PrintCommand.h"
#include "editor/PrintSettingsDialog.h"
#include "resources/CommandIds.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tervan::test {
namespace {

class PrintCommandTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        TEditorWindow& w = Window();
        // The second dot in the name shows that just the last extension is replaced: amp.v2.gef
        // becomes amp.v2.pdf, not amp.pdf.
        w.Design().FileName = dir.File("amp.v2.gef");
        // One unselected wire, so that there is something to print as a whole but nothing as a
        // selection.
        AddWire(w.Design(), AddNode(w.Design(), {0, 0}), AddNode(w.Design(), {300, 0}));
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setOutputFileName({});
    }
    void TearDown() override {
        // Dialogs that a test left open go before the base class tears down the window they belong
        // to. The loop runs over a copied list, so deleting does not disturb it.
        for (TFileDialog* d : FileDialogs())
            delete d;
        printer().setOutputFileName({});
        EditorTest::TearDown();
    }
    QPrinter& printer() { return TPrintCommand::Printer(Window()); }
    // Hidden dialogs are left out, because a closed one can remain among the top-level widgets
    // until it is deleted.
    static std::vector<TFileDialog*> FileDialogs() {
        std::vector<TFileDialog*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFileDialog*>(w); d && d->isVisible())
                found.push_back(d);
        return found;
    }
    static bool IsPdf(const std::string& path) { return TempDir::Read(path).starts_with("%PDF-"); }
};

TEST_F(PrintCommandTest, AnEmptyDesignHasNothingToPrint) {
    TDesign empty;
    EXPECT_FALSE(TPrintCommand::CheckSomethingToPrint(empty));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Print error");
    EXPECT_EQ(boxes.boxes[0].text, "Nothing to print !");
    EXPECT_TRUE(TPrintCommand::CheckSomethingToPrint(Window().Design()));
    // Still the one box from the empty design: a successful check reports nothing.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(PrintCommandTest, PrintsIntoThePdfFileOfThePrinterSetup) {
    const std::string pdf = dir.File("chosen.pdf");
    printer().setOutputFileName(QString::fromStdString(pdf));
    TPrintCommand::Print(Window(), {TPrintSettings::AllObjects, 0});
    // The text is put together just when the check fails, and then there is a box to take it from.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().front();
    EXPECT_TRUE(IsPdf(pdf));
    EXPECT_TRUE(FileDialogs().empty());
}

TEST_F(PrintCommandTest, WithoutAPrinterTheFileDialogAsksForThePdfFile) {
    EXPECT_EQ(TPrintCommand::PdfNameFor(Window().Design().FileName), dir.File("amp.v2.pdf"));
    // Print returns while the file dialog is still open, so the test can look at it and answer it
    // afterwards.
    TPrintCommand::Print(Window(), {TPrintSettings::AllObjects, 100});
    const auto dialogs = FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    // The field holds the bare name and the directory is kept apart from it, so both are checked.
    EXPECT_EQ(FindControl<QLineEdit>(dialogs[0], TFileDialog::idName)->text().toStdString(),
              "amp.v2.pdf");
    EXPECT_EQ(dialogs[0]->CurrentDirectory(), dir.Path());
    dialogs[0]->Ok();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(IsPdf(dir.File("amp.v2.pdf")));
}

TEST_F(PrintCommandTest, CancellingTheFileDialogPrintsNothing) {
    TPrintCommand::Print(Window(), {TPrintSettings::AllObjects, 100});
    ASSERT_EQ(FileDialogs().size(), 1u);
    FileDialogs()[0]->Cancel();
    // The name that OK would have written, as the test before this one shows.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.File("amp.v2.pdf"))));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PrintCommandTest, AnEmptySelectionIsRefusedBeforeAnyFileIsAskedFor) {
    // The design has a wire, but it is not selected. The refusal has to come before the file
    // dialog, or the user would name a file that is then not written.
    TPrintCommand::Print(Window(), {TPrintSettings::SelectedObjects, 0});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Nothing to print !");
    EXPECT_TRUE(FileDialogs().empty());
}

// As with the file dialogs, a hidden one does not count. The test below relies on this to see that
// a dialog is shown again.
std::vector<TPrintSettingsDialog*> PrintDialogs() {
    std::vector<TPrintSettingsDialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TPrintSettingsDialog*>(w); d && d->isVisible())
            found.push_back(d);
    return found;
}

// The whole command: 104 opens one settings dialog (bit 2), a second 104
// brings it forward, and its OK prints the design and clears the bit.
TEST_F(PrintCommandTest, PrintOpensTheSettingsDialogWhoseOkPrints) {
    const std::string pdf = dir.File("chosen.pdf");
    printer().setOutputFileName(QString::fromStdString(pdf));
    TEditorWindow& w = Window();
    w.Command(cmPrint);
    auto dialogs = PrintDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(w.OpenDialogs() & 2, 2);
    EXPECT_TRUE(FindControl<QRadioButton>(dialogs[0], 101)->isChecked());
    EXPECT_TRUE(FindControl<QRadioButton>(dialogs[0], 103)->isChecked());
    // Hidden first, so that the second command has something visible to do. Finding the same
    // pointer afterwards proves that the old dialog was shown and no second one made.
    dialogs[0]->hide();
    w.Command(cmPrint);
    ASSERT_EQ(PrintDialogs().size(), 1u);
    EXPECT_EQ(PrintDialogs()[0], dialogs[0]);

    FindControl<QLineEdit>(dialogs[0], TPrintSettingsDialog::idScaleField)->setText("100");
    // Setting the text from code does not give the field the focus, and it is the focus that
    // chooses Scale, so the choice is made here explicitly.
    FindControl<QRadioButton>(dialogs[0], 104)->setChecked(true);
    QTest::mouseClick(FindControl<QPushButton>(dialogs[0], 1), Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(w.OpenDialogs() & 2, 0);
    EXPECT_TRUE(IsPdf(pdf));
}

TEST_F(PrintCommandTest, PrintOnAnEmptyDesignOpensNoDialog) {
    TEditorWindow& w = Window();
    // Removes the first object until none is left; the list shrinks with each call, so index 0
    // stays valid as long as the loop runs.
    while (!w.Design().Objects.empty())
        w.Design().DestroyObject(w.Design().Objects[0]);
    w.Command(cmPrint);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Nothing to print !");
    EXPECT_TRUE(PrintDialogs().empty());
    EXPECT_EQ(w.OpenDialogs() & 2, 0);
}

} // namespace
} // namespace tervan::test
