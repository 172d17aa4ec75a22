/*
 * Checks that DateParse turns typed text into the expected TDate under several regional settings,
 * refuses text that is no date and time, and names the refused text in its error. Tables of text,
 * settings and expected value drive tryParse, while the throwing parse is used for the error text
 * and for the reference year. The last test closes the loop: pseudo-random packed times are
 * decoded, written by DateText::format and parsed again, so a change to either the writer or the
 * parser can break it. The settings constants below are shared by the tests and must stay
 * unchanged.
 */
#include "dates/DateParse.h"

#include "dates/DateText.h"
#include "dates/DosDateTime.h"

#include "support/DateValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace stampwell {
namespace {

using test::at;

// Leaves everything but the format at its default, so the cases using it also depend on the
// defaults of RegionalSettings: '/' between date fields, ':' between time fields and a 12-hour
// clock.
const RegionalSettings mdy{.shortDateFormat = "m/d/yy"};
const RegionalSettings dmy{
    .shortDateFormat = "dd/mm/yyyy", .dateSeparator = '.', .hourLeadingZero = true, .twelveHourClock = false};
const RegionalSettings ymd{
    .shortDateFormat = "yyyy/mm/dd", .dateSeparator = '-', .hourLeadingZero = true, .twelveHourClock = false};
const RegionalSettings german12{.shortDateFormat = "dd/mm/yy",
                                .dateSeparator = '.',
                                .timeSeparator = '.',
                                .designatorFirst = true,
                                .amDesignator = "vorm.",
                                .pmDesignator = "nachm."};
const RegionalSettings eraFirst{.shortDateFormat = "ee/mm/dd"};
const RegionalSettings yearDayMonth{.shortDateFormat = "yyyy/dd/mm", .dateSeparator = '.'};  // ce_RU
const RegionalSettings monthYearDay{.shortDateFormat = "mm/yyyy/dd", .dateSeparator = '-'};
// Both designators are non-ASCII and share their first four bytes, so a match has to look further
// than that to tell morning from afternoon.
const RegionalSettings japanese{.shortDateFormat = "yyyy/mm/dd",
                                .hourLeadingZero = true,
                                .designatorFirst = true,
                                .amDesignator = "\xE5\x8D\x88\xE5\x89\x8D",
                                .pmDesignator = "\xE5\x8D\x88\xE5\xBE\x8C"};

// Reference year handed to tryParse. It supplies the century of a short year, so "85" becomes
// 2085, and the whole year where the text has none, so "3/5" falls in 2024.
constexpr int Year = 2024;

// The settings are pointed to, not copied, so they must outlive the table; the constants above do.
// The refusal test fills value with 0 and doesn't read it.
struct ParseCase {
    const char* text;
    const RegionalSettings* settings;
    TDate value;
};

TEST(DateParseTest, ReadsDatesAndTimesInEveryOrder)
{
    // With a designator, 12 counts as hour 0 before pm is added: "12:01:00 am" gives 0:01, "12:00
    // pm" gives 12:00 and "1:07:08 pm" gives 13:07:08. A time without a date gives just the
    // fraction of a day, so "2 pm" equals encodeTime(14, 0, 0).
    const ParseCase cases[] = {
        {"3/5/04", &mdy, at(2004, 3, 5)},
        {"05.03.2004", &dmy, at(2004, 3, 5)},
        {"2004-03-05", &ymd, at(2004, 3, 5)},
        {"2004/03/05", &eraFirst, at(2004, 3, 5)},      // "e" counts as year first
        {"2004.05.03", &yearDayMonth, at(2004, 3, 5)},  // every field where the format has it
        {"2004.20.03 14:07:08", &yearDayMonth, at(2004, 3, 20, 14, 7, 8)},
        {"03-2004-05", &monthYearDay, at(2004, 3, 5)},
        {"03.05", &yearDayMonth, at(Year, 3, 5)},  // two numbers, d not first: month, day
        {"3/5/85", &mdy, at(2085, 3, 5)},          // current century, no window
        {"3/5/0085", &mdy, at(85, 3, 5)},          // four digits are taken as they stand
        {"3/5/7", &mdy, at(2007, 3, 5)},
        {"3/5", &mdy, at(Year, 3, 5)},  // two numbers: month, day
        {"5.3", &dmy, at(Year, 3, 5)},  // day first: day, month
        {"3-5", &ymd, at(Year, 3, 5)},
        {"5.3.", &dmy, at(Year, 3, 5)},  // trailing separator
        {"05.03.2004.", &dmy, at(2004, 3, 5)},
        {"05.03.2004.  14:07", &dmy, at(2004, 3, 5, 14, 7)},
        {"  5. 3.  2004", &dmy, at(2004, 3, 5)},
        {"05.03.2004   ", &dmy, at(2004, 3, 5)},
        {"29.02.2024", &dmy, at(2024, 2, 29)},
        {"05.03.2004 14:07:08", &dmy, at(2004, 3, 5, 14, 7, 8)},
        {"05.03.2004 14", &dmy, at(2004, 3, 5, 14)},
        {"05.03.2004 14:07:08 and more", &dmy, at(2004, 3, 5, 14, 7, 8)},
        {"3/5/04 1:07:08 pm", &mdy, at(2004, 3, 5, 13, 7, 8)},
        {"3/5/04 1:07:08 PM", &mdy, at(2004, 3, 5, 13, 7, 8)},
        {"3/5/04 12:01:00 am", &mdy, at(2004, 3, 5, 0, 1, 0)},
        {"3/5/04 12:00 pm", &mdy, at(2004, 3, 5, 12, 0, 0)},
        {"3/5/04 pm 1:07:08", &mdy, at(2004, 3, 5, 13, 7, 8)},
        {"3/5/04 AM 12:30", &mdy, at(2004, 3, 5, 0, 30, 0)},
        {"05.03.04 nachm. 1.07.08", &german12, at(2004, 3, 5, 13, 7, 8)},
        {"05.03.04 1.07.08 VORM.", &german12, at(2004, 3, 5, 1, 7, 8)},
        {"05.03.04 1.07 pm", &german12, at(2004, 3, 5, 13, 7, 0)},  // "AM"/"PM" always
        {"2004/03/05 \xE5\x8D\x88\xE5\xBE\x8C 01:07:08", &japanese, at(2004, 3, 5, 13, 7, 8)},
        {"14:07:08", &dmy, encodeTime(14, 7, 8)},  // time alone, on day 0
        {"  14:07  ", &dmy, encodeTime(14, 7, 0)},
        {"2 pm", &mdy, encodeTime(14, 0, 0)},
        {"pm 2:30", &mdy, encodeTime(14, 30, 0)},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -1, so a parser that reports success without storing a value fails the
        // comparison below.
        TDate value = -1;
        EXPECT_TRUE(DateParse::tryParse(c.text, *c.settings, Year, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(DateParseTest, RefusesWhatIsNoDateAndTime)
{
    // Trailing text is judged by what precedes it. After a full date and time " and more" is let
    // through in the test above, but "abc" straight after a date is refused, and so is the "x"
    // after a lone time. With a designator the hour must lie in 1 to 12, which rules out both
    // "0:30 am" and "13:00 pm".
    const ParseCase cases[] = {
        {"", &dmy, 0},
        {"abc", &dmy, 0},
        {"31.02.2004", &dmy, 0},
        {"29.02.2023", &dmy, 0},
        {"13/13/04", &mdy, 0},
        {"0.3.2004", &dmy, 0},
        {"05.03.2004 abc", &dmy, 0},
        {"05.03.2004 24:00", &dmy, 0},
        {"05.03.2004 12:60", &dmy, 0},
        {"05.03.2004 12:30:60", &dmy, 0},
        {"05.03.2004 12:", &dmy, 0},
        {"3/5/04 0:30 am", &mdy, 0},
        {"3/5/04 13:00 pm", &mdy, 0},
        {"05 Mar 2004", &dmy, 0},  // names are not read
        {"14:07 x", &dmy, 0},      // a time alone must be the whole text
        {"05/03/2004", &dmy, 0},   // another separator
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        TDate value = 0;
        EXPECT_FALSE(DateParse::tryParse(c.text, *c.settings, Year, value));
    }
}

TEST(DateParseTest, TheErrorQuotesTheWholeText)
{
    // The list holds plain C strings; making each a std::string lets the expected message be built
    // with +. The empty text must still appear, as a pair of quotes with nothing between them.
    for (const std::string text : {"05.03.2004 abc", "", "31.02.2004 10:00"}) {
        try {
            DateParse::parse(text, dmy, Year);
            ADD_FAILURE() << "no error for " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid date and time");
        }
    }
}

TEST(DateParseTest, TheReferenceYearCompletesShortAndMissingYears)
{
    // A two-digit year takes the century of the reference year and isn't moved to the nearest
    // match: "05" against 1985 gives 1905, although 2005 is closer. A four-digit year ignores the
    // reference, as 2085 against 1985 shows.
    const RegionalSettings dmyShort{
        .shortDateFormat = "dd/mm/yy", .dateSeparator = '.', .hourLeadingZero = true, .twelveHourClock = false};
    EXPECT_EQ(DateParse::parse("15.07.85 10:00:00", dmyShort, 2024), at(2085, 7, 15, 10));
    EXPECT_EQ(DateParse::parse("15.07.85 10:00:00", dmyShort, 1985), at(1985, 7, 15, 10));
    EXPECT_EQ(DateParse::parse("15.07.05", dmyShort, 1985), at(1905, 7, 15));
    EXPECT_EQ(DateParse::parse("15.07", dmyShort, 1985), at(1985, 7, 15));
    EXPECT_EQ(DateParse::parse("15.07.2085", dmy, 1985), at(2085, 7, 15));
}

// Every text the date box shows for a packed time reads back to the very same
// value, given the year it was made from.
TEST(DateParseTest, ReadsBackEveryTextItWrites)
{
    // Several of these forms write only two digits of the year. They can read back exactly only
    // because the loop passes the year the value was made from as the reference year.
    const RegionalSettings forms[] = {
        RegionalSettings{},  // m/d/yy
        RegionalSettings{.shortDateFormat = "mm/dd/yyyy",
                         .hourLeadingZero = true,
                         .amDesignator = "AM",
                         .pmDesignator = "PM"},                                                              // en_US
        dmy,                                                                                                 // de_DE
        RegionalSettings{.shortDateFormat = "dd/mm/yy", .hourLeadingZero = true, .twelveHourClock = false},  // en_GB
        ymd,                                                                                                 // ISO
        RegionalSettings{.shortDateFormat = "d/m/yy",
                         .dateSeparator = '.',
                         .timeSeparator = '.',
                         .twelveHourClock = false},  // dotted clock
        german12,
        japanese,
        RegionalSettings{.shortDateFormat = "yy/mm/dd",
                         .dateSeparator = '-',
                         .hourLeadingZero = true,
                         .designatorFirst = true,
                         .amDesignator = "AM",
                         .pmDesignator = "PM"},
    };
    // A fixed seed gives the same 5000 moments on each run, so a failure can be repeated. The
    // unsigned type matters, as the multiplication is meant to wrap at 32 bits.
    std::uint32_t state = 20240229u;
    auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps; without the shift, next(128)
        // would see only the lowest seven. Dropping eight bits leaves 24, which still fit an int.
        return static_cast<int>((state >> 8) % range);
    };
    int checked = 0;
    for (int i = 0; i < 5000; ++i) {
        // Gives 1980 to 2107, the full range of the seven-bit year field.
        const int year = 1980 + next(128);
        const int month = 1 + next(12);
        const int day = 1 + next(static_cast<std::uint32_t>(daysInMonth(year, month)));
        // Seconds are drawn as 0 to 29 and doubled, since the packed form holds even seconds only;
        // an odd one would be lost before the comparison.
        int hour = next(24), minute = next(60), second = 2 * next(30);
        if (i % 10 == 0)
            hour = minute = second = 0;  // date alone
        // Built through fields, not pack, because pack gives 0 for years after 2099 while decode
        // still reads them.
        const TDate value = DosDateTime::decode(DosDateTime::fields(year, month, day, hour, minute, second));
        for (const RegionalSettings& form : forms) {
            const std::string text = DateText::format(value, form);
            TDate back = -1;
            // ASSERT leaves the test at the first mismatch, which avoids thousands of repeated
            // failures.
            ASSERT_TRUE(DateParse::tryParse(text, form, year, back)) << text;
            ASSERT_EQ(back, value) << text;
            ++checked;
        }
    }
    // Nine forms make 45000 round trips.
    EXPECT_EQ(checked, 5000 * static_cast<int>(std::size(forms)));
}

}  // namespace
}  // namespace stampwell
