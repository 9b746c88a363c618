#pragma once

#include "shell/HeaderInfo.h"

#include <string>

namespace tervan {

// Header files (.HDR): one THeaderInfo in a binary form that other programs
// write too. Little-endian 16-bit words; texts are counted (a 16-bit length
// and that many bytes, none stored as length 0):
//   signature "Tervan HeaderInfo", HeaderLayout, OtherHeader (counted texts),
//   SkipFirstColumn, PrintInPages, SameHeader (words, 0 or 1).
// A name without a "/" is taken relative to the program directory.

inline constexpr char kHeaderSignature[] = "Tervan HeaderInfo";

// The path the header routines use for a name.
std::string HeaderFilePath(const std::string& name);

// Fills the record from the file, field by field, stopping at the first failed
// read (its box is shown); texts not read are none. The record keeps what was
// read even when the signature differs. True when the signature matched.
bool ReadHeaderFile(THeaderInfo& info, const std::string& name);

// Writes the record, replacing the file only when every field was written.
bool WriteHeaderFile(const THeaderInfo& info, const std::string& name);

// True when the file can be opened, is longer than the signature's length + 12
// bytes and begins with the counted signature. Shows no box.
bool IsHeaderFile(const std::string& name);

} // namespace tervan
