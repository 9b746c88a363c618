#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>

namespace tervan {

class TDesign;
class TEditorWindow;

enum class TSchematicFormat { Pdf, Svg, Png };

// The schematic as a file of its own: the printout's drawing of the whole
// design or of the selection at 100 % (one unit a point of 1/96 inch) with a
// small margin, as a PDF or SVG of lines, curves and text, or a PNG at twice
// that size. Export as PDF and Export as SVG ask for the name with the file
// dialog; tervan-draw (tervan-cli export) draws the same offscreen.
class TSchematicExport {
public:
    static constexpr int MarginPixels = 20;

    // The file's bytes; none when the range holds nothing to draw.
    static std::optional<QByteArray> Render(TDesign& design, std::uint16_t range,
                                            TSchematicFormat format);
    // Renders and writes the file whole or not at all; false after the
    // failure's box ("Nothing to print !" for nothing to draw, "Disk Write
    // Error" for a failed write).
    static bool Write(TDesign& design, std::uint16_t range, TSchematicFormat format,
                      const std::string& path);
    // The format a file name asks for by its extension; none for another.
    static std::optional<TSchematicFormat> FormatOf(const std::string& path);

    // The editor's command: the range (the selection, when there is one and
    // the user wants only that), then the file dialog, then the write.
    static void Ask(TEditorWindow& window, TSchematicFormat format);
};

} // namespace tervan
