/*
 * Decides whether a text is acceptable as a number without converting it to a value. The text is
 * normalised in place, its characters are tested against a fixed set, and a copy without spaces is
 * then walked pair by neighbouring pair. Rules on the whole text cover what a pair cannot show,
 * such as a missing digit or a second dot. Spaces therefore do not affect the result but stay in
 * the caller's text.
 */
#include "shell/DivuzNumber.h"

#include <algorithm>
#include <string_view>

namespace tervan {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSign(char c) {
    return c == '+' || c == '-';
}
bool IsScaleLetter(char c) {
    return std::string_view("EFGIKLMNPTU").find(c) != std::string_view::npos;
}
bool IsAllowed(char c) {
    return c == ' ' || c == '.' || IsSign(c) || IsDigit(c) || IsScaleLetter(c);
}

// Optional sign, one or more digits, optional exponent (E, optional sign,
// one or more digits), nothing else.
bool ReadsAsNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && IsSign(s[i]))
        ++i;
    std::size_t digits = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    if (i == digits)
        return false;
    if (i < s.size() && s[i] == 'E') {
        ++i;
        if (i < s.size() && IsSign(s[i]))
            ++i;
        std::size_t exponent = i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        if (i == exponent)
            return false;
    }
    return i == s.size();
}

// The neighbour test for the pair starting at position i of s. skip receives
// how many characters the test jumps over (the E or I of MEG and MIL), so it
// goes on from the G or the L.
bool PairAllowed(std::string_view s, std::size_t i, std::size_t& skip) {
    char c = s[i];
    char next = s[i + 1];
    skip = 0;
    // A sign inside the number needs an E before it: "1-2" fails here, "1E-2" passes.
    if (IsDigit(c))
        return !IsSign(next);
    switch (c) {
    case 'T':
    case 'G':
    case 'K':
    case 'U':
    case 'N':
    case 'P':
    case 'F':
    case 'L':
        // Only a digit may follow these letters, so "4K7" passes and "4KK" fails.
        return !IsSign(next) && next != '.' && !IsScaleLetter(next);
    // An M at the very end is not tested here, as it starts no pair.
    case 'M':
        if (IsDigit(next))
            return true;
        if (s.substr(i + 1, 2) == "EG" || s.substr(i + 1, 2) == "IL") {
            skip = 1;
            return true;
        }
        return false;
    case 'E':
        return next != '.' && !IsScaleLetter(next);
    case '+':
    case '-':
        return !IsSign(next) && !IsScaleLetter(next);
    case '.':
        return !IsSign(next) && next != '.' && !IsScaleLetter(next);
    default:
        return true;
    }
}

// "I" is only valid as the middle of "MIL".
bool IOnlyInMil(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 'I' && (i == 0 || s[i - 1] != 'M' || i + 1 >= s.size() || s[i + 1] != 'L'))
            return false;
    }
    return true;
}

} // namespace

void NormaliseDivuzNumber(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view rest = std::string_view(text).substr(i);
        // These are two-byte UTF-8 sequences, so the extra step of i passes over the second byte.
        if (rest.starts_with("\xC2\xB5") || rest.starts_with("\xCE\xBC") ||
            rest.starts_with("\xCE\x9C")) {
            out += 'U';
            ++i;
            continue;
        }
        char c = text[i];
        if (c == ',')
            c = '.';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out += c;
    }
    text = std::move(out);
}

bool IsDivuzNumber(std::string& text) {
    NormaliseDivuzNumber(text);
    if (!std::all_of(text.begin(), text.end(), IsAllowed))
        return false;
    // A text of spaces alone becomes empty here and is accepted like the empty text.
    std::string s = DivuzNumberStoredForm(text);
    if (s.empty())
        return true;
    if (std::none_of(s.begin(), s.end(), IsDigit) || std::count(s.begin(), s.end(), '.') > 1 ||
        !IOnlyInMil(s))
        return false;
    for (std::size_t i = 0; i + 1 < s.size();) {
        std::size_t skip = 0;
        if (!PairAllowed(s, i, skip))
            return false;
        // For "2MEG" the M at index 1 sets skip to 1, so the walk goes on at index 3, the G;
        // otherwise the pair E, G would be refused.
        i += 1 + skip;
    }
    // With a dot at the end, the part before it must be a plain number: "1E3." passes, while "E5."
    // gets through the pair test and is refused here.
    if (s.back() == '.') {
        std::size_t dot = s.find('.');
        std::string_view after = std::string_view(s).substr(dot + 1);
        std::size_t from = after.find_first_of("+-0123456789");
        after = from == std::string_view::npos ? std::string_view() : after.substr(from);
        if (!ReadsAsNumber(std::string_view(s).substr(0, dot)) ||
            (!after.empty() && !ReadsAsNumber(after)))
            return false;
    }
    return true;
}

std::string DivuzNumberStoredForm(std::string text) {
    std::erase(text, ' ');
    return text;
}

} // namespace tervan
