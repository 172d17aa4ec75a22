// Where a copy of the program keeps its settings, with real folders, real
// owners and a real user: a probe built on the program's own code is copied
// into a folder and run there, as an ordinary user (without root's
// capabilities) where the tests run as root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/LinuxPlatform.h"
#include "support/FolderContents.h"
#include "support/TempFolder.h"

using stampwell::test::TempFolder;

namespace {

// Nobody's user and group: an ordinary user who owns nothing here.
constexpr uid_t Ordinary = 65534;
constexpr uid_t Other = 65533;

struct Ran {
    int code = -1;
    std::string out;
};

// Runs a program with only the environment given, as `user` when given
// (all capabilities go with root's user id).
Ran run(const std::string& program, const std::vector<std::string>& args, std::optional<uid_t> user,
        const std::map<std::string, std::string>& env)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    std::vector<std::string> envText;
    for (const auto& [k, v] : env)
        envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = {program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0))
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    Ran ran;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        ran.out.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct stat statOf(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names = stampwell::test::FolderContents::names(folder);
    std::sort(names.begin(), names.end());
    return names;
}

std::string history(const std::string& tag)
{
    std::string out;
    for (int i = 0; i < 30; ++i)
        out += "C:\\" + tag + "\\" + std::to_string(i) + "\n";
    return out;
}

// The system form in which messages show a Linux path: C: is "/".
std::string shown(const std::string& linuxPath)
{
    std::string out = "C:";
    for (const char c : linuxPath)
        out += c == '/' ? '\\' : c;
    return out;
}

class SettingsPlacesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Others may pass through the test's folder to their own.
        ASSERT_EQ(::chmod(t.path().c_str(), 0755), 0);
    }

    // A copy of the probe in a new folder, owned by `owner`.
    std::string installCopy(const std::string& folderName, uid_t owner)
    {
        const std::string folder = t.makeFolder(folderName);
        const std::string program = folder + "/stampwell";
        std::filesystem::copy_file(SETTINGS_PROBE, program);
        EXPECT_EQ(::chmod(folder.c_str(), 0755), 0);
        EXPECT_EQ(::chmod(program.c_str(), 0755), 0);
        EXPECT_EQ(::chown(folder.c_str(), owner, owner), 0);
        return program;
    }

    // A home folder of the user's own.
    std::string homeOf(uid_t user)
    {
        const std::string home = t.makeFolder("home");
        EXPECT_EQ(::chmod(home.c_str(), 0755), 0);
        EXPECT_EQ(::chown(home.c_str(), user, user), 0);
        return home;
    }

    TempFolder t;
};

}  // namespace

TEST_F(SettingsPlacesTest, APortableCopyKeepsItsSettingsBesideItselfInAFolderNamedWithABackslash)
{
    // As root, the ordinary user; else the user who runs the tests.
    const bool root = ::getuid() == 0;
    const uid_t user = root ? Ordinary : ::getuid();
    const std::optional<uid_t> runAs = root ? std::optional<uid_t>(Ordinary) : std::nullopt;
    const std::string program = installCopy("a\\b", user);
    // The decoy that splitting the folder's name at "\" would reach.
    t.makeFolder("a");
    t.makeFolder("a/b");
    const std::string decoy = t.makeFile("a/b/Stampwell.INI", "[UsedPaths]\nPath0=C:\\decoy\n");
    const std::string home = homeOf(user);
    const std::map<std::string, std::string> env = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/cfg"}};

    const std::string file = t.file("a\\b/Stampwell.INI");
    EXPECT_EQ(run(program, {"where"}, runAs, env).out, file);
    EXPECT_EQ(run(program, {"load"}, runAs, env).out, "");
    const Ran saved = run(program, {"save", "portable"}, runAs, env);
    EXPECT_EQ(saved.code, 0) << saved.out;
    EXPECT_EQ(run(program, {"load"}, runAs, env).out, history("portable"));
    EXPECT_EQ(statOf(file).st_uid, user);
    EXPECT_EQ(contentOf(decoy), "[UsedPaths]\nPath0=C:\\decoy\n");
    EXPECT_TRUE(namesIn(home).empty());  // no configuration folder made
}

TEST_F(SettingsPlacesTest, ACopyInAFolderOfRootOrOfAnotherUserKeepsThemInTheUsersConfiguration)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to make folders that other users own and to run as another user";
    const std::string home = homeOf(Ordinary);
    const struct {
        const char* folder;
        uid_t owner;
        std::map<std::string, std::string> env;
        std::string settings;
    } cases[] = {
        // The shared install: "sudo cmake --install" and an ordinary user.
        {"usr-local-lib", 0, {{"HOME", home}}, home + "/.config/stampwell/Stampwell.INI"},
        {"others", Other, {{"HOME", home}, {"XDG_CONFIG_HOME", ""}}, home + "/.config/stampwell/Stampwell.INI"},
        {"with-config-home",
         0,
         {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/xdg/"}},
         home + "/xdg/stampwell/Stampwell.INI"},
        // HOME unset: the home of the user database (nobody's does not exist).
        {"no-home", 0, {{"XDG_CONFIG_HOME", home + "/by-xdg"}}, home + "/by-xdg/stampwell/Stampwell.INI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string program = installCopy(c.folder, c.owner);
        EXPECT_EQ(run(program, {"where"}, Ordinary, c.env).out, c.settings);
        const Ran saved = run(program, {"save", c.folder}, Ordinary, c.env);
        EXPECT_EQ(saved.code, 0) << saved.out;
        EXPECT_EQ(run(program, {"load"}, Ordinary, c.env).out, history(c.folder));
        EXPECT_EQ(namesIn(std::filesystem::path(program).parent_path()), std::vector<std::string>{"stampwell"});
        // Made for the user alone.
        const std::string folder = std::filesystem::path(c.settings).parent_path();
        EXPECT_EQ(statOf(folder).st_mode & 07777, 0700u);
        EXPECT_EQ(statOf(folder).st_uid, Ordinary);
        EXPECT_EQ(statOf(c.settings).st_uid, Ordinary);
    }
    EXPECT_EQ(statOf(home + "/.config").st_mode & 07777, 0700u);
}

TEST_F(SettingsPlacesTest, RootKeepsItsSettingsInItsOwnConfigurationEvenInItsOwnFolder)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root";
    const std::string program = installCopy("roots", 0);
    const std::string config = t.file("rootconfig");
    const std::map<std::string, std::string> env = {{"HOME", "/nonexistent"}, {"XDG_CONFIG_HOME", config}};
    EXPECT_EQ(run(program, {"where"}, std::nullopt, env).out, config + "/stampwell/Stampwell.INI");
    EXPECT_EQ(run(program, {"save", "root"}, std::nullopt, env).code, 0);
    EXPECT_EQ(run(program, {"load"}, std::nullopt, env).out, history("root"));
    EXPECT_EQ(namesIn(t.file("roots")), std::vector<std::string>{"stampwell"});
}

TEST_F(SettingsPlacesTest, AFailedSaveNamesTheFileItMeantToWrite)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run as a user whose home is not the user's to write";
    const std::string program = installCopy("shared", 0);
    const std::string home = t.makeFolder("roots-home");  // root's: not the ordinary user's to write
    ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
    const Ran saved = run(program, {"save", "x"}, Ordinary, {{"HOME", home}});
    EXPECT_EQ(saved.code, 1);
    EXPECT_EQ(saved.out, "Unable to write to " + shown(home + "/.config/stampwell/Stampwell.INI"));
    EXPECT_TRUE(namesIn(home).empty());
}
