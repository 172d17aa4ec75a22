/*
 * Reads and edits INI text while leaving what is not written to byte for byte as it was. parse()
 * finds the sections in one pass, and a section's key lines are indexed when a key in it is first
 * looked up. write() does not touch text_: it notes replaced values and added lines by their
 * offsets in it, read() looks at those notes first, and text() merges them in a single walk. Those
 * offsets hold only as long as text_ stays the same after parse().
 */
#include "settings/IniBuffer.h"

#include "platform/Ascii.h"

#include <algorithm>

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

// The line that starts at `begin`: where its content ends (before its line
// end) and where the next line starts.
void lineAt(std::string_view text, std::size_t begin, std::size_t& contentEnd, std::size_t& end)
{
    // "\n", "\r" and "\r\n" each end a line. For "a=1\r\n" at 0 the content ends at 3 and the next
    // line starts at 5; a last line without line end gives the same value for both.
    std::size_t i = begin;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r')
        ++i;
    contentEnd = i;
    if (i == text.size())
        end = i;
    else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        end = i + 2;
    else
        end = i + 1;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> headerName(std::string_view content)
{
    // What follows the bracket is ignored: "[ Run ] x" gives "Run". With no "]" the line is no
    // header, and keyLineParts() refuses it too, so it is only carried along.
    const std::string_view t = trimmed(content);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimmed(t.substr(1, close - 1));
}

// A key line: its name and where its value lies.
struct KeyLineParts {
    std::string_view name;
    std::size_t valueBegin = 0;
    std::size_t contentEnd = 0;
};

// The first "=" splits the line, so "a=b=c" has the value "b=c". Comment lines, header lines and
// lines without "=" give nothing.
std::optional<KeyLineParts> keyLineParts(std::string_view text, std::size_t begin, std::size_t contentEnd)
{
    const std::string_view content = text.substr(begin, contentEnd - begin);
    const std::string_view t = trimmed(content);
    const std::size_t eq = content.find('=');
    if (t.empty() || t.front() == ';' || t.front() == '[' || eq == std::string_view::npos)
        return std::nullopt;
    // Counted from the start of the whole text, because replacements are filed under this offset.
    // "Key = 5" at 0 has its "=" at 4 and its value at 6, so a new value keeps the blank before
    // it.
    std::size_t v = begin + eq + 1;
    while (v < contentEnd && ascii::isBlank(text[v]))
        ++v;
    return KeyLineParts{trimmed(content.substr(0, eq)), v, contentEnd};
}

// Makes a value survive read(), which trims blanks and takes off one pair of quotes. A value with
// a blank at either end, or already in quotes, gets a further pair: "x" with its quotes is stored
// as ""x"". A value with a line break would spill into a new line, so it is stored as empty.
std::string encodedValue(std::string_view value)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return {};
    const bool blankAtEnds = !value.empty() && (ascii::isBlank(value.front()) || ascii::isBlank(value.back()));
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (!blankAtEnds && !quoted)
        return std::string(value);
    // Built by appending: GCC 12 sees a false overlap in a prefix insert.
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    out += value;
    out += '"';
    return out;
}

}  // namespace

std::size_t IniBuffer::NameHash::operator()(std::string_view name) const noexcept
{
    // Each byte is lowered first, because names that NameEqual takes as equal must have the same
    // hash or lookups would miss them.
    std::size_t h = 14695981039346656037ull;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(ascii::lower(c))) * 1099511628211ull;
    return h;
}

bool IniBuffer::NameEqual::operator()(std::string_view a, std::string_view b) const noexcept
{
    return ascii::equalsIgnoringCase(a, b);
}

IniBuffer::IniBuffer(std::string text) : text_(std::move(text))
{
    parse();
}

IniBuffer::~IniBuffer() = default;

// One pass over the text for the section headers and the line end; the key
// lines of a section are looked at when it is first asked for.
void IniBuffer::parse()
{
    const std::string_view text(text_);
    Section* running = nullptr;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t contentEnd = 0;
        std::size_t end = 0;
        lineAt(text, begin, contentEnd, end);
        // The first line end found in the text is the one used for the lines added later.
        if (lineEnd_.empty() && end > contentEnd)
            lineEnd_ = std::string(text.substr(contentEnd, end - contentEnd));
        if (const auto name = headerName(text.substr(begin, contentEnd - begin))) {
            // Every header ends the section before it, of whatever name.
            if (running)
                running->bodyEnd = begin;
            // Stays null under a repeated header: only the first section of a name counts, and the
            // lines below a later one belong to no section, though text() still carries them.
            running = nullptr;
            if (!sectionByName_.count(*name)) {
                auto section = std::make_unique<Section>();
                section->bodyBegin = end;
                // Holds until the next header, if there is one, sets the true end.
                section->bodyEnd = text.size();
                section->anchor = end;
                running = section.get();
                sectionByName_.emplace(*name, running);
                sections_.push_back(std::move(section));
            }
        }
        begin = end;
    }
    if (lineEnd_.empty())
        lineEnd_.assign(1, '\n');  // not from a literal: GCC 12 sees a false overlap
    endsWithoutLineEnd_ = !text.empty() && text.back() != '\n' && text.back() != '\r';
}

