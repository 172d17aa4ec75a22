/*
 * Checks that locale data is picked by the environment and comes out as UTF-8. The read() tests
 * steer it through environment variables held by ScopedVariable objects, which have to be in place
 * before the call. The toUtf8() table passes the codeset by name instead, so conversion is tested
 * apart from locale selection.
 */
#include "platform/LocaleReader.h"

#include "support/InstalledLocales.h"
#include "support/PrintableBytes.h"
#include "support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace stampwell {
namespace {

using test::ScopedVariable;

TEST(LocaleReaderTest, AnUnknownLocaleCountsAsC)
{
    // LC_ALL outranks LC_TIME and LC_CTYPE, so whatever the person running the test has set there
    // cannot change the result.
    ScopedVariable all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_TRUE(LocaleReader::read().cLocale);
}

struct CodesetCase {
    const char* bytes;
    const char* codeset;
    bool ok;
    const char* utf8;
};

void PrintTo(const CodesetCase& c, std::ostream* os)
{
    *os << test::printableBytes(c.bytes) << " in " << c.codeset;
}

class ToUtf8 : public ::testing::TestWithParam<CodesetCase> {};

TEST_P(ToUtf8, ConvertsFromTheLocalesCharacterSet)
{
    // Starts non-empty on purpose: rows that fail expect "", so a failed conversion must clear the
    // old text, and rows that succeed must replace it, not append.
    std::string out = "stale";
    EXPECT_EQ(LocaleReader::toUtf8(GetParam().bytes, GetParam().codeset, out), GetParam().ok);
    EXPECT_EQ(out, GetParam().utf8);
}

// ANSI_X3.4-1968 is glibc's name for plain ASCII. The surrogate row has the right bit layout for
// three bytes, but ED A0 80 works out to U+D800, which UTF-8 does not allow.
INSTANTIATE_TEST_SUITE_P(
    Codesets, ToUtf8,
    ::testing::Values(CodesetCase{"AM", "ANSI_X3.4-1968", true, "AM"},
                      CodesetCase{"\xF0\xEC", "ISO-8859-7", true, "\xCF\x80\xCE\xBC"},                  // el_GR "πμ"
                      CodesetCase{"\xD5", "ISO-8859-6", true, "\xD8\xB5"},                              // ar_EG "ص"
                      CodesetCase{"\xA4\x57\xA4\xC8", "BIG5-HKSCS", true, "\xE4\xB8\x8A\xE5\x8D\x88"},  // zh_HK "上午"
                      CodesetCase{"\xB8\xE1\xC1\xB0", "EUC-JP", true, "\xE5\x8D\x88\xE5\x89\x8D"},  // ja_JP "午前"
                      CodesetCase{"\xCF\x80\xCE\xBC", "UTF-8", true, "\xCF\x80\xCE\xBC"},
                      CodesetCase{"\xF0\xEC", "UTF-8", false, ""},      // not UTF-8 at all
                      CodesetCase{"\xCF", "UTF-8", false, ""},          // cut off
                      CodesetCase{"\xED\xA0\x80", "UTF-8", false, ""},  // a surrogate
                      CodesetCase{"\xA4", "BIG5-HKSCS", false, ""},     // cut off
                      CodesetCase{"\xF0", "NO-SUCH-CHARSET", false, ""}));

// The texts are in the character set of the LC_TIME locale, whatever the
// user's LC_CTYPE is.
TEST(LocaleReaderTest, DecodesByTheTimeLocalesOwnCharacterSet)
{
    if (!test::localeInstalled("el_GR"))
        GTEST_SKIP() << "el_GR is not installed (Debian package locales-all)";
    ScopedVariable all("LC_ALL", "");  // empty: the categories count
    ScopedVariable time("LC_TIME", "el_GR");
    // Differs from el_GR's ISO-8859-7 on purpose: the bytes F0 EC are "πμ" there but invalid as
    // UTF-8, so decoding by LC_CTYPE would fail the checks below.
    ScopedVariable ctype("LC_CTYPE", "C.UTF-8");
    const LocaleTimeFormats f = LocaleReader::read();
    EXPECT_FALSE(f.cLocale);
    EXPECT_EQ(f.am, "\xCF\x80\xCE\xBC");  // "πμ"
    EXPECT_EQ(f.pm, "\xCE\xBC\xCE\xBC");  // "μμ"
}

}  // namespace
}  // namespace stampwell
