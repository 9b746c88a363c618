#include "tests/texteditor/QtApp.h"

#include <QApplication>

namespace tervan::test {

void EnsureApplication() {
    if (QApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "texteditor_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's objects must not go down with the other statics.
    new QApplication(argc, argv);
}

} // namespace tervan::test
