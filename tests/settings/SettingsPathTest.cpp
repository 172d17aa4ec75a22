// Where the settings file lives, by the facts of the place the program runs
// from and of the user who runs it.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>

#include "settings/SettingsPath.h"
#include "support/PrintableBytes.h"
#include "support/TablePlaces.h"

using namespace stampwell;
using stampwell::test::TablePlaces;

namespace {

// One row of the table: the facts handed to TablePlaces, then the path expected of them. Rows fill
// the fields by position, and several fields are strings, so two swapped values would still
// compile.
struct Case {
    // Becomes the last part of the test's name, so it must differ from row to row and hold only
    // letters, digits or underscores.
    const char* name;
    // The program's full path with its file name, as raw bytes; empty when it cannot be told.
    std::string program;
    // Folder to owner's user id. A folder missing here is one that cannot be looked at.
    // ProgramNotAFullPath lists "." and "" as the user's own, so ownership alone would not send
    // that row to the configuration folder.
    std::map<std::string, std::uint32_t> owners;
    // Compared with the folder's owner: 1000 and 1000 give a portable copy, 1000 and 1001 do not.
    // Even a match does not count for 0, which is root.
    std::uint32_t user;
    // A missing key is an unset variable and an empty value is a set one; rows cover both, since
    // both must fall through to the next choice.
    std::map<std::string, std::string> env;
    // Empty in rows where HOME or XDG_CONFIG_HOME should decide, so a result cannot come from here
    // unnoticed.
    std::string databaseHome;
    // Compared byte for byte, so a doubled slash fails: "/cfg//" must give
    // "/cfg/stampwell/Stampwell.INI".
    std::string settings;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// The path goes through printableBytes because some rows hold bytes that are not UTF-8, such as
// 0xe9.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name << ": " << test::printableBytes(c.program);
}

class SettingsPathTest : public testing::TestWithParam<Case> {};

TEST_P(SettingsPathTest, FollowsTheOwnerOfTheProgramsFolder)
{
    const Case& c = GetParam();
    // Built anew for each row, so no owner or variable carries over from another.
    TablePlaces places;
    places.program = c.program;
    places.owners = c.owners;
    places.user = c.user;
    places.env = c.env;
    places.databaseHome = c.databaseHome;
    // For SystemFolder, owner 0 differs from user 1000, so HOME "/home/ann" leads to AnnsConfig;
    // for OwnFolder both are 1000 and the file sits beside the program.
    EXPECT_EQ(SettingsPath::of(places), c.settings);
}

const std::map<std::string, std::string> Home = {{"HOME", "/home/ann"}};
// What Home gives when the program's folder is not the user's and XDG_CONFIG_HOME is unset, empty
// or relative.
const std::string AnnsConfig = "/home/ann/.config/stampwell/Stampwell.INI";

// A hex escape takes in every hex digit after it, so "\xe9" and "\xff" must be followed by a
// character such as "/" or the end of the string.
INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPathTest,
    testing::Values(
        // A copy in a folder of the user's own is portable: beside itself.
        Case{"OwnFolder",
             "/home/ann/apps/stampwell",
             {{"/home/ann/apps", 1000}},
             1000,
             Home,
             "",
             "/home/ann/apps/Stampwell.INI"},
        Case{"OwnFolderWithConfigHomeSet",
             "/home/ann/apps/stampwell",
             {{"/home/ann/apps", 1000}},
             1000,
             {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/home/ann/cfg"}},
             "",
             "/home/ann/apps/Stampwell.INI"},
        Case{"BackslashIsPartOfTheName",
             "/home/ann/a\\b/stampwell",
             {{"/home/ann/a\\b", 1000}},
             1000,
             Home,
             "",
             "/home/ann/a\\b/Stampwell.INI"},
        Case{"NonUtf8Folder",
             "/home/ann/caf\xe9/stampwell",
             {{"/home/ann/caf\xe9", 1000}},
             1000,
             Home,
             "",
             "/home/ann/caf\xe9/Stampwell.INI"},
        Case{"ProgramInTheRootFolder", "/stampwell", {{"/", 1000}}, 1000, Home, "", "/Stampwell.INI"},
        // A shared install: root owns the folder.
        Case{"SystemFolder",
             "/usr/local/lib/stampwell/stampwell",
             {{"/usr/local/lib/stampwell", 0}},
             1000,
             Home,
             "",
             AnnsConfig},
        Case{"SystemFolderForRoot",
             "/usr/local/lib/stampwell/stampwell",
             {{"/usr/local/lib/stampwell", 0}},
             0,
             {{"HOME", "/root"}},
             "",
             "/root/.config/stampwell/Stampwell.INI"},
        // Root's own folder is a system folder too.
        Case{"RootsOwnFolder",
             "/root/bin/stampwell",
             {{"/root/bin", 0}},
             0,
             {{"HOME", "/root"}},
             "",
             "/root/.config/stampwell/Stampwell.INI"},
        Case{"AnotherUsersFolder", "/home/bob/apps/stampwell", {{"/home/bob/apps", 1001}}, 1000, Home, "", AnnsConfig},
        Case{"FolderCannotBeLookedAt", "/home/ann/apps/stampwell", {}, 1000, Home, "", AnnsConfig},
        Case{"ProgramCannotBeTold", "", {{"/", 1000}}, 1000, Home, "", AnnsConfig},
        Case{"ProgramNotAFullPath", "stampwell", {{".", 1000}, {"", 1000}}, 1000, Home, "", AnnsConfig},
        // The configuration folder by the XDG Base Directory rules.
        Case{"ConfigHomeSet",
             "/usr/bin/stampwell",
             {{"/usr/bin", 0}},
             1000,
             {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/srv/ann/config"}},
             "",
             "/srv/ann/config/stampwell/Stampwell.INI"},
        Case{"ConfigHomeWithTrailingSlashes",
             "/usr/bin/stampwell",
             {{"/usr/bin", 0}},
             1000,
             {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg//"}},
             "",
             "/cfg/stampwell/Stampwell.INI"},
        Case{"ConfigHomeIsTheRootFolder",
             "/usr/bin/stampwell",
             {{"/usr/bin", 0}},
             1000,
             {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/"}},
             "",
             "/stampwell/Stampwell.INI"},
        Case{"ConfigHomeEmpty",
             "/usr/bin/stampwell",
             {{"/usr/bin", 0}},
             1000,
             {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", ""}},
             "",
             AnnsConfig},
        Case{"ConfigHomeRelative",
             "/usr/bin/stampwell",
             {{"/usr/bin", 0}},
             1000,
             {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "cfg"}},
             "",
             AnnsConfig},
        Case{"HomeWithTrailingSlash",
             "/usr/bin/stampwell",
             {{"/usr/bin", 0}},
             1000,
             {{"HOME", "/home/ann/"}},
             "",
             AnnsConfig},
        Case{"HomeIsTheRootFolder",
             "/usr/bin/stampwell",
             {{"/usr/bin", 0}},
             1000,
             {{"HOME", "/"}},
             "",
             "/.config/stampwell/Stampwell.INI"},
        Case{"HomeBytesKept",
             "/usr/bin/stampwell",
             {{"/usr/bin", 0}},
             1000,
             {{"HOME", "/home/a\\b\xff"}},
             "",
             "/home/a\\b\xff/.config/stampwell/Stampwell.INI"},
        // Without HOME, the home the user database records.
        Case{"HomeUnset", "/usr/bin/stampwell", {{"/usr/bin", 0}}, 1000, {}, "/home/ann", AnnsConfig},
        Case{"HomeEmpty", "/usr/bin/stampwell", {{"/usr/bin", 0}}, 1000, {{"HOME", ""}}, "/home/ann", AnnsConfig},
        Case{"HomeRelative", "/usr/bin/stampwell", {{"/usr/bin", 0}}, 1000, {{"HOME", "ann"}}, "/home/ann", AnnsConfig},
        // No home at all: a bare name, which no read or write takes.
        Case{"NoHomeAnywhere", "/usr/bin/stampwell", {{"/usr/bin", 0}}, 1000, {}, "", "Stampwell.INI"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
