/*
 * Turns a locale's strftime patterns into a numeric short date format, separators and clock
 * settings. Composite conversions are expanded first, the result is cut into pieces, and the
 * pieces are walked for fields and the literals between them. Date and clock are derived
 * independently, so a date pattern that lacks a field does not disturb the clock settings.
 */
#include "dates/RegionalSettings.h"

#include "platform/Ascii.h"

#include <optional>
#include <vector>

namespace stampwell {

namespace {

// One piece of an strftime pattern: a conversion ("%d" -> 'd') or a run of
// literal bytes.
struct Piece {
    // 0 marks a literal run, whose text is then in literal.
    char conversion = 0;
    bool unpadded = false;  // the "-" flag
    std::string literal;
};

std::vector<Piece> tokenize(const std::string& pattern)
{
    std::vector<Piece> out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A lone % at the very end has nothing to convert and is kept as literal text.
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            char c = pattern[++i];
            bool unpadded = false;
            // glibc flags and modifiers ("%-d", "%Ey") do not change which
            // field is meant.
            while ((c == '-' || c == '_' || c == '0' || c == '^' || c == '#' || c == 'E' || c == 'O')
                   && i + 1 < pattern.size()) {
                // The other flags are dropped, but this one decides between "d" and "dd" later.
                unpadded = unpadded || c == '-';
                c = pattern[++i];
            }
            if (c == '%') {
                // Consecutive literal bytes, "%%" included, share one piece. The search for the
                // time separator relies on this when it looks for the minute exactly two pieces
                // after the hour.
                if (out.empty() || out.back().conversion != 0)
                    out.push_back({});
                out.back().literal += '%';
            } else {
                out.push_back({c, unpadded, {}});
            }
            continue;
        }
        if (out.empty() || out.back().conversion != 0)
            out.push_back({});
        out.back().literal += pattern[i];
    }
    return out;
}

// Replaces each plain use of one conversion with the given text. Other pairs are copied whole, so
// "%%T" stays a percent sign followed by T, and a flagged form such as "%-D" is not expanded.
// Inserted text is not scanned again within the call.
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
    // The setting holds a single char, so an empty literal or a multi-byte UTF-8 character cannot
    // be used.
    if (literal.size() != 1)
        return false;
    const char c = literal[0];
    // Without the cast, a UTF-8 byte would be negative where char is signed and would pass the
    // comparison.
    return static_cast<unsigned char>(c) < 0x80 && !ascii::isAlnum(c) && !ascii::isBlank(c);
}

// A date separator from the literal between two fields: one of . - / with
// nothing but blanks around it.
char dateSeparatorIn(const std::string& literal)
{
    std::string rest;
    for (const char c : literal)
        if (c != ' ' && c != '\t')
            rest += c;
    if (rest == "." || rest == "-" || rest == "/")
        return rest[0];
    // 0 tells mapDate to try the next gap, then to fall back to "/".
    return 0;
}

struct DateMapping {
    std::string format;
    char separator;
};

// Takes the first day, month and year in pattern order, or gives nullopt unless all three occur.
// For "%a %d.%m.%Y" the weekday is skipped, both gaps are ".", and the result is "dd/mm/yyyy" with
// ".".
std::optional<DateMapping> mapDate(const std::string& dateFormat)
{
    std::string pattern = expand(dateFormat, 'D', "%m/%d/%y");
    pattern = expand(pattern, 'F', "%Y-%m-%d");
    const std::vector<Piece> pieces = tokenize(pattern);

    enum Kind { Day, Month, Year };
    struct Field {
        Kind kind;
        std::string letters;  // "" for a month name, settled by the day
    };
    std::vector<Field> fields;
    std::vector<std::string> gaps;  // literals after each field up to the next
    std::string literal;
    bool seen[3] = {false, false, false};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.conversion == 0) {
            literal += p.literal;
            continue;
        }
        Field field{Day, {}};
        switch (p.conversion) {
        case 'd': field = {Day, p.unpadded ? "d" : "dd"}; break;
        case 'e': field = {Day, "d"}; break;
        case 'm': field = {Month, p.unpadded ? "m" : "mm"}; break;
        case 'b':
        case 'h':
        case 'B': field = {Month, ""}; break;
        case 'Y': field = {Year, "yyyy"}; break;
        // A literal between the two would be a piece of its own, so this matches only when %C
        // stands directly before %y.
        case 'y': field = {Year, i > 0 && pieces[i - 1].conversion == 'C' ? "yyyy" : "yy"}; break;
        // The literal collected so far is kept, so the text on both sides of a skipped conversion
        // joins into one gap: "%d.%a.%m" gives "..", which is no separator.
        default: continue;  // not a field of the short date
        }
        if (seen[field.kind])
            continue;
        seen[field.kind] = true;
        // Text before the first field is discarded. Three fields therefore always leave two gaps,
        // which the separator lookup below indexes without a check.
        if (!fields.empty())
            gaps.push_back(literal);
        literal.clear();
        fields.push_back(field);
    }
    if (fields.size() != 3)
        return std::nullopt;

    // A month name can precede the day, so its width is settled only after all fields are known:
    // "%B %-d, %Y" becomes "m/d/yyyy".
    bool twoDigitDay = true;
    for (const Field& f : fields)
        if (f.kind == Day)
            twoDigitDay = f.letters == "dd";
    std::string format;
    for (const Field& f : fields) {
        if (!format.empty())
            format += '/';
        format += f.letters.empty() ? (twoDigitDay ? "mm" : "m") : f.letters;
    }
    char separator = dateSeparatorIn(gaps[0]);
    if (separator == 0)
        separator = dateSeparatorIn(gaps[1]);
    if (separator == 0)
        separator = '/';
    return DateMapping{format, separator};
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
    // Looks at the unexpanded format, so %r means a 12-hour clock whatever timeFormatAmPm
    // contains.
    for (const Piece& p : tokenize(formats.timeFormat))
        if (p.conversion == 'I' || p.conversion == 'l' || p.conversion == 'r' || p.conversion == 'p'
            || p.conversion == 'P')
            twelve = true;
    bool designatorSeen = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const char c = pieces[i].conversion;
        // The loop ends at the first hour, so this is set only by a designator standing before it.
        if (c == 'p' || c == 'P')
            designatorSeen = true;
        if (!isHour(c))
            continue;
        s.twelveHourClock = twelve;
        s.hourLeadingZero = c == 'H' || c == 'I';
        s.designatorFirst = twelve && designatorSeen;
        // Needs hour, one literal, then minute: "%H.%M" gives ".", while "%Hh%M" keeps ":" because
        // h is a letter.
        if (i + 2 < pieces.size() && pieces[i + 2].conversion == 'M' && usableSeparator(pieces[i + 1].literal))
            s.timeSeparator = pieces[i + 1].literal[0];
        break;
    }

    // Outside the loop, so the designators are taken even when the time format has no hour.
    if (!formats.am.empty())
        s.amDesignator = formats.am;
    if (!formats.pm.empty())
        s.pmDesignator = formats.pm;
    return s;
}

}  // namespace stampwell
