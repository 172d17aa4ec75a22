#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stampwell {

// The settings file's INI text, held as bytes: "[Section]" lines, each
// followed by its "Key=Value" lines. Section and key names match without
// regard to ASCII case; the first section of a name is that section, and
// the first key of a name in it is that key. Lines may end in LF or CRLF.
//
// A write changes one key and leaves every other byte as it was: an existing
// value is replaced in place, a missing key goes after the last key line of
// its section, a missing section goes at the end of the text.
class IniBuffer {
public:
    // Longer values read back cut to this many bytes.
    static constexpr std::size_t MaxValueLength = 2047;

    // The key's value without the blanks around it (and without one pair of
    // double quotes enclosing it), cut to MaxValueLength; nothing when the
    // section or the key is missing.
    static std::optional<std::string> read(std::string_view text, std::string_view section, std::string_view key);

    // The text with the key set to the value. A value with blanks at its
    // ends, or enclosed in quotes, is written in quotes so that it reads back
    // as it was given. A value holding a line break cannot be kept on its
    // line and is written empty.
    static std::string write(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);
};

}  // namespace stampwell
