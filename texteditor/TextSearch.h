#pragma once

#include "texteditor/SearchRec.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tervan {

// What DoSearch works on: an edit control with a selection. SearchForward is
// the control's own forward search: from the end of the selection, line by
// line to the end of the text, no wrap-around, a match never spans lines, an
// empty text finds nothing; a match becomes the selection. ReplaceSelection
// puts text in place of the selection and leaves the caret after it, so the
// next search starts behind the replacement. A target may keep the
// selection of a run of searches to itself until ShowSelection, which DoSearch
// calls before every question and when it ends.
class TSearchTarget {
public:
    virtual ~TSearchTarget() = default;
    virtual bool SearchForward(const std::string& text, bool caseSensitive) = 0;
    virtual void ReplaceSelection(const std::string& text) = 0;
    virtual void ShowSelection() {}
};

// Finds needle in line at or after from; without case sensitivity both sides
// are compared lower-cased. The index of the match, or npos (also for an
// empty needle).
std::size_t FindInLine(std::u16string_view line, std::u16string_view needle, std::size_t from,
                       bool caseSensitive);

// The lower-case form of a UTF-16 unit (units of surrogate pairs unchanged).
char16_t LowerCase(char16_t c);

// The first count characters of a UTF-8 text (never cutting a character).
std::string FirstCharacters(std::string_view text, std::size_t count);

// Runs a find or a replace on the target as the search record asks: a find
// selects the next occurrence or shows the "not found" box; a replace asks
// (when prompting) and replaces, and goes on through the rest of the text
// when ReplaceAll is set.
void DoSearch(TSearchTarget& target, const TSearchRec& rec);

} // namespace tervan
