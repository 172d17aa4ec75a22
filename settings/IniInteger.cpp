/*
 * Turns the text of a settings value into a 32-bit integer. The overload with a fallback puts it
 * in wherever the optional one gives nothing. The optional one skips leading blanks, then leaves
 * through a hex branch or goes on to a signed decimal one.
 */
#include "settings/IniInteger.h"

#include "platform/Ascii.h"

#include <cstddef>

namespace stampwell {

std::int32_t IniInteger::parse(std::string_view text, std::int32_t fallback)
{
    return parse(text).value_or(fallback);
}

std::optional<std::int32_t> IniInteger::parse(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && ascii::isBlank(text[i]))
        ++i;
    const std::string_view t = text.substr(i);
    if (t.empty())
        return std::nullopt;

    std::size_t hexStart = 0;
    if (t[0] == '$' || t[0] == 'x' || t[0] == 'X')
        hexStart = 1;
    else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        hexStart = 2;
    if (hexStart > 0) {
        const std::string_view digits = t.substr(hexStart);
        if (digits.empty())
            return std::nullopt;
        std::uint32_t value = 0;
        int significant = 0;
        for (char c : digits) {
            const int d = ascii::hexValue(c);
            if (d < 0)
                return std::nullopt;
            // Leading zeros do not count: "$00000000FF" has two significant digits and gives 255,
            // while "$100000000" has nine and is refused before the shift could drop its top bit.
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        // The bits are kept as they are, so "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(value);
    }

    std::size_t j = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        j = 1;
    }
    if (j == t.size())
        return std::nullopt;
    // Kept as a magnitude that may reach 2^31 for the most negative value.
    std::int64_t magnitude = 0;
    for (; j < t.size(); ++j) {
        const char c = t[j];
        if (!ascii::isDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so a long run of digits ends here before the 64-bit magnitude
        // can overflow.
        if (magnitude > (std::int64_t{1} << 31))
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "2147483648" passes the loop and is refused here; "-2147483648" is kept.
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace stampwell
