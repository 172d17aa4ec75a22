// The run's name pass over real files in a folder of their own, through the
// Linux platform.
#include "app/NamePass.h"

#include "names/CaseRename.h"
#include "platform/LinuxPlatform.h"
#include "platform/NoReplaceRename.h"
#include "run/RunProgress.h"
#include "support/FolderContents.h"
#include "support/TempFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace stampwell {
namespace {

using test::TempFolder;
using test::WorkingFolder;

// Renames through the real Linux layer, each one counted; names listed in
// `refused` are refused as access denied.
class CountingRenames : public Renames {
public:
    std::set<std::string> refused;
    int asked = 0;

    int renameNoReplace(const std::string& oldName, const std::string& newName) override
    {
        ++asked;
        return refused.count(oldName) ? 5 : real_.renameNoReplace(oldName, newName);
    }
    // Called between the two steps of a change of case, the file under its
    // temporary name.
    std::function<void(const std::string& temporary)> betweenSteps;
    int renameNoReplaceLeftAt(const std::string& oldName, const std::string& newName, std::string& leftAt) override
    {
        if (!betweenSteps)
            return Renames::renameNoReplaceLeftAt(oldName, newName, leftAt);
        ++asked;
        return NoReplaceRename::renameFrom(NoReplaceRename::Method::Atomic, oldName, newName, betweenSteps, &leftAt);
    }

private:
    LinuxPlatform real_;
};

class NamePassTest : public ::testing::Test {
protected:
    TempFolder folder;
    WorkingFolder here{folder.path()};
    CountingRenames renames;

    std::vector<std::string> runOver(int caseChoice, const std::vector<std::string>& names,
                                     std::vector<RunRows::Range> ranges = {}, RunProgress* progress = nullptr)
    {
        if (ranges.empty())
            ranges = {{0, static_cast<int>(names.size()) - 1}};
        return NamePass::run(renames, caseChoice,
                             RunRows(ranges, [&names](int row) { return std::string_view(names.at(row)); }), progress);
    }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names = test::FolderContents::names(folder.path());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string contentOf(const std::string& name) const
    {
        std::ifstream in(folder.file(name));
        std::string text;
        in >> text;
        return text;
    }
};

// The rows are those of the list's last update: a rename does not change
// the names later rows give, and a name already taken is never replaced.
TEST_F(NamePassTest, RenamesTheRowsItIsHandedWithoutReplacingAFile)
{
    folder.makeFile("report.txt", "lower");
    folder.makeFile("REPORT.TXT", "upper");
    folder.makeFile("notes.txt", "notes");
    folder.makeFile("left.txt", "left");
    runOver(CaseRename::UpperCase, {"REPORT.TXT", "left.txt", "notes.txt", "report.txt"}, {{0, 0}, {2, 3}});
    EXPECT_EQ(files(), (std::vector<std::string>{"NOTES.TXT", "REPORT.TXT", "left.txt", "report.txt"}));
    EXPECT_EQ(contentOf("report.txt"), "lower");
    EXPECT_EQ(contentOf("REPORT.TXT"), "upper");
}

TEST_F(NamePassTest, WithNoFormChosenNothingIsAsked)
{
    folder.makeFile("Mixed.Txt");
    runOver(CaseRename::NoChoice, {"Mixed.Txt"});
    EXPECT_EQ(files(), std::vector<std::string>{"Mixed.Txt"});
    EXPECT_EQ(renames.asked, 0);
}

TEST_F(NamePassTest, ARefusedRenameIsPassedOver)
{
    for (const char* name : {"A.txt", "B.txt", "C.txt"})
        folder.makeFile(name);
    renames.refused.insert("B.txt");
    runOver(CaseRename::LowerCase, {"A.txt", "B.txt", "C.txt"});
    EXPECT_EQ(files(), (std::vector<std::string>{"B.txt", "a.txt", "c.txt"}));
    EXPECT_EQ(renames.asked, 3);
}

// A change of case whose second step fails (report.txt is a second name of
// the file) and whose step back fails too (another file has taken the old
// name meanwhile) leaves the file under its temporary name: the pass says
// so, naming the file, its new name and the name it now has, and goes on.
TEST_F(NamePassTest, TellsOfAFileLeftUnderItsTemporaryName)
{
    folder.makeFile("REPORT.TXT", "report");
    ASSERT_EQ(::link(folder.file("REPORT.TXT").c_str(), folder.file("report.txt").c_str()), 0);
    folder.makeFile("NOTES.TXT", "notes");
    std::string temporary;
    renames.betweenSteps = [&](const std::string& name) {
        temporary = name;
        folder.makeFile("REPORT.TXT", "another");
    };
    const std::vector<std::string> told = runOver(CaseRename::LowerCase, {"REPORT.TXT", "NOTES.TXT"});
    ASSERT_EQ(temporary.rfind("REPORT.TXT~stampwell-", 0), 0u) << temporary;
    EXPECT_EQ(told,
              std::vector<std::string>{"Unable to rename REPORT.TXT to report.txt, or back: the file is now "
                                       "named "
                                       + temporary});
    EXPECT_EQ(files(), (std::vector<std::string>{"REPORT.TXT", temporary, "notes.txt", "report.txt"}));
    EXPECT_EQ(contentOf(temporary), "report");
}

// A file that goes back to its old name has nothing to tell.
TEST_F(NamePassTest, AFilePutBackTellsNothing)
{
    folder.makeFile("REPORT.TXT", "report");
    ASSERT_EQ(::link(folder.file("REPORT.TXT").c_str(), folder.file("report.txt").c_str()), 0);
    renames.betweenSteps = [](const std::string&) {};
    EXPECT_EQ(runOver(CaseRename::LowerCase, {"REPORT.TXT"}), std::vector<std::string>{});
    EXPECT_EQ(files(), (std::vector<std::string>{"REPORT.TXT", "report.txt"}));
}

// The pass tells its progress as it goes: the files before the one it is
// at, of the rows it treats; at its end no pass works.
TEST_F(NamePassTest, CountsTheRowsItTreats)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        folder.makeFile(name, "x");
    RunProgress progress;
    std::vector<std::size_t> done;
    renames.betweenSteps = nullptr;
    class Watching : public Renames {
    public:
        Watching(Renames& real, RunProgress& progress, std::vector<std::size_t>& done)
            : real_(real), progress_(progress), done_(done)
        {}
        int renameNoReplace(const std::string& oldName, const std::string& newName) override
        {
            const RunProgress::Snapshot s = progress_.snapshot();
            EXPECT_EQ(s.step, RunProgress::Step::Names);
            EXPECT_EQ(s.total, 3u);
            done_.push_back(s.done);
            return real_.renameNoReplace(oldName, newName);
        }

    private:
        Renames& real_;
        RunProgress& progress_;
        std::vector<std::size_t>& done_;
    } watching(renames, progress, done);
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "d.txt"};
    static_cast<void>(NamePass::run(
        watching, CaseRename::UpperCase,
        RunRows({{0, 0}, {2, 3}}, [&names](int row) { return std::string_view(names.at(row)); }), &progress));
    EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(progress.snapshot().step, RunProgress::Step::None);
    EXPECT_EQ(files(), (std::vector<std::string>{"A.TXT", "C.TXT", "D.TXT", "b.txt"}));
}

}  // namespace
}  // namespace stampwell
