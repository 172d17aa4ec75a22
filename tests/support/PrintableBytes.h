#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace stampwell::test {

// Bytes as a test's listing can show them: printable ASCII as it is, every
// other byte as \xNN.
inline std::string printableBytes(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f && b != '\\') {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            out += escaped;
        }
    }
    return out;
}

}  // namespace stampwell::test
