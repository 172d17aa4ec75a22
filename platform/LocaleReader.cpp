/*
 * Reads the date and time texts of the user's locale and hands them on as UTF-8. read() loads the
 * LC_TIME locale, takes its name, loads the LC_CTYPE of that same name to learn the character set,
 * and then converts the texts with toUtf8(); that order matters, since the bytes cannot be read
 * without their set. A failure on the way leaves defaults or empty texts instead of an error. No
 * state is kept between calls.
 */
#include "platform/LocaleReader.h"

#include "platform/Ascii.h"
#include "platform/LocaleHandle.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string>

namespace stampwell {

namespace {

// Lets a unique_ptr<void> own the iconv_t, so that toUtf8() closes it on whichever return it
// takes.
struct CloseConverter {
    void operator()(void* cd) const { (void)iconv_close(static_cast<iconv_t>(cd)); }
};

#ifndef _NL_LOCALE_NAME
// The name the locale was loaded under, by the usual precedence.
std::string requestedName()
{
    // A variable that is set but empty counts as unset: with LC_ALL="" the search goes on to
    // LC_TIME.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}
#endif

// Copies the text, because the pointer belongs to the locale object, and read() replaces that
// object through add().
std::string text(nl_item item, locale_t locale)
{
    const char* value = nl_langinfo_l(item, locale);
    return value ? value : "";
}

bool isAscii(const std::string& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Drops hyphens, underscores and case, so "UTF-8", "utf8" and "UTF_8" all count as the same set.
bool isUtf8Name(const std::string& codeset)
{
    std::string lower;
    for (const char c : codeset)
        if (c != '-' && c != '_')
            lower += ascii::lower(c);
    return lower == "utf8";
}

bool validUtf8(const std::string& bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra; a sequence cut off by the end of the text
        // fails here, before the loop below could read past it.
        if (i + static_cast<std::size_t>(extra) >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF show only in the decoded value: ED
        // A0 80 gives 0xD800, F4 90 80 80 gives 0x110000. Two-byte forms need no such test, as a
        // lead byte of 0xC2 or more gives at least 0x80.
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
            || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

bool LocaleReader::toUtf8(const std::string& bytes, const std::string& codeset, std::string& out)
{
    out.clear();
    // Plain ASCII is accepted before the codeset is looked at, so it succeeds even under a name
    // iconv does not know.
    if (isAscii(bytes)) {
        out = bytes;
        return true;
    }
    if (isUtf8Name(codeset)) {
        if (!validUtf8(bytes))
            return false;
        out = bytes;
        return true;
    }
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    // iconv_open fails with the value (iconv_t)-1.
    if (cd == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
        return false;
    // Made after the test above, since the failure value is not null and the deleter would try to
    // close it.
    const std::unique_ptr<void, CloseConverter> converter(cd);
    std::string result;
    std::string input = bytes;
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
        result.append(buffer, static_cast<std::size_t>(o - buffer));
        // E2BIG means only that the buffer is full: iconv has moved in and inLeft on, so the next
        // round continues where this one stopped.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;  // an invalid or cut-off sequence
            break;
        }
    }
    if (ok) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        // A call without input writes out what the converter still holds back, such as a
        // BIG5-HKSCS letter waiting for a possible combining mark.
        if (iconv(cd, nullptr, nullptr, &o, &outLeft) == static_cast<std::size_t>(-1))
            ok = false;
        result.append(buffer, static_cast<std::size_t>(o - buffer));
    }
    if (!ok)
        return false;
    out = std::move(result);
    return true;
}

LocaleTimeFormats LocaleReader::read()
{
    LocaleTimeFormats formats;
    LocaleHandle locale(LC_TIME_MASK, "");
    if (!locale)
        return formats;  // cLocale stays set

#ifdef _NL_LOCALE_NAME
    const std::string name = text(_NL_LOCALE_NAME(LC_TIME), locale.get());
#else
    const std::string name = requestedName();
#endif
    formats.cLocale = isCLocaleName(name);

    // The texts are in the character set of the LC_TIME locale itself, which
    // is the CODESET of that locale's LC_CTYPE, not of the user's LC_CTYPE.
    std::string codeset = "ANSI_X3.4-1968";
    // Where this fails the set stays plain ASCII, and a text with other bytes then comes out
    // empty. Success replaces the owned handle, which is why the lambda below calls locale.get()
    // for each text.
    if (locale.add(LC_CTYPE_MASK, name.c_str()))
        codeset = text(CODESET, locale.get());

    const auto decoded = [&](nl_item item) {
        std::string utf8;
        // A text that does not convert is read as empty.
        if (!LocaleReader::toUtf8(text(item, locale.get()), codeset, utf8))
            utf8.clear();
        return utf8;
    };
    formats.dateFormat = decoded(D_FMT);
    formats.timeFormat = decoded(T_FMT);
    formats.timeFormatAmPm = decoded(T_FMT_AMPM);
    formats.am = decoded(AM_STR);
    formats.pm = decoded(PM_STR);
    return formats;
}

bool LocaleReader::isCLocaleName(const std::string& name)
{
    if (name.empty() || name == "C" || name == "POSIX")
        return true;
    // The dot is part of the prefix, so "C.UTF-8" counts but a longer name that merely begins with
    // C does not.
    return name.rfind("C.", 0) == 0 || name.rfind("POSIX.", 0) == 0;
}

std::string LocaleReader::collationLocaleName(const std::string& requested)
{
    const LocaleHandle locale(LC_COLLATE_MASK, requested.c_str());
    if (!locale)
        return {};
    // Asks the loaded locale for its name, so that a request of "" yields the name the environment
    // led to.
    const char* name = nl_langinfo_l(_NL_LOCALE_NAME(LC_COLLATE), locale.get());
    return name && *name ? name : "C";
}

}  // namespace stampwell
