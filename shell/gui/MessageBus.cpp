/*
 * One shared QObject carries the broadcast signals; start-up merely touches it.
 */
#include "shell/gui/MessageBus.h"

namespace tervan {

TMessageBus& TMessageBus::Instance() {
    static TMessageBus bus;
    return bus;
}

void RegisterMessages() {
    TMessageBus::Instance();
}

} // namespace tervan
