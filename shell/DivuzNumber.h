#pragma once

#include <string>

namespace tervan {

// The check that a text is a number the simulator reads: digits with an
// optional sign, dot, exponent and scale suffix (T G MEG K M MIL U N P F L).

// Micro and mu signs (U+00B5, U+03BC, U+039C) become "U", "," becomes "." and
// ASCII letters are upper-cased; every other character stays.
void NormaliseDivuzNumber(std::string& text);

// Normalises the text in place (kept even when the result is false) and
// checks it. The empty text is accepted; a non-empty one needs a digit, at
// most one "." and "I" only within "MIL".
bool IsDivuzNumber(std::string& text);

// The form in which an accepted value is stored: normalised, spaces removed.
std::string DivuzNumberStoredForm(std::string text);

} // namespace tervan
