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
        // Three different multi-byte separators: the date keeps its default,
        // the clock maps (its separator is multi-byte too, so ':' stays).
        MappingCase{"ja_JP",
                    locale("%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
                           "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
                           "%p%I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", "\xE5\x8D\x88\xE5\x89\x8D",
                           "\xE5\x8D\x88\xE5\xBE\x8C"),
                    settings("m/d/yy", '/', ':', true, false, false, "\xE5\x8D\x88\xE5\x89\x8D",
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
                    settings("dd/mmm/yyyy", '-', ':', false, true, false, "am", "pm")},
        MappingCase{"%r with its own form", locale("%d.%m.%y", "%r", "%p %l.%M.%S", "vorm.", "nachm."),
                    settings("dd/mm/yy", '.', '.', false, true, true, "vorm.", "nachm.")},
        MappingCase{"mixed separators", locale("%d.%m/%Y", "%H:%M", "", "", ""),
                    settings("m/d/yy", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"extra field", locale("%a %d.%m.%Y", "%H:%M:%S", "", "", ""),
                    settings("m/d/yy", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"trailing literal", locale("%Y. %m. %d.", "%H:%M:%S", "", "", ""),
                    settings("m/d/yy", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"year twice", locale("%Y.%m.%y", "%H:%M:%S", "", "", ""),
                    settings("m/d/yy", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"blank separator", locale("%d %m %Y", "%H:%M:%S", "", "", ""),
                    settings("m/d/yy", '/', ':', true, false, false, "am", "pm")},
        MappingCase{"nothing readable", locale("", "", "", "", ""), defaults}),
    [](const ::testing::TestParamInfo<MappingCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace stampwell
