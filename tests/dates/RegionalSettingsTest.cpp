/*
 * Checks how a locale's strftime-style formats become regional settings. The formats are handed in
 * as plain strings, so no locale has to be installed and the outcome does not depend on the
 * machine. One parameterised test runs over a table of rows, each pairing a set of formats with
 * the settings expected from it; the comparison goes field by field. Rows name only what differs
 * from the default settings, so a change to those defaults also changes what the rows expect.
 */
#include "dates/RegionalSettings.h"

#include "platform/Ascii.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace stampwell {
namespace {

// The formats a locale other than C gives.
LocaleTimeFormats locale(LocaleTimeFormats f)
{
    // f is a copy, so the rows can pass a braced list with just the formats that matter. Setting
    // the flag here keeps each row from being taken for the C locale, where the formats do not
    // count.
    f.cLocale = false;
    return f;
}

struct MappingCase {
    const char* name;
    // Formats a row leaves out keep the struct's own initial values, as in de_DE, which names only
    // the date and the time.
    LocaleTimeFormats formats;
    // The complete result, including the fields a row does not mention: those must come out at
    // their defaults.
    RegionalSettings expected;
};

// Lets GoogleTest print the row's name in its reports. It is found through the argument's type and
// so has to stay in the same namespace as MappingCase.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no members: the row arrives through GetParam, and the mapping keeps nothing that would
// have to be set up between rows.
class RegionalSettingsMapping : public ::testing::TestWithParam<MappingCase> {};

// Each field has its own EXPECT, so a failing row shows which parts of the mapping are off and not
// merely that two structs differ.
TEST_P(RegionalSettingsMapping, MapsTheLocaleFormats)
{
    const RegionalSettings s = RegionalSettings::fromLocale(GetParam().formats);
    const RegionalSettings& e = GetParam().expected;
    // Fields keep the locale's order, always with "/" between them here. Padding decides the
    // letters: %d gives dd, %e and %-d give d, %Y gives yyyy and %y gives yy. A month name has no
    // padding of its own and follows the day: "%d-%b-%Y" gives dd/mm/yyyy, while "%e.%b %Y" gives
    // d/m/yyyy.
    EXPECT_EQ(s.shortDateFormat, e.shortDateFormat);
    // The first mark between the fields counts: "%d.%m/%Y" gives '.', "%d/%m-%Y" gives '/'. Blanks
    // after the mark do no harm, as in "%d. %m. %y". With only blanks, multi-byte marks or a word
    // such as ".eko" in between, '/' stays.
    EXPECT_EQ(s.dateSeparator, e.dateSeparator);
    // Taken from between the time's fields: in "kl. %H.%M %z" the text before the hour is not a
    // separator, the point after %H is. Multi-byte marks leave ':' in place.
    EXPECT_EQ(s.timeSeparator, e.timeSeparator);
    // %H, %I, %OH and the short forms %T and %R are padded and set this; %k and %l leave the
    // default.
    EXPECT_EQ(s.hourLeadingZero, e.hourLeadingZero);
    // Having designators does not make a 12-hour clock: en_GB has am and pm but shows %T, so it
    // gets 24 hours. It is %p in the time format that counts, even next to a 24-hour field: my_MM
    // with "%OH:%OM:%OS %p" is expected to have the 12-hour clock.
    EXPECT_EQ(s.twelveHourClock, e.twelveHourClock);
    // Only the format really in use decides. ja_JP has %p in front in its AM/PM format but shows a
    // plain 24-hour time, so the default stays. Where the time format is %r, the AM/PM format is
    // the one in use: "%p %l.%M.%S" gives designator first, '.' as separator and no leading zero.
    EXPECT_EQ(s.designatorFirst, e.designatorFirst);
    // The locale's bytes come through unchanged, also with a 24-hour clock: is_IS keeps fh and eh.
    // Rows with am and pm, such as en_GB, need not list them because these equal the defaults.
    EXPECT_EQ(s.amDesignator, e.amDesignator);
    EXPECT_EQ(s.pmDesignator, e.pmDesignator);
}

// The one set of formats here with the C flag on. They are readable on purpose: mapped like any
// other locale's, "%H:%M:%S" would give a 24-hour clock, whereas the defaults expected for C have
// the 12-hour one. The row thus shows that the flag overrides the formats.
LocaleTimeFormats cLocale()
{
    return {.cLocale = true,
            .dateFormat = "%m/%d/%y",
            .timeFormat = "%H:%M:%S",
            .timeFormatAmPm = "%I:%M:%S %p",
            .am = "AM",
            .pm = "PM"};
}

// Expected both for C and for a locale whose formats are left unset, so a failed reading ends in
// the same settings as C. It stands above the table because objects in one file are initialised in
// order.
const RegionalSettings defaults{};

// Date and time are mapped independently. In "year twice" the date has no day and falls back as a
// whole, to m/d/yy with the default separator although it contains points, while the time still
// gives a 24-hour clock with a leading zero. Short forms are expanded first: %F acts as %Y-%m-%d,
// %D as %m/%d/%y. A new row needs a name that is still unique after the conversion at the end.
INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalSettingsMapping,
    ::testing::Values(
        MappingCase{"C", cLocale(), defaults},
        MappingCase{
            "en_US",
            locale({.dateFormat = "%m/%d/%Y",
                    .timeFormat = "%r",
                    .timeFormatAmPm = "%I:%M:%S %p",
                    .am = "AM",
                    .pm = "PM"}),
            RegionalSettings{
                .shortDateFormat = "mm/dd/yyyy", .hourLeadingZero = true, .amDesignator = "AM", .pmDesignator = "PM"}},
        MappingCase{"de_DE", locale({.dateFormat = "%d.%m.%Y", .timeFormat = "%T"}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"en_GB",
                    locale({.dateFormat = "%d/%m/%y",
                            .timeFormat = "%T",
                            .timeFormatAmPm = "%l:%M:%S %P %Z",
                            .am = "am",
                            .pm = "pm"}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yy", .hourLeadingZero = true, .twelveHourClock = false}},
        // Multi-byte marks between the fields: the locale's order with "/"
        // between; the clock maps (its separator is multi-byte too, so ':'
        // stays).
        MappingCase{"ja_JP",
                    locale({.dateFormat = "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
                            .timeFormat = "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
                            .timeFormatAmPm = "%p%I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
                            .am = "\xE5\x8D\x88\xE5\x89\x8D",
                            .pm = "\xE5\x8D\x88\xE5\xBE\x8C"}),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false,
                                     .amDesignator = "\xE5\x8D\x88\xE5\x89\x8D",
                                     .pmDesignator = "\xE5\x8D\x88\xE5\xBE\x8C"}},
        MappingCase{"ISO", locale({.dateFormat = "%Y-%m-%d", .timeFormat = "%H:%M:%S"}),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .dateSeparator = '-',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"%F and %R", locale({.dateFormat = "%F", .timeFormat = "%R"}),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .dateSeparator = '-',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"%D", locale({.dateFormat = "%D", .timeFormat = "%I:%M:%S %p", .am = "a.m.", .pm = "p.m."}),
                    RegionalSettings{.shortDateFormat = "mm/dd/yy",
                                     .hourLeadingZero = true,
                                     .amDesignator = "a.m.",
                                     .pmDesignator = "p.m."}},
        MappingCase{
            "day without padding, dotted clock", locale({.dateFormat = "%e.%m.%Y", .timeFormat = "%k.%M.%S"}),
            RegionalSettings{
                .shortDateFormat = "d/mm/yyyy", .dateSeparator = '.', .timeSeparator = '.', .twelveHourClock = false}},
        MappingCase{"designator first",
                    locale({.dateFormat = "%Y/%m/%d", .timeFormat = "%p %I:%M:%S", .am = "AM", .pm = "PM"}),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .hourLeadingZero = true,
                                     .designatorFirst = true,
                                     .amDesignator = "AM",
                                     .pmDesignator = "PM"}},
        MappingCase{"%l hour", locale({.dateFormat = "%d-%b-%Y", .timeFormat = "%l:%M:%S %p", .am = "am", .pm = "pm"}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy", .dateSeparator = '-'}},
        MappingCase{"%r with its own form",
                    locale({.dateFormat = "%d.%m.%y",
                            .timeFormat = "%r",
                            .timeFormatAmPm = "%p %l.%M.%S",
                            .am = "vorm.",
                            .pm = "nachm."}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yy",
                                     .dateSeparator = '.',
                                     .timeSeparator = '.',
                                     .designatorFirst = true,
                                     .amDesignator = "vorm.",
                                     .pmDesignator = "nachm."}},
        // Two separators: the first one.
        MappingCase{"mixed separators", locale({.dateFormat = "%d.%m/%Y", .timeFormat = "%H:%M"}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{
            "fo_FO", locale({.dateFormat = "%d/%m-%Y", .timeFormat = "%T"}),
            RegionalSettings{.shortDateFormat = "dd/mm/yyyy", .hourLeadingZero = true, .twelveHourClock = false}},
        // Weekdays and literals around the fields are left out.
        MappingCase{"extra field", locale({.dateFormat = "%a %d.%m.%Y", .timeFormat = "%H:%M:%S"}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"trailing literal", locale({.dateFormat = "%Y. %m. %d.", .timeFormat = "%H:%M:%S"}),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        // No day: nothing to map.
        MappingCase{"year twice", locale({.dateFormat = "%Y.%m.%y", .timeFormat = "%H:%M:%S"}),
                    RegionalSettings{.shortDateFormat = "m/d/yy", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{
            "blank separator", locale({.dateFormat = "%d %m %Y", .timeFormat = "%H:%M:%S"}),
            RegionalSettings{.shortDateFormat = "dd/mm/yyyy", .hourLeadingZero = true, .twelveHourClock = false}},
        // Real locales' D_FMT and T_FMT (glibc 2.36).
        MappingCase{"nb_NO", locale({.dateFormat = "%d. %b %Y", .timeFormat = "kl. %H.%M %z"}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .dateSeparator = '.',
                                     .timeSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"ce_RU", locale({.dateFormat = "%Y.%d.%m", .timeFormat = "%T"}),
                    RegionalSettings{.shortDateFormat = "yyyy/dd/mm",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"lv_LV", locale({.dateFormat = "%Y.%m.%d.", .timeFormat = "%T"}),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"fr_CH", locale({.dateFormat = "%d. %m. %y", .timeFormat = "%T"}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"is_IS", locale({.dateFormat = "%a %e.%b %Y", .timeFormat = "%T", .am = "fh", .pm = "eh"}),
                    RegionalSettings{.shortDateFormat = "d/m/yyyy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false,
                                     .amDesignator = "fh",
                                     .pmDesignator = "eh"}},
        MappingCase{"ar_EG",
                    locale({.dateFormat = "%d %b, %Y",
                            .timeFormat = "%Z %I:%M:%S %p",
                            .timeFormatAmPm = "%Z %I:%M:%S %p",
                            .am = "\xD8\xB5",
                            .pm = "\xD9\x85"}),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .hourLeadingZero = true,
                                     .amDesignator = "\xD8\xB5",
                                     .pmDesignator = "\xD9\x85"}},
        MappingCase{
            "en_PH", locale({.dateFormat = "%A, %d %B, %Y", .timeFormat = "%I:%M:%S %p %Z", .am = "AM", .pm = "PM"}),
            RegionalSettings{
                .shortDateFormat = "dd/mm/yyyy", .hourLeadingZero = true, .amDesignator = "AM", .pmDesignator = "PM"}},
        MappingCase{"zh_HK",
                    locale({.dateFormat = "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5 %A",
                            .timeFormat = "%p %I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92 %Z",
                            .timeFormatAmPm = "%p %I:%M:%S",
                            .am = "\xE4\xB8\x8A\xE5\x8D\x88",
                            .pm = "\xE4\xB8\x8B\xE5\x8D\x88"}),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .hourLeadingZero = true,
                                     .designatorFirst = true,
                                     .amDesignator = "\xE4\xB8\x8A\xE5\x8D\x88",
                                     .pmDesignator = "\xE4\xB8\x8B\xE5\x8D\x88"}},
        MappingCase{
            "ko_KR", locale({.dateFormat = "%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC", .timeFormat = "%H:%M:%S"}),
            RegionalSettings{.shortDateFormat = "yyyy/mm/dd", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{"ne_NP", locale({.dateFormat = "%y/%-m/%-d", .timeFormat = "%H:%M:%S"}),
                    RegionalSettings{.shortDateFormat = "yy/m/d", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{
            "my_MM", locale({.dateFormat = "%OC%Oy %b %Od %A", .timeFormat = "%OH:%OM:%OS %p", .am = "AM", .pm = "PM"}),
            RegionalSettings{
                .shortDateFormat = "yyyy/mm/dd", .hourLeadingZero = true, .amDesignator = "AM", .pmDesignator = "PM"}},
        MappingCase{
            "eu_ES", locale({.dateFormat = "%a, %Y.eko %bren %da", .timeFormat = "%T"}),
            RegionalSettings{.shortDateFormat = "yyyy/mm/dd", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{"ps_AF", locale({.dateFormat = "\xD8\xAF %Y \xD8\xAF %B %e", .timeFormat = "%H:%M:%S"}),
                    RegionalSettings{.shortDateFormat = "yyyy/m/d", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{"nothing readable", locale({}), defaults}),
    [](const ::testing::TestParamInfo<MappingCase>& info) {
        // Row names hold blanks and percent signs, which GoogleTest does not accept in a test
        // name. "%F and %R" becomes _F_and__R. Since different characters turn into the same
        // underscore, names that differ only in punctuation would collide, and duplicates are
        // rejected.
        std::string name;
        // The temporary string lives until the loop ends, as it is the loop's own range.
        for (const char c : std::string(info.param.name))
            name += ascii::isAlnum(c) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace stampwell
