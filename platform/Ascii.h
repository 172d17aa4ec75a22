#pragma once

#include <string>
#include <string_view>

namespace stampwell {

// Character tests and case changes on single bytes that follow no locale:
// the program's texts are bytes, and only the ASCII letters and digits have
// a meaning of their own. The C library's tolower() and isdigit() follow
// the locale the window sets from the environment (a Turkish "I" lowers to
// a dotless i there); these never do.
namespace ascii {

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool isLetter(char c)
{
    return isUpper(c) || isLower(c);
}

constexpr bool isAlnum(char c)
{
    return isLetter(c) || isDigit(c);
}

// A space or a tab.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The letter in lower or upper case; every other byte as it is.
constexpr char lower(char c)
{
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upper(char c)
{
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string lowered(std::string s)
{
    for (char& c : s)
        c = lower(c);
    return s;
}

// Equal bytes, where ASCII letters of either case count as the same.
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The value of a hexadecimal digit, or -1 for any other byte.
constexpr int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace ascii

}  // namespace stampwell
