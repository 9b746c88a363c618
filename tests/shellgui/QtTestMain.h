#pragma once

#include <QApplication>

namespace tervan::test {

// The QApplication that the test program's main makes before any test runs.
inline QApplication& App() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace tervan::test
