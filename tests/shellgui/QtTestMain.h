#pragma once

#include <QApplication>

namespace tervan::test {

// The one QApplication of a GUI test program, made on first use.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "shellgui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace tervan::test
