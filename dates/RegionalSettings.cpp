#include "dates/RegionalSettings.h"

#include <cctype>
#include <optional>
#include <vector>

namespace stampwell {

namespace {

// One piece of an strftime pattern: a conversion ("%d" -> 'd') or a run of
// literal bytes.
struct Piece {
    char conversion = 0;
    std::string literal;
};

std::vector<Piece> tokenize(const std::string& pattern)
{
    std::vector<Piece> out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            char c = pattern[++i];
            // glibc flags and modifiers ("%-d", "%Ey") do not change which
            // field is meant.
            while ((c == '-' || c == '_' || c == '0' || c == '^' || c == '#' || c == 'E' || c == 'O')
                   && i + 1 < pattern.size())
                c = pattern[++i];
            if (c == '%') {
                if (out.empty() || out.back().conversion != 0)
                    out.push_back({});
                out.back().literal += '%';
            } else {
                out.push_back({c, {}});
            }
            continue;
        }
        if (out.empty() || out.back().conversion != 0)
            out.push_back({});
        out.back().literal += pattern[i];
    }
    return out;
}

std::string expand(const std::string& pattern, char conversion, const std::string& with)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == conversion) {
                out += with;
            } else {
                out += pattern[i];
                out += pattern[i + 1];
            }
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

bool usableSeparator(const std::string& literal)
{
    if (literal.size() != 1)
        return false;
    const auto c = static_cast<unsigned char>(literal[0]);
    return c < 0x80 && !std::isalnum(c) && c != ' ' && c != '\t';
}

struct DateMapping {
    std::string format;
    char separator;
};

std::optional<DateMapping> mapDate(const std::string& dateFormat)
{
    std::string pattern = expand(dateFormat, 'D', "%m/%d/%y");
    pattern = expand(pattern, 'F', "%Y-%m-%d");
    const std::vector<Piece> pieces = tokenize(pattern);
    if (pieces.size() != 5)
        return std::nullopt;
    bool haveDay = false, haveMonth = false, haveYear = false;
    std::string format;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (i % 2 == 1) {
            if (p.conversion != 0 || !usableSeparator(p.literal) || p.literal != pieces[1].literal)
                return std::nullopt;
            format += '/';
            continue;
        }
        bool* seen = nullptr;
        const char* letters = nullptr;
        switch (p.conversion) {
        case 'd': seen = &haveDay; letters = "dd"; break;
        case 'e': seen = &haveDay; letters = "d"; break;
        case 'm': seen = &haveMonth; letters = "mm"; break;
        case 'b':
        case 'h': seen = &haveMonth; letters = "mmm"; break;
        case 'B': seen = &haveMonth; letters = "mmmm"; break;
        case 'y': seen = &haveYear; letters = "yy"; break;
        case 'Y': seen = &haveYear; letters = "yyyy"; break;
        default: return std::nullopt;
        }
        if (*seen)
            return std::nullopt;
        *seen = true;
        format += letters;
    }
    return DateMapping{format, pieces[1].literal[0]};
}

bool isHour(char c)
{
    return c == 'H' || c == 'I' || c == 'k' || c == 'l';
}

}  // namespace

RegionalSettings RegionalSettings::fromLocale(const LocaleTimeFormats& formats)
{
    RegionalSettings s;
    if (formats.cLocale)
        return s;

    if (const auto date = mapDate(formats.dateFormat)) {
        s.shortDateFormat = date->format;
        s.dateSeparator = date->separator;
    }

    // The clock settings follow the hour in the time format; a format
    // without one keeps them all at their defaults.
    std::string clock = expand(formats.timeFormat, 'T', "%H:%M:%S");
    clock = expand(clock, 'R', "%H:%M");
    clock = expand(clock, 'r', formats.timeFormatAmPm.empty() ? "%I:%M:%S %p" : formats.timeFormatAmPm);
    const std::vector<Piece> pieces = tokenize(clock);
    bool twelve = false;
    for (const Piece& p : tokenize(formats.timeFormat))
        if (p.conversion == 'I' || p.conversion == 'l' || p.conversion == 'r' || p.conversion == 'p'
            || p.conversion == 'P')
            twelve = true;
    bool designatorSeen = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const char c = pieces[i].conversion;
        if (c == 'p' || c == 'P')
            designatorSeen = true;
        if (!isHour(c))
            continue;
        s.twelveHourClock = twelve;
        s.hourLeadingZero = c == 'H' || c == 'I';
        s.designatorFirst = twelve && designatorSeen;
        if (i + 2 < pieces.size() && pieces[i + 2].conversion == 'M'
            && usableSeparator(pieces[i + 1].literal))
            s.timeSeparator = pieces[i + 1].literal[0];
        break;
    }

    if (!formats.am.empty())
        s.amDesignator = formats.am;
    if (!formats.pm.empty())
        s.pmDesignator = formats.pm;
    return s;
}

}  // namespace stampwell
