// Saves of the settings file in real processes: two closing at once, and
// saves killed half-way, on a local disk and on a FAT volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/LinuxPlatform.h"
#include "platform/WholeFile.h"
#include "settings/IniBuffer.h"
#include "settings/IniFile.h"
#include "support/FolderContents.h"
#include "support/TempFolder.h"
#include "support/VfatFixture.h"

using namespace stampwell;
using stampwell::test::TempFolder;

namespace {

LinuxPlatform::Config rootOnly()
{
    LinuxPlatform::Config c;
    c.mountInfo = [] { return std::string("20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"); };
    c.byLabelFolder = "/nonexistent-by-label";
    c.sysBlockFolder = "/nonexistent-sys-block";
    return c;
}

// Tags of one length, so that every save gives a file of one length.
std::string tagOf(int a, int b)
{
    char tag[32];
    std::snprintf(tag, sizeof tag, "t%04d-%07d", a, b);
    return tag;
}

// The save of a close: Top, Left and a history of 30 entries, all tagged.
void saveHistory(WholeFileStore& files, const std::string& file, const std::string& tag)
{
    IniFile ini(files, file);
    ini.WriteInteger("MainForm", "Top", 98);
    ini.WriteInteger("MainForm", "Left", 279);
    for (int i = 0; i < 30; ++i)
        ini.WriteString("UsedPaths", "Path" + std::to_string(i), "C:\\" + tag + "\\" + std::to_string(i));
    ini.UpdateFile();
}

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tag of the history in a settings text when all 30 entries carry the
// same one, else "".
std::string historyTag(const std::string& text)
{
    std::string tag;
    IniBuffer buffer(text);
    for (int i = 0; i < 30; ++i) {
        const auto entry = buffer.read("UsedPaths", "Path" + std::to_string(i));
        const std::string suffix = "\\" + std::to_string(i);
        if (!entry || entry->size() < 3 + suffix.size() || entry->compare(0, 3, "C:\\") != 0
            || entry->compare(entry->size() - suffix.size(), suffix.size(), suffix) != 0)
            return {};
        const std::string t = entry->substr(3, entry->size() - 3 - suffix.size());
        if (i > 0 && t != tag)
            return {};
        tag = t;
    }
    return tag;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names = test::FolderContents::names(folder);
    std::sort(names.begin(), names.end());
    return names;
}

int exitCodeOf(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A section of another program's that every save must keep whole.
std::string ballast(std::size_t bytes)
{
    std::string out = "[Ballast]\n";
    for (int i = 0; out.size() < bytes; ++i)
        out += "line" + std::to_string(i) + "=" + std::string(100, static_cast<char>('a' + i % 26)) + "\n";
    return out;
}

// Saves in a child process over and over, killed after a random time,
// `kills` times. After each kill the file is whole: the other program's
// lines and the full history of one save. Gives how many hidden files the
// kills left for the next save to remove; after one more save only the
// settings file is left.
int killSavesInALoop(const std::string& folder, int kills, std::size_t ballastBytes)
{
    const std::string file = folder + "/Stampwell.INI";
    {
        std::ofstream(file, std::ios::binary) << ballast(ballastBytes);
        LinuxPlatform platform(rootOnly());
        saveHistory(platform, file, tagOf(0, 0));
    }
    const std::string start = contentOf(file);
    const std::string other = ballast(ballastBytes);
    const std::string lastBallastLine = other.substr(other.rfind("line"));

    // A save's time, to spread the kills over it.
    const auto before = std::chrono::steady_clock::now();
    {
        LinuxPlatform platform(rootOnly());
        for (int i = 0; i < 3; ++i)
            saveHistory(platform, file, tagOf(0, i));
    }
    const auto save = (std::chrono::steady_clock::now() - before) / 3;
    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(save).count() * 3 + 1000);

    int left = 0;
    for (int k = 1; k <= kills; ++k) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            LinuxPlatform platform(rootOnly());
            for (int n = 0;; ++n) {
                try {
                    saveHistory(platform, file, tagOf(k, n));
                } catch (const std::exception&) {
                    ::_exit(1);
                }
            }
        }
        EXPECT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        (void)exitCodeOf(pid);
        const std::string text = contentOf(file);
        EXPECT_EQ(text.size(), start.size()) << "after kill " << k;
        EXPECT_NE(historyTag(text), "") << "after kill " << k;
        EXPECT_NE(text.find(lastBallastLine), std::string::npos) << "after kill " << k;
        left += static_cast<int>(namesIn(folder).size()) - 1;
        if (testing::Test::HasFailure())
            break;
    }
    LinuxPlatform platform(rootOnly());
    saveHistory(platform, file, tagOf(9999, 0));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Stampwell.INI"});
    EXPECT_EQ(historyTag(contentOf(file)), tagOf(9999, 0));
    return left;
}

}  // namespace

TEST(SettingsSaves, TwoClosesAtOnceLeaveTheWholeHistoryOfOne)
{
    TempFolder t;
    const std::string file = t.file("Stampwell.INI");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> pids;
        for (int side = 0; side < 2; ++side) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                LinuxPlatform platform(rootOnly());
                char c;
                [[maybe_unused]] const ssize_t none = ::read(gate[0], &c, 1);  // both go when the gate closes
                try {
                    // As a close does: the file read at the start, saved at the end.
                    IniFile loaded(platform, file);
                    (void)loaded.ReadString("UsedPaths", "Path0", "");
                    saveHistory(platform, file, tagOf(round, side));
                } catch (const std::exception&) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            ASSERT_GT(pid, 0);
            pids.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (const pid_t pid : pids)
            EXPECT_EQ(exitCodeOf(pid), 0);
        const std::string tag = historyTag(contentOf(file));
        EXPECT_TRUE(tag == tagOf(round, 0) || tag == tagOf(round, 1)) << contentOf(file);
        EXPECT_EQ(namesIn(t.path()), std::vector<std::string>{"Stampwell.INI"});
    }
}

TEST(SettingsSaves, KilledSavesLeaveTheFileWholeAndNothingBehind)
{
    TempFolder t;
    const int left = killSavesInALoop(t.path(), 200, 512 << 10);
    RecordProperty("hidden_files_left_by_200_kills", left);
    std::printf("200 kills left %d hidden files for the next save to remove\n", left);
}

namespace {

class VfatSettingsSaves : public test::VfatFixture {
protected:
    VfatSettingsSaves() : VfatFixture("the same saves and kills run on the local disk") {}
};

}  // namespace

TEST_F(VfatSettingsSaves, KilledSavesLeaveTheFileWholeAndNothingBehind)
{
    const std::string folder = volume.root() + "/config";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const int left = killSavesInALoop(folder, 40, 256 << 10);
    RecordProperty("hidden_files_left_by_40_kills", left);
    std::printf("40 kills on FAT left %d hidden files for the next save to remove\n", left);
}

TEST_F(VfatSettingsSaves, TheFirstSaveMakesItsFolders)
{
    LinuxPlatform platform(rootOnly());
    const std::string file = volume.root() + "/config/stampwell/Stampwell.INI";
    saveHistory(platform, file, "fat");
    EXPECT_EQ(historyTag(contentOf(file)), "fat");
    saveHistory(platform, file, "again");
    EXPECT_EQ(historyTag(contentOf(file)), "again");
    EXPECT_EQ(namesIn(volume.root() + "/config/stampwell"), std::vector<std::string>{"Stampwell.INI"});
}
