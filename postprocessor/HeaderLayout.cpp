/*
 * Splits a header layout into lines and tests lines of the output against them, working on the
 * text itself without building a parsed form. MarkerLength decides what a marker is for the
 * matching, while the functions that count and fetch lines first cut the layout to its usable
 * length, so that both agree on the same lines.
 */
#include "postprocessor/HeaderLayout.h"

#include <algorithm>

namespace tervan {

namespace {

// word must be given in upper case, since the letters of text alone are raised before the
// comparison.
bool StartsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i])
            return false;
    }
    return true;
}

std::string_view Usable(std::string_view layout) {
    return layout.substr(0, std::min(layout.size(), kMaxLayoutLength));
}

// The position of the next marker at or after from, or npos.
std::size_t FindMarker(std::string_view text, std::size_t from) {
    for (std::size_t i = text.find('\\', from); i != std::string_view::npos;
         i = text.find('\\', i + 1)) {
        if (MarkerLength(text.substr(i)) != 0)
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::size_t MarkerLength(std::string_view text) {
    if (text.empty() || text[0] != '\\')
        return 0;
    text.remove_prefix(1);
    if (StartsWithNoCase(text, "VAR"))
        return 4;
    if (StartsWithNoCase(text, "TITLES"))
        return 7;
    return 0;
}

std::size_t LayoutLineCount(std::string_view layout) {
    layout = Usable(layout);
    std::size_t count = static_cast<std::size_t>(std::count(layout.begin(), layout.end(), '\r'));
    // One CR LF between A and B makes two lines, but A followed by CR LF stays one, as the final
    // LF opens no further line.
    if (layout.empty() || layout.back() != '\n')
        ++count;
    return count;
}

std::string LayoutLine(std::string_view layout, std::size_t i) {
    layout = Usable(layout);
    if (i == 0)
        return {};
    std::size_t start = 0;
    for (std::size_t n = 1; n < i; ++n) {
        std::size_t cr = layout.find('\r', start);
        if (cr == std::string_view::npos)
            return {};
        start = cr + 1;
        // The LF is optional, so a layout with bare CR line ends splits into the same lines.
        if (start < layout.size() && layout[start] == '\n')
            ++start;
    }
    std::size_t end = std::min(layout.find('\r', start), layout.size());
    return std::string(layout.substr(start, end - start));
}

bool HasTitlesMarker(std::string_view layout) {
    for (std::size_t i = layout.find('\\'); i != std::string_view::npos;
         i = layout.find('\\', i + 1)) {
        if (StartsWithNoCase(layout.substr(i + 1), "TITLES"))
            return true;
    }
    return false;
}

bool MatchLayoutLine(std::string_view p, std::string_view s) {
    if (FindMarker(p, 0) == std::string_view::npos)
        return s == p;
    // The layout line ****\VARANALYSIS\VAR against "****     AC ANALYSIS" first finds "****", then
    // drops the marker and finds "ANALYSIS" in the rest; the last marker leaves an empty literal,
    // which accepts whatever remains.
    for (;;) {
        if (std::size_t m = MarkerLength(p); m != 0)
            p.remove_prefix(m);
        std::size_t next = FindMarker(p, 0);
        std::string_view literal = p.substr(0, next);
        if (literal.empty())
            return true;
        std::size_t found = s.find(literal);
        if (found == std::string_view::npos)
            return false;
        p.remove_prefix(literal.size());
        s.remove_prefix(found + literal.size());
        if (p.empty())
            return s.empty();
    }
}

} // namespace tervan
