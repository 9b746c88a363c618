#pragma once

#include "shell/HeaderInfo.h"

namespace tervan {

// The header layout of the shipped NGSPICE.HDR: it finds the tables that
// divuz-ngspice writes, a heading such as "****     AC ANALYSIS" followed by
// the line of column titles:
//     ****\VARANALYSIS\VAR
//     \TITLES
THeaderInfo NgspiceHeaderInfo();

} // namespace tervan
