#pragma once

#include "library/ComponentDef.h"

#include <memory>
#include <vector>

namespace tervan {

// The four definitions every library starts with, in library order: "&V-Meter",
// "&A-Meter", "&Ground" (centred symbols) and "&Subcircuit" (an empty 0 x 0
// symbol). They have no definition text and no parameters.
std::vector<std::unique_ptr<TComponentDef>> MakeBuiltinDefinitions();

} // namespace tervan
