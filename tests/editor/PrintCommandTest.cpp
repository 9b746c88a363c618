#include "EditorFixture.h"

#include "editor/PrintCommand.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>

namespace tervan::test {
namespace {

class PrintCommandTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        TEditorWindow& w = Window();
        w.Design().FileName = dir.File("amp.v2.gef");
        AddWire(w.Design(), AddNode(w.Design(), {0, 0}), AddNode(w.Design(), {300, 0}));
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setOutputFileName({});
    }
    void TearDown() override {
        for (TFileDialog* d : FileDialogs())
            delete d;
        printer().setOutputFileName({});
        EditorTest::TearDown();
    }
    QPrinter& printer() { return TPrintCommand::Printer(Window()); }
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
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(PrintCommandTest, PrintsIntoThePdfFileOfThePrinterSetup) {
    const std::string pdf = dir.File("chosen.pdf");
    printer().setOutputFileName(QString::fromStdString(pdf));
    TPrintCommand::Print(Window(), {TPrintSettings::AllObjects, 0});
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().front();
    EXPECT_TRUE(IsPdf(pdf));
    EXPECT_TRUE(FileDialogs().empty());
}

TEST_F(PrintCommandTest, WithoutAPrinterTheFileDialogAsksForThePdfFile) {
    EXPECT_EQ(TPrintCommand::PdfNameFor(Window().Design().FileName), dir.File("amp.v2.pdf"));
    TPrintCommand::Print(Window(), {TPrintSettings::AllObjects, 100});
    const auto dialogs = FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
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
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.File("amp.v2.pdf"))));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PrintCommandTest, AnEmptySelectionIsRefusedBeforeAnyFileIsAskedFor) {
    TPrintCommand::Print(Window(), {TPrintSettings::SelectedObjects, 0});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Nothing to print !");
    EXPECT_TRUE(FileDialogs().empty());
}

} // namespace
} // namespace tervan::test
