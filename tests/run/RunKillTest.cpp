#include "app/DatePass.h"
#include "app/NamePass.h"
#include "names/CaseRename.h"
#include "platform/LinuxPlatform.h"
#include "platform/NoReplaceRename.h"
#include "run/RunJournal.h"
#include "run/RunRecord.h"
#include "run/RunRepair.h"
#include "run/RunUndo.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/VfatVolume.h"
#include "support/WorkingFolder.h"

#include "RunFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace stampwell {
namespace {

using test::RunFolder;
using test::TempFolder;

// The real platform, killed (SIGKILL, as a desktop's "Force Quit") at one
// point of a run: the nth date written or name changed, just before or just
// after the change is made (before it, the change is in the record
// already), or, for a change of case on a case-insensitive volume, between
// its two steps, while the file has its temporary name.
class KillingPlatform : public LinuxPlatform {
public:
    enum class Pass { Date, Name };
    enum class When { Before, After, BetweenSteps };
    KillingPlatform(Pass pass, long at, When when) : pass_(pass), at_(at), when_(when) {}

    int writeLastWriteChecked(const std::string& name, const FileTime& time, const LastWriteCheck& check) override
    {
        const bool here = pass_ == Pass::Date && ++count_ == at_;
        const int result =
            LinuxPlatform::writeLastWriteChecked(name, time, [&](const FileIdentity& file, const FileTime& current) {
                const bool write = check(file, current);
                if (here && when_ == When::Before)
                    ::kill(::getpid(), SIGKILL);
                return write;
            });
        if (here)
            ::kill(::getpid(), SIGKILL);
        return result;
    }

    int renameNoReplace(const std::string& oldName, const std::string& newName) override
    {
        std::string leftAt;
        return renameNoReplaceLeftAt(oldName, newName, leftAt);
    }

