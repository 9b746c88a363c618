/*
 * Checks, without starting ngspice, how a classic netlist becomes one that ngspice can run and how
 * the results become a classic table again. TranslateNetlist turns the .PRINT items into
 * expressions inside a control block and lists the tables to expect; SplitItems and TranslateItem
 * are tested as separate steps of that work. FormatTable later joins such a table with the numbers
 * ngspice wrote, and FirstError picks the message to report from the log.
 */
#include "simulation/adapter/NgspiceTranslation.h"

#include <gtest/gtest.h>

namespace tervan::adapter {
namespace {

// Expects text that ends in a newline, as the translated netlist does. That last newline starts no
// further empty line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

TEST(NgspiceTranslationTest, SplitsPrintItems) {
    // Blanks, tabs and commas separate items only outside brackets. Inside parentheses the blank
    // goes and the comma stays, so V(3, 4) is one item; braces keep their blanks.
    EXPECT_EQ(SplitItems(" V(2) V(3, 4),I(VDUMMY1)\tVDB(5)  "),
              (std::vector<std::string>{"V(2)", "V(3,4)", "I(VDUMMY1)", "VDB(5)"}));
    EXPECT_EQ(SplitItems("out {v(1) * 2}"), (std::vector<std::string>{"out", "{v(1) * 2}"}));
    EXPECT_TRUE(SplitItems("  ").empty());
}

TEST(NgspiceTranslationTest, EveryItemKeepsItsClassicMeaning) {
    struct Case {
        const char* item;
        TAnalysisKind kind;
        const char* title;
        const char* expression;
    };
    using enum TAnalysisKind;
    // AC vectors are complex, so a bare V(2) means the magnitude there and the plain value
    // elsewhere. The added 1e-300 keeps the logarithm of zero finite, at -6000 dB. For real values
    // VI becomes v-v, a vector of zeros, and VP is 180 for a negative value and 0 otherwise.
    const Case cases[] = {
        {"V(2)", AC, "V(2)", "mag(v(2))"},
        {"VM(2)", AC, "VM(2)", "mag(v(2))"},
        {"VR(2)", AC, "VR(2)", "real(v(2))"},
        {"VI(2)", AC, "VI(2)", "imag(v(2))"},
        {"VP(2)", AC, "VP(2)", "(180/pi)*ph(v(2))"},
        {"VDB(3,4)", AC, "VDB(3,4)", "db(mag(v(3,4))+1e-300)"},
        {"I(VDUMMY1)", AC, "I(VDUMMY1)", "mag(i(vdummy1))"},
        {"IR(VDUMMY1)", AC, "IR(VDUMMY1)", "real(i(vdummy1))"},
        {"II(VDUMMY1)", AC, "II(VDUMMY1)", "imag(i(vdummy1))"},
        {"IM(VDUMMY1)", AC, "IM(VDUMMY1)", "mag(i(vdummy1))"},
        {"IP(VDUMMY1)", AC, "IP(VDUMMY1)", "(180/pi)*ph(i(vdummy1))"},
        {"IDB(VDUMMY1)", AC, "IDB(VDUMMY1)", "db(mag(i(vdummy1))+1e-300)"},
        {"V(2)", Tran, "V(2)", "v(2)"},
        {"v(3,4)", DC, "V(3,4)", "v(3,4)"},
        {"VR(2)", Tran, "VR(2)", "v(2)"},
        {"VI(2)", Tran, "VI(2)", "v(2)-v(2)"},
        {"VM(2)", DC, "VM(2)", "mag(v(2))"},
        {"VP(2)", DC, "VP(2)", "180*(v(2) lt 0)"},
        {"I(VDUMMY1)", Tran, "I(VDUMMY1)", "i(vdummy1)"},
        {"IDB(VX)", Tran, "IDB(VX)", "db(mag(i(vx))+1e-300)"},
        // Anything else is handed to ngspice as it stands.
        {"out", Tran, "OUT", "out"},
        {"VT(2)", Tran, "VT(2)", "vt(2)"},
        {"{V(1) * 2}", Tran, "{V(1) * 2}", "v(1) * 2"},
    };
    for (const Case& c : cases) {
        TPrintItem item = TranslateItem(c.item, c.kind);
        EXPECT_EQ(item.title, c.title) << c.item;
        EXPECT_EQ(item.expression, c.expression) << c.item;
    }
}

TEST(NgspiceTranslationTest, PrintLinesBecomeTheControlBlock) {
    const std::string netlist = "RC test\r\n"
                                "V1 1 0 AC 1\r\n"
                                ".PRINT AC V(2)\r\n"
                                "* a comment between the continuation lines\r\n"
                                "+ VDB(2)\r\n"
                                "R1 1 2 1K\r\n"
                                ".print tran I(VDUMMY1)\r\n"
                                ".AC DEC 10 1 1MEG\r\n"
                                ".TRAN 1U 1M\r\n"
                                ".TRAN 2U 2M\r\n"
                                ".WIDTH OUT=80\r\n"
                                ".END\r\n"
                                "after the end\r\n";
    TTranslation t = TranslateNetlist(netlist, "/tmp/x");
    std::vector<std::string> lines = LinesOf(t.netlist);
    ASSERT_GE(lines.size(), 11u);
    // Every line keeps its number; the .PRINT and .WIDTH lines are comments.
    EXPECT_EQ(lines[0], "RC test");
    EXPECT_EQ(lines[1], "V1 1 0 AC 1");
    EXPECT_EQ(lines[2], "* .PRINT AC V(2)");
    EXPECT_EQ(lines[3], "* a comment between the continuation lines");
    // Belongs to the .PRINT line despite the comment between them. Left active, it would attach to
    // the element line before them.
    EXPECT_EQ(lines[4], "* + VDB(2)");
    EXPECT_EQ(lines[5], "R1 1 2 1K");
    EXPECT_EQ(lines[6], "* .print tran I(VDUMMY1)");
    EXPECT_EQ(lines[10], "* .WIDTH OUT=80");
    // The block takes the place of .END, and what follows .END is dropped.
    EXPECT_EQ(lines[11], ".control");
    EXPECT_EQ(t.netlist.find("after the end"), std::string::npos);
    EXPECT_TRUE(t.netlist.ends_with("quit\n.endc\n.end\n"));
    EXPECT_TRUE(t.problems.empty());

    // One table for the AC print, one per transient analysis for the other.
    ASSERT_EQ(t.tables.size(), 3u);
    EXPECT_EQ(t.tables[0].plot, "ac1");
    EXPECT_EQ(t.tables[0].titles, (std::vector<std::string>{"FREQ", "V(2)", "VDB(2)"}));
    // Plots are numbered per kind of analysis, but data files and vectors by table across kinds:
    // the second transient run is plot tran2 and table 3.
    EXPECT_EQ(t.tables[1].plot, "tran1");
    EXPECT_EQ(t.tables[2].plot, "tran2");
    EXPECT_EQ(t.tables[2].titles, (std::vector<std::string>{"TIME", "I(VDUMMY1)"}));
    EXPECT_EQ(t.tables[2].dataFile, "/tmp/x/table3.dat");
    // linearize puts the transient result on even time steps, so it has to stand before the let
    // that evaluates the expression. In divuz_3_1, 3 is the table and 1 the item.
    EXPECT_NE(t.netlist.find("setplot tran2\nlinearize\nlet divuz_3_1 = i(vdummy1)\n"
                             "wrdata /tmp/x/table3.dat divuz_3_1\n"),
              std::string::npos)
        << t.netlist;
}

TEST(NgspiceTranslationTest, DcTitleAndProblems) {
    TTranslation t = TranslateNetlist("T\n.DC VIN 0 5 1\n.PRINT DC V(2)\n.PRINT NOISE ONOISE\n"
                                      ".PRINT TRAN\n.END\n",
                                      "/d");
    // The two .PRINT lines that give no table are reported in netlist order and do not keep the
    // valid one from giving its own.
    ASSERT_EQ(t.tables.size(), 1u);
    EXPECT_EQ(t.tables[0].titles, (std::vector<std::string>{"VIN", "V(2)"}));
    EXPECT_EQ(t.problems,
              (std::vector<std::string>{".PRINT NOISE ONOISE: only .PRINT DC, AC and TRAN give "
                                        "tables",
                                        ".PRINT TRAN: the line names no items to print"}));
}

TEST(NgspiceTranslationTest, FormatsTablesUnderClassicTitles) {
    TPrintTable table;
    table.kind = TAnalysisKind::AC;
    table.statement = ".PRINT AC V(2)";
    table.titles = {"FREQ", "V(2)"};
    std::string out;
    std::string reason;
    ASSERT_TRUE(FormatTable(table, " 1.0e+00 -2.5e-01 \n\n 2.0e+00  3.0e-01 \n", out, reason));
    EXPECT_EQ(out, "****     AC ANALYSIS\n"
                   "FREQ                    V(2)\n"
                   "\n"
                   "               1.0e+00                -2.5e-01\n"
                   "               2.0e+00                 3.0e-01\n"
                   "\n");
    out.clear();
    // A row must have as many values as there are titles. Neither this failure nor empty data adds
    // anything to out.
    EXPECT_FALSE(FormatTable(table, "1 2 3\n", out, reason));
    EXPECT_EQ(reason, ".PRINT AC V(2): ngspice wrote 3 values in a row instead of 2");
    EXPECT_FALSE(FormatTable(table, "", out, reason));
    EXPECT_TRUE(out.empty());
}

TEST(NgspiceTranslationTest, FirstErrorOfTheLog) {
    // The message is completed by the line after it, without its indent, because the error line
    // alone does not show the element. Later errors are left out.
    EXPECT_EQ(FirstError("Note: x\nError on line 5 or its substitute:\n  q1 2 3 0 nomodel\n"
                         "could not find a valid modelname\nError: later\n"),
              "Error on line 5 or its substitute: q1 2 3 0 nomodel");
    EXPECT_EQ(FirstError("Warning: singular matrix\nrun simulation(s) aborted\n"),
              "run simulation(s) aborted");
    EXPECT_EQ(FirstError("Warning: Interpolated raw file data!\nngspice-39 done\n"), "");
}

} // namespace
} // namespace tervan::adapter
