/*
 * Handles waiting Qt events, user input included, so callers may be re-entered; without an
 * application object it does nothing.
 */
#include "shell/gui/ProcessOneMessage.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace tervan {

void ProcessOneMessage() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace tervan
