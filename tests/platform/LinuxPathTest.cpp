/*
 * Runs tables of paths and names, kept as raw bytes, through the splitting into names and through
 * the test for a single stored name; failures print the input with printableBytes, since some
 * inputs hold a NUL or bytes that are no UTF-8.
 */
#include "platform/LinuxPath.h"

#include "support/PrintableBytes.h"

#include <gtest/gtest.h>

namespace stampwell {
namespace {

using Names = std::vector<std::string>;

TEST(LinuxPathTest, SplitsAtSlashOnly)
{
    // Repeated and trailing slashes add no empty names, while "." and ".." come out as they stand,
    // unresolved.
    const struct {
        std::string path;
        Names names;
    } cases[] = {
        {"/", {}},
        {"", {}},
        {"/home/me", {"home", "me"}},
        {"//home///me/", {"home", "me"}},
        {"rel/./x/../y", {"rel", ".", "x", "..", "y"}},
        // "\" is a byte of a name, as are invalid UTF-8 and a NUL.
        {"/a\\b/c", {"a\\b", "c"}},
        {"/caf\xe9/\xff", {"caf\xe9", "\xff"}},
        {std::string("/a\0b/c", 6), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxPath::names(c.path), c.names) << test::printableBytes(c.path);
}

TEST(LinuxPathTest, AStoredNameIsOneNameOfAFolder)
{
    for (const std::string& name : Names{"a", "a\\b", "...", ".hidden", "..x", "caf\xe9", " "})
        EXPECT_TRUE(LinuxPath::isStoredName(name)) << test::printableBytes(name);
    for (const std::string& name : Names{"", ".", "..", "a/b", "/", std::string("a\0b", 3)})
        EXPECT_FALSE(LinuxPath::isStoredName(name)) << test::printableBytes(name);
}

}  // namespace
}  // namespace stampwell
