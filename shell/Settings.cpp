#include "shell/Settings.h"

namespace tervan {

TSettings Settings;

} // namespace tervan