    // The one the name pass uses.
    int renameNoReplaceLeftAt(const std::string& oldName, const std::string& newName, std::string& leftAt) override
    {
        const bool here = pass_ == Pass::Name && oldName != newName && ++count_ == at_;
        if (here && when_ == When::BetweenSteps)
            return NoReplaceRename::renameFrom(
                NoReplaceRename::Method::Atomic, oldName, newName,
                [](const std::string&) { ::kill(::getpid(), SIGKILL); }, &leftAt);
        if (here && when_ == When::Before)
            ::kill(::getpid(), SIGKILL);
        const int result = LinuxPlatform::renameNoReplaceLeftAt(oldName, newName, leftAt);
        if (here)
            ::kill(::getpid(), SIGKILL);
        return result;
    }

private:
    Pass pass_;
    long at_;
    When when_;
    long count_ = 0;
};

struct KillPoint {
    const char* name;
    KillingPlatform::Pass pass;
    long at;
    KillingPlatform::When when;
};

constexpr int Files = 20000;

class RunKillTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(RunKillTest, RepairAndUndoBringEveryFileBackExactly)
{
    TempFolder temp;
    const std::string stateHome = temp.makeFolder("state");
    const test::ScopedVariable state("XDG_STATE_HOME", stateHome.c_str());
    const std::string path = temp.makeFolder("files");
    std::vector<std::string> rows;
    for (int i = 0; i < Files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%05d.txt", i);
        rows.emplace_back(name);
    }
    // Files the run does not treat.
    std::vector<std::string> bystanders{"bystander-1", "bystander-2"};
    for (const std::vector<std::string>* names : {&rows, &bystanders})
        for (const std::string& name : *names) {
            const int fd = ::open((path + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            const timespec times[2] = {{1500000000, 0},
                                       {1500000000 + static_cast<long>(name.size()) * 77,
                                        static_cast<long>((name[1] * 7919 + name[5]) % 1000000000)}};
            ASSERT_EQ(::futimens(fd, times), 0);
            ::close(fd);
        }
    LinuxPlatform platform;
    RunFolder folder(platform, path);
    const RunFolder::State before = folder.state();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KillingPlatform dying(GetParam().pass, GetParam().at, GetParam().when);
        RunFolder there(dying, path);
        RunJournal journal(dying, there.folder());
        DatePass(dying, dying, RegionalSettings{}, &journal)
            .run({.add = false, .calendar = 45000, .hours = 12}, RunFolder::rowsOf(rows));
        NamePass::run(dying, CaseRename::UpperCase, RunFolder::rowsOf(rows), nullptr, &journal);
        journal.end();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Killed before its first change, the run changed nothing (and its
    // record says what it was about to do).
    const bool nothingYet = GetParam().pass == KillingPlatform::Pass::Date && GetParam().at == 1
        && GetParam().when == KillingPlatform::When::Before;
    ASSERT_EQ(folder.state() == before, nothingYet);

    // The next start.
    LinuxPlatform next;
    RunFolder again(next, path);
    const RunRepair::Report repair = RunRepair::repair(next, next, next);
    EXPECT_TRUE(repair.stuck.empty());
    RunUndo undo(next, next, next, next);
    const std::optional<RunUndo::Summary> last = undo.last();
    ASSERT_TRUE(last);
    const RunUndo::Report report = undo.undo(last->record);
    EXPECT_EQ(report.error, 0);
    EXPECT_TRUE(report.left.empty()) << report.left.size() << " left, first " << report.left.front().name;
    EXPECT_EQ(folder.state(), before);
    EXPECT_FALSE(undo.available());
}

using When = KillingPlatform::When;

INSTANTIATE_TEST_SUITE_P(
    Points, RunKillTest,
    ::testing::Values(KillPoint{"FirstDateRecordedNotWritten", KillingPlatform::Pass::Date, 1, When::Before},
                      KillPoint{"DateWrittenNotTold", KillingPlatform::Pass::Date, 12000, When::After},
                      KillPoint{"LastDateWritten", KillingPlatform::Pass::Date, Files, When::After},
                      KillPoint{"NameRecordedNotMade", KillingPlatform::Pass::Name, 7000, When::Before},
                      KillPoint{"NameMadeNotTold", KillingPlatform::Pass::Name, 15000, When::After},
                      KillPoint{"LastNameMade", KillingPlatform::Pass::Name, Files, When::After}),
    [](const auto& info) { return std::string(info.param.name); });

// Files of the FAT test: many, for kills all over their folder, which
// still takes a third of the entries the volume gives it.
constexpr int FatFiles = 100;

// Name -> content of every file of a folder.
std::map<std::string, std::string> contentsOf(const std::string& path)
{
    std::map<std::string, std::string> out;
    DIR* d = ::opendir(path.c_str());
    if (d == nullptr)
        throw std::runtime_error("cannot list " + path);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::ifstream in(path + "/" + name, std::ios::binary);
        out[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ::closedir(d);
    return out;
}

// On FAT, case-insensitive, a change of case alone takes two steps through
// a temporary name. A run over files there, UPPERCASE and lowercase in
// turn, killed ten times, several of them between those steps: each next
// start, with its repair, leaves no file under a temporary name, none lost
// or replaced, and each under the name it had or the one the run gave it.
TEST(RunKillOnFatTest, NoFileIsLeftUnderATemporaryNameNorLost)
{
    TempFolder temp;
    const std::string stateHome = temp.makeFolder("state");
    const test::ScopedVariable state("XDG_STATE_HOME", stateHome.c_str());
    // In a folder of their own: FAT's root folder holds only so many long
    // names. Each file's content tells which it is.
    const std::string source = temp.makeFolder("photos");
    std::vector<std::string> names;             // by file
    std::map<std::string, std::size_t> fileOf;  // content -> file
    for (int i = 0; i < FatFiles; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "Holiday picture %02d.jpg", i);
        names.emplace_back(name);
        const std::string content = "picture " + std::to_string(i);
        fileOf[content] = names.size() - 1;
        std::ofstream(source + "/" + name, std::ios::binary) << content;
    }
    const test::VfatVolume fat(temp.path(), source);
    if (!fat.mounted()) {
        if (fat.lacking())
            GTEST_SKIP() << "no FAT volume through FUSE here: " << fat.problem();
        FAIL() << fat.problem();
    }
    const std::string photos = fat.root() + "/photos";
    // Left before the volume goes.
    const test::WorkingFolder outside(temp.path());
    ASSERT_EQ(contentsOf(photos).size(), names.size());

    struct Kill {
        When when;
        long at;  // the nth name the run changes
    };
    // The last kill comes at the last name that run changes.
    const Kill kills[] = {{When::BetweenSteps, 1}, {When::Before, 50},       {When::BetweenSteps, 75},
                          {When::After, 20},       {When::BetweenSteps, 12}, {When::BetweenSteps, 33},
                          {When::Before, 1},       {When::BetweenSteps, 25}, {When::After, 80},
                          {When::BetweenSteps, 90}};
    for (std::size_t round = 0; round < std::size(kills); ++round) {
        const Kill kill = kills[round];
        const int form = round % 2 == 0 ? CaseRename::UpperCase : CaseRename::LowerCase;
        // Starting at another file each time, so that the kills fall all
        // over the folder.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < names.size(); ++i)
            order.push_back((i + round * 17) % names.size());
        std::vector<std::string> rows;
        for (std::size_t file : order)
            rows.push_back(names[file]);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillingPlatform dying(KillingPlatform::Pass::Name, kill.at, kill.when);
            RunFolder there(dying, photos);
            RunJournal journal(dying, there.folder());
            NamePass::run(dying, form, RunFolder::rowsOf(rows), nullptr, &journal);
            journal.end();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << round << ": " << status;
        std::size_t temporaries = 0;
        for (const auto& [name, content] : contentsOf(photos))
            temporaries += name.find("~stampwell-") != std::string::npos;
        // Killed between the steps, the run left its file there.
        EXPECT_EQ(temporaries, kill.when == When::BetweenSteps ? 1u : 0u) << round;

        // The next start.
        {
            LinuxPlatform next;
            RunFolder folder(next, photos);
            const RunRepair::Report repair = RunRepair::repair(next, next, next);
            EXPECT_TRUE(repair.stuck.empty()) << round;
            EXPECT_EQ(repair.repaired, temporaries) << round;
        }
        // The names the run gave, up to where it was killed; a file the
        // repair found under its temporary name has the new one too.
        std::vector<std::string> expected = names;
        long changed = 0;
        for (std::size_t file : order) {
            const std::string to = *CaseRename::newName(form, names[file]);
            if (to == names[file])
                continue;
            if (++changed < kill.at || (changed == kill.at && kill.when != When::Before))
                expected[file] = to;
        }
        ASSERT_GE(changed, kill.at) << round;
        if (round + 1 == std::size(kills)) {
            EXPECT_EQ(changed, kill.at);
        }
        std::vector<std::string> now(names.size());
        for (const auto& [name, content] : contentsOf(photos)) {
            ASSERT_EQ(name.find("~stampwell-"), std::string::npos) << round << ": " << name;
            const auto file = fileOf.find(content);
            ASSERT_NE(file, fileOf.end()) << round << ": " << name << " holds " << content;
            ASSERT_TRUE(now[file->second].empty()) << round << ": " << content << " twice";
            now[file->second] = name;
        }
        ASSERT_EQ(now, expected) << round;
        names = now;
    }
}

}  // namespace
}  // namespace stampwell