IniBuffer::Section* IniBuffer::findSection(std::string_view name)
{
    const auto it = sectionByName_.find(name);
    return it == sectionByName_.end() ? nullptr : it->second;
}

// Fills the sorted list of key lines, once per section. It also moves the anchor behind the last
// key line, so added keys go before blank lines or comments that close the section.
void IniBuffer::index(Section& section)
{
    if (section.indexed)
        return;
    section.indexed = true;
    const std::string_view text(text_);
    const NameHash hash;
    std::size_t begin = section.bodyBegin;
    while (begin < section.bodyEnd) {
        std::size_t contentEnd = 0;
        std::size_t end = 0;
        lineAt(text, begin, contentEnd, end);
        if (const auto key = keyLineParts(text, begin, contentEnd)) {
            section.keyLines.push_back(KeyLine{hash(key->name), begin});
            section.anchor = end;
        }
        begin = end;
    }
    // Equal hashes stay in the order of the text, so where a key is repeated findKey() meets the
    // first line first.
    std::sort(section.keyLines.begin(), section.keyLines.end(), [](const KeyLine& a, const KeyLine& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.begin < b.begin;
    });
}

// The first key line of that name in the section, else the key a write
// added there.
std::optional<IniBuffer::KeyRef> IniBuffer::findKey(Section& section, std::string_view key)
{
    index(section);
    const std::string_view text(text_);
    const std::size_t h = NameHash()(key);
    auto it = std::lower_bound(section.keyLines.begin(), section.keyLines.end(), h,
                               [](const KeyLine& line, std::size_t value) { return line.hash < value; });
    for (; it != section.keyLines.end() && it->hash == h; ++it) {
        std::size_t contentEnd = 0;
        std::size_t end = 0;
        lineAt(text, it->begin, contentEnd, end);
        // An equal hash does not prove an equal name, so the line is split again and the names
        // compared.
        const auto parts = keyLineParts(text, it->begin, contentEnd);
        // An added of -1 marks a key that lies in the text; from 0 on it is an index into added_.
        if (parts && ascii::equalsIgnoringCase(parts->name, key))
            return KeyRef{parts->valueBegin, parts->contentEnd, -1};
    }
    if (const auto added = section.addedKeys.find(key); added != section.addedKeys.end())
        return KeyRef{0, 0, static_cast<std::ptrdiff_t>(added->second)};
    return std::nullopt;
}

std::string_view IniBuffer::valueOf(const KeyRef& ref) const
{
    if (ref.added >= 0)
        return added_[static_cast<std::size_t>(ref.added)].value;
    // A value written earlier hides the one in the text, so a read after a write gives the new
    // value.
    if (const auto it = replaced_.find(ref.valueBegin); it != replaced_.end())
        return it->second.value;
    return std::string_view(text_).substr(ref.valueBegin, ref.contentEnd - ref.valueBegin);
}

std::optional<std::string> IniBuffer::read(std::string_view section, std::string_view key)
{
    Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const std::optional<KeyRef> ref = findKey(*s, key);
    if (!ref)
        return std::nullopt;
    // The order matters: blanks outside the quotes go, then one pair of quotes, so blanks inside
    // the quotes are kept. The length limit applies last and does not count the quotes.
    std::string_view value = trimmed(valueOf(*ref));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.size() > MaxValueLength)
        value = value.substr(0, MaxValueLength);
    return std::string(value);
}

