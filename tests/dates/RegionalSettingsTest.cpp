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

RegionalSettings settings(const char* format, char dateSep, char timeSep, bool leadingZero,
                          bool twelve, bool first, const char* am, const char* pm)
{
    RegionalSettings s;
    s.shortDateFormat = format;
    s.dateSeparator = dateSep;
    s.timeSeparator = timeSep;
    s.hourLeadingZero = leadingZero;
    s.twelveHourClock = twelve;
    s.designatorFirst = first;
    s.amDesignator = am;
    s.pmDesignator = pm;
    return s;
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

const RegionalSettings defaults = settings("m/d/yy", '/', ':', false, true, false, "am", "pm");

INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalSettingsMapping,
    ::testing::Values(
        MappingCase{"C", cLocale(), defaults},
        MappingCase{"en_US", locale("%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"),
                    settings("mm/dd/yyyy", '/', ':', true, true, false, "AM", "PM")},
        MappingCase{"de_DE", locale("%d.%m.%Y", "%T", "", "", ""),
                    settings("dd/mm/yyyy", '.', ':', true, false, false, "am", "pm")},
        MappingCase{"en_GB", locale("%d/%m/%y", "%T", "%l:%M:%S %P %Z", "am", "pm"),
                    settings("dd/mm/yy", '/', ':', true, false, false, "am", "pm")},
        // Multi-byte marks between the fields: the locale's order with "/"
        // between; the clock maps (its separator is multi-byte too, so ':'
        // stays).
        MappingCase{"ja_JP",
                    locale("%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
                           "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
                           "%p%I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", "\xE5\x8D\x88\xE5\x89\x8D",
                           "\xE5\x8D\x88\xE5\xBE\x8C"),
                    settings("yyyy/mm/dd", '/', ':', true, false, false, "\xE5\x8D\x88\xE5\x89\x8D",
                             "\xE5\x8D\x88\xE5\xBE\x8C")},
        MappingCase{"ISO", locale("%Y-%m-%d", "%H:%M:%S", "", "", ""),
                    settings("yyyy/mm/dd", '-', ':', true, false, false, "am", "pm")},
        MappingCase{"%F and %R", locale("%F", "%R", "", "", ""),
                    settings("yyyy/mm/dd", '-', ':', true, false, false, "am", "pm")},
        MappingCase{"%D", locale("%D", "%I:%M:%S %p", "", "a.m.", "p.m."),
                    settings("mm/dd/yy", '/', ':', true, true, false, "a.m.", "p.m.")},
        MappingCase{"day without padding, dotted clock", locale("%e.%m.%Y", "%k.%M.%S", "", "", ""),
                    settings("d/mm/yyyy", '.', '.', false, false, false, "am", "pm")},
        MappingCase{"designator first", locale("%Y/%m/%d", "%p %I:%M:%S", "", "AM", "PM"),
                    settings("yyyy/mm/dd", '/', ':', true, true, true, "AM", "PM")},
        MappingCase{"%l hour", locale("%d-%b-%Y", "%l:%M:%S %p", "", "am", "pm"),
                    settings("dd/mm/yyyy", '-', ':', false, true, false, "am", "pm")},
        MappingCase{"%r with its own form", locale("%d.%m.%y", "%r", "%p %l.%M.%S", "vorm.", "nachm."),
                    settings("dd/mm/yy", '.', '.', false, true, true, "vorm.", "nachm.")},
        // Two separators: the first one.
        MappingCase{"mixed separators", locale("%d.%m/%Y", "%H:%M", "", "", ""),
                    settings("dd/mm/yyyy", '.', ':', true, false, false, "am", "pm")},
        MappingCase{"fo_FO", locale("%d/%m-%Y", "%T", "", "", ""),
                    settings("dd/mm/yyyy", '/', ':', true, false, false, "am", "pm")},
        // Weekdays and literals around the fields are left out.
        MappingCase{"extra field", locale("%a %d.%m.%Y", "%H:%M:%S", "", "", ""),
                    settings("dd/mm/yyyy", '.', ':', true, false, false, "am", "pm")},
        MappingCase{"trailing literal", locale("%Y. %m. %d.", "%H:%M:%S", "", "", ""),
                    settings("yyyy/mm/dd", '.', ':', true, false, false, "am", "pm")},
        // No day: nothing to map.
        MappingCase{"year twice", locale("%Y.%m.%y", "%H:%M:%S", "", "", ""),
                    settings("m/d/yy", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"blank separator", locale("%d %m %Y", "%H:%M:%S", "", "", ""),
                    settings("dd/mm/yyyy", '/', ':', true, false, false, "am", "pm")},
        // Real locales' D_FMT and T_FMT (glibc 2.36).
        MappingCase{"nb_NO", locale("%d. %b %Y", "kl. %H.%M %z", "", "", ""),
                    settings("dd/mm/yyyy", '.', '.', true, false, false, "am", "pm")},
        MappingCase{"ce_RU", locale("%Y.%d.%m", "%T", "", "", ""),
                    settings("yyyy/dd/mm", '.', ':', true, false, false, "am", "pm")},
        MappingCase{"lv_LV", locale("%Y.%m.%d.", "%T", "", "", ""),
                    settings("yyyy/mm/dd", '.', ':', true, false, false, "am", "pm")},
        MappingCase{"fr_CH", locale("%d. %m. %y", "%T", "", "", ""),
                    settings("dd/mm/yy", '.', ':', true, false, false, "am", "pm")},
        MappingCase{"is_IS", locale("%a %e.%b %Y", "%T", "", "fh", "eh"),
                    settings("d/m/yyyy", '.', ':', true, false, false, "fh", "eh")},
        MappingCase{"ar_EG", locale("%d %b, %Y", "%Z %I:%M:%S %p", "%Z %I:%M:%S %p", "\xD8\xB5", "\xD9\x85"),
                    settings("dd/mm/yyyy", '/', ':', true, true, false, "\xD8\xB5", "\xD9\x85")},
        MappingCase{"en_PH", locale("%A, %d %B, %Y", "%I:%M:%S %p %Z", "", "AM", "PM"),
                    settings("dd/mm/yyyy", '/', ':', true, true, false, "AM", "PM")},
        MappingCase{"zh_HK", locale("%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5 %A", "%p %I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92 %Z",
                                    "%p %I:%M:%S", "\xE4\xB8\x8A\xE5\x8D\x88", "\xE4\xB8\x8B\xE5\x8D\x88"),
                    settings("yyyy/mm/dd", '/', ':', true, true, true, "\xE4\xB8\x8A\xE5\x8D\x88", "\xE4\xB8\x8B\xE5\x8D\x88")},
        MappingCase{"ko_KR", locale("%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC", "%H:%M:%S", "", "", ""),
                    settings("yyyy/mm/dd", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"ne_NP", locale("%y/%-m/%-d", "%H:%M:%S", "", "", ""),
                    settings("yy/m/d", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"my_MM", locale("%OC%Oy %b %Od %A", "%OH:%OM:%OS %p", "", "AM", "PM"),
                    settings("yyyy/mm/dd", '/', ':', true, true, false, "AM", "PM")},
        MappingCase{"eu_ES", locale("%a, %Y.eko %bren %da", "%T", "", "", ""),
                    settings("yyyy/mm/dd", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"ps_AF", locale("\xD8\xAF %Y \xD8\xAF %B %e", "%H:%M:%S", "", "", ""),
                    settings("yyyy/m/d", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"nothing readable", locale("", "", "", "", ""), defaults}),
    [](const ::testing::TestParamInfo<MappingCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace stampwell
