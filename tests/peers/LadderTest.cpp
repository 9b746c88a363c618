// The benchmark ladder: its drawing joins exactly the points it means to in
// every format, the Tervan design is sound and netlists to the ladder, and
// the netlist check finds what is wrong with a netlist.

#include "bench/peers/LadderLayout.h"
#include "bench/peers/LadderWriters.h"
#include "bench/peers/NetlistCheck.h"
#include "library/LibraryLoader.h"
#include "model/DesignCheck.h"
#include "shell/SettingsReader.h"
#include "simulation/DesignDocument.h"
#include "simulation/NetlistConverter.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tervan::peers {
namespace {

using test::TempDir;

// The static's initialiser runs once per process, so each test that needs the library can call
// this first at no further cost. The sink quiet lives only during loading; the tests create their
// own afterwards and so count just their own messages.
void UseShippedLibrary() {
    static const bool loaded = [] {
        test::RecordingMessageSink quiet;
        InitialiseSettings(test::ProgramDir());
        LoadComponentLibrary();
        return true;
    }();
    (void)loaded;
}

// Is p on the segment strictly between its ends?
bool Inside(const TLadderWire& w, TLadderPoint p) {
    // Only horizontal and vertical wires can match; a slanted one fails both halves.
    const bool onLine = (w.A.X == w.B.X && p.X == w.A.X) || (w.A.Y == w.B.Y && p.Y == w.A.Y);
    const bool between = std::min(w.A.X, w.B.X) <= p.X && p.X <= std::max(w.A.X, w.B.X) &&
                         std::min(w.A.Y, w.B.Y) <= p.Y && p.Y <= std::max(w.A.Y, w.B.Y);
    // The range test includes the ends, so they are ruled out here: on a wire from (0, 0) to (80,
    // 0), the point (40, 0) is inside and (80, 0) is not.
    return onLine && between && p != w.A && p != w.B;
}

// Takes a horizontal and a vertical wire, in that order, and answers false for other pairs. Their
// lines meet at (v.A.X, h.A.Y), which must be strictly inside both; an end touching the other wire
// is left to Inside.
bool Cross(const TLadderWire& h, const TLadderWire& v) {
    if (h.A.Y != h.B.Y || v.A.X != v.B.X)
        return false;
    return Inside(h, {v.A.X, h.A.Y}) && Inside(v, {v.A.X, h.A.Y});
}

// Sizes that fill rows exactly, leave the last row of a pair half empty and
// end in a lower row, at a row length of three.
const std::size_t kSizes[] = {1, 3, 4, 6, 7, 13};

TEST(LadderLayout, WiresMeetOnlyAtTheirEndsAndEveryPinIsJoined) {
    for (std::size_t n : kSizes) {
        SCOPED_TRACE(n);
        const TLadderLayout layout = MakeLadderLayout(n, 80, 3);
        // A resistor and a capacitor per section, plus the source and the ground: three sections
        // give eight parts.
        ASSERT_EQ(layout.Parts.size(), 2 * n + 2);
        std::map<TLadderPoint, int> ends; // wire ends and pins at each point
        for (const TLadderWire& w : layout.Wires) {
            EXPECT_TRUE(w.A.X == w.B.X || w.A.Y == w.B.Y);
            ++ends[w.A];
            ++ends[w.B];
        }
        for (const TLadderPart& p : layout.Parts) {
            ++ends[p.First];
            // The ground has a single pin, so its Second must not be counted as a joined point.
            if (p.Kind != TLadderKind::Ground)
                ++ends[p.Second];
        }
        // A count of one would be a wire end or pin that meets nothing. The inner loop finds the
        // opposite error, an end or pin lying along a wire without being joined to it.
        for (const auto& [point, count] : ends) {
            EXPECT_GE(count, 2) << "a loose end at " << point.X << "," << point.Y;
            for (const TLadderWire& w : layout.Wires)
                EXPECT_FALSE(Inside(w, point)) << point.X << "," << point.Y << " on a wire";
        }
        for (const TLadderWire& h : layout.Wires) {
            // Cross depends on the order of its arguments, so the loops try each pair both ways
            // round.
            for (const TLadderWire& v : layout.Wires)
                EXPECT_FALSE(Cross(h, v));
        }
    }
}

// Takes each size through the whole path: layout, design file, reading back, design check,
// netlist, netlist check. The ASSERTs stop at the first step whose result the next one needs.
TEST(LadderLayout, TervanDesignIsSoundAndNetlistsToTheLadder) {
    UseShippedLibrary();
    test::RecordingMessageSink boxes;
    TempDir dir;
    for (std::size_t n : kSizes) {
        SCOPED_TRACE(n);
        const std::string path = dir.File("ladder" + std::to_string(n) + ".gef");
        ASSERT_TRUE(WriteTervanLadder(MakeLadderLayout(n, kTervanSourceLength, 3), path));
        TDesignDocument doc;
        ASSERT_EQ(doc.Read(path), dfOk);
        EXPECT_EQ(CheckDesign(doc.Design), std::vector<std::string>{});
        const auto netlist = WriteNetlist(doc.Design, doc.Analyses, dir.File("ladder.cir"));
        ASSERT_TRUE(netlist);
        TNetlistCounts counts;
        EXPECT_EQ(CheckLadderNetlist(TempDir::Read(*netlist), n, &counts),
                  std::vector<std::string>{});
        // One net at the source and one after each resistor, ground left out: 13 sections give 14.
        EXPECT_EQ(counts.Nets, n + 1);
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(LadderLayout, LargestLadderFitsTheDesign) {
    UseShippedLibrary();
    test::RecordingMessageSink boxes;
    TempDir dir;
    // With two parts per section plus source and ground, this is 2 * 5405 + 2 = 10812 parts,
    // written without a single message.
    EXPECT_TRUE(WriteTervanLadder(MakeLadderLayout(5405), dir.File("ladder.gef")));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(NetlistCheck, FindsWhatIsWrong) {
    const std::string title = "ladder\n";
    // Two sections make five elements, V1 and two each of R and C. The title, the comment and the
    // lines starting with a dot must not be counted.
    const std::string good = title + "V1 1 0 DC 0 AC 1\nR1 1 2 1K\nC1 2 0 1N\n"
                                     "* a comment\n.PRINT AC\nR2 2 3 1K\nC2 3 0 1N\n.end\n";
    // Some texts have more than one fault, so the expected problem also fixes the order of the
    // checks. With three sections expected, the good text is short of nets too, but the element
    // count comes first. With R1 on ground there is one net instead of two, yet the resistor is
    // named first. In the unconnected pin case, u1 is a net of its own, making 1, 2, u1 and 3.
    struct Case {
        const char* name;
        std::string text;
        std::size_t sections;
        std::string problem; // the first one; empty for none
    } cases[] = {
        {"a ladder", good, 2, ""},
        {"one section missing", good, 3, "elements: 5, not 7"},
        {"an unconnected pin", title + "V1 1 0 1\nR1 1 2 1K\nC1 2 0 1N\nR2 2 u1 1K\nC2 3 0 1N\n", 2,
         "nets besides ground: 4, not 3"},
        {"a shorted capacitor", title + "V1 1 0 1\nR1 1 2 1K\nC1 0 0 1N\n", 1,
         "C1 is not between a net and ground"},
        {"a resistor on ground", title + "V1 1 0 1\nR1 1 0 1K\nC1 1 0 1N\n", 1,
         "resistor R1 is on ground"},
        {"two capacitors on a net", title + "V1 1 0 1\nR1 1 2 1K\nC1 1 0 1N\n", 1,
         "net 1 has 1 capacitors and 1 sources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the first problem is compared, so further ones may follow it; a good netlist must
        // give none at all.
        const auto problems = CheckLadderNetlist(c.text, c.sections);
        if (c.problem.empty())
            EXPECT_EQ(problems, std::vector<std::string>{});
        else
            EXPECT_EQ(problems.empty() ? "" : problems.front(), c.problem);
    }
}

} // namespace
} // namespace tervan::peers
