/*
 * Checks two fixed tables: errno values turned into system error codes, and codes turned into the
 * texts shown for them, both directly and through InOutError.
 */
#include "platform/ErrorCodes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace stampwell {
namespace {

TEST(ErrorCodesTest, MapsErrnoToTheWindowsCodeOfTheSameMeaning)
{
    // Several errno values share a code, such as EACCES, EPERM and EISDIR with 5, so a code cannot
    // be turned back into its errno. Zero, no error, stays zero.
    const struct {
        int errnoValue;
        int code;
    } cases[] = {
        {0, 0},        {ENOENT, 2}, {ENOTDIR, 267},      {ELOOP, 1921}, {EACCES, 5},     {EPERM, 5},
        {EISDIR, 5},   {EROFS, 19}, {ENOMEDIUM, 21},     {ESTALE, 21},  {EHOSTDOWN, 21}, {EEXIST, 80},
        {ENOSPC, 112}, {EXDEV, 17}, {ENAMETOOLONG, 206}, {EMFILE, 4},   {EBUSY, 32},     {EIO, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(systemErrorFromErrno(c.errnoValue), c.code);
    }
}

TEST(ErrorCodesTest, GivesTheInputOutputErrorTexts)
{
    EXPECT_EQ(inOutErrorText(2), "File not found");
    EXPECT_EQ(inOutErrorText(3), "Invalid filename");
    EXPECT_EQ(inOutErrorText(21), "I/O error 21");
    // A file named as a folder and a link loop say what is wrong.
    EXPECT_EQ(inOutErrorText(267), "Not a folder: a name in the path is a file");
    EXPECT_EQ(inOutErrorText(1921), "Too many levels of links: a link in the path may lead round in a loop");
    // what() returns a C string, so the characters are compared, not the pointers.
    EXPECT_STREQ(InOutError(5).what(), "File access denied");
    EXPECT_EQ(InOutError(53).code(), 53);
}

}  // namespace
}  // namespace stampwell
