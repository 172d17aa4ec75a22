/*
 * Turns a text into a TDate by scanning it from left to right. tryParse first looks for a date,
 * alone or with a time after it, and if that fails it starts again for a time alone; parse wraps
 * it and throws on failure. scanDate and scanTime move the shared Scanner past what they accept,
 * and tryParse decides from the position left whether the text is used up. The caller's value is
 * written only on success.
 */
#include "dates/DateParse.h"

#include "platform/Ascii.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace stampwell {

namespace {

enum Field { Day, Month, Year };

// The order of the three numbers of a date. The format names it by the
// letters d, m and y (e counts as y), either case, where each first stands;
// a format that lacks one of them is read by its first letter alone:
// d -> day month year; y or e -> year month day; m or none -> month day year.
struct Order {
    Field fields[3] = {Month, Day, Year};
    bool dayFirst = false;  // two numbers: day and month, else month and day
};

// Collects each field once, at its first letter, so "yyyy/dd/mm" gives Year, Day, Month. With
// "dd/mm" only two are found, and the first, Day, selects day month year.
Order dateOrder(const std::string& format)
{
    std::vector<Field> found;
    for (const char c : format) {
        Field f;
        switch (ascii::lower(c)) {
        case 'd': f = Day; break;
        case 'm': f = Month; break;
        case 'y':
        case 'e': f = Year; break;
        default: continue;
        }
        if (std::find(found.begin(), found.end(), f) == found.end())
            found.push_back(f);
    }
    Order order;
    if (found.empty())
        return order;
    order.dayFirst = found[0] == Day;
    if (found.size() == 3) {
        std::copy(found.begin(), found.end(), order.fields);
        return order;
    }
    switch (found[0]) {
    case Day:
        order.fields[0] = Day;
        order.fields[1] = Month;
        order.fields[2] = Year;
        break;
    case Year:
        order.fields[0] = Year;
        order.fields[1] = Month;
        order.fields[2] = Day;
        break;
    case Month: break;
    }
    return order;
}

class Scanner {
public:
    // Keeps a reference to the text, which must outlive the scanner.
    explicit Scanner(const std::string& text) : text_(text) {}

    std::size_t pos = 0;

    bool atEnd() const { return pos >= text_.size(); }

    void skipBlanks()
    {
        while (pos < text_.size() && text_[pos] == ' ')
            ++pos;
    }

    // Blanks, then one to four digits.
    bool number(int& value, int& digits)
    {
        // Works on a copy of the position, so a failed call leaves pos where it was, before the
        // blanks.
        std::size_t p = pos;
        while (p < text_.size() && text_[p] == ' ')
            ++p;
        value = 0;
        digits = 0;
        // A fifth digit stays unread: "20211" gives 2021, and the date then fails because "1"
        // stands where the separator should be.
        while (p < text_.size() && digits < 4 && ascii::isDigit(text_[p])) {
            value = value * 10 + (text_[p] - '0');
            ++digits;
            ++p;
        }
        if (digits == 0)
            return false;
        pos = p;
        return true;
    }

    bool number(int& value)
    {
        int digits = 0;
        return number(value, digits);
    }

