#include "platform/Ascii.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace stampwell {
namespace {

TEST(AsciiTest, ChangesTheCaseOfTheAsciiLettersOnly)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        SCOPED_TRACE(b);
        const bool upperLetter = b >= 'A' && b <= 'Z';
        const bool lowerLetter = b >= 'a' && b <= 'z';
        EXPECT_EQ(ascii::lower(c), upperLetter ? static_cast<char>(b + 32) : c);
        EXPECT_EQ(ascii::upper(c), lowerLetter ? static_cast<char>(b - 32) : c);
        EXPECT_EQ(ascii::isLetter(c), upperLetter || lowerLetter);
        EXPECT_EQ(ascii::isDigit(c), b >= '0' && b <= '9');
        EXPECT_EQ(ascii::isAlnum(c), upperLetter || lowerLetter || (b >= '0' && b <= '9'));
        EXPECT_EQ(ascii::isBlank(c), b == ' ' || b == '\t');
    }
}

TEST(AsciiTest, ComparesOnlyAsciiLettersWithoutCase)
{
    EXPECT_TRUE(ascii::equalsIgnoringCase("PHOTOS", "Photos"));
    EXPECT_FALSE(ascii::equalsIgnoringCase("Photo", "Photos"));
    EXPECT_FALSE(ascii::equalsIgnoringCase("\xc9t\xe9", "\xe9t\xe9"));
    EXPECT_EQ(ascii::lowered("FILE \xc9.TXT"), "file \xc9.txt");
}

// The C library's case change follows the locale the window sets from the
// environment; in Turkish "I" does not lower to "i". The helpers do not care.
TEST(AsciiTest, FollowsNoLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "tr_TR.ISO-8859-9") && !std::setlocale(LC_ALL, "tr_TR"))
        GTEST_SKIP() << "no Turkish single-byte locale installed";
    const int cLower = std::tolower('I');
    const int cUpper = std::toupper('i');
    EXPECT_EQ(ascii::lower('I'), 'i');
    EXPECT_EQ(ascii::upper('i'), 'I');
    EXPECT_TRUE(ascii::equalsIgnoringCase("FILE.TXT", "file.txt"));
    std::setlocale(LC_ALL, before.c_str());
    // Shows the locale is the hostile one the helpers are for.
    EXPECT_NE(cLower, 'i');
    EXPECT_NE(cUpper, 'I');
}

}  // namespace
}  // namespace stampwell
