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

#include "RunFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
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

    // The name pass asks for the name a failed change of case leaves.
    int renameNoReplaceLeftAt(const std::string& oldName, const std::string& newName, std::string& leftAt) override
    {
        const bool here = pass_ == Pass::Name && ++count_ == at_;
        if (here && !after_)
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

}  // namespace
}  // namespace stampwell
