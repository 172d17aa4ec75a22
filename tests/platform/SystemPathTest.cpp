/*
 * Checks path handling in the Windows style as pure text work, with tables of inputs and expected
 * results. A text is first parsed into a drive part and components, resolve then applies those
 * components to a base folder, and join turns the names back into a path. The last test covers a
 * separate question, whether a text is a folder's own text plus a single name.
 */
#include "platform/SystemPath.h"

#include <gtest/gtest.h>

namespace stampwell {
namespace {

using Kind = SystemPath::DriveKind;
using Names = std::vector<std::string>;

// drivePart keeps the text as typed. drive is the letter in upper case, or 0 without one, and
// share is written with backslashes, so //srv/pub gives \\srv\pub.
struct ParseCase {
    const char* text;
    const char* drivePart;
    Kind kind;
    char drive;
    const char* share;
    // A drive letter needs a separator after it to be rooted, so D: is not. A share is rooted even
    // with nothing after it.
    bool rooted;
    Names components;
};

TEST(SystemPathTest, ParsesDrivePartsSeparatorsAndComponents)
{
    // Doubled and trailing separators give no empty components: c:/home//me/ has two. Dots stay in
    // the list, because resolve deals with them.
    const ParseCase cases[] = {
        {"C:\\", "C:", Kind::Letter, 'C', "", true, {}},
        {"c:/home//me/", "c:", Kind::Letter, 'C', "", true, {"home", "me"}},
        {"D:", "D:", Kind::Letter, 'D', "", false, {}},
        {"d:sub\\x", "d:", Kind::Letter, 'D', "", false, {"sub", "x"}},
        {"\\x", "", Kind::None, 0, "", true, {"x"}},
        {"/x/y", "", Kind::None, 0, "", true, {"x", "y"}},
        {"..\\..", "", Kind::None, 0, "", false, {"..", ".."}},
        {"sub\\.\\deeper\\\\", "", Kind::None, 0, "", false, {"sub", ".", "deeper"}},
        {"Photos", "", Kind::None, 0, "", false, {"Photos"}},
        {"", "", Kind::None, 0, "", false, {}},
        {"\\\\Server\\Share\\dir", "\\\\Server\\Share", Kind::Share, 0, "\\\\Server\\Share", true, {"dir"}},
        {"//srv/pub", "//srv/pub", Kind::Share, 0, "\\\\srv\\pub", true, {}},
        {"\\\\srv", "\\\\srv", Kind::Share, 0, "\\\\srv", true, {}},
        // Names are bytes: anything but the two separators stays in a name.
        {"C:\\caf\xe9 dir\\a.b", "C:", Kind::Letter, 'C', "", true, {"caf\xe9 dir", "a.b"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemPath::drivePart(c.text), c.drivePart);
        const SystemPath::Parsed p = SystemPath::parse(c.text);
        EXPECT_EQ(p.driveKind, c.kind);
        EXPECT_EQ(p.drive, c.drive);
        EXPECT_EQ(p.share, c.share);
        EXPECT_EQ(p.rooted, c.rooted);
        EXPECT_EQ(p.components, c.components);
    }
}

struct ResolveCase {
    Names base;
    const char* relative;
    const char* expected;  // joined on drive c
};

TEST(SystemPathTest, ResolvesDotsOnTheTextWithoutClimbingAboveTheRoot)
{
    // A .. drops the last name and does nothing at the root. From home and me, four of them drop
    // me, then home, and the other two change nothing. Three dots are an ordinary name.
    const ResolveCase cases[] = {
        {{}, "", "C:\\"},
        {{"home", "me"}, "..", "C:\\home"},
        {{"home", "me"}, "..\\..", "C:\\"},
        {{"home", "me"}, "..\\..\\..\\..", "C:\\"},
        {{}, "..", "C:\\"},
        {{"home"}, ".\\me\\.\\Photos\\", "C:\\home\\me\\Photos"},
        {{"home"}, "me/../you", "C:\\home\\you"},
        {{"a"}, "...", "C:\\a\\..."},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.relative);
        const Names names = SystemPath::resolve(c.base, SystemPath::parse(c.relative).components);
        // The drive goes in as c and comes out as C. Among these results only the root ends in a
        // separator.
        EXPECT_EQ(SystemPath::join('c', names), c.expected);
    }
}

TEST(SystemPathTest, TellsATextThatIsOneNameBelowAFolder)
{
    const struct {
        const char* text;
        const char* folder;
        bool below;
    } cases[] = {
        {"C:\\home\\", "C:\\home", true},
        {"C:\\home/", "C:\\home", true},
        {"C:\\home\\.", "C:\\home", true},
        {"C:\\home\\me", "C:\\home", true},
        {"C:\\x", "C:\\", true},
        {"C:\\.", "C:\\", true},
        {"C:\\home", "C:\\home", false},        // the folder itself
        {"C:\\homes", "C:\\home", false},       // another name
        {"C:\\home\\\\", "C:\\home", false},    // two separators
        {"C:\\home\\me\\", "C:\\home", false},  // two names
        {"C:\\home\\a\\..", "C:\\home", false},
        {"c:\\home\\", "C:\\home", false},  // not the folder's own form
        {"C:\\\\", "C:\\", false},
        {"C:", "C:\\", false},
        {"C:\\x", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemPath::isOneNameBelow(c.text, c.folder), c.below) << c.text << " " << c.folder;
}

}  // namespace
}  // namespace stampwell
