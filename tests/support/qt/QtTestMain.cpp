// The main of the GUI test programs: one QApplication for the whole run, made before the
// first test and destroyed before Qt's own globals.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Also when the test list is read at build time, where no display exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
