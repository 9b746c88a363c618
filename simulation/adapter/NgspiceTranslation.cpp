/*
 * Turns a netlist into one ngspice can run, and turns the data ngspice writes back into classic
 * tables. TranslateNetlist joins lines into statements, collects the .PRINT statements and counts
 * the analyses, then emits the text followed by a .control block. SplitItems and TranslateItem
 * supply the expressions for that block. The TPrintTable records it returns carry titles, plot
 * name and data file over to FormatTable, which takes the written data after the run, while
 * FirstError picks the reason for a failure out of the log.
 */
#include "simulation/adapter/NgspiceTranslation.h"

#include <algorithm>
#include <cctype>

namespace tervan::adapter {

namespace {

std::string Upper(std::string_view text) {
    std::string s(text);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The words are views into s, so its text must outlive them. TranslateNetlist also relies on this
// to find where a word stands in its statement.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (IsBlank(s[i]) || s[i] == ','))
            ++i;
        std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i]) && s[i] != ',')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

// A newline at the very end adds no empty last line, but empty lines in between are kept, so an
// index here matches the line's place in the input.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

const char* PlotPrefix(TAnalysisKind kind) {
    switch (kind) {
    case TAnalysisKind::DC:
        return "dc";
    case TAnalysisKind::AC:
        return "ac";
    case TAnalysisKind::Tran:
        break;
    }
    return "tran";
}

const char* Heading(TAnalysisKind kind) {
    switch (kind) {
    case TAnalysisKind::DC:
        return "****     DC ANALYSIS";
    case TAnalysisKind::AC:
        return "****     AC ANALYSIS";
    case TAnalysisKind::Tran:
        break;
    }
    return "****     TRANSIENT ANALYSIS";
}

// Leaves kind untouched when the word names no analysis.
bool KindFromWord(std::string_view word, TAnalysisKind& kind) {
    std::string w = Upper(word);
    if (w == "DC")
        kind = TAnalysisKind::DC;
    else if (w == "AC")
        kind = TAnalysisKind::AC;
    else if (w == "TRAN")
        kind = TAnalysisKind::Tran;
    else
        return false;
    return true;
}

} // namespace

