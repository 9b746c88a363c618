#pragma once

#include <cstdint>
#include <string>

namespace tervan {

// The window parts that a mouse position can be over, numbered as the classic
// non-client hit-test codes. On this platform they come from the parts that Qt
// draws: the menu bar, scroll bars, and the title bars, buttons and borders of
// the MDI children; what the window manager draws gives no code.
enum THitTestCode : std::uint8_t {
    htNowhere = 0,
    htClient = 1,
    htCaption = 2,
    htSysMenu = 3,
    htGrowBox = 4,
    htMenu = 5,
    htHScroll = 6,
    htVScroll = 7,
    htMinButton = 8,
    htMaxButton = 9,
    htLeft = 10,
    htRight = 11,
    htTop = 12,
    htTopLeft = 13,
    htTopRight = 14,
    htBottom = 15,
    htBottomLeft = 16,
    htBottomRight = 17,
    htBorder = 18,
};

constexpr std::uint16_t FirstHint = 1;
constexpr std::uint16_t LastHint = 48;

// Hint n of the fixed table (1 ... 48); the empty text for any other number.
std::string HintText(std::uint16_t n);

// The hint for a window part: the window's own client and caption hints for
// those two parts, a fixed hint for every other part, 1 for anything else.
std::uint16_t HitTestHint(THitTestCode code, std::uint16_t clientHint, std::uint16_t captionHint);

// The non-client hints of a dialog: caption 27, system menu 16, size box 8,
// border 2, everything else 1.
std::uint16_t DialogHitTestHint(THitTestCode code);

// The hints that windows give for themselves.
constexpr std::uint16_t FrameClientHint = 7;
constexpr std::uint16_t FrameCaptionHint = 6;
constexpr std::uint16_t ChildClientHint = 26;
constexpr std::uint16_t ChildCaptionHint = 25;
constexpr std::uint16_t TopBarHint = 24;
constexpr std::uint16_t ModifiedBoxHint = 22;
constexpr std::uint16_t HintBarHint = 23;

} // namespace tervan
