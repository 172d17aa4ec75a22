#include "settings/IniBuffer.h"

#include <vector>

#include "platform/Ascii.h"
#include "platform/SystemPath.h"

namespace stampwell {

namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && ascii::isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && ascii::isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

enum class Kind { Other, Section, Key };

struct Line {
    std::size_t begin = 0;       // first byte of the line
    std::size_t contentEnd = 0;  // before the line end
    std::size_t end = 0;         // after the line end
    Kind kind = Kind::Other;
    std::string_view name;       // section or key name
    std::size_t valueBegin = 0;  // key lines: where the value starts
};

Line classify(std::string_view text, std::size_t begin, std::size_t contentEnd, std::size_t end)
{
    Line line;
    line.begin = begin;
    line.contentEnd = contentEnd;
    line.end = end;
    const std::string_view content = text.substr(begin, contentEnd - begin);
    const std::string_view t = trimmed(content);
    if (t.empty() || t.front() == ';')
        return line;
    if (t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = trimmed(t.substr(1, close - 1));
        }
        return line;
    }
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = Kind::Key;
    line.name = trimmed(content.substr(0, eq));
    std::size_t v = begin + eq + 1;
    while (v < contentEnd && ascii::isBlank(text[v]))
        ++v;
    line.valueBegin = v;
    return line;
}

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t lf = text.find('\n', begin);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t contentEnd = lf == std::string_view::npos ? text.size() : lf;
        if (lf != std::string_view::npos && contentEnd > begin && text[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back(classify(text, begin, contentEnd, end));
        begin = end;
    }
    return lines;
}

// The lines of the first section of that name: [first, last) indexes of
// its key region (after the header), or nothing.
struct SectionRange {
    std::size_t header = 0;
    std::size_t first = 0;
    std::size_t last = 0;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != Kind::Section || !ascii::equalsIgnoringCase(lines[i].name, section))
            continue;
        std::size_t j = i + 1;
        while (j < lines.size() && lines[j].kind != Kind::Section)
            ++j;
        return SectionRange{i, i + 1, j};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<Line>& lines, const SectionRange& range, std::string_view key)
{
    for (std::size_t i = range.first; i < range.last; ++i)
        if (lines[i].kind == Kind::Key && ascii::equalsIgnoringCase(lines[i].name, key))
            return i;
    return std::nullopt;
}

// New lines follow the text's own line ends: CRLF when its first line ends
// so, LF otherwise.
std::string lineEndOf(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

std::string encodedValue(std::string_view value)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return {};
    const bool blankAtEnds = !value.empty() && (ascii::isBlank(value.front()) || ascii::isBlank(value.back()));
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (blankAtEnds || quoted)
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

}  // namespace

std::optional<std::string> IniBuffer::read(std::string_view text, std::string_view section, std::string_view key)
{
    const std::vector<Line> lines = splitLines(text);
    const auto range = findSection(lines, section);
    if (!range)
        return std::nullopt;
    const auto index = findKey(lines, *range, key);
    if (!index)
        return std::nullopt;
    const Line& line = lines[*index];
    std::string_view value = trimmed(text.substr(line.valueBegin, line.contentEnd - line.valueBegin));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.size() > MaxValueLength)
        value = value.substr(0, MaxValueLength);
    return std::string(value);
}

std::string IniBuffer::write(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value)
{
    const std::vector<Line> lines = splitLines(text);
    const std::string eol = lineEndOf(text);
    const std::string encoded = encodedValue(value);
    std::string out;

    const auto range = findSection(lines, section);
    if (!range) {
        out = std::string(text);
        if (!out.empty() && out.back() != '\n')
            out += eol;
        out += "[" + std::string(section) + "]" + eol + std::string(key) + "=" + encoded + eol;
        return out;
    }

    if (const auto index = findKey(lines, *range, key)) {
        const Line& line = lines[*index];
        out.append(text.substr(0, line.valueBegin));
        out += encoded;
        out.append(text.substr(line.contentEnd));
        return out;
    }

    // After the section's last key line, or after its header when it has none.
    std::size_t after = range->header;
    for (std::size_t i = range->first; i < range->last; ++i)
        if (lines[i].kind == Kind::Key)
            after = i;
    const Line& anchor = lines[after];
    out.append(text.substr(0, anchor.end));
    if (anchor.end == anchor.contentEnd)  // the text's last line, with no line end
        out += eol;
    out += std::string(key) + "=" + encoded + eol;
    out.append(text.substr(anchor.end));
    return out;
}

}  // namespace stampwell
