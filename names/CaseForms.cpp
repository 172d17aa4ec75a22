#include "names/CaseForms.h"

#include "platform/Ascii.h"

namespace stampwell {

namespace {

// Stem followed by this many spaces, so that the look-ahead below never
// runs past the end of the work text.
constexpr std::size_t LookAhead = 3;

}  // namespace

std::string CaseForms::lowerCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = ascii::lower(c);
    return out;
}

std::string CaseForms::upperCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = upperCaseChar(c);
    return out;
}

char CaseForms::upperCaseChar(char c)
{
    return ascii::upper(c);
}

bool CaseForms::isPatternLetter(char c)
{
    return ascii::isLower(c) && c != 'a' && c != 'e' && c != 'i' && c != 'u';
}

bool CaseForms::isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string CaseForms::CamelCaseName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    const std::string stem = name.substr(0, name.size() - extension.size());

    std::string w = lowerCase(stem + std::string(LookAhead, ' '));
    w[0] = upperCaseChar(w[0]);

    // A change at p is never read by a later test (each test reads p to
    // p+3 and changes only p), so working in place gives the same result
    // as testing the untouched lower-case text. The first character is
    // never tested.
    for (std::size_t p = 1; p + LookAhead < w.size(); ++p) {
        if (isPatternLetter(w[p]) && !isPatternLetter(w[p + 1]) && isPatternLetter(w[p + 2])
            && !isPatternLetter(w[p + 3]))
            w[p] = upperCaseChar(w[p]);
    }

    std::size_t begin = 0;
    std::size_t end = w.size();
    while (begin < end && isBlank(w[begin]))
        ++begin;
    while (end > begin && isBlank(w[end - 1]))
        --end;
    return w.substr(begin, end - begin) + extension;
}

}  // namespace stampwell
