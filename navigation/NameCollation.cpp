#include "navigation/NameCollation.h"

#include "platform/LocaleReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace stampwell {

namespace {

// "sr_RS.UTF-8@latin" -> "sr_Latn_RS": the same language and region, the
// script that a modifier names, without the character set (names are shown
// as UTF-8 whatever the locale's own character set is).
std::string collatorId(const std::string& name)
{
    std::string base = name;
    std::string modifier;
    if (const auto at = base.find('@'); at != std::string::npos) {
        modifier = base.substr(at + 1);
        base.resize(at);
    }
    if (const auto dot = base.find('.'); dot != std::string::npos)
        base.resize(dot);
    static const std::pair<const char*, const char*> scripts[] = {
        {"latin", "Latn"}, {"cyrillic", "Cyrl"}, {"devanagari", "Deva"}};
    for (const auto& [mod, script] : scripts) {
        if (modifier == mod) {
            const auto underscore = base.find('_');
            const std::string language = base.substr(0, underscore);
            const std::string region = underscore == std::string::npos ? "" : base.substr(underscore);
            std::string tag = language;
            tag += '_';
            tag += script;
            tag += region;
            return tag;
        }
    }
    return base;
}

}  // namespace

void NameCollation::CloseCollator::operator()(UCollator* c) const
{
    ucol_close(c);
}

NameCollation NameCollation::user()
{
    return NameCollation("");
}

NameCollation::NameCollation(const std::string& localeName)
{
    const std::string name = LocaleReader::collationLocaleName(localeName);
    installed_ = !name.empty();
    if (!installed_ || LocaleReader::isCLocaleName(name))
        return;
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CloseCollator> c(ucol_open(collatorId(name).c_str(), &error));
    if (U_FAILURE(error))
        return;
    // Letters and accents count, case does not.
    ucol_setStrength(c.get(), UCOL_SECONDARY);
    collator_ = std::move(c);
}

NameCollation::~NameCollation() = default;
NameCollation::NameCollation(NameCollation&&) noexcept = default;
NameCollation& NameCollation::operator=(NameCollation&&) noexcept = default;

bool NameCollation::lessAsciiIgnoringCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        x = static_cast<unsigned char>(static_cast<unsigned>(x - 'A') < 26u ? x + 32 : x);
        y = static_cast<unsigned char>(static_cast<unsigned>(y - 'A') < 26u ? y + 32 : y);
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

void NameCollation::sort(std::vector<std::string>& names) const
{
    NameBlock block;
    for (const std::string& name : names)
        block.add(name);
    sort(block);
    names = block.rows();
}

namespace {

// A sort entry: eight bytes of a name's key, big-endian so that they compare
// as one number, and the name's offset. Twelve bytes, so that a million of
// them stay small.
struct KeyPart {
    std::uint32_t high;
    std::uint32_t low;
    NameBlock::Offset offset;

