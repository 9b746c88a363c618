/*
 * Typed texts go through IsDivuzNumber, which returns a verdict and also rewrites its argument in
 * place, so both the verdict and the text left behind are compared. The second test passes an
 * accepted text on to DivuzNumberStoredForm, which removes the space that the check leaves in.
 */
#include "shell/DivuzNumber.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

struct NumberCase {
    const char* typed;
    bool valid;
    const char* normalised; // the text after the check
};

TEST(DivuzNumberTest, AcceptsAndRejectsLikeTheSimulator) {
    const NumberCase cases[] = {
        {"10", true, "10"},
        {"1K", true, "1K"},
        {"4.7k", true, "4.7K"},
        {"2.2U", true, "2.2U"},
        {"1MEG", true, "1MEG"},
        {"5mil", true, "5MIL"},
        {"1 MEG", true, "1 MEG"},
        {"1E-3", true, "1E-3"},
        {"-5", true, "-5"},
        {"10.", true, "10."},
        {"1,5", true, "1.5"},
        {"", true, ""},
        {"1M", true, "1M"},
        {"1E3.", true, "1E3."},
        {"10\xC2\xB5", true, "10U"}, // micro sign
        {"10\xCE\xBC", true, "10U"}, // Greek small mu
        {"10\xCE\x9C", true, "10U"}, // Greek capital mu
        {"10\xC2\xB5"
         "F",
         false, "10UF"}, // U followed by a letter
        {"1KK", false, "1KK"},
        {"1..", false, "1.."},
        {"1M5X", false, "1M5X"},
        {"1+", false, "1+"},
        {"ABC", false, "ABC"},
        {"1 MEGA", false, "1 MEGA"},
        {"1MEGK", false, "1MEGK"},
        {"1ME", false, "1ME"},
        {"K", false, "K"},
        {"MEG", false, "MEG"},
        {"-", false, "-"},
        {"1.2.3", false, "1.2.3"},
        {"1.5.", false, "1.5."},
        {"5IK", false, "5IK"},
        {"5I", false, "5I"},
        {"-.", false, "-."},
        {"1.E3", false, "1.E3"},
        {"\xC3\xA9", false, "\xC3\xA9"}, // non-ASCII letters are not upper-cased
    };
    for (const auto& c : cases) {
        // The check changes its argument, so each case works on its own std::string copy. Rejected
        // text comes back rewritten too: "10", a micro sign and "F" give false, yet leave "10UF".
        std::string text = c.typed;
        EXPECT_EQ(IsDivuzNumber(text), c.valid) << c.typed;
        EXPECT_EQ(text, c.normalised) << c.typed;
    }
}

TEST(DivuzNumberTest, StoredFormDropsSpaces) {
    std::string text = "1 meg";
    // The check has to run first, because it does the upper-casing and the micro sign conversion:
    // "1 meg" becomes "1 MEG" here and "1MEG" in the stored form.
    ASSERT_TRUE(IsDivuzNumber(text));
    EXPECT_EQ(DivuzNumberStoredForm(text), "1MEG");
    std::string micro = "10 \xC2\xB5";
    ASSERT_TRUE(IsDivuzNumber(micro));
    EXPECT_EQ(DivuzNumberStoredForm(micro), "10U");
}

} // namespace
} // namespace tervan
