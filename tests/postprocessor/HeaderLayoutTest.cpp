/*
 * Checks how a header layout text is cut into lines and how a layout line is matched against a
 * line from a file. LayoutLineCount and LayoutLine do the cutting, with lines numbered from 1.
 * MatchLayoutLine compares one such line, where the markers \VAR and \TITLES stand for any text,
 * and HasTitlesMarker and MarkerLength recognise the markers themselves.
 */
#include "postprocessor/HeaderLayout.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

// A CR LF at the very end opens no further line, while an empty layout still counts as one empty
// line.
TEST(HeaderLayoutTest, LinesAreSeparatedByCrLf) {
    struct Case {
        std::string layout;
        std::size_t count;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"A", 1, {"A"}},
        {"A\r\n", 1, {"A"}},
        {"A\r\nB", 2, {"A", "B"}},
        {"A\r\n\r\nB", 3, {"A", "", "B"}},
        {"", 1, {""}},
        {"\\VARANALYSIS\\VAR\r\n\\TITLES", 2, {"\\VARANALYSIS\\VAR", "\\TITLES"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutLineCount(c.layout), c.count) << c.layout;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(LayoutLine(c.layout, i + 1), c.lines[i]) << c.layout << " line " << i + 1;
        // A number past the last line gives an empty text, the same as a line that is really
        // empty.
        EXPECT_EQ(LayoutLine(c.layout, c.count + 1), "") << c.layout;
    }
}

TEST(HeaderLayoutTest, OnlyTheFirst255CharactersCount) {
    // 250 characters and the CR LF make 252, so just 3 of the second line still count.
    std::string layout = std::string(250, 'x') + "\r\nABCDEFGH";
    EXPECT_EQ(LayoutLineCount(layout), 2u);
    EXPECT_EQ(LayoutLine(layout, 2), "ABC");
}

TEST(HeaderLayoutTest, MatchesFileLines) {
    struct Case {
        const char* layout;
        const char* line;
        bool match;
    };
    // In "A\VARB\VARC" against "A C B" the B is found at the end and no C follows it, so the match
    // fails.
    const Case cases[] = {
        // Without markers the line must be equal, case and spaces included.
        {"  TIME  V(2)", "  TIME  V(2)", true},
        {"  TIME  V(2)", "  TIME  V(2) ", false},
        {"TIME", "time", false},
        {"", "", true},
        {"", " ", false},
        // Literals in order, anything where a marker stands.
        {"\\VARANALYSIS\\VAR", "****     TRANSIENT ANALYSIS        TEMPERATURE", true},
        {"\\VARANALYSIS\\VAR", "****     transient analysis", false},
        {"X\\VARY", "aaXbbY", true}, // a leading literal need not start the line
        {"X\\VARY", "XbbYc", false}, // nothing may follow the last literal
        {"X\\VARY\\VAR", "XbbYc", true},
        {"A\\VARB", "BxA", false},
        {"A\\VARB\\VARC", "A B C", true},
        {"A\\VARB\\VARC", "A C B", false},
        // Markers in any case; a marker alone matches any line.
        {"\\var", "anything", true},
        {"\\Titles", "", true},
        {"\\tItLeS", "  TIME  V(2)", true},
        {"\\VAR\\TITLES", "x", true},
        {"\\VARiable", "an invariable", true},
        // A backslash that starts no marker is an ordinary character.
        {"C:\\DIR\\VAR", "in C:\\DIR\\OUT", true},
        {"C:\\DIR\\VAR", "in C:/DIR/OUT", false},
        {"A\\B", "A\\B", true},
        {"A\\B", "xA\\B", false},
        {"\\TITLE", "\\TITLE", true},
        {"\\TITLE", "TIME", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchLayoutLine(c.layout, c.line), c.match)
            << "layout \"" << c.layout << "\" line \"" << c.line << "\"";
}

TEST(HeaderLayoutTest, FindsTheTitlesMarkerInAnyCase) {
    // The search covers the whole layout, later lines and the middle of a line included.
    EXPECT_TRUE(HasTitlesMarker("\\VAR\r\n\\titles"));
    EXPECT_TRUE(HasTitlesMarker("x\\TiTlEsy"));
    EXPECT_FALSE(HasTitlesMarker("\\VAR\r\nTITLES"));
    EXPECT_FALSE(HasTitlesMarker("\\TITLE"));
    // The length includes the backslash, and 0 means that the text does not start with a marker.
    EXPECT_EQ(MarkerLength("\\Var"), 4u);
    EXPECT_EQ(MarkerLength("\\TITLES"), 7u);
    EXPECT_EQ(MarkerLength("\\VA"), 0u);
    EXPECT_EQ(MarkerLength("VAR"), 0u);
}

} // namespace
} // namespace tervan
