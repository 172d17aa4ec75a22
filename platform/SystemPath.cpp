/*
 * Takes path texts apart and puts them together again. parse splits a text into its drive or share
 * and its names, resolve applies such names to a base folder, and join writes a drive and names
 * back as text. drivePart and parse test for a colon in second place before two leading
 * separators, and both use shareEnd, so they agree on where the drive part ends.
 */
#include "platform/SystemPath.h"

#include "platform/Ascii.h"

namespace stampwell {

namespace {

bool startsWithTwoSeparators(std::string_view text)
{
    return text.size() >= 2 && SystemPath::isSeparator(text[0]) && SystemPath::isSeparator(text[1]);
}

// End of the share prefix: past the server name, one separator, the share
// name, up to the next separator or the end.
std::size_t shareEnd(std::string_view text)
{
    // In "\\srv\pub\x" the server name ends at 5, the share name runs from 6, and 9 is returned.
    // "\\srv" alone is prefix to its end.
    std::size_t i = 2;
    while (i < text.size() && !SystemPath::isSeparator(text[i]))
        ++i;
    if (i == text.size())
        return i;
    ++i;
    while (i < text.size() && !SystemPath::isSeparator(text[i]))
        ++i;
    return i;
}

std::vector<std::string> split(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // `i` goes one past the last character so that a final name with no separator after it is
    // added too. "a//b/" gives "a" and "b".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || SystemPath::isSeparator(text[i])) {
            if (i > start)
                out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

}  // namespace

std::string SystemPath::drivePart(std::string_view text)
{
    if (text.size() >= 2 && text[1] == ':')
        return std::string(text.substr(0, 2));
    if (startsWithTwoSeparators(text))
        return std::string(text.substr(0, shareEnd(text)));
    return {};
}

SystemPath::Parsed SystemPath::parse(std::string_view text)
{
    Parsed p;
    std::string_view rest = text;
    if (text.size() >= 2 && text[1] == ':') {
        p.driveKind = DriveKind::Letter;
        p.drive = ascii::upper(text[0]);
        rest = text.substr(2);
    } else if (startsWithTwoSeparators(text)) {
        p.driveKind = DriveKind::Share;
        const std::size_t end = shareEnd(text);
        p.share = "\\\\";
        for (char c : text.substr(2, end - 2))
            p.share += isSeparator(c) ? '\\' : c;
        rest = text.substr(end);
        // A share path always counts from the share's root.
        p.rooted = true;
    }
    // "D:\sub" is rooted, while "D:sub" leaves "sub" here and counts from a current folder.
    if (!rest.empty() && isSeparator(rest[0]))
        p.rooted = true;
    p.components = split(rest);
    return p;
}

std::vector<std::string> SystemPath::resolve(std::vector<std::string> base, const std::vector<std::string>& relative)
{
    for (const std::string& c : relative) {
        if (c == ".")
            continue;
        if (c == "..") {
            // At the root ".." is dropped: "a" with "..", "..", "b" gives "b".
            if (!base.empty())
                base.pop_back();
            continue;
        }
        base.push_back(c);
    }
    return base;
}

std::string SystemPath::join(char drive, const std::vector<std::string>& components)
{
    std::string out;
    out += ascii::upper(drive);
    out += ':';
    // Without this the root would come out as "C:", which parse reads as not rooted.
    if (components.empty())
        return out + '\\';
    for (const std::string& c : components) {
        out += '\\';
        out += c;
    }
    return out;
}

bool SystemPath::isOneNameBelow(std::string_view text, std::string_view folder)
{
    if (folder.empty() || text.size() <= folder.size() || text.substr(0, folder.size()) != folder)
        return false;
    std::string_view rest = text.substr(folder.size());
    // A folder such as "C:\" already ends in the separator. Otherwise one must come next, or
    // "C:\ab" would pass as lying below "C:\a".
    if (!isSeparator(folder.back())) {
        if (!isSeparator(rest.front()))
            return false;
        rest.remove_prefix(1);
    }
    for (const char c : rest)
        if (isSeparator(c))
            return false;
    return true;
}

}  // namespace stampwell
