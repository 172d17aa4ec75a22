#pragma once

#include <string>

namespace stampwell {

// The three case forms a file name can be given. Names are bytes: only the
// ASCII letters A-Z and a-z ever change, whatever the locale, so bytes 128
// to 255 of a UTF-8 or undecodable name come through untouched.
class CaseForms {
public:
    // Every A-Z becomes a-z; every other byte stays.
    static std::string lowerCase(const std::string& text);
    // Every a-z becomes A-Z; every other byte stays.
    static std::string upperCase(const std::string& text);
    static char upperCaseChar(char c);

    // The letters the CamelCase rule looks for: a to z except a, e, i and u
    // (22 letters; o and y belong to them).
    static bool isPatternLetter(char c);
    // Bytes 0 to 32: the space and the control characters.
    static bool isBlank(char c);

    // The CamelCase form: the stem (the name up to its last '.') lower-cased
    // with its first character and some consonants upper-cased and its
    // blanks trimmed at both ends, then the extension with its case kept.
    // Empty when the name is blanks only.
    static std::string CamelCaseName(const std::string& name);
};

}  // namespace stampwell
