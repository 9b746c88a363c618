// The double click on a placed object opens its properties dialog.
#include "tests/editor/MouseFixture.h"

#include "editor/ComponentPropertiesDialog.h"
#include "editor/MeterDialog.h"
#include "model/Meter.h"

#include <QApplication>

namespace tervan::test {
namespace {

// Finished dialogs remain children of the window until their deferred deletion runs, so they are
// left out of the count.
template <class D> std::vector<D*> DialogsOf(QWidget& window) {
    std::vector<D*> open;
    for (D* d : window.findChildren<D*>())
        if (!d->Finished())
            open.push_back(d);
    return open;
}

TEST_F(MouseTest, DoubleClickOpensOnePropertiesDialogPerObject) {
    TComponent* r = PlaceAt(kResistor, {100, -100});
    TComponent* m = PlaceAt(TComponentLibrary::VMeterIndex, {300, -100});
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(r->Position));
    ASSERT_EQ(DialogsOf<TComponentPropertiesDialog>(W()).size(), 1u);
    TComponentPropertiesDialog* dialog = DialogsOf<TComponentPropertiesDialog>(W())[0];
    EXPECT_TRUE(r->Flags & ofDialogOpen);
    // Hidden so that the second double click has something to do: it must show this same dialog
    // again, not create a second one.
    dialog->hide();
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(r->Position));
    EXPECT_EQ(DialogsOf<TComponentPropertiesDialog>(W()).size(), 1u);
    EXPECT_TRUE(dialog->isVisible()) << "the open one comes forward";
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(m->Position));
    ASSERT_EQ(DialogsOf<TMeterDialog>(W()).size(), 1u);
    EXPECT_EQ(DialogsOf<TMeterDialog>(W())[0]->windowTitle(), "V-Meter");
    EXPECT_EQ(beeps.count, 0);
    // Ends the dialogs still open and runs their deferred deletion now, while the window and the
    // placed objects they refer to still exist.
    EndDialogsOf(&W());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace tervan::test
