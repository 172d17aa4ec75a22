/*
 * Checks what is read from the environment's locale and how it maps to regional settings. LC_ALL
 * is set for one scope, the formats are read, and RegionalSettings::fromLocale turns them into the
 * values compared.
 */
#include "platform/LocaleReader.h"

#include "dates/RegionalSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace stampwell {
namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        // A variable that was not set is removed again, not left behind as an empty one.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a pointer, so the text must outlive the object; the literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocaleReaderTest, TheCLocalesCountAsC)
{
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        ScopedVariable all("LC_ALL", name);
        const LocaleTimeFormats f = LocaleReader::read();
        EXPECT_TRUE(f.cLocale) << name;
        EXPECT_EQ(RegionalSettings::fromLocale(f), RegionalSettings{}) << name;
    }
}

TEST(LocaleReaderTest, AnUnknownLocaleCountsAsC)
{
    ScopedVariable all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_TRUE(LocaleReader::read().cLocale);
}

// A real locale, compiled into the test's own folder: only C locales need be
// installed where the tests run.
TEST(LocaleReaderTest, ReadsTheTimeFormatsOfTheUsersLocale)
{
    test::TempFolder folder;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.file("de_DE.UTF-8")
        + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build de_DE here";
    // glibc looks for locales in LOCPATH, so the one just built is found without being installed.
    ScopedVariable path("LOCPATH", folder.path());
    ScopedVariable all("LC_ALL", "de_DE.UTF-8");
    const LocaleTimeFormats f = LocaleReader::read();
    EXPECT_FALSE(f.cLocale);
    EXPECT_EQ(f.dateFormat, "%d.%m.%Y");
    EXPECT_EQ(f.timeFormat, "%T");
    const RegionalSettings s = RegionalSettings::fromLocale(f);
    EXPECT_EQ(s.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(s.dateSeparator, '.');
    EXPECT_FALSE(s.twelveHourClock);
    EXPECT_TRUE(s.hourLeadingZero);
}

}  // namespace
}  // namespace stampwell
