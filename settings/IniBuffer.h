#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace stampwell {

// The settings file's INI text, held as bytes: "[Section]" lines, each
// followed by its "Key=Value" lines. Section and key names match without
// regard to ASCII case; the first section of a name is that section, and
// the first key of a name in it is that key. Lines may end in LF, CRLF or a
// lone CR.
//
// A write changes one key and leaves every other byte as it was: an existing
// value is replaced in place, a missing key goes after the last key line of
// its section, a missing section goes at the end of the text. New lines end
// as the text's first line does (LF when it has none).
//
// An object parses its text once and takes any number of reads and writes;
// text() then gives in one piece what the same writes made one after another
// with write() would give. Names written are plain names (no "=", "[", ";",
// line break or blank at their ends), as the program's are.
class IniBuffer {
public:
    // Longer values read back cut to this many bytes.
    static constexpr std::size_t MaxValueLength = 2047;

    explicit IniBuffer(std::string text);
    ~IniBuffer();
    // Its indexes point into its own text: it stays where it was made.
    IniBuffer(const IniBuffer&) = delete;
    IniBuffer& operator=(const IniBuffer&) = delete;

    // The key's value without the blanks around it (and without one pair of
    // double quotes enclosing it), cut to MaxValueLength; nothing when the
    // section or the key is missing.
    std::optional<std::string> read(std::string_view section, std::string_view key);

    // Sets the key to the value. A value with blanks at its ends, or
    // enclosed in quotes, is written in quotes so that it reads back as it
    // was given. A value holding a line break cannot be kept on its line and
    // is written empty.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // The text with every write made.
    std::string text() const;
    // Whether text() differs from the text the object was made with.
    bool changed() const;

    // One read or one write on a text.
    static std::optional<std::string> read(std::string_view text, std::string_view section, std::string_view key);
    static std::string write(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

private:
    struct NameHash {
        std::size_t operator()(std::string_view name) const noexcept;
    };
    struct NameEqual {
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    // A key line of the text (its value lies at valueBegin .. contentEnd)
    // or one added by a write (added: index in added_).
    struct KeyRef {
        std::size_t valueBegin = 0;
        std::size_t contentEnd = 0;
        std::ptrdiff_t added = -1;
    };
    struct AddedKey {
        std::string name;
        std::string value;  // as written
    };
    // A key line of the text: the hash of its name and where it starts.
    struct KeyLine {
        std::size_t hash = 0;
        std::size_t begin = 0;
    };
    struct Section {
        bool appended = false;  // added at the end by a write
        std::string appendedName;
        std::size_t bodyBegin = 0;  // after the header line
        std::size_t bodyEnd = 0;    // where the next section's header starts
        bool indexed = false;
        std::size_t anchor = 0;  // where a new key goes: after the last key line
        // Its key lines by hash, then in file order: one block however many
        // lines another program has put there.
        std::vector<KeyLine> keyLines;
        // Keys added by writes, by name: index in added_.
        std::unordered_map<std::string_view, std::size_t, NameHash, NameEqual> addedKeys;
        std::vector<std::size_t> appendedKeys;  // appended sections: their keys in order
    };
    struct Replacement {
        std::size_t contentEnd = 0;
        std::string value;
    };

    void parse();
    Section* findSection(std::string_view name);
    void index(Section& section);
    std::optional<KeyRef> findKey(Section& section, std::string_view key);
    std::string_view valueOf(const KeyRef& ref) const;

    std::string text_;
    std::string lineEnd_;
    bool endsWithoutLineEnd_ = false;  // a non-empty text whose last line has none
    // Sections in file order, the first of each name only, then the
    // appended ones; each behind a pointer that stays.
    std::vector<std::unique_ptr<Section>> sections_;
    std::unordered_map<std::string_view, Section*, NameHash, NameEqual> sectionByName_;
    std::deque<AddedKey> added_;
    std::map<std::size_t, Replacement> replaced_;               // by valueBegin
    std::map<std::size_t, std::vector<std::size_t>> inserted_;  // added keys by where they go
};

}  // namespace stampwell
