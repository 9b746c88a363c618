#pragma once

#include <cstddef>
#include <string>

namespace tervan {

// The find and replace settings of one text window, written by its Search
// and Replace dialogs and read by DoSearch. All empty and false at first.
struct TSearchRec {
    // Both texts hold at most MaxSearchText characters.
    static constexpr std::size_t MaxSearchText = 80;

    std::string SearchText;
    bool CaseSensitive = false;
    std::string ReplaceText;
    bool ReplaceAll = false;
    bool PromptOnReplace = false;
    bool IsReplace = false;
};

} // namespace tervan