    std::uint64_t value() const { return (std::uint64_t{high} << 32) | low; }
    void set(std::uint64_t v)
    {
        high = static_cast<std::uint32_t>(v >> 32);
        low = static_cast<std::uint32_t>(v);
    }
};
static_assert(sizeof(KeyPart) == 12);

// Eight bytes of a name from `depth` on, A to Z folded to a to z, zero past
// its end: eight characters at once, no loop over them.
std::uint64_t foldedPart(const char* name, std::size_t depth)
{
    std::uint64_t w = 0;
    std::memcpy(&w, name + depth, 8);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    // The first zero byte ends the name; what follows is not its.
    const std::uint64_t zero = (w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL;
    if (zero) {
        const unsigned end = static_cast<unsigned>(__builtin_ctzll(zero)) / 8;
        w = end == 0 ? 0 : w & (~0ULL >> (64 - 8 * end));
    }
    const std::uint64_t seven = w & 0x7f7f7f7f7f7f7f7fULL;
    const std::uint64_t fromA = seven + 0x3f3f3f3f3f3f3f3fULL;  // top bit: byte >= 'A'
    const std::uint64_t pastZ = seven + 0x2525252525252525ULL;  // top bit: byte > 'Z'
    const std::uint64_t upper = fromA & ~pastZ & ~w & 0x8080808080808080ULL;
    w |= upper >> 2;
    return __builtin_bswap64(w);
}

std::uint64_t bytesPart(const std::uint8_t* key, std::size_t length, std::size_t depth)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = (v << 8) | (depth + i < length ? key[depth + i] : 0);
    return v;
}

// Sorts by the eight bytes at `depth`; entries alike in them go on to the
// next eight. A part whose last byte is zero holds the end of the key, so
// entries alike in it are alike in all, and their names' bytes decide.
template <class PartOf>
void sortFrom(KeyPart* first, KeyPart* last, std::size_t depth, const NameBlock& block, PartOf& partOf)
{
    std::sort(first, last, [](const KeyPart& a, const KeyPart& b) { return a.value() < b.value(); });
    for (KeyPart* run = first; run != last;) {
        KeyPart* end = run + 1;
        while (end != last && end->value() == run->value())
            ++end;
        if (end - run > 1) {
            if ((run->value() & 0xff) == 0) {
                std::sort(run, end, [&](const KeyPart& a, const KeyPart& b) {
                    return std::strcmp(block.at(a.offset), block.at(b.offset)) < 0;
                });
            } else {
                for (KeyPart* k = run; k != end; ++k)
                    k->set(partOf(k->offset, depth + 8));
                sortFrom(run, end, depth + 8, block, partOf);
            }
        }
        run = end;
    }
}

}  // namespace

void NameCollation::sort(NameBlock& names) const
{
    std::vector<KeyPart> keys;
    keys.reserve(names.added());
    names.forEachAdded([&](NameBlock::Offset offset, std::string_view) { keys.push_back({0, 0, offset}); });

    if (!collator_) {
        auto partOf = [&](NameBlock::Offset offset, std::size_t depth) { return foldedPart(names.at(offset), depth); };
        for (KeyPart& k : keys)
            k.set(partOf(k.offset, 0));
        sortFrom(keys.data(), keys.data() + keys.size(), 0, names, partOf);
    } else {
        // The collation's sort key, made again for the few names that need
        // more than its first eight bytes: no key is kept for every name.
        std::vector<UChar> text;
        std::vector<std::uint8_t> key(256);
        auto partOf = [&](NameBlock::Offset offset, std::size_t depth) {
            const char* name = names.at(offset);
            const auto size = static_cast<int32_t>(std::strlen(name));
            // Bytes that are no UTF-8 read as U+FFFD, as the list shows them.
            text.resize(static_cast<std::size_t>(size) + 1);
            int32_t length = 0;
            UErrorCode error = U_ZERO_ERROR;
            u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, name, size, 0xFFFD, nullptr,
                                 &error);
            if (U_FAILURE(error))
                length = 0;
            int32_t keySize =
                ucol_getSortKey(collator_.get(), text.data(), length, key.data(), static_cast<int32_t>(key.size()));
            if (keySize > static_cast<int32_t>(key.size())) {
                key.resize(static_cast<std::size_t>(keySize));
                keySize = ucol_getSortKey(collator_.get(), text.data(), length, key.data(), keySize);
            }
            // The key ends in its own zero byte.
            return bytesPart(key.data(), static_cast<std::size_t>(std::max(keySize, 0)), depth);
        };
        for (KeyPart& k : keys)
            k.set(partOf(k.offset, 0));
        sortFrom(keys.data(), keys.data() + keys.size(), 0, names, partOf);
    }

    std::vector<NameBlock::Offset> rows;
    rows.reserve(keys.size());
    for (const KeyPart& k : keys)
        rows.push_back(k.offset);
    std::vector<KeyPart>().swap(keys);
    names.setRows(std::move(rows));
}

}  // namespace stampwell
