/*
 * Looks up the printing messages by id in a small constant table and returns a fresh copy of the
 * text.
 */
#include "resources/StringTable.h"

#include <array>
#include <utility>

namespace tervan {

std::string LoadResourceString(std::uint16_t id) {
    static constexpr std::array<std::pair<std::uint16_t, const char*>, 8> table = {{
        {32512, " on "},
        {32513, "'%s' not printed. %s."},
        {32514, "Out of memory"},
        {32515, "Out of disk space"},
        {32516, "Printing canceled."},
        {32517, "Printing aborted in Print Manager."},
        {32518, "Error encountered during print."},
        {32519, "Print Error"},
    }};
    // Id 32514 gives "Out of memory"; 32513 gives a pattern whose two %s the caller must fill.
    for (const auto& [key, text] : table)
        if (key == id)
            return text;
    return {};
}

} // namespace tervan
