#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tervan::adapter {

// The netlist side of divuz-ngspice. Tervan writes netlists in the classic
// dialect; ngspice reads most of it but not its .PRINT lines: in AC a bare V()
// is complex, VP is in radians, the current forms IR/II/IM/IP/IDB do not
// exist, tables are split at 80 columns and list every internal time point.
// So every .PRINT (with its "+" continuation lines) and .WIDTH line becomes a
// comment, and a .control block is added that runs the analyses and, for each
// .PRINT and each analysis of its kind, computes the items with ngspice
// functions that give their classic meaning, puts transient results on the
// print step (linearize) and writes them with wrdata into a file of its own.
// The program then writes the tables under the classic item names.
// Lines keep their numbers, so ngspice's "Error on line N" points into the
// user's file.

enum class TAnalysisKind { DC, AC, Tran };

// One table to be written: what ngspice is asked to compute for one .PRINT
// line and one analysis.
struct TPrintTable {
    TAnalysisKind kind = TAnalysisKind::Tran;
    std::string statement;                // the .PRINT line as written, joined
    std::string plot;                     // ngspice's plot: "tran1", "ac2", ...
    std::vector<std::string> titles;      // the x column's, then one per item
    std::vector<std::string> expressions; // ngspice expressions, one per item
    std::string dataFile;                 // where wrdata writes the table
};

struct TTranslation {
    std::string netlist; // the netlist ngspice reads
    std::vector<TPrintTable> tables;
    // Problems found in the netlist itself (a .PRINT of an unsupported kind,
    // one without items); each is also a reason to fail the run.
    std::vector<std::string> problems;
};

// Translates a netlist; data files are named in tableDir (an absolute path
// of plain characters, since it stands in ngspice commands).
TTranslation TranslateNetlist(std::string_view input, const std::string& tableDir);

// The ngspice expression and the classic title of one .PRINT item.
struct TPrintItem {
    std::string title;
    std::string expression;
};
TPrintItem TranslateItem(std::string_view item, TAnalysisKind kind);

// Splits the items of a .PRINT line (after the analysis word): "V(3,4)" stays
// one item; blanks and commas between items separate them.
std::vector<std::string> SplitItems(std::string_view text);

// The table for the output file: a heading line the shipped header layout
// finds ("****     AC ANALYSIS"), the titles, an empty line and one line per
// row of wrdata's file, fields at least two spaces apart. False with a reason
// when the data is missing or does not have a value for every column.
bool FormatTable(const TPrintTable& table, std::string_view data, std::string& out,
                 std::string& reason);

// The first error ngspice reported in its log, as one line; empty when none.
std::string FirstError(std::string_view log);

} // namespace tervan::adapter
