#include "platform/LinkText.h"

#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace stampwell {
namespace {

using test::TempFolder;

TEST(LinkTextTest, ReadsALinkWholeHoweverLong)
{
    const TempFolder t;
    // Up to the longest text a link may hold, names with "\" and bytes that
    // are no UTF-8 among them; none of them need lead anywhere.
    std::string longest;
    while (longest.size() + 8 <= 4095)
        longest += "a\\b\xff/../";
    for (const std::string& target : {std::string("x"), std::string(255, 'n'), std::string(256, 'n'), longest}) {
        const std::string link = t.file("link");
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << target.size();
        std::string text;
        EXPECT_EQ(LinkText::read(AT_FDCWD, link, text), syserr::Success);
        EXPECT_EQ(text, target);

        // The same, by its name in its folder.
        const FileDescriptor folder(::open(t.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(folder);
        text.clear();
        EXPECT_EQ(LinkText::read(folder.get(), "link", text), syserr::Success);
        EXPECT_EQ(text, target);
    }
}

TEST(LinkTextTest, WhatIsNoLinkIsAnErrorAndLeavesTheText)
{
    const TempFolder t;
    t.makeFile("file", "data");
    const struct {
        std::string name;
        int code;
    } cases[] = {{t.file("file"), syserr::InvalidName},
                 {t.file("missing"), syserr::FileNotFound},
                 {t.path(), syserr::InvalidName}};
    for (const auto& c : cases) {
        std::string text = "kept";
        EXPECT_EQ(LinkText::read(AT_FDCWD, c.name, text), c.code) << c.name;
        EXPECT_EQ(text, "kept");
    }
}

}  // namespace
}  // namespace stampwell
