#pragma once

#include "model/AnalysisSettings.h"
#include "model/Design.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tervan {

class TElementList;

// The editor's zoom and scroll state, kept in the design file.
struct TDesignView {
    std::uint16_t Zoom = 100; // percent
    std::int32_t XPos = 0;
    std::int32_t XRange = 0;
    std::int32_t YPos = 0;
    std::int32_t YRange = 0;
    friend bool operator==(const TDesignView&, const TDesignView&) = default;
};

// The schematic file (.gef): a header, the title, the view state, the three
// analysis records, then every node and every object by kind, all numbers
// little-endian and every reference an index into Nodes or Objects, so list
// order is part of the format.

// The first text of every design file: the name and the format's version.
inline constexpr std::string_view DesignFileHeader = "ZET DIVUZ\x02";

// Status codes of the reader.
enum TDesignFileStatus : int {
    dfOk = 0,
    dfReadError = -1,
    dfCannotOpen = -2,
    dfTruncated = -3,
    dfBadReference = -7,
    dfUnknownComponent = -8,
    dfPinCountChanged = -9,
    dfInvalidKind = -10,
    dfOtherVersion = -11,
    dfNotADesignFile = -12,
};

// The text of the "File open error" box for a status.
std::string DesignReadErrorText(int status);
// Shows the "File open error" box for a status other than dfOk.
void ShowDesignReadError(int status);

// The file's bytes. dfBadReference when an object refers to something that is
// not in the design (written as -1) or a text or count does not fit its word:
// such bytes must not be written over a good file.
int EncodeDesign(const TDesign& design, const TDesignView& view, const TAnalysisSettings& analyses,
                 std::string& bytes);

// Writes the design to a new file that replaces the old one only when every
// write succeeded. A failure shows its box ("Disk Write Error" for a failed
// write or a file that may not be created, the "IO Error" box for a directory
// that does not exist) and gives false,
// with the old file untouched, so the caller keeps the design modified.
bool WriteDesign(const TDesign& design, const TDesignView& view, const TAnalysisSettings& analyses,
                 const std::string& path);

// Fills an empty, new design from the file's bytes; view and analyses receive
// the file's state (the analysis texts start empty). On any status but dfOk
// the design, view and analyses are left exactly as they were: nothing is
// partly read. storedFileName receives the file name kept in the file.
int DecodeDesign(TDesign& design, TDesignView& view, TAnalysisSettings& analyses,
                 std::string_view bytes, std::string* storedFileName = nullptr);

// Reads the file at path (dfCannotOpen when it cannot be opened, dfReadError
// when reading fails) and decodes it. statusText receives what the hint bar
// shows while reading: Reading file"NAME". Original filename :STORED.
// Shows no box: the caller reports the status with ShowDesignReadError.
int ReadDesign(TDesign& design, TDesignView& view, TAnalysisSettings& analyses,
               const std::string& path, std::string* statusText = nullptr);

// The bytes of a file the element list reads at a time: a few pages, and
// few reads for a large design.
inline constexpr std::size_t ElementListWindow = std::size_t{1} << 15;

// Reads the file at path into the list of its components, which must be
// empty: what a netlist is made from, without a node, wire or component
// object. The file is checked as fully as by ReadDesign, with the same
// statuses, and on any but dfOk the list and analyses are left as they were.
// analyses.DC.Source stays null: the list's Source names the source. The file
// is read through a window of windowSize bytes; the list keeps a copy of only
// the texts it holds.
int ReadElementList(TElementList& elements, TAnalysisSettings& analyses, const std::string& path,
                    std::size_t windowSize = ElementListWindow);

// As ReadElementList, from a file's bytes (read through the window as from
// the file).
int DecodeElementList(TElementList& elements, TAnalysisSettings& analyses, std::string_view bytes,
                      std::size_t windowSize = ElementListWindow);

// The hint bar text of a read, cut to 200 characters.
std::string ReadingStatusText(const std::string& fileName, const std::string* storedFileName);

} // namespace tervan
