/*
 * Takes locales through the whole chain: LC_ALL selects one, LocaleReader reads its formats,
 * RegionalSettings maps them, DateText writes a date and DateParse reads the text back. Listed
 * locales are held to an exact text; a sweep over the installed ones only asks that the text is
 * numeric and survives the round trip. Where a locale is missing or too few are installed, the
 * test is skipped, not failed.
 */
#include "platform/LocaleReader.h"

#include "dates/DateParse.h"
#include "dates/DateText.h"
#include "dates/RegionalSettings.h"
#include "platform/Ascii.h"
#include "support/DateValues.h"
#include "support/InstalledLocales.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace stampwell {
namespace {

using test::at;
using test::ScopedVariable;

TEST(LocaleReaderTest, TheCLocalesCountAsC)
{
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        ScopedVariable all("LC_ALL", name);
        const LocaleTimeFormats f = LocaleReader::read();
        EXPECT_TRUE(f.cLocale) << name;
        EXPECT_EQ(RegionalSettings::fromLocale(f), RegionalSettings{}) << name;
    }
}

// A real locale, compiled into the test's own folder: only C locales need be
// installed where the tests run.
TEST(LocaleReaderTest, ReadsTheTimeFormatsOfTheUsersLocale)
{
    test::TempFolder folder;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
    // A failed build, or a missing localedef, ends in a skip, as neither says anything about the
    // reader.
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build de_DE here (its sources: Debian package locales)";
    // Both variables are needed: LOCPATH tells glibc where to look, LC_ALL which locale to take.
    ScopedVariable path("LOCPATH", folder.path().c_str());
    ScopedVariable all("LC_ALL", "de_DE.UTF-8");
    const LocaleTimeFormats f = LocaleReader::read();
    EXPECT_FALSE(f.cLocale);
    EXPECT_EQ(f.dateFormat, "%d.%m.%Y");
    EXPECT_EQ(f.timeFormat, "%T");
    const RegionalSettings s = RegionalSettings::fromLocale(f);
    EXPECT_EQ(s.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(s.dateSeparator, '.');
    EXPECT_FALSE(s.twelveHourClock);
    EXPECT_TRUE(s.hourLeadingZero);
}

// The texts arrive in UTF-8 whatever the locale's character set, so that the
// date box shows them and the parse reads them.
struct RealLocaleCase {
    // Serves as the value of LC_ALL, as the key for the installation check and, with its
    // punctuation replaced, as part of the test's name.
    const char* name;
    const char* date;  // 5 March 2004 at 14:07:09 as the date box shows it
    // The same where the installed locale has the 24-hour clock instead,
    // as a newer glibc gives some locales (test::localeUses24HourTime).
    const char* date24 = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Reports then show the locale's name.
void PrintTo(const RealLocaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealLocale : public ::testing::TestWithParam<RealLocaleCase> {};

TEST_P(RealLocale, ShowsTheDateAsItsUsersWriteIt)
{
    // Must come first: a locale that is not installed counts as C, and its texts would then be
    // compared with those of another locale.
    if (!test::localeInstalled(GetParam().name))
        GTEST_SKIP() << GetParam().name << " is not installed (Debian package locales-all)";
    ScopedVariable all("LC_ALL", GetParam().name);
    const RegionalSettings s = RegionalSettings::fromLocale(LocaleReader::read());
    const TDate value = at(2004, 3, 5, 14, 7, 8);
    const std::string text = DateText::format(value, s);
    // A row without date24 is held to date whichever clock the installed locale has.
    const bool clock24 = GetParam().date24 != nullptr && test::localeUses24HourTime(GetParam().name);
    EXPECT_EQ(text, clock24 ? GetParam().date24 : GetParam().date);
    // The year goes along because some locales write only two digits: fr_CH shows 05.03.04, which
    // must come back as 2004.
    EXPECT_EQ(DateParse::parse(text, s, 2004), value) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RealLocale,
    ::testing::Values(
        RealLocaleCase{"en_US", "03/05/2004 02:07:08 PM"}, RealLocaleCase{"de_DE", "05.03.2004 14:07:08"},
        RealLocaleCase{"fr_FR", "05/03/2004 14:07:08"}, RealLocaleCase{"ja_JP.UTF-8", "2004/03/05 14:07:08"},
        RealLocaleCase{"ja_JP.EUC-JP", "2004/03/05 14:07:08"}, RealLocaleCase{"nb_NO", "05.03.2004 14.07.08"},
        RealLocaleCase{"nb_NO.UTF-8", "05.03.2004 14.07.08"}, RealLocaleCase{"ce_RU", "2004.05.03 14:07:08"},
        RealLocaleCase{"el_GR", "05/03/2004 02:07:08 \xCE\xBC\xCE\xBC", "05/03/2004 14:07:08"},
        RealLocaleCase{"el_GR.UTF-8", "05/03/2004 02:07:08 \xCE\xBC\xCE\xBC", "05/03/2004 14:07:08"},
        RealLocaleCase{"ar_EG", "05/03/2004 02:07:08 \xD9\x85"},
        RealLocaleCase{"ar_EG.UTF-8", "05/03/2004 02:07:08 \xD9\x85"},
        RealLocaleCase{"zh_HK", "2004/03/05 \xE4\xB8\x8B\xE5\x8D\x88 02:07:08"},
        RealLocaleCase{"zh_CN", "2004/03/05 14:07:08"}, RealLocaleCase{"zh_TW", "2004/03/05 14:07:08"},
        RealLocaleCase{"ko_KR.EUC-KR", "2004/03/05 14:07:08"}, RealLocaleCase{"lv_LV", "2004.03.05 14:07:08"},
        RealLocaleCase{"fr_CH", "05.03.04 14:07:08"}, RealLocaleCase{"sl_SI", "05.03.2004 14:07:08"},
        RealLocaleCase{"is_IS", "5.3.2004 14:07:08"}, RealLocaleCase{"en_PH", "05/03/2004 02:07:08 PM"},
        RealLocaleCase{"hu_HU", "2004-03-05 14:07:08"}, RealLocaleCase{"fi_FI", "05.03.2004 14.07.08"}),
    [](const ::testing::TestParamInfo<RealLocaleCase>& info) {
        // GoogleTest takes only letters, digits and underscores here, so ja_JP.UTF-8 becomes
        // ja_JP_UTF_8. Two rows must not end up with the same name.
        std::string name;
        for (const char c : std::string(info.param.name))
            name += ascii::isAlnum(c) ? c : '_';
        return name;
    });

// Every installed locale gives a numeric short date that its own parse
// reads back to the same date and time, also in 2100 and with a time after
// noon.
TEST(LocaleReaderTest, EveryInstalledLocaleReadsItsOwnTextBack)
{
    const std::vector<std::string> names = test::installedLocales();
    if (names.size() < 10)
        GTEST_SKIP() << "only " << names.size()
                     << " locales installed; the Debian package locales-all provides them all";
    // Midnight and noon both read 12 on a 12-hour clock, so only the designator tells them apart.
    // All seconds are even.
    const TDate values[] = {
        at(2004, 3, 5, 14, 7, 8),     at(1980, 1, 1),
        at(1999, 12, 31, 0, 0, 2),    at(2024, 10, 27, 12, 0, 0),
        at(2099, 12, 31, 23, 59, 58), at(2100, 1, 1, 12, 30, 0),
        at(2107, 12, 31, 11, 59, 58),
    };
    int checked = 0;
    for (const std::string& name : names) {
        ScopedVariable all("LC_ALL", name.c_str());
        const RegionalSettings s = RegionalSettings::fromLocale(LocaleReader::read());
        // The date alone: digits and the separator, three fields.
        const std::string date = DateText::formatDate(CivilDate{2004, 3, 5}, s);
        int separators = 0;
        for (const char c : date) {
            if (c == s.dateSeparator)
                ++separators;
            else
                EXPECT_TRUE(ascii::isDigit(c)) << name << ": " << date;
        }
        // Two separators make three fields; with digits as the only other characters, a month name
        // or stray literal fails here.
        EXPECT_EQ(separators, 2) << name << ": " << date;
        for (const TDate value : values) {
            SplitDate split;
            ASSERT_TRUE(splitDate(value, split));
            // The value's own year is handed to the parse, so that two digits suffice: 04 with
            // 2004, but also 00 with 2100 and 07 with 2107.
            const int year = civilDate(split.days).year;
            const std::string text = DateText::format(value, s);
            TDate back = 0;
            // back is compared only once the parse has succeeded. EXPECT lets the sweep go on, so
            // one run reports each locale and value that fails.
            EXPECT_TRUE(DateParse::tryParse(text, s, year, back) && back == value) << name << ": '" << text << "'";
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(names.size()));
}

}  // namespace
}  // namespace stampwell
