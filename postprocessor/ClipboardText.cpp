/*
 * Builds the clipboard text value by value, and judges from the table's dimensions alone, before
 * any text exists, whether it is too large.
 */
#include "postprocessor/ClipboardText.h"

#include "postprocessor/NumberFormat.h"

namespace tervan {

std::string ClipboardText(const TGraphData& data) {
    std::string text;
    for (const TGraphRow row : data.Rows) {
        for (std::size_t k = 0; k <= data.GraphCount; ++k) {
            std::string value = ScientificForm(k == 0 ? row.X() : row.Y(k), data.Digits);
            if (k != 0)
                text += '\t';
            text.append(value, value.find_first_not_of(' '));
        }
        text += "\r\n";
    }
    return text;
}

bool ClipboardTooLarge(std::size_t rowCount, std::uint16_t graphCount, std::uint16_t digits) {
    // Widened before multiplying, so the product cannot wrap at 32 bits: 1024 rows, 3 graphs and 7
    // digits give 1024 x 4 x 16 = 65536, refused.
    const std::uint64_t size =
        std::uint64_t{rowCount} * (std::uint64_t{graphCount} + 1) * (std::uint64_t{digits} + 9);
    return size > 65500;
}

} // namespace tervan
