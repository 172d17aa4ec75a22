// The run's name pass over real files in a folder of their own, through the
// Linux platform.
#include "app/NamePass.h"

#include "names/CaseRename.h"
#include "platform/LinuxPlatform.h"
#include "support/FolderContents.h"
#include "support/TempFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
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

private:
    LinuxPlatform real_;
};

class NamePassTest : public ::testing::Test {
protected:
    TempFolder folder;
    WorkingFolder here{folder.path()};
    CountingRenames renames;

    void runOver(int caseChoice, const std::vector<std::string>& names, std::vector<RunRows::Range> ranges = {})
    {
        if (ranges.empty())
            ranges = {{0, static_cast<int>(names.size()) - 1}};
        NamePass::run(renames, caseChoice,
                      RunRows(ranges, [&names](int row) { return std::string_view(names.at(row)); }));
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

}  // namespace
}  // namespace stampwell
