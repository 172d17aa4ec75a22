/*
 * Checks the text and list rules behind the window without opening one. Most tests walk a table of
 * inputs and expected results. They use EXPECT checks, so one failing row does not hide the rows
 * after it, and many of these print the row's input to tell which one failed.
 */
#include <gtest/gtest.h>

#include "app/MessageText.h"
#include "app/PathHistory.h"
#include "app/RunRows.h"
#include "navigation/FileRows.h"

using namespace stampwell;

// The last byte decides: a dot is added when its code is above 46, the code of "." itself. So a
// digit or letter gets one, while ")" (41), "!" (33) and a blank (32) do not. An empty message has
// no last byte and stays empty.
TEST(MessageText, AppendsOneDotAfterCharactersAboveTheDot)
{
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {"Unable to write to C:\\Stampwell.INI", "Unable to write to C:\\Stampwell.INI."},
        {"I/O error 21", "I/O error 21."},
        {"File not found", "File not found."},
        {"Already ends.", "Already ends."},
        {"Ends with a bracket)", "Ends with a bracket)"},
        {"Ends with a bang!", "Ends with a bang!"},
        {"Ends with a blank ", "Ends with a blank "},
        {"Ends with a slash/", "Ends with a slash/."},  // "/" is code 47
        {"Ends with a minus-", "Ends with a minus-"},   // code 45
        {"", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9."},  // a byte above 127 counts as above 46
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageText::forErrorBox(c.message), c.shown) << c.message;
}

// The index to remove counts rows after the new folder has gone in on top: 21 old entries then
// fill rows 1 to 21, so row 21 is the last. A list of 20 grows to 21 and loses nothing. One row at
// most goes for each record, so a list of 30 stays at 30.
TEST(PathHistory, PlansTheRecordOfAFolder)
{
    auto entries = [](int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i)
            v.push_back("C:\\h" + std::to_string(i));
        return v;
    };
    const struct {
        int size;
        int removed;
    } cases[] = {{0, -1}, {19, -1}, {20, -1}, {21, 21}, {22, 21}, {30, 21}};
    for (const auto& c : cases) {
        const auto list = entries(c.size);
        const auto step = PathHistory::plan(list, "D:\\new", true);
        EXPECT_TRUE(step.insertOnTop);
        EXPECT_EQ(step.selectIndex, 0);
        EXPECT_EQ(step.removeIndex, c.removed) << c.size;
    }
}

// A folder already listed is only selected where it stands: nothing is inserted, removed or moved
// to the top.
TEST(PathHistory, FindsWithoutRegardToCaseAndKeepsTheOrder)
{
    const std::vector<std::string> list = {"C:\\a", "D:\\Photos", "C:\\b"};
    const auto step = PathHistory::plan(list, "d:\\PHOTOS", false);
    EXPECT_FALSE(step.insertOnTop);
    EXPECT_EQ(step.removeIndex, -1);
    EXPECT_EQ(step.selectIndex, 1);
}

// The flag says whether the volume tells case apart. The entries include the same word in two
// encodings, one of them not valid UTF-8, so a comparison of decoded text would mix them up.
TEST(PathHistory, FindsByBytesUnderTheVolumesCaseRule)
{
    const std::vector<std::string> list = {"D:\\Work", "D:\\caf\xe9", "D:\\caf\xc3\xa9", "D:\\x"};
    const struct {
        const char* folder;
        bool caseSensitive;
        int found;
    } cases[] = {
        {"D:\\Work", true, 0},        {"D:\\WORK", true, -1},  // another folder on a case-sensitive volume
        {"D:\\WORK", false, 0},       {"d:\\Work", true, 0},   // the drive letter's case never counts
        {"d:\\WORK", true, -1},       {"d:\\work", false, 0},
        {"D:\\caf\xe9", true, 1},                                         // not UTF-8: found by its bytes
        {"D:\\caf\xc3\xa9", true, 2},                                     // same text shown, other bytes
        {"D:\\caf\xc9", false, -1},                                       // only ASCII letters fold
        {"D:\\CAF\xe9", false, 1},    {"D:\\caf\xef\xbf\xbd", true, -1},  // the replacement character is no match
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathHistory::find(list, c.folder, c.caseSensitive), c.found) << c.folder << c.caseSensitive;
        // plan() has to agree with find(): a found folder is selected at its index, and -1 means a
        // new top row, selected at 0.
        const auto step = PathHistory::plan(list, c.folder, c.caseSensitive);
        EXPECT_EQ(step.insertOnTop, c.found < 0) << c.folder;
        EXPECT_EQ(step.selectIndex, c.found < 0 ? 0 : c.found) << c.folder;
    }
}

// The expected order compares the names byte by byte once case is set aside: "." (46) comes before
// "\" (92), so "a.txt" precedes "a\b", and the name starting with byte 0xC3 comes after the ASCII
// ones.
TEST(FileRows, SortsFilesAndFoldersWithoutRegardToCase)
{
    NameBlock files;
    for (const char* name : {"b.txt", "A.TXT", "ro.txt", "a.txt", "\xc3\xa9t\xc3\xa9", "a\\b"})
        files.add(name);
    FileRows::sortFiles(files);
    EXPECT_EQ(files.rows(),
              (std::vector<std::string>{"A.TXT", "a.txt", "a\\b", "b.txt", "ro.txt", "\xc3\xa9t\xc3\xa9"}));
    EXPECT_EQ(FileRows::sortedFolders({"sub", "Bar", "abc"}), (std::vector<std::string>{"abc", "Bar", "sub"}));
}

// Only what follows the last dot counts, in either case: "a.exe.txt" is no program, nor is "exe",
// which has no dot. ".exe" is one even with nothing before the dot.
TEST(FileRows, ExecutableGlyphByExtension)
{
    const struct {
        const char* name;
        bool executable;
    } cases[] = {{"setup.exe", true}, {"SETUP.EXE", true}, {"x.Com", true},      {"run.bat", true}, {"old.pif", true},
                 {"readme", false},   {"exe", false},      {"a.exe.txt", false}, {".exe", true},    {"a.bat2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(FileRows::isExecutableName(c.name), c.executable) << c.name;
}

// A range holds its first and last row, both included, so five rows are {0, 4}. In the unordered
// case {3, 4}, {4, 5} and {6, 6} become {3, 6}, since row 6 directly follows row 5, and {1, 1}
// vanishes into {0, 1}. With a count of 5, {3, 9} is cut to {3, 4} and {7, 8} drops out.
TEST(RunRows, EveryRowOrTheSelectedOnesInListOrder)
{
    using Ranges = std::vector<RunRows::Range>;
    const struct {
        int count;
        bool selectedOnly;
        Ranges selected;
        Ranges treated;
    } cases[] = {
        {5, false, {{1, 1}}, {{0, 4}}},
        {5, true, {{1, 1}, {3, 4}}, {{1, 1}, {3, 4}}},
        // As a selection gives them: in any order, touching, overlapping.
        {9, true, {{6, 6}, {3, 4}, {1, 1}, {4, 5}, {0, 1}}, {{0, 1}, {3, 6}}},
        {9, true, {{2, 7}, {3, 4}}, {{2, 7}}},
        // Rows past the count taken at the start are not there.
        {5, true, {{3, 9}, {7, 8}}, {{3, 4}}},
        {5, true, {}, {}},
        {0, false, {}, {}},
        {0, true, {{0, 0}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunRows::ranges(c.count, c.selectedOnly, c.selected), c.treated) << c.count;
}
