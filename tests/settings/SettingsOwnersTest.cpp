// The settings file is the user's own: where another user can write the
// folder that holds it (XDG_CONFIG_HOME in a shared folder, a portable copy
// in a folder open to all), what that user makes there (a "stampwell"
// folder, a link, a file) is neither read nor written. A save then fails
// with the usual message and a load reads nothing. The other user is a real
// one, made for the test, acting through setpriv without capabilities.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/LinuxPlatform.h"
#include "settings/IniFile.h"
#include "support/FolderState.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

using namespace stampwell;
using stampwell::test::OtherUser;
using stampwell::test::TempFolder;

namespace {

const std::string Planted = "[UsedPaths]\nPath0=C:\\planted\n";

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LinuxPlatform::Config plainConfig()
{
    LinuxPlatform::Config config;
    config.mountInfo = [] { return std::string("20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"); };
    config.byLabelFolder = "/nonexistent-by-label";
    config.sysBlockFolder = "/nonexistent-sys-block";
    return config;
}

// What the other user prepares; gives the settings file's path as the
// program would compute it.
struct Prepared {
    TempFolder& t;
    const OtherUser& other;
    // A folder others may write: sticky as /tmp, or the user's own portable
    // copy's folder left open to all.
    std::string shared;
    std::string portable;
    // A file of the user's own that must keep its bytes.
    std::string important;
};

struct OwnerCase {
    const char* what;
    std::function<std::string(Prepared&)> prepare;  // the settings file's path
};

void PrintTo(const OwnerCase& c, std::ostream* os)
{
    *os << c.what;
}

int asOther(const Prepared& s, const std::string& script)
{
    return s.other.run({"/bin/sh", "-c", script});
}

const OwnerCase ownerCases[] = {
    {"another user's stampwell folder in XDG_CONFIG_HOME, with a settings file",
     [](Prepared& s) {
         EXPECT_EQ(asOther(s,
                           "umask 0; mkdir '" + s.shared
                               + "/stampwell' && printf '[UsedPaths]\\nPath0=C:\\\\planted\\n' > '" + s.shared
                               + "/stampwell/Stampwell.INI'"),
                   0);
         return s.shared + "/stampwell/Stampwell.INI";
     }},
    {"another user's link named stampwell to a folder of the user's",
     [](Prepared& s) {
         EXPECT_EQ(asOther(s, "ln -s '" + s.t.path() + "/mine' '" + s.shared + "/stampwell'"), 0);
         return s.shared + "/stampwell/Stampwell.INI";
     }},
    {"another user's link Stampwell.INI to a file of the user's, beside a portable copy",
     [](Prepared& s) {
         EXPECT_EQ(asOther(s, "ln -s '" + s.important + "' '" + s.portable + "/Stampwell.INI'"), 0);
         return s.portable + "/Stampwell.INI";
     }},
    {"another user's Stampwell.INI beside a portable copy",
     [](Prepared& s) {
         EXPECT_EQ(asOther(s, "printf '[UsedPaths]\\nPath0=C:\\\\planted\\n' > '" + s.portable + "/Stampwell.INI'"), 0);
         return s.portable + "/Stampwell.INI";
     }},
};

class SettingsOwnersTest : public testing::TestWithParam<OwnerCase> {};

TEST_P(SettingsOwnersTest, AreNeitherReadNorWritten)
{
    OtherUser other;
    if (!other.made())
        GTEST_SKIP() << other.why();
    TempFolder t;
    ASSERT_EQ(::chmod(t.path().c_str(), 0755), 0);
    Prepared s{t, other, t.makeFolder("shared"), t.makeFolder("portable"), t.makeFile("important.txt", Planted)};
    ASSERT_EQ(::chmod(s.shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(s.portable.c_str(), 0777), 0);
    t.makeFolder("mine");
    const std::string path = GetParam().prepare(s);
    const std::string before = stampwell::test::FolderState::read(t.path());

    LinuxPlatform platform(plainConfig());
    {
        IniFile ini(platform, path);
        EXPECT_EQ(ini.ReadString("UsedPaths", "Path0", ""), "");
    }
    IniFile ini(platform, path);
    ini.WriteString("UsedPaths", "Path0", "C:\\secret");
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "the save went through";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + platform.shownPath(path));
    }
    EXPECT_EQ(contentOf(s.important), Planted);
    EXPECT_EQ(stampwell::test::FolderState::read(t.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsOwnersTest, testing::ValuesIn(ownerCases));

// The user's own link still leads to the user's own file, and a new file
// is the user's alone.
TEST(SettingsOwners, TheUsersOwnLinkIsFollowedAndANewFileIsPrivate)
{
    TempFolder t;
    const mode_t mask = ::umask(022);
    const std::string target = t.makeFolder("elsewhere") + "/settings.ini";
    ASSERT_EQ(::symlink(target.c_str(), t.file("Stampwell.INI").c_str()), 0);
    LinuxPlatform platform(plainConfig());
    {
        IniFile ini(platform, t.file("Stampwell.INI"));
        ini.WriteString("UsedPaths", "Path0", "C:\\mine");
        ini.UpdateFile();
    }
    IniFile ini(platform, t.file("Stampwell.INI"));
    EXPECT_EQ(ini.ReadString("UsedPaths", "Path0", ""), "C:\\mine");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::umask(mask);
}

}  // namespace
