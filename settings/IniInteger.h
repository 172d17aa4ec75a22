#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace stampwell {

// The whole-number reading of the settings file: optional leading blanks,
// then decimal digits with an optional sign, or up to eight significant hex
// digits after "$", "x", "X", "0x" or "0X" (no sign), taken as a 32-bit
// pattern. An empty text, anything after the number, or a decimal outside
// the 32-bit range gives the default.
class IniInteger {
public:
    static std::int32_t parse(std::string_view text, std::int32_t fallback);
    // The same, with nothing where that gives the default.
    static std::optional<std::int32_t> parse(std::string_view text);
};

}  // namespace stampwell
