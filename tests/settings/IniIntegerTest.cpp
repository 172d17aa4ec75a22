/*
 * Checks the parser that turns the text of an INI value into a 32-bit integer. One table pairs
 * each text with its result, and one test body runs over all of it with a fixed default. The
 * parser reports no errors of its own: text it refuses comes back as the default.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "settings/IniInteger.h"

#include "support/PrintableBytes.h"

using namespace stampwell;

namespace {

struct IntegerCase {
    const char* text;
    std::int32_t expected;  // with the default 777
};

// Puts the text in quotes, so that blanks at either end and an empty text can be seen in the test
// output.
void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << '"' << test::printableBytes(c.text) << '"';
}

class IniIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsEveryFormOrGivesTheDefault)
{
    // No text in the table stands for the number 777, so that result always means a refusal.
    EXPECT_EQ(IniInteger::parse(GetParam().text, 777), GetParam().expected) << '"' << GetParam().text << '"';
}

// The two notations have different limits. Hexadecimal may fill all 32 bits and is read as two's
// complement, so $80000000 gives INT32_MIN, while the same number in decimal, 2147483648, is out
// of range. Blanks are taken before a number but not after it: "   5" gives 5, "12 " the default.
INSTANTIATE_TEST_SUITE_P(
    Forms, IniIntegerTest,
    testing::Values(
        // decimal
        IntegerCase{"98", 98}, IntegerCase{"0", 0}, IntegerCase{"-0", 0}, IntegerCase{"+12", 12},
        IntegerCase{"-279", -279}, IntegerCase{"007", 7}, IntegerCase{"000000000000000000042", 42},
        IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
        // leading blanks
        IntegerCase{"   5", 5}, IntegerCase{"\t5", 5}, IntegerCase{"  -5", -5},
        // out of range decimals
        IntegerCase{"2147483648", 777}, IntegerCase{"-2147483649", 777}, IntegerCase{"99999999999999999999", 777},
        IntegerCase{"+2147483648", 777},
        // hexadecimal after "$", "x", "X", "0x", "0X"
        IntegerCase{"$1F", 31}, IntegerCase{"x1f", 31}, IntegerCase{"X1F", 31}, IntegerCase{"0x1f", 31},
        IntegerCase{"0X1F", 31}, IntegerCase{"0x62", 98}, IntegerCase{"$7FFFFFFF", 2147483647},
        IntegerCase{"$80000000", INT32_MIN}, IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"0xfffffffe", -2},
        IntegerCase{"$000000000001", 1},                                       // leading zeros are not significant
        IntegerCase{"$00000000FFFFFFFF", -1}, IntegerCase{"$100000000", 777},  // nine significant digits
        IntegerCase{"  $10", 16},
        // hexadecimal takes no sign, and needs a digit
        IntegerCase{"-$5", 777}, IntegerCase{"+0x5", 777}, IntegerCase{"$", 777}, IntegerCase{"0x", 777},
        IntegerCase{"x", 777}, IntegerCase{"$G", 777}, IntegerCase{"$ 5", 777},
        // nothing, or something after the number
        IntegerCase{"", 777}, IntegerCase{"   ", 777}, IntegerCase{"abc", 777}, IntegerCase{"12abc", 777},
        IntegerCase{"12 ", 777}, IntegerCase{"1 2", 777}, IntegerCase{"-", 777}, IntegerCase{"+", 777},
        IntegerCase{"- 5", 777}, IntegerCase{"--5", 777}, IntegerCase{"5.0", 777}, IntegerCase{"0x1fz", 777},
        IntegerCase{"1e3", 777}, IntegerCase{"0b101", 777}));

}  // namespace
