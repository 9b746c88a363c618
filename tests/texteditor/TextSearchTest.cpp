/*
 * Runs searches and replacements on a TTextControl and checks the text, the selection and the
 * message boxes they leave. Most checks are rows of one table: a row gives the text, the caret, a
 * search record and the answers to the prompts, and a single loop plays them all. Find() and
 * Replace() build the records. The boxes are answered by a RecordingMessageSink, which must exist,
 * with its answers filled in, before DoSearch() is called. Two smaller tests cover undo and the
 * shortening of long texts.
 */
#include "texteditor/TextSearch.h"
#include "texteditor/TextControl.h"

#include "tests/support/RecordingMessageSink.h"
#include "tests/texteditor/QtApp.h"

#include <gtest/gtest.h>

#include <QTextCursor>

#include <vector>

namespace tervan {
namespace {

// Builds a record for a plain search; the fields not set here, IsReplace among them, keep the
// defaults of TSearchRec.
TSearchRec Find(const std::string& text, bool caseSensitive = false) {
    TSearchRec rec;
    rec.SearchText = text;
    rec.CaseSensitive = caseSensitive;
    rec.PromptOnReplace = true;
    return rec;
}

TSearchRec Replace(const std::string& text, const std::string& by, bool all, bool prompt,
                   bool caseSensitive = false) {
    TSearchRec rec;
    rec.SearchText = text;
    rec.ReplaceText = by;
    rec.CaseSensitive = caseSensitive;
    rec.ReplaceAll = all;
    rec.PromptOnReplace = prompt;
    rec.IsReplace = true;
    return rec;
}

struct SearchCase {
    const char* name;
    const char* text;
    // Counted in characters of the document, not in bytes. The search begins here, so in "x a
    // x\nx" with caret 1 the first x stays as it is and the other two are replaced.
    int caret;
    TSearchRec rec;
    // Handed out in order, one for each prompt. The list must match the prompts exactly, as an
    // answer left over fails the case.
    std::vector<MsgResult> answers;
    const char* expectedText;
    std::vector<std::string> expectedBoxes;
    // The selection afterwards, as (start, end).
    int selStart;
    // Equal values mean a bare caret. After a replacement it stands behind the new text; after
    // Cancel the occurrence asked about stays selected, as 4 to 5 in "x y x x".
    int selEnd;
};

const std::string kNotFoundX = "\"x\" not found.";
const std::string kPrompt = "Replace this occurrence?";

class TextSearchTest : public ::testing::Test {
protected:
    // A TTextControl is a widget and needs the application object first.
    void SetUp() override { test::EnsureApplication(); }
};

TEST_F(TextSearchTest, Cases) {
    // Five characters more than the not found box shows.
    const std::string long65(65, 'q');
    // After a replacement the search goes on behind the new text, or replacing a by aa would never
    // end: "aaa" becomes six letters with the caret at 6. The case with umlauts shows that
    // positions are characters: "Ärger Ok" ends at 8, though it takes 9 bytes in UTF-8.
    const SearchCase cases[] = {
        {"find selects the next occurrence", "abc abc", 1, Find("abc"), {}, "abc abc", {}, 4, 7},
        {"find ignores case", "x ABC", 0, Find("abc"), {}, "x ABC", {}, 2, 5},
        {"match case", "x ABC", 0, Find("abc", true), {}, "x ABC", {"\"abc\" not found."}, 0, 0},
        {"no wrap-around: an occurrence before the caret is not found",
         "x abc",
         2,
         Find("x"),
         {},
         "x abc",
         {kNotFoundX},
         2,
         2},
        {"a match never spans lines",
         "ab\ncd",
         0,
         Find("bc"),
         {},
         "ab\ncd",
         {"\"bc\" not found."},
         0,
         0},
        {"search from the selection's end", "aXa", 0, Find("a"), {}, "aXa", {}, 0, 1},
        {"empty search text finds nothing",
         "abc",
         0,
         Find(""),
         {},
         "abc",
         {"\"\" not found."},
         0,
         0},
        {"not found box shows 60 characters",
         "abc",
         0,
         Find(long65),
         {},
         "abc",
         {"\"" + long65.substr(0, 60) + "\" not found."},
         0,
         0},
        {"replace all leaves what lies before the caret",
         "x a a\na",
         1,
         Replace("X", "yy", true, false),
         {},
         "x a a\na",
         {},
         1,
         1},
        {"replace all without prompt",
         "x a x\nx",
         1,
         Replace("x", "yy", true, false),
         {},
         "x a yy\nyy",
         {},
         9,
         9},
        {"replace all: No skips, Yes replaces, Cancel stops",
         "x x x x",
         0,
         Replace("x", "y", true, true),
         {MsgResult::No, MsgResult::Yes, MsgResult::Cancel},
         "x y x x",
         {kPrompt, kPrompt, kPrompt},
         4,
         5},
        {"replace one occurrence",
         "x x",
         0,
         Replace("x", "y", false, true),
         {MsgResult::Yes},
         "y x",
         {kPrompt},
         1,
         1},
        {"replace one without prompt",
         "ab ab",
         0,
         Replace("AB", "c", false, false),
         {},
         "c ab",
         {},
         1,
         1},
        {"replace that finds nothing says so",
         "abc",
         0,
         Replace("x", "y", false, false),
         {},
         "abc",
         {kNotFoundX},
         0,
         0},
        {"replace all that finds nothing is silent",
         "abc",
         0,
         Replace("x", "y", true, false),
         {},
         "abc",
         {},
         0,
         0},
        {"a replacement holding the search text moves on",
         "aaa",
         0,
         Replace("a", "aa", true, false),
         {},
         "aaaaaa",
         {},
         6,
         6},
        {"replace all by nothing", "a-a-a", 0, Replace("a", "", true, false), {}, "--", {}, 2, 2},
        {"case-sensitive replace all",
         "Ab ab AB",
         0,
         Replace("ab", "x", true, false, true),
         {},
         "Ab x AB",
         {},
         4,
         4},
        {"non-ASCII letters compare without case",
         "Ärger ärger",
         1,
         Replace("ÄRGER", "Ok", true, false),
         {},
         "Ärger Ok",
         {},
         8,
         8},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTextControl control;
        control.SetText(c.text);
        QTextCursor cursor = control.textCursor();
        // textCursor() gives a copy, so the new position has no effect on the control until the
        // cursor is set back.
        cursor.setPosition(c.caret);
        control.setTextCursor(cursor);
        // A new sink for each case keeps boxes and answers from running into the next one.
        test::RecordingMessageSink boxes;
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        DoSearch(control, c.rec);
        EXPECT_EQ(control.Text(), c.expectedText);
        EXPECT_EQ(boxes.Texts(), c.expectedBoxes);
        EXPECT_EQ(control.textCursor().selectionStart(), c.selStart);
        EXPECT_EQ(control.textCursor().selectionEnd(), c.selEnd);
        EXPECT_TRUE(boxes.answers.empty());
        for (const auto& box : boxes.boxes)
            EXPECT_TRUE(box.title == "Find error" || box.title == "Search/Replace") << box.title;
    }
}

TEST_F(TextSearchTest, ReplaceAllMarksTheTextModifiedAndUndoesAsOneStep) {
    TTextControl control;
    control.SetText("abcb");
    ASSERT_FALSE(control.IsModified());
    // Replaces two occurrences, at 1 and 3, so that the single undo() below has to take back both.
    DoSearch(control, Replace("b", "x", true, false));
    EXPECT_EQ(control.Text(), "axcx");
    EXPECT_TRUE(control.IsModified());
    control.undo();
    EXPECT_EQ(control.Text(), "abcb");
}

TEST(FirstCharactersTest, NeverCutsACharacter) {
    EXPECT_EQ(FirstCharacters("abc", 2), "ab");
    EXPECT_EQ(FirstCharacters("abc", 5), "abc");
    // The limit counts characters, not bytes: the two umlauts take two bytes each, so a limit of 2
    // keeps four bytes. Cutting after two bytes would have kept one letter.
    EXPECT_EQ(FirstCharacters("\xc3\xa4\xc3\xb6x", 2), "\xc3\xa4\xc3\xb6");
}

} // namespace
} // namespace tervan
