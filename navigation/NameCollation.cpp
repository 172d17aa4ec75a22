#include "navigation/NameCollation.h"

#include <algorithm>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace stampwell {

namespace {

bool isCName(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0
        || name.rfind("POSIX.", 0) == 0;
}

// The name under which the C library loaded the collation; empty when the
// locale is not installed.
std::string resolvedName(const std::string& requested)
{
    locale_t locale = newlocale(LC_COLLATE_MASK, requested.c_str(), static_cast<locale_t>(nullptr));
    if (!locale)
        return {};
    const char* name = nl_langinfo_l(_NL_LOCALE_NAME(LC_COLLATE), locale);
    std::string out = name && *name ? name : "C";
    freelocale(locale);
    return out;
}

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
            return language + "_" + script + region;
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
    const std::string name = resolvedName(localeName);
    installed_ = !name.empty();
    if (!installed_ || isCName(name))
        return;
    UErrorCode error = U_ZERO_ERROR;
    UCollator* c = ucol_open(collatorId(name).c_str(), &error);
    if (U_FAILURE(error)) {
        ucol_close(c);
        return;
    }
    collator_.reset(c);
    // Letters and accents count, case does not.
    ucol_setStrength(c, UCOL_SECONDARY);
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
    if (!collator_) {
        std::sort(names.begin(), names.end(), lessAsciiIgnoringCase);
        return;
    }

    // One sort key per name, all in one block: comparing keys is a plain
    // byte comparison, far cheaper than collating at every comparison.
    std::string keys;
    keys.reserve(names.size() * 24);
    std::vector<std::size_t> offsets(names.size());
    std::vector<UChar> text;
    std::vector<std::uint8_t> key(256);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Bytes that are no UTF-8 read as U+FFFD, as the list shows them.
        text.resize(name.size() + 1);
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, name.data(),
                             static_cast<int32_t>(name.size()), 0xFFFD, nullptr, &error);
        if (U_FAILURE(error))
            length = 0;
        int32_t size = ucol_getSortKey(collator_.get(), text.data(), length, key.data(),
                                       static_cast<int32_t>(key.size()));
        if (size > static_cast<int32_t>(key.size())) {
            key.resize(static_cast<std::size_t>(size));
            size = ucol_getSortKey(collator_.get(), text.data(), length, key.data(), size);
        }
        offsets[i] = keys.size();
        // The key ends in its own zero byte.
        keys.append(reinterpret_cast<const char*>(key.data()), static_cast<std::size_t>(std::max(size, 1)));
        if (size <= 0)
            keys.back() = '\0';
    }

    std::vector<std::uint32_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    const char* base = keys.data();
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = std::strcmp(base + offsets[a], base + offsets[b]);
        return c != 0 ? c < 0 : names[a] < names[b];
    });

    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

}  // namespace stampwell
