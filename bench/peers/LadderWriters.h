#pragma once

#include "bench/peers/LadderLayout.h"
#include "model/DesignFile.h"

#include <string>

namespace tervan::peers {

// The ladder as each program's schematic. The Tervan design needs the
// component library loaded; false after the box that said why it failed.
// The editor opens it at view (zoom and scroll position).
bool WriteTervanLadder(const TLadderLayout& layout, const std::string& path,
                       const TDesignView& view = {});
// The view at which the whole ladder fits width × height pixels of an
// editor's client area, a margin around it.
TDesignView WholeLadderView(const TLadderLayout& layout, int width, int height);
// The ladder in the text formats of the two peers, with the symbols of their
// standard libraries (res/capa/vsource/gnd, resistor-1/capacitor-1/vdc-1/gnd-1).
std::string XschemLadder(const TLadderLayout& layout);
std::string LeptonLadder(const TLadderLayout& layout);

// The source symbol's pin distance in each format, in ladder units.
inline constexpr int kTervanSourceLength = 60;
inline constexpr int kXschemSourceLength = 60;
inline constexpr int kLeptonSourceLength = 80;

} // namespace tervan::peers