std::vector<std::string> SplitItems(std::string_view s) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (IsBlank(s[i]) || s[i] == ','))
            ++i;
        if (i == s.size())
            break;
        std::string item;
        if (s[i] == '{') {
            // An expression in braces is one item, blanks and all.
            std::size_t close = s.find('}', i);
            // Without a closing brace the item takes the rest of the text.
            close = close == std::string_view::npos ? s.size() : close + 1;
            items.emplace_back(s.substr(i, close - i));
            i = close;
            continue;
        }
        // A name runs up to a separator or a parenthesis; from there, everything through the
        // matching parenthesis belongs to the item, with blanks dropped. "V( 3, 4 ) I(R1)" gives
        // "V(3,4)" and "I(R1)".
        while (i < s.size() && !IsBlank(s[i]) && s[i] != ',' && s[i] != '(')
            item += s[i++];
        if (i < s.size() && s[i] == '(') {
            int depth = 0;
            for (; i < s.size(); ++i) {
                if (IsBlank(s[i]))
                    continue;
                item += s[i];
                if (s[i] == '(')
                    ++depth;
                else if (s[i] == ')' && --depth == 0) {
                    // The break skips the loop's own increment; without this step the closing
                    // parenthesis would be read again as the start of the next item.
                    ++i;
                    break;
                }
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

TPrintItem TranslateItem(std::string_view item, TAnalysisKind kind) {
    // This is also the result for items not recognized below: they reach ngspice in lower case but
    // otherwise as written, and keep an upper-case title.
    TPrintItem result{Upper(item), Lower(item)};
    if (item.size() >= 2 && item.front() == '{' && item.back() == '}') {
        result.expression = Lower(item.substr(1, item.size() - 2));
        return result;
    }
    std::size_t open = item.find('(');
    if (open == std::string_view::npos || item.back() != ')')
        return result;
    const std::string name = Upper(item.substr(0, open));
    // The length leaves out the name and both parentheses: for "V(3,4)" the size is 6 and open is
    // 1, so 3 characters remain, "3,4".
    const std::string inner = Lower(item.substr(open + 1, item.size() - open - 2));
    if (inner.empty() || name.empty() || (name[0] != 'V' && name[0] != 'I'))
        return result;
    const std::string form = name.substr(1);
    static const char* const kForms[] = {"", "M", "R", "I", "P", "DB"};
    if (std::find(std::begin(kForms), std::end(kForms), form) == std::end(kForms))
        return result;
    const std::string x = (name[0] == 'V' ? "v(" : "i(") + inner + ")";
    const bool ac = kind == TAnalysisKind::AC;
    // A value of 0 has no logarithm; it is written as -6000 dB.
    const std::string db = "db(mag(" + x + ")+1e-300)";
    if (form.empty())
        result.expression = ac ? "mag(" + x + ")" : x;
    else if (form == "M")
        result.expression = "mag(" + x + ")";
    else if (form == "R")
        result.expression = ac ? "real(" + x + ")" : x;
    // ngspice's imag() of a real vector returns the vector itself.
    else if (form == "I")
        result.expression = ac ? "imag(" + x + ")" : x + "-" + x;
    // The phase of a real value: 180 degrees when it is negative.
    else if (form == "P")
        result.expression = ac ? "(180/pi)*ph(" + x + ")" : "180*(" + x + " lt 0)";
    else
        result.expression = db;
    return result;
}

TTranslation TranslateNetlist(std::string_view input, const std::string& tableDir) {
    TTranslation t;
    const std::vector<std::string_view> lines = Lines(input);
    std::vector<bool> commentOut(lines.size(), false);
    std::size_t end = lines.size();
    // Indexed by the numeric value of TAnalysisKind, so its size must follow the number of kinds.
    int analyses[3] = {0, 0, 0};
    std::string sweepTitle = "SWEEP";

    struct Print {
        TAnalysisKind kind;
        std::string statement;
        std::vector<std::string> items;
    };
    std::vector<Print> prints;

    // Statements are a line and its "+" continuation lines; comments and
    // empty lines may stand between them.
    struct Statement {
        std::vector<std::size_t> lines;
        std::string text;
    };
    std::vector<Statement> statements;
    bool inControl = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view s = Trim(lines[i]);
        std::vector<std::string_view> words = Words(s);
        std::string keyword = words.empty() ? std::string() : Upper(words.front());
        // Lines of the user's own control block are not examined, so a .PRINT inside it stays as
        // it is; they are still copied to the output.
        if (inControl) {
            inControl = keyword != ".ENDC";
            continue;
        }
        if (keyword == ".CONTROL") {
            inControl = true;
            continue;
        }
        if (keyword == ".END") {
            // The user's .END and whatever follows it are left out, because the control block has
            // to come before the .END that closes the new netlist.
            end = i;
            break;
        }
        if (s.empty() || s[0] == '*')
            continue;
        // A continuation with no statement before it falls through and becomes a statement of its
        // own.
        if (s[0] == '+' && !statements.empty()) {
            statements.back().lines.push_back(i);
            statements.back().text += " ";
            statements.back().text += s.substr(1);
            continue;
        }
        statements.push_back({{i}, std::string(s)});
    }

    for (const Statement& st : statements) {
        std::vector<std::string_view> words = Words(st.text);
        if (words.empty())
            continue;
        std::string keyword = Upper(words.front());
        TAnalysisKind kind{};
        if (keyword == ".PRINT" || keyword == ".WIDTH") {
            // Continuation lines must be commented out too, or ngspice would attach them to the
            // statement before. This happens even when the .PRINT is then reported as a problem.
            for (std::size_t l : st.lines)
                commentOut[l] = true;
            if (keyword == ".WIDTH")
                continue;
            if (words.size() < 2 || !KindFromWord(words[1], kind)) {
                t.problems.push_back(st.text + ": only .PRINT DC, AC and TRAN give tables");
                continue;
            }
            std::string_view rest = st.text;
            // Cuts everything through the analysis word. In ".PRINT AC V(3)" that word starts at
            // offset 7 and has 2 characters, so 9 are removed and " V(3)" is left.
            rest.remove_prefix(static_cast<std::size_t>(words[1].data() - st.text.data()) +
                               words[1].size());
            Print p{kind, st.text, SplitItems(rest)};
            if (p.items.empty())
                t.problems.push_back(st.text + ": the line names no items to print");
            else
                prints.push_back(std::move(p));
        } else if (keyword.size() > 1 && keyword[0] == '.' &&
                   KindFromWord(std::string_view(keyword).substr(1), kind)) {
            // The increment stands first in the condition so that it runs for all kinds. The first
            // .DC names the x column: ".DC V1 0 5 0.1" gives "V1".
            if (analyses[static_cast<int>(kind)]++ == 0 && kind == TAnalysisKind::DC &&
                words.size() > 1)
                sweepTitle = Upper(words[1]);
        }
    }

    std::string& out = t.netlist;
    // One output line per input line, so the line numbers in ngspice's messages stay valid.
    for (std::size_t i = 0; i < end; ++i) {
        if (commentOut[i])
            out += "* ";
        out += lines[i];
        out += '\n';
    }
    // The first line is taken as the title, so an empty input needs one or .control would be
    // swallowed.
    if (lines.empty())
        out += "* no title\n";
    // Eleven significant digits: ample for any plot or readout, and the
    // rounding drops the last-digit noise of the sweep (a stop frequency of
    // 1E5 prints as 1E5, not 99999.99999999993), so the graph's axis labels,
    // computed from the first and last values, stay round numbers.
    out += ".control\nset noaskquit\nset wr_singlescale\nset numdgt=10\nrun\n";
    // Runs on across all .PRINT lines and analyses, which keeps the data files and vector names
    // distinct.
    int n = 0;
    for (const Print& p : prints) {
        // A .PRINT without an analysis of its kind still gets one table, so that its absence shows
        // up as missing data. Two .AC lines give each .PRINT AC a table for ac1 and one for ac2.
        int count = std::max(analyses[static_cast<int>(p.kind)], 1);
        for (int a = 1; a <= count; ++a) {
            ++n;
            TPrintTable table;
            table.kind = p.kind;
            table.statement = p.statement;
            table.plot = PlotPrefix(p.kind) + std::to_string(a);
            table.titles.push_back(p.kind == TAnalysisKind::Tran ? "TIME"
                                   : p.kind == TAnalysisKind::AC ? "FREQ"
                                                                 : sweepTitle);
            table.dataFile = tableDir + "/table" + std::to_string(n) + ".dat";
            out += "setplot " + table.plot + "\n";
            // linearize makes a new plot and selects it, so it must come before the let lines that
            // compute on the current plot.
            if (p.kind == TAnalysisKind::Tran)
                out += "linearize\n";
            std::string names;
            for (std::size_t k = 0; k < p.items.size(); ++k) {
                TPrintItem item = TranslateItem(p.items[k], p.kind);
                std::string name = "divuz_" + std::to_string(n) + "_" + std::to_string(k + 1);
                // Each expression gets a plain vector name, so wrdata receives simple names
                // instead of expressions.
                out += "let " + name + " = " + item.expression + "\n";
                names += " " + name;
                table.titles.push_back(item.title);
                table.expressions.push_back(item.expression);
            }
            out += "wrdata " + table.dataFile + names + "\n";
            t.tables.push_back(std::move(table));
        }
    }
    out += "quit\n.endc\n.end\n";
    return t;
}

bool FormatTable(const TPrintTable& table, std::string_view data, std::string& out,
                 std::string& reason) {
    constexpr std::size_t kColumn = 24;
    // Built apart from out, which therefore stays unchanged when a row is rejected or no rows are
    // found.
    std::string text = Heading(table.kind);
    text += "\n";
    for (std::size_t k = 0; k < table.titles.size(); ++k) {
        // Titles are padded to 24 characters, and one too long for that still gets two blanks:
        // "V(3,4)" is followed by 18, a title of 30 characters by 2.
        const std::string& title = table.titles[k];
        text += title;
        if (k + 1 < table.titles.size())
            text.append(title.size() + 2 > kColumn ? 2 : kColumn - title.size(), ' ');
    }
    text += "\n\n";
    std::size_t rows = 0;
    for (std::string_view line : Lines(data)) {
        std::vector<std::string_view> fields = Words(line);
        if (fields.empty())
            continue;
        // wr_singlescale makes wrdata write the x value once per row, so a row has as many fields
        // as there are titles.
        if (fields.size() != table.titles.size()) {
            reason = table.statement + ": ngspice wrote " + std::to_string(fields.size()) +
                     " values in a row instead of " + std::to_string(table.titles.size());
            return false;
        }
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k != 0)
                text += "  ";
            // Values are right-aligned in 22 characters; with the two blanks between them, columns
            // repeat every 24. A longer value is not cut.
            if (fields[k].size() < kColumn - 2)
                text.append(kColumn - 2 - fields[k].size(), ' ');
            text += fields[k];
        }
        text += "\n";
        ++rows;
    }
    if (rows == 0) {
        reason = table.statement + ": ngspice wrote no values for " + table.plot;
        return false;
    }
    out += text;
    out += "\n";
    return true;
}

std::string FirstError(std::string_view log) {
    const std::vector<std::string_view> lines = Lines(log);
    std::string fallback;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view s = Trim(lines[i]);
        std::string upper = Upper(s);
        if (upper.starts_with("ERROR")) {
            std::string reason(s);
            // An indented line after the error is taken as its detail and joined to it. The test
            // needs the untrimmed line, since trimming removes the indent.
            if (i + 1 < lines.size() && !lines[i + 1].empty() && IsBlank(lines[i + 1][0]) &&
                !Trim(lines[i + 1]).empty())
                reason += " " + std::string(Trim(lines[i + 1]));
            return reason;
        }
        // Only the first such line is kept, and it is used only if no line starting with "Error"
        // turns up anywhere in the log.
        if (fallback.empty() && (upper.find("ABORTED") != std::string::npos ||
                                 upper.find("INTERRUPTED DUE TO ERROR") != std::string::npos))
            fallback = s;
    }
    return fallback;
}

} // namespace tervan::adapter