void IniBuffer::write(std::string_view section, std::string_view key, std::string_view value)
{
    std::string encoded = encodedValue(value);
    Section* s = findSection(section);
    if (!s) {
        auto made = std::make_unique<Section>();
        made->appended = true;
        // The new section has no lines in text_, so there is nothing for index() to look through.
        made->indexed = true;
        made->appendedName = std::string(section);
        s = made.get();
        // Uses the section's own copy of the name, as the caller's text need not outlive this
        // call.
        sectionByName_.emplace(std::string_view(s->appendedName), s);
        sections_.push_back(std::move(made));
    }
    if (const auto ref = findKey(*s, key)) {
        // A repeated write to a key overwrites the earlier one, whether that was added or
        // replaced, so text() shows only the last value.
        if (ref->added >= 0)
            added_[static_cast<std::size_t>(ref->added)].value = std::move(encoded);
        else
            replaced_[ref->valueBegin] = Replacement{ref->contentEnd, std::move(encoded)};
        return;
    }
    // After the section's last key line (those added before it included),
    // or after its header when it has none.
    added_.push_back(AddedKey{std::string(key), std::move(encoded)});
    const std::size_t addedIndex = added_.size() - 1;
    s->addedKeys.emplace(std::string_view(added_.back().name), addedIndex);
    // The anchor is final here because findKey() above has indexed the section. Keys that share an
    // anchor keep the order they were written in.
    if (s->appended)
        s->appendedKeys.push_back(addedIndex);
    else
        inserted_[s->anchor].push_back(addedIndex);
}

std::string IniBuffer::text() const
{
    std::string out;
    std::size_t grown = 0;
    for (const AddedKey& k : added_)
        grown += k.name.size() + k.value.size() + 1 + lineEnd_.size();
    for (const auto& [at, r] : replaced_)
        grown += r.value.size();
    out.reserve(text_.size() + grown + 64 * sections_.size());

    // A text whose last line has no line end gets one before anything
    // that goes after that line.
    bool lastLineEnded = !endsWithoutLineEnd_;
    // Acts at most once: whatever is added after the last line ends with a line end itself.
    const auto endLastLine = [&] {
        if (!lastLineEnded)
            out += lineEnd_;
        lastLineEnded = true;
    };
    const auto keyLine = [&](std::size_t index) {
        const AddedKey& k = added_[index];
        out += k.name;
        out += '=';
        out += k.value;
        out += lineEnd_;
    };

    // Merges both lists by offset; pos only moves forward, so each must run in ascending order.
    // With "[A]\nK=1\nB=2", writing K=9 replaces 6 to 7 and adding C=3 inserts at 11, the end of
    // the text. The walk puts out "[A]\nK=", "9", "\nB=2", the missing line end and "C=3\n".
    std::size_t pos = 0;
    auto r = replaced_.begin();
    auto ins = inserted_.begin();
    while (r != replaced_.end() || ins != inserted_.end()) {
        // At one place a value (of a last line "K=" without line end) comes
        // before the lines added after it.
        if (ins == inserted_.end() || (r != replaced_.end() && r->first <= ins->first)) {
            out.append(text_, pos, r->first - pos);
            out += r->second.value;
            pos = r->second.contentEnd;
            ++r;
        } else {
            out.append(text_, pos, ins->first - pos);
            pos = ins->first;
            // Only a place at the very end of the text can follow a line without line end; other
            // anchors lie just behind one.
            if (pos == text_.size())
                endLastLine();
            for (const std::size_t index : ins->second)
                keyLine(index);
            ++ins;
        }
    }
    // The rest after the last edit, or the whole text when nothing was replaced or inserted.
    out.append(text_, pos, std::string::npos);
    for (const auto& section : sections_) {
        if (!section->appended)
            continue;
        // For an empty text this adds nothing, so the first new section begins without a blank
        // line before it.
        endLastLine();
        out += '[';
        out += section->appendedName;
        out += ']';
        out += lineEnd_;
        for (const std::size_t index : section->appendedKeys)
            keyLine(index);
    }
    return out;
}

// Added keys and sections count as a change in any case, a replaced value only if its bytes
// differ. Writing 5 over "Key=5" changes nothing, but over "Key=5 " it does, since the old value
// reaches to the end of the line, blank included.
bool IniBuffer::changed() const
{
    if (!inserted_.empty())
        return true;
    for (const auto& section : sections_)
        if (section->appended)
            return true;
    const std::string_view text(text_);
    for (const auto& [valueBegin, r] : replaced_)
        if (text.substr(valueBegin, r.contentEnd - valueBegin) != r.value)
            return true;
    return false;
}

// Copies and parses the whole text for a single key; for several keys one buffer kept by the
// caller does that work once.
std::optional<std::string> IniBuffer::read(std::string_view text, std::string_view section, std::string_view key)
{
    IniBuffer buffer{std::string(text)};
    return buffer.read(section, key);
}

std::string IniBuffer::write(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value)
{
    IniBuffer buffer{std::string(text)};
    buffer.write(section, key, value);
    return buffer.text();
}

}  // namespace stampwell
