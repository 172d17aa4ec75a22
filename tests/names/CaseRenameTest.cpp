/*
 * Tests RenameByCase from two sides: what it asks of the platform, and what becomes of real files.
 * The first tests pass a ScriptedRenames, which records each request and returns a set code, so
 * the chosen name and the handling of the answer show without a disk. The table test passes a
 * RecordingRenames, which really renames, and compares the whole temporary folder with the
 * expected entries. A refusal made before the platform is asked shows as an empty list of renames.
 */
#include "names/CaseRename.h"

#include "RecordingRenames.h"
#include "platform/ErrorCodes.h"
#include "support/FolderContents.h"
#include "support/TempFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace stampwell {
namespace {

using test::FolderContents;

// Answers every rename with a fixed code and touches no file.
class ScriptedRenames : public test::RecordingRenames {
public:
    explicit ScriptedRenames(int answer) : answer_(answer) {}
    int renameNoReplace(const std::string& oldName, const std::string& newName) override
    {
        // Recorded whatever the answer is, so a test can check the requested names of a failed
        // rename too.
        renames.emplace_back(oldName, newName);
        return answer_;
    }

private:
    int answer_;
};

struct ChoiceCase {
    // An int rather than a closed set, so that the table can also hold 3, which must be turned
    // down just like NoChoice.
    int choice;
    std::optional<std::string> newName;  // none: the platform is not asked
};

TEST(RenameByCase, AsksThePlatformForTheChosenFormAndReportsItsAnswer)
{
    // Small letters in the stem and capitals in the extension make the three forms differ from
    // each other and from the name: "the cat.txt", "THE CAT.TXT" and "The Cat.TXT".
    const std::string name = "the cat.TXT";
    const ChoiceCase cases[] = {
        {CaseRename::NoChoice, std::nullopt},   {3, std::nullopt},
        {CaseRename::LowerCase, "the cat.txt"}, {CaseRename::UpperCase, "THE CAT.TXT"},
        {CaseRename::CamelCase, "The Cat.TXT"},
    };
    for (const ChoiceCase& c : cases) {
        for (const int answer : {syserr::Success, syserr::AccessDenied, syserr::SharingViolation}) {
            // A fresh platform for each pair of choice and answer, so the count of one below means
            // one request for this call.
            ScriptedRenames platform(answer);
            const bool renamed = CaseRename::RenameByCase(platform, c.choice, name);
            if (!c.newName) {
                EXPECT_FALSE(renamed) << c.choice;
                EXPECT_TRUE(platform.renames.empty()) << c.choice;
                continue;
            }
            // Both error codes must come back as plain false; the caller does not learn which one
            // it was.
            EXPECT_EQ(renamed, answer == syserr::Success) << c.choice << " " << answer;
            // Must stop the test here, since reading renames[0] of an empty vector is undefined.
            ASSERT_EQ(platform.renames.size(), 1u);
            EXPECT_EQ(platform.renames[0].first, name);
            EXPECT_EQ(platform.renames[0].second, *c.newName);
        }
    }
}

TEST(RenameByCase, AnEmptyNewNameFailsWithoutAskingThePlatform)
{
    ScriptedRenames platform(syserr::Success);
    // Trimming three blanks leaves an empty name. The platform would answer Success, so the false
    // can only come from RenameByCase itself.
    EXPECT_FALSE(CaseRename::RenameByCase(platform, CaseRename::CamelCase, "   "));
    EXPECT_TRUE(platform.renames.empty());
}

// A form that begins with "." where the name does not would hide the file:
// it leaves the file list, where no later run reaches it.
TEST(RenameByCase, ANewNameThatWouldHideTheFileFailsWithoutAskingThePlatform)
{
    // The blanks hold the dot away from the front until CamelCase trims them. "  .tar.gz" splits
    // at its last dot into "  .tar" and ".gz", and the trimmed result is ".tar.gz".
    for (const std::string name : {" .txt", "  .tar.gz", "\t.txt", " \x01.TXT", "   .\xFF\\x"}) {
        ScriptedRenames platform(syserr::Success);
        EXPECT_FALSE(CaseRename::RenameByCase(platform, CaseRename::CamelCase, name)) << name;
        EXPECT_TRUE(platform.renames.empty()) << name;
    }
    // A name hidden already may take its form; so may one whose form does
    // not begin with ".".
    const std::pair<std::string, std::string> asked[] = {
        {".htaccess", ".htaccess"}, {". x.txt", ". x.txt"}, {"a .txt", "A.txt"}, {"\\ .txt", "\\.txt"}};
    // In ". x.txt" the stem ". x" has its blank inside, so nothing is trimmed and the name stays
    // as it was. "a .txt" loses the blank but still begins with a letter.
    for (const auto& [name, newName] : asked) {
        ScriptedRenames platform(syserr::Success);
        EXPECT_TRUE(CaseRename::RenameByCase(platform, CaseRename::CamelCase, name)) << name;
        ASSERT_EQ(platform.renames.size(), 1u) << name;
        EXPECT_EQ(platform.renames[0].second, newName);
    }
}

// Renames on real files of the current folder.
struct FileCase {
    const char* what;
    FolderContents::Entries before;
    std::string name;
    int choice;
    // True also for a file already in the chosen form, but false when such a file is missing.
    // Equal names therefore cannot simply be taken as success.
    bool renamed;
    // The complete contents of the folder: a leftover name or a changed file makes the comparison
    // fail, not just a wrong result for the file under test.
    FolderContents::Entries after;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.what;
}

const FileCase fileCases[] = {
    {"lone file", {{"REPORT.TXT", "R"}}, "REPORT.TXT", CaseRename::LowerCase, true, {{"report.txt", "R"}}},
    {"other file of the new name",
     {{"REPORT.TXT", "R"}, {"report.txt", "r"}},
     "REPORT.TXT",
     CaseRename::LowerCase,
     false,
     {{"REPORT.TXT", "R"}, {"report.txt", "r"}}},
    {"folder of the new name",
     {{"DATA", "D"}, {"data", FolderContents::Folder}},
     "DATA",
     CaseRename::LowerCase,
     false,
     {{"DATA", "D"}, {"data", FolderContents::Folder}}},
    {"backslash is part of the name",
     {{"a\\B.TXT", "AB"}},
     "a\\B.TXT",
     CaseRename::LowerCase,
     true,
     {{"a\\b.txt", "AB"}}},
    {"undecodable bytes kept",
     {{"\xFF\xC3(NAME\x80.TXT", "X"}},
     "\xFF\xC3(NAME\x80.TXT",
     CaseRename::CamelCase,
     true,
     {{"\xFF\xC3(Name\x80.TXT", "X"}}},
    {"camel case", {{"New Folder.zip", "Z"}}, "New Folder.zip", CaseRename::CamelCase, true, {{"New folDer.zip", "Z"}}},
    {"already in the form", {{"readme.txt", "T"}}, "readme.txt", CaseRename::LowerCase, true, {{"readme.txt", "T"}}},
    {"blanks only have no CamelCase name", {{"   ", "B"}}, "   ", CaseRename::CamelCase, false, {{"   ", "B"}}},
    {"CamelCase would hide the file",
     {{" .txt", "T"}, {"  .tar.gz", "G"}},
     " .txt",
     CaseRename::CamelCase,
     false,
     {{" .txt", "T"}, {"  .tar.gz", "G"}}},
    {"CamelCase would hide the file, two dots",
     {{"  .tar.gz", "G"}},
     "  .tar.gz",
     CaseRename::CamelCase,
     false,
     {{"  .tar.gz", "G"}}},
    {"missing file", {{"other", "O"}}, "GONE.TXT", CaseRename::LowerCase, false, {{"other", "O"}}},
    {"missing file already in the form", {{"other", "O"}}, "gone.txt", CaseRename::LowerCase, false, {{"other", "O"}}},
    {"no choice", {{"REPORT.TXT", "R"}}, "REPORT.TXT", CaseRename::NoChoice, false, {{"REPORT.TXT", "R"}}},
};

class RenameByCaseOnFiles : public ::testing::TestWithParam<FileCase> {
protected:
    test::TempFolder folder;
    // Built from folder.path(), so it must be declared after folder. Members are destroyed in
    // reverse order, which ends this one before the folder it refers to.
    test::WorkingFolder inside{folder.path()};
    test::RecordingRenames platform;
};

TEST_P(RenameByCaseOnFiles, RenamesInPlaceAndNeverReplaces)
{
    const FileCase& c = GetParam();
    FolderContents::write(folder.path(), c.before);
    EXPECT_EQ(CaseRename::RenameByCase(platform, c.choice, c.name), c.renamed);
    // Checked after failures too, where the entries must be the same as before the call.
    EXPECT_EQ(FolderContents::read(folder.path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(Files, RenameByCaseOnFiles, ::testing::ValuesIn(fileCases));

}  // namespace
}  // namespace stampwell
