#pragma once

namespace stampwell {

// Character tests on single bytes that follow no locale: the program's texts
// are bytes, and only the ASCII letters and digits have a meaning of their own.
namespace ascii {

// The value of a hexadecimal digit, or -1 for any other byte.
constexpr int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace ascii

}  // namespace stampwell