    // Unlike number() and word(), this skips no blanks, so a blank before a separator means no
    // match.
    bool character(char c)
    {
        if (pos < text_.size() && text_[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }

    // Blanks, then the word, ASCII letters compared without case.
    bool word(const std::string& w)
    {
        if (w.empty())
            return false;
        std::size_t p = pos;
        while (p < text_.size() && text_[p] == ' ')
            ++p;
        // p is at most the text's size here, so the unsigned subtraction cannot wrap.
        if (text_.size() - p < w.size())
            return false;
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (ascii::lower(text_[p + i]) != ascii::lower(w[i]))
                return false;
        }
        pos = p + w.size();
        return true;
    }

private:
    const std::string& text_;
};

// 0 for AM, 1 for PM, -1 for none.
int designator(Scanner& s, const RegionalSettings& settings)
{
    // The user's own designators are tried first; an empty one never matches, because word()
    // refuses it.
    if (s.word(settings.amDesignator))
        return 0;
    if (s.word(settings.pmDesignator))
        return 1;
    if (s.word("AM"))
        return 0;
    if (s.word("PM"))
        return 1;
    return -1;
}

bool scanDate(Scanner& s, const RegionalSettings& settings, int referenceYear, TDate& out)
{
    int n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    if (!s.number(n[0], digits[0]) || !s.character(settings.dateSeparator) || !s.number(n[1], digits[1]))
        return false;
    int count = 2;
    // A separator after two numbers may only close the date. If no third number follows, the
    // position goes back here and the closing step below takes the separator.
    const std::size_t afterTwo = s.pos;
    if (s.character(settings.dateSeparator)) {
        if (s.number(n[2], digits[2]))
            count = 3;
        else
            s.pos = afterTwo;
    }

    const Order order = dateOrder(settings.shortDateFormat);
    int year = referenceYear, month = 0, day = 0;
    if (count == 2) {
        if (order.dayFirst) {
            day = n[0];
            month = n[1];
        } else {
            month = n[0];
            day = n[1];
        }
    } else {
        int yearDigits = 4;
        for (int i = 0; i < 3; ++i) {
            switch (order.fields[i]) {
            case Day: day = n[i]; break;
            case Month: month = n[i]; break;
            case Year:
                year = n[i];
                yearDigits = digits[i];
                break;
            }
        }
        // With referenceYear 2024, "21" becomes 2021 and "99" becomes 2099. The digits typed
        // decide, not the value: "021" has three and stays year 21.
        if (yearDigits <= 2)
            year += referenceYear / 100 * 100;
    }
    // Checked before encoding, so an impossible date makes scanDate return false and the text gets
    // its second chance as a time.
    if (!isValidDate(year, month, day))
        return false;
    // One more separator and blanks may close the date.
    s.character(settings.dateSeparator);
    s.skipBlanks();
    out = encodeDate(year, month, day);
    return true;
}

bool scanTime(Scanner& s, const RegionalSettings& settings, TDate& out)
{
    int amPm = designator(s, settings);
    int hour = 0, minute = 0, second = 0;
    if (!s.number(hour))
        return false;
    if (s.character(settings.timeSeparator)) {
        if (!s.number(minute))
            return false;
        // A separator commits to the number after it: "10:30" is accepted, "10:30:" is refused.
        if (s.character(settings.timeSeparator) && !s.number(second))
            return false;
    }
    if (amPm < 0)
        amPm = designator(s, settings);
    // On the twelve-hour clock 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. An hour of 0
    // or 13 with a designator is refused.
    if (amPm >= 0) {
        if (hour == 0 || hour > 12)
            return false;
        if (hour == 12)
            hour = 0;
        if (amPm == 1)
            hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    s.skipBlanks();
    out = encodeTime(hour, minute, second, 0);
    return true;
}

}  // namespace

bool DateParse::tryParse(const std::string& text, const RegionalSettings& settings, int referenceYear, TDate& out)
{
    {
        Scanner s(text);
        TDate date = 0;
        if (scanDate(s, settings, referenceYear, date)) {
            TDate time = 0;
            if (s.atEnd()) {
                out = date;
                return true;
            }
            if (scanTime(s, settings, time)) {
                out = date + time;
                return true;
            }
        }
    }
    // A new scanner starts at the first byte, since the date attempt may have moved the other one.
    // With "/" as date separator, "10:30" fails as a date and gives 0.4375 here.
    Scanner s(text);
    TDate time = 0;
    if (scanTime(s, settings, time) && s.atEnd()) {
        out = time;
        return true;
    }
    return false;
}

TDate DateParse::parse(const std::string& text, const RegionalSettings& settings, int referenceYear)
{
    TDate value = 0;
    if (!tryParse(text, settings, referenceYear, value))
        throw std::runtime_error("'" + text + "' is not a valid date and time");
    return value;
}

}  // namespace stampwell
