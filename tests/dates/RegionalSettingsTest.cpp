#include "dates/RegionalSettings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace stampwell {
namespace {

LocaleTimeFormats locale(const char* d, const char* t, const char* tAmPm, const char* am,
                         const char* pm)
{
    LocaleTimeFormats f;
    f.cLocale = false;
    f.dateFormat = d;
    f.timeFormat = t;
    f.timeFormatAmPm = tAmPm;
    f.am = am;
    f.pm = pm;
    return f;
}

struct MappingCase {
    const char* name;
    LocaleTimeFormats formats;
    RegionalSettings expected;
};

void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegionalSettingsMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(RegionalSettingsMapping, MapsTheLocaleFormats)
{
    const RegionalSettings s = RegionalSettings::fromLocale(GetParam().formats);
    const RegionalSettings& e = GetParam().expected;
    EXPECT_EQ(s.shortDateFormat, e.shortDateFormat);
    EXPECT_EQ(s.dateSeparator, e.dateSeparator);
    EXPECT_EQ(s.timeSeparator, e.timeSeparator);
    EXPECT_EQ(s.hourLeadingZero, e.hourLeadingZero);
    EXPECT_EQ(s.twelveHourClock, e.twelveHourClock);
    EXPECT_EQ(s.designatorFirst, e.designatorFirst);
    EXPECT_EQ(s.amDesignator, e.amDesignator);
    EXPECT_EQ(s.pmDesignator, e.pmDesignator);
}

LocaleTimeFormats cLocale()
{
    LocaleTimeFormats f = locale("%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM");
    f.cLocale = true;
    return f;
}

const RegionalSettings defaults{};

INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalSettingsMapping,
    ::testing::Values(
        MappingCase{"C", cLocale(), defaults},
        MappingCase{
            "en_US", locale("%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"),
            RegionalSettings{
                .shortDateFormat = "mm/dd/yyyy", .hourLeadingZero = true, .amDesignator = "AM", .pmDesignator = "PM"}},
        MappingCase{"de_DE", locale("%d.%m.%Y", "%T", "", "", ""),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"en_GB", locale("%d/%m/%y", "%T", "%l:%M:%S %P %Z", "am", "pm"),
                    RegionalSettings{.shortDateFormat = "dd/mm/yy", .hourLeadingZero = true, .twelveHourClock = false}},
        // Multi-byte marks between the fields: the locale's order with "/"
        // between; the clock maps (its separator is multi-byte too, so ':'
        // stays).
        MappingCase{"ja_JP",
                    locale("%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
                           "%p%I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", "\xE5\x8D\x88\xE5\x89\x8D",
                           "\xE5\x8D\x88\xE5\xBE\x8C"),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false,
                                     .amDesignator = "\xE5\x8D\x88\xE5\x89\x8D",
                                     .pmDesignator = "\xE5\x8D\x88\xE5\xBE\x8C"}},
        MappingCase{"ISO", locale("%Y-%m-%d", "%H:%M:%S", "", "", ""),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .dateSeparator = '-',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"%F and %R", locale("%F", "%R", "", "", ""),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .dateSeparator = '-',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"%D", locale("%D", "%I:%M:%S %p", "", "a.m.", "p.m."),
                    RegionalSettings{.shortDateFormat = "mm/dd/yy",
                                     .hourLeadingZero = true,
                                     .amDesignator = "a.m.",
                                     .pmDesignator = "p.m."}},
        MappingCase{
            "day without padding, dotted clock", locale("%e.%m.%Y", "%k.%M.%S", "", "", ""),
            RegionalSettings{
                .shortDateFormat = "d/mm/yyyy", .dateSeparator = '.', .timeSeparator = '.', .twelveHourClock = false}},
        MappingCase{"designator first", locale("%Y/%m/%d", "%p %I:%M:%S", "", "AM", "PM"),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .hourLeadingZero = true,
                                     .designatorFirst = true,
                                     .amDesignator = "AM",
                                     .pmDesignator = "PM"}},
        MappingCase{"%l hour", locale("%d-%b-%Y", "%l:%M:%S %p", "", "am", "pm"),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy", .dateSeparator = '-'}},
        MappingCase{"%r with its own form", locale("%d.%m.%y", "%r", "%p %l.%M.%S", "vorm.", "nachm."),
                    RegionalSettings{.shortDateFormat = "dd/mm/yy",
                                     .dateSeparator = '.',
                                     .timeSeparator = '.',
                                     .designatorFirst = true,
                                     .amDesignator = "vorm.",
                                     .pmDesignator = "nachm."}},
        // Two separators: the first one.
        MappingCase{"mixed separators", locale("%d.%m/%Y", "%H:%M", "", "", ""),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{
            "fo_FO", locale("%d/%m-%Y", "%T", "", "", ""),
            RegionalSettings{.shortDateFormat = "dd/mm/yyyy", .hourLeadingZero = true, .twelveHourClock = false}},
        // Weekdays and literals around the fields are left out.
        MappingCase{"extra field", locale("%a %d.%m.%Y", "%H:%M:%S", "", "", ""),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"trailing literal", locale("%Y. %m. %d.", "%H:%M:%S", "", "", ""),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        // No day: nothing to map.
        MappingCase{"year twice", locale("%Y.%m.%y", "%H:%M:%S", "", "", ""),
                    RegionalSettings{.shortDateFormat = "m/d/yy", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{
            "blank separator", locale("%d %m %Y", "%H:%M:%S", "", "", ""),
            RegionalSettings{.shortDateFormat = "dd/mm/yyyy", .hourLeadingZero = true, .twelveHourClock = false}},
        // Real locales' D_FMT and T_FMT (glibc 2.36).
        MappingCase{"nb_NO", locale("%d. %b %Y", "kl. %H.%M %z", "", "", ""),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .dateSeparator = '.',
                                     .timeSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"ce_RU", locale("%Y.%d.%m", "%T", "", "", ""),
                    RegionalSettings{.shortDateFormat = "yyyy/dd/mm",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"lv_LV", locale("%Y.%m.%d.", "%T", "", "", ""),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"fr_CH", locale("%d. %m. %y", "%T", "", "", ""),
                    RegionalSettings{.shortDateFormat = "dd/mm/yy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false}},
        MappingCase{"is_IS", locale("%a %e.%b %Y", "%T", "", "fh", "eh"),
                    RegionalSettings{.shortDateFormat = "d/m/yyyy",
                                     .dateSeparator = '.',
                                     .hourLeadingZero = true,
                                     .twelveHourClock = false,
                                     .amDesignator = "fh",
                                     .pmDesignator = "eh"}},
        MappingCase{"ar_EG", locale("%d %b, %Y", "%Z %I:%M:%S %p", "%Z %I:%M:%S %p", "\xD8\xB5", "\xD9\x85"),
                    RegionalSettings{.shortDateFormat = "dd/mm/yyyy",
                                     .hourLeadingZero = true,
                                     .amDesignator = "\xD8\xB5",
                                     .pmDesignator = "\xD9\x85"}},
        MappingCase{
            "en_PH", locale("%A, %d %B, %Y", "%I:%M:%S %p %Z", "", "AM", "PM"),
            RegionalSettings{
                .shortDateFormat = "dd/mm/yyyy", .hourLeadingZero = true, .amDesignator = "AM", .pmDesignator = "PM"}},
        MappingCase{"zh_HK",
                    locale("%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5 %A",
                           "%p %I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92 %Z", "%p %I:%M:%S",
                           "\xE4\xB8\x8A\xE5\x8D\x88", "\xE4\xB8\x8B\xE5\x8D\x88"),
                    RegionalSettings{.shortDateFormat = "yyyy/mm/dd",
                                     .hourLeadingZero = true,
                                     .designatorFirst = true,
                                     .amDesignator = "\xE4\xB8\x8A\xE5\x8D\x88",
                                     .pmDesignator = "\xE4\xB8\x8B\xE5\x8D\x88"}},
        MappingCase{
            "ko_KR", locale("%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC", "%H:%M:%S", "", "", ""),
            RegionalSettings{.shortDateFormat = "yyyy/mm/dd", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{"ne_NP", locale("%y/%-m/%-d", "%H:%M:%S", "", "", ""),
                    RegionalSettings{.shortDateFormat = "yy/m/d", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{
            "my_MM", locale("%OC%Oy %b %Od %A", "%OH:%OM:%OS %p", "", "AM", "PM"),
            RegionalSettings{
                .shortDateFormat = "yyyy/mm/dd", .hourLeadingZero = true, .amDesignator = "AM", .pmDesignator = "PM"}},
        MappingCase{
            "eu_ES", locale("%a, %Y.eko %bren %da", "%T", "", "", ""),
            RegionalSettings{.shortDateFormat = "yyyy/mm/dd", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{"ps_AF", locale("\xD8\xAF %Y \xD8\xAF %B %e", "%H:%M:%S", "", "", ""),
                    RegionalSettings{.shortDateFormat = "yyyy/m/d", .hourLeadingZero = true, .twelveHourClock = false}},
        MappingCase{"nothing readable", locale("", "", "", "", ""), defaults}),
    [](const ::testing::TestParamInfo<MappingCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace stampwell
