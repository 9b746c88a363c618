/*
 * Runs the find and replace loop over a search target and compares text with or without case.
 * DoSearch repeats SearchForward, the optional question and ReplaceSelection until nothing more is
 * found, the user cancels or one pass is enough. Its progress lies in the target's selection
 * alone, so a replacement must leave the caret behind the new text or the loop could find it
 * again. Ignoring case rests on one lower-case table, built on first use.
 */
#include "texteditor/TextSearch.h"

#include "platform/MessageService.h"

#include <algorithm>
#include <array>
#include <locale>

namespace tervan {

namespace {

// Lower-case forms of all UTF-16 units, from the C library's Unicode tables
// (ASCII only when no UTF-8 locale is installed).
const std::array<char16_t, 65536>& LowerTable() {
    static const auto table = [] {
        std::array<char16_t, 65536> t{};
        std::locale locale = std::locale::classic();
        try {
            locale = std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
        }
        const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
        for (std::size_t c = 0; c < t.size(); ++c) {
            // A unit starts as its own lower-case form, which stays for surrogates and for results
            // that don't fit one 16-bit unit.
            t[c] = static_cast<char16_t>(c);
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            wchar_t lower = ctype.tolower(static_cast<wchar_t>(c));
            if (lower >= 0 && lower <= 0xFFFF && (lower < 0xD800 || lower > 0xDFFF))
                t[c] = static_cast<char16_t>(lower);
        }
        return t;
    }();
    return table;
}

} // namespace

char16_t LowerCase(char16_t c) {
    return LowerTable()[c];
}

std::size_t FindInLine(std::u16string_view line, std::u16string_view needle, std::size_t from,
                       bool caseSensitive) {
    if (needle.empty() || from > line.size())
        return std::u16string_view::npos;
    if (caseSensitive)
        return line.find(needle, from);
    const auto& lower = LowerTable();
    // Units are compared one to one, so a match is as long as needle: "FOO" from 1 in "Foo foo"
    // gives 4.
    auto it = std::search(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(),
                          needle.begin(), needle.end(),
                          [&lower](char16_t a, char16_t b) { return lower[a] == lower[b]; });
    if (it == line.end())
        return std::u16string_view::npos;
    return static_cast<std::size_t>(it - line.begin());
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    // The cut falls where character count + 1 starts: "aéb" with count 2 stops at byte 3 and gives
    // "aé".
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}

void DoSearch(TSearchTarget& target, const TSearchRec& rec) {
    struct ShowAtEnd {
        TSearchTarget& target;
        ~ShowAtEnd() { target.ShowSelection(); }
    } showAtEnd{target};
    for (;;) {
        if (!target.SearchForward(rec.SearchText, rec.CaseSensitive)) {
            // The box opens before showAtEnd is destroyed, so the selection has to be shown here
            // first.
            target.ShowSelection();
            if (!(rec.IsReplace && rec.ReplaceAll))
                ShowMessage("Find error",
                            "\"" + FirstCharacters(rec.SearchText, 60) + "\" not found.",
                            MsgIcon::Exclamation, MsgButtons::Ok);
            return;
        }
        if (!rec.IsReplace)
            return;
        bool replace = true;
        if (rec.PromptOnReplace) {
            target.ShowSelection();
            MsgResult answer = ShowMessage("Search/Replace", "Replace this occurrence?",
                                           MsgIcon::Question, MsgButtons::YesNoCancel);
            if (answer == MsgResult::Cancel)
                return;
            // After a No the occurrence stays selected, so the next search goes on behind it.
            replace = answer == MsgResult::Yes;
        }
        if (replace)
            target.ReplaceSelection(rec.ReplaceText);
        if (!rec.ReplaceAll)
            return;
    }
}

} // namespace tervan
