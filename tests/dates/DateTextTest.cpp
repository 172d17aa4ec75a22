/*
 * Checks the text DateText::format makes from a TDate and a RegionalSettings, and the error it
 * raises for a value that is no date. One table covers the clock form, the place of the
 * designator, the dropping of a midnight time, rounding and month and day names. The helpers build
 * settings that differ from the shared German ones in a single point or put the designator first.
 */
#include "dates/DateText.h"

#include "support/DateValues.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace stampwell {
namespace {

using test::at;
using test::german;

RegionalSettings germanWithoutLeadingZero()
{
    RegionalSettings s = german();
    s.hourLeadingZero = false;
    return s;
}

RegionalSettings designatorBefore()
{
    // The '/' in the format stands for the date separator, so with '-' the date comes out as
    // "2004-03-05".
    return {.shortDateFormat = "yyyy/mm/dd",
            .dateSeparator = '-',
            .hourLeadingZero = true,
            .designatorFirst = true,
            .amDesignator = "AM",
            .pmDesignator = "PM"};
}

// Settings are held by value, so a case keeps its own copy of a locally changed form such as
// names.
struct TextCase {
    const char* name;
    TDate value;
    RegionalSettings settings;
    const char* text;
};

TEST(DateTextTest, WritesDateAndTimeInTheRegionalForm)
{
    const RegionalSettings usual;  // m/d/yy, 12-hour, designator after
    RegionalSettings names = german();
    // The number of letters picks the form: dddd gives "Friday", ddd "Fri", mmmm "March" and mmm
    // "Mar", while the quoted 'ddd' is copied as text.
    names.shortDateFormat = "dddd, d. mmmm yyyy ('ddd' ddd, mmm)";
    // Rounding to milliseconds comes before the split into fields: 14:07:07.999 plus 0.6 ms
    // becomes 14:07:08.000. The time is left out when hour, minute and second are zero, even with
    // 400 ms remaining. On the 12-hour clock, hour 0 is written as 12 am and hour 13 as 1 pm.
    const TextCase cases[] = {
        {"24-hour with leading zero", at(2004, 3, 5, 14, 7, 8), german(), "05.03.2004 14:07:08"},
        {"24-hour without leading zero", at(2004, 3, 5, 9, 7, 8), germanWithoutLeadingZero(), "05.03.2004 9:07:08"},
        {"midnight alone", at(2004, 3, 5), german(), "05.03.2004"},
        {"midnight alone, 12-hour", at(2004, 3, 5), usual, "3/5/04"},
        {"milliseconds are not looked at", at(2004, 3, 5, 0, 0, 0, 400), german(), "05.03.2004"},
        {"00:01:00 with leading zero", at(2004, 3, 5, 0, 1, 0), german(), "05.03.2004 00:01:00"},
        {"00:01:00 without", at(2004, 3, 5, 0, 1, 0), germanWithoutLeadingZero(), "05.03.2004 0:01:00"},
        {"00:01:00 12-hour", at(2004, 3, 5, 0, 1, 0), usual, "3/5/04 12:01:00 am"},
        {"noon", at(2004, 3, 5, 12, 0, 0), usual, "3/5/04 12:00:00 pm"},
        {"afternoon", at(2004, 3, 5, 13, 5, 9), usual, "3/5/04 1:05:09 pm"},
        {"last second", at(1999, 12, 31, 23, 59, 58), usual, "12/31/99 11:59:58 pm"},
        {"before noon", at(1999, 12, 31, 11, 59, 58), usual, "12/31/99 11:59:58 am"},
        {"designator before", at(2004, 3, 5, 0, 1, 0), designatorBefore(), "2004-03-05 AM 12:01:00"},
        {"designator before, afternoon", at(2004, 3, 5, 13, 5, 9), designatorBefore(), "2004-03-05 PM 01:05:09"},
        {"rounded to the millisecond", at(2004, 3, 5, 14, 7, 7, 999) + 0.6 / 86400000.0, german(),
         "05.03.2004 14:07:08"},
        {"two-digit year of another century", at(1985, 7, 15), usual, "7/15/85"},
        {"names and quoted text", at(2004, 3, 5), names, "Friday, 5. March 2004 (ddd Fri, Mar)"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateText::format(c.value, c.settings), c.text);
    }
}

TEST(DateTextTest, AValueThatIsNoDateRaisesTheDateError)
{
    // A value this large must end in the date error, not in a text with meaningless fields.
    try {
        DateText::format(1e300, RegionalSettings{});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
}

}  // namespace
}  // namespace stampwell
