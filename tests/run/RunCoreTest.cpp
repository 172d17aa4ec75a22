/*
 * Runs date and name passes on real files in a temporary folder and checks that the journal's
 * records are enough to undo them. A pass reports to a RunJournal, which writes entries to the
 * in-memory records_, and RunUndo later reads them from there. The journal must be gone before the
 * undo, since a record still held is not offered, which is why most tests put it in a block of its
 * own. Other tests feed the record parser torn bytes, let old records go, or repair a rename that
 * was killed halfway.
 */
#include "app/DatePass.h"
#include "app/NamePass.h"
#include "names/CaseRename.h"
#include "platform/LinuxPlatform.h"
#include "run/RunJournal.h"
#include "run/RunRecord.h"
#include "run/RunRepair.h"
#include "run/RunUndo.h"
#include "support/MemoryRunRecords.h"
#include "support/ScopedTimeZone.h"
#include "support/TempFolder.h"

#include "RunFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stampwell {
namespace {

using test::MemoryRunRecords;
using test::RunFolder;
using test::TempFolder;

// 2023-03-15 in the program's day count.
constexpr TDate Calendar = 45000;

// Members are made in the order they are declared: zone_ comes first, so UTC holds for all the
// others, and temp_ comes before folderPath_, which the constructor fills from it.
class RunCoreTest : public ::testing::Test {
protected:
    RunCoreTest() : folderPath_(temp_.makeFolder("files")) {}

    // Files with times of their own, to the nanosecond.
    void makeFiles(const std::vector<std::string>& names)
    {
        // The times differ from file to file, so a mix-up or a lost fraction shows. The first file
        // gets 1500000000 s and 123456789 ns, the second 1500001001 s and 864197536 ns. The
        // remainder keeps the fraction below one second.
        long ns = 123456789;
        long long s = 1500000000;
        for (const std::string& name : names) {
            temp_.makeFile("files/" + name, name);
            temp_.setMtime("files/" + name, s, ns);
            s += 1001;
            ns = (ns * 7 + 13) % 1000000000;
        }
    }

    // Made on first use and then shared by later calls, so a test can lay out its files
    // beforehand.
    RunFolder& folder()
    {
        if (!folder_)
            folder_ = std::make_unique<RunFolder>(platform_, folderPath_);
        return *folder_;
    }

    // The caller owns the journal and decides when it ends, so several passes can go into one run.
    // A failed ASSERT in here leaves this helper and not the test that called it.
    void datePass(const DatePass::Choice& choice, const std::vector<std::string>& rows, RunJournal& journal)
    {
        const DatePass::Outcome outcome =
            DatePass(platform_, platform_, RegionalSettings{}, &journal).run(choice, RunFolder::rowsOf(rows));
        ASSERT_EQ(outcome.error, "");
    }

    // Gives a new object per call, so what one undo passes on to the next lies in records_ and in
    // the files.
    RunUndo undoer() { return RunUndo(platform_, platform_, platform_, records_); }

    test::ScopedTimeZone zone_{"UTC"};
    TempFolder temp_;
    std::string folderPath_;
    LinuxPlatform platform_;
    MemoryRunRecords records_;
    std::unique_ptr<RunFolder> folder_;
};

TEST_F(RunCoreTest, RecordReadsBackItsEntriesByteForByte)
{
    RunFolderFacts facts;
    facts.identity = {7, 9, true};
    facts.stableInodes = false;
    // A backslash inside a name, bytes that are no UTF-8 and a space must all come back unchanged,
    // as the names are stored as bytes.
    const FolderPath where{'d', {"a\\b", "\xff\xfe", "x y"}};
    std::string bytes = RunRecord::header({1700000000, 5}, 42, where, facts);
    RunEntry date;
    date.identity = {1, 2, true};
    // A time before 1970 with the largest possible fraction checks that the sign and the
    // nanoseconds are both kept.
    date.oldTime = {-5, 999999999};
    // 2100-01-01 UTC, which does not fit in a signed 32-bit count of seconds.
    date.newTime = {4102444800, 1};
    date.oldName = "na\\me\x80";
    RunRecord::appendEntry(bytes, date);
    RunEntry name;
    name.kind = RunEntry::Kind::Name;
    name.identity = {3, 4, true};
    name.oldName = "a.txt";
    name.newName = "A.TXT";
    name.outcome = {FileOutcome::Kind::Renamed, 0};
    RunRecord::appendEntry(bytes, name);

    const std::optional<RunRecord> record = RunRecord::parse(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->start.seconds, 1700000000);
    EXPECT_EQ(record->start.nanoseconds, 5);
    EXPECT_EQ(record->process, 42u);
    EXPECT_EQ(record->folder, where);
    EXPECT_FALSE(record->folderFacts.stableInodes);
    EXPECT_EQ(record->folderFacts.identity, facts.identity);
    EXPECT_FALSE(record->ended);
    ASSERT_EQ(record->entries.size(), 2u);
    EXPECT_EQ(record->entries[0].oldName, date.oldName);
    EXPECT_EQ(record->entries[0].oldTime.seconds, -5);
    EXPECT_EQ(record->entries[0].oldTime.nanoseconds, 999999999);
    EXPECT_EQ(record->entries[0].newTime.seconds, 4102444800);
    EXPECT_EQ(record->entries[0].outcome.kind, FileOutcome::Kind::Pending);
    EXPECT_EQ(record->entries[1].newName, "A.TXT");
    EXPECT_EQ(record->entries[1].outcome.kind, FileOutcome::Kind::Renamed);
    // The date entry counts although its outcome is still Pending: a run that was killed may have
    // made the change without noting it.
    EXPECT_EQ(record->datesChanged(), 1u);
    EXPECT_EQ(record->namesChanged(), 1u);
    // A drive's root has no names.
    EXPECT_TRUE(RunRecord::parse(RunRecord::header({}, 1, FolderPath{'c', {}}, facts))->folder.names.empty());
}

TEST_F(RunCoreTest, TornRecordIsReadUpToItsLastWholeEntry)
{
    std::string bytes = RunRecord::header({1, 0}, 1, FolderPath{'c', {"tmp"}}, RunFolderFacts{});
    // ends[0] is the end of the header and ends[k] the end of entry k, so entry k lies between
    // ends[k - 1] and ends[k].
    std::vector<std::size_t> ends{bytes.size()};
    for (int i = 0; i < 5; ++i) {
        RunEntry entry;
        // Names of 1, 4, 7, 10 and 13 bytes, so that the entries do not all end at the same
        // alignment.
        entry.oldName = std::string(static_cast<std::size_t>(i * 3 + 1), 'n');
        RunRecord::appendEntry(bytes, entry);
        ends.push_back(bytes.size());
    }
    // Tries a cut at every byte from the end of the header to the end of the last entry.
    for (std::size_t cut = ends.front(); cut <= bytes.size(); ++cut) {
        // Counts the entries that end at or before the cut. A cut at ends[2] gives 2, and so does
        // one at ends[3] - 1.
        std::size_t whole = 0;
        while (whole + 1 < ends.size() && ends[whole + 1] <= cut)
            ++whole;
        // Cut short, and what follows is not what the run meant to write.
        std::string torn = bytes.substr(0, cut) + std::string(64, '\x5a');
        const std::optional<RunRecord> record = RunRecord::parse(torn);
        ASSERT_TRUE(record) << cut;
        EXPECT_EQ(record->entries.size(), whole) << cut;
    }
    // A byte changed in the third entry: the two before it stay.
    std::string damaged = bytes;
    // Entry three starts at ends[2]. Entries four and five are intact but are dropped as well,
    // since reading stops at the first entry that does not hold.
    damaged[ends[2] + 70] ^= 0x20;
    EXPECT_EQ(RunRecord::parse(damaged)->entries.size(), 2u);
    // Not even the run's own entry is whole.
    EXPECT_FALSE(RunRecord::parse(bytes.substr(0, ends.front() - 1)));
}

struct DateCase {
    const char* name;
    DatePass::Choice choice;
};

class DateUndoTest : public RunCoreTest, public ::testing::WithParamInterface<DateCase> {};

// The names include a backslash and a byte that is no UTF-8, so the way back must work on raw
// names. The states are compared with their nanoseconds, which a run to whole seconds would
// otherwise lose.
TEST_P(DateUndoTest, EveryDateGoesBackExactly)
{
    const std::vector<std::string> names{"a.txt", "b\\c", "d\xff.bin", "e"};
    makeFiles(names);
    const RunFolder::State before = folder().state();
    {
        // The journal ends with this block. While it lives its record is held, and last() below
        // would find nothing.
        RunJournal journal(records_, folder().folder());
        datePass(GetParam().choice, names, journal);
    }
    EXPECT_NE(folder().state(), before);
    ASSERT_EQ(records_.records.size(), 1u);

    RunUndo undo = undoer();
    const std::optional<RunUndo::Summary> last = undo.last();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->dates, names.size());
    EXPECT_EQ(last->names, 0u);
    EXPECT_EQ(last->folder, folder().folder());
    const RunUndo::Report report = undo.undo(last->record);
    EXPECT_EQ(report.error, 0);
    EXPECT_EQ(report.dates, names.size());
    EXPECT_TRUE(report.left.empty());
    EXPECT_EQ(folder().state(), before);
    // An undo that leaves no file behind also removes the record, so the same run cannot be
    // offered twice.
    EXPECT_TRUE(records_.records.empty());
    EXPECT_FALSE(undo.available());
}

// Absolute gives all files one date, so the old ones can come from the record alone. Add moves
// them by 3 days, 1 hour and 7 seconds, which is 262,807 seconds.
INSTANTIATE_TEST_SUITE_P(Modes, DateUndoTest,
                         ::testing::Values(DateCase{"Absolute", {.add = false, .calendar = Calendar, .hours = 12}},
                                           DateCase{"Add", {.add = true, .days = 3, .hours = 1, .seconds = 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunCoreTest, FileTouchedSinceTheRunIsLeftAndNamed)
{
    makeFiles({"a", "b", "c"});
    RunFolder::State before = folder().state();
    {
        RunJournal journal(records_, folder().folder());
        datePass({.add = false, .calendar = Calendar, .hours = 1}, {"a", "b", "c"}, journal);
    }
    // This is neither the old date nor the one the run gave, so the undo must take the file as
    // changed by someone else and keep its date.
    temp_.setMtime("files/b", 1600000000, 5);
    const RunUndo::Report report = undoer().undo(records_.records.begin()->first);
    ASSERT_EQ(report.left.size(), 1u);
    EXPECT_EQ(report.left[0].name, "b");
    EXPECT_EQ(report.left[0].reason, RunUndo::Reason::ChangedSince);
    EXPECT_EQ(std::string(RunUndo::reasonText(report.left[0].reason)), "changed since the run");
    // The expected state is the one before the run, except that b keeps its later date.
    before["b"] = {1600000000, 5};
    EXPECT_EQ(folder().state(), before);
}

TEST_F(RunCoreTest, ReplacedOrRemovedFileIsLeft)
{
    makeFiles({"a", "b", "c"});
    RunFolder::State before = folder().state();
    {
        RunJournal journal(records_, folder().folder());
        datePass({.add = true, .days = 1}, {"a", "b", "c"}, journal);
    }
    const RunFolder::State run = folder().state();
    ASSERT_EQ(std::remove(temp_.file("files/a").c_str()), 0);
    // Another file under the name, with the very date the run gave.
    ASSERT_EQ(std::rename(temp_.file("files/c").c_str(), temp_.file("files/c.old").c_str()), 0);
    temp_.makeFile("files/c", "other");
    // With the run's own date on the new file, a check of the date alone would accept it. The
    // file's identity has to tell the two apart.
    temp_.setMtime("files/c", run.at("c").first, run.at("c").second);
    const RunUndo::Report report = undoer().undo(records_.records.begin()->first);
    ASSERT_EQ(report.left.size(), 2u);
    // The files left come in the reverse of the run's order: c was handled last in the run and is
    // reported first.
    EXPECT_EQ(report.left[0].name, "c");
    EXPECT_EQ(report.left[0].reason, RunUndo::Reason::ChangedSince);
    EXPECT_EQ(report.left[1].name, "a");
    EXPECT_EQ(report.left[1].reason, RunUndo::Reason::Removed);
    EXPECT_EQ(folder().state().at("b"), before.at("b"));
    // The new file keeps the date it was given above; the old date of the original c must not
    // reach it.
    EXPECT_EQ(folder().state().at("c"), run.at("c"));
}

TEST_F(RunCoreTest, NamesGoBackAndATakenNameIsNeverReplaced)
{
    makeFiles({"a.txt", "b.txt", "c.txt"});
    const RunFolder::State before = folder().state();
    {
        RunJournal journal(records_, folder().folder());
        NamePass::run(platform_, CaseRename::UpperCase, RunFolder::rowsOf({"a.txt", "b.txt", "c.txt"}), nullptr,
                      &journal);
    }
    ASSERT_TRUE(folder().state().count("B.TXT"));
    // Takes the old name of B.TXT, so going back would mean replacing this file.
    temp_.makeFile("files/b.txt", "newcomer");
    const RunUndo::Report report = undoer().undo(records_.records.begin()->first);
    EXPECT_EQ(report.names, 2u);
    ASSERT_EQ(report.left.size(), 1u);
    EXPECT_EQ(report.left[0].name, "B.TXT");
    EXPECT_EQ(report.left[0].reason, RunUndo::Reason::NameTaken);
    const RunFolder::State after = folder().state();
    EXPECT_EQ(after.at("a.txt"), before.at("a.txt"));
    EXPECT_EQ(after.at("c.txt"), before.at("c.txt"));
    // The file that could not be renamed stays whole under its new name, with its time unchanged.
    EXPECT_EQ(after.at("B.TXT"), before.at("b.txt"));
    FILE* f = std::fopen(temp_.file("files/b.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Zero-filled and longer than the 8 bytes expected, so the text is terminated when it is made
    // into a string.
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 8u);
    std::fclose(f);
    EXPECT_EQ(std::string(text), "newcomer");
}

TEST_F(RunCoreTest, DateAndNameInOneRunGoBackTogether)
{
    makeFiles({"x.txt", "y.txt"});
    const RunFolder::State before = folder().state();
    {
        RunJournal journal(records_, folder().folder());
        // Both passes use one journal and so make one record. The date entries are written while
        // the files still have their old names, yet at the undo the files lie under the new ones.
        datePass({.add = false, .calendar = Calendar, .hours = 9}, {"x.txt", "y.txt"}, journal);
        NamePass::run(platform_, CaseRename::UpperCase, RunFolder::rowsOf({"x.txt", "y.txt"}), nullptr, &journal);
    }
    const std::optional<RunUndo::Summary> last = undoer().last();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->dates, 2u);
    EXPECT_EQ(last->names, 2u);
    const RunUndo::Report report = undoer().undo(last->record);
    EXPECT_TRUE(report.left.empty());
    EXPECT_EQ(folder().state(), before);
}

TEST_F(RunCoreTest, LinksAndHardLinksAreRecordedAsTheRunTreatsThem)
{
    makeFiles({"t.txt"});
    ASSERT_EQ(::link(temp_.file("files/t.txt").c_str(), temp_.file("files/h.txt").c_str()), 0);
    ASSERT_EQ(::symlink("t.txt", temp_.file("files/l.txt").c_str()), 0);
    // All three rows lead to the same file: h.txt is a second name for it and l.txt a link to it.
    const std::vector<std::string> rows{"h.txt", "l.txt", "t.txt"};
    const RunFolder::State before = folder().state();
    {
        RunJournal journal(records_, folder().folder());
        // The run adds 86,401 seconds. Were the file dated once per row, it would move by 259,203
        // and an undo by single steps would be needed.
        datePass({.add = true, .days = 1, .seconds = 1}, rows, journal);
        NamePass::run(platform_, CaseRename::UpperCase, RunFolder::rowsOf(rows), nullptr, &journal);
    }
    // One file, dated once through its first name; three names changed,
    // the link's own among them.
    const std::optional<RunUndo::Summary> last = undoer().last();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->dates, 1u);
    EXPECT_EQ(last->names, 3u);
    const RunUndo::Report report = undoer().undo(last->record);
    EXPECT_TRUE(report.left.empty());
    EXPECT_EQ(folder().state(), before);
    // readlink adds no terminator, so the buffer is zeroed and its last byte kept out of the call.
    char target[16] = {};
    ASSERT_EQ(::readlink(temp_.file("files/l.txt").c_str(), target, sizeof target - 1), 5);
    EXPECT_EQ(std::string(target), "t.txt");
}

TEST_F(RunCoreTest, DateLeftUnderItsNewNameWhereTheOldNameIsTaken)
{
    makeFiles({"x.txt"});
    const RunFolder::State before = folder().state();
    {
        RunJournal journal(records_, folder().folder());
        datePass({.add = false, .calendar = Calendar, .hours = 9}, {"x.txt"}, journal);
        NamePass::run(platform_, CaseRename::UpperCase, RunFolder::rowsOf({"x.txt"}), nullptr, &journal);
    }
    // Blocks the way back for the name but not for the date, so the two parts of the undo must
    // succeed or fail on their own.
    temp_.makeFile("files/x.txt", "newcomer");
    const RunUndo::Report report = undoer().undo(records_.records.begin()->first);
    ASSERT_EQ(report.left.size(), 1u);
    // The date still goes back, on the file under the name it has now.
    EXPECT_EQ(report.dates, 1u);
    // The file keeps the name X.TXT but has the time it had as x.txt.
    EXPECT_EQ(folder().state().at("X.TXT"), before.at("x.txt"));
}

TEST_F(RunCoreTest, RunThatChangedNothingLeavesNoRecord)
{
    makeFiles({"a"});
    {
        RunJournal journal(records_, folder().folder());
        // The name is in lower case already, so this pass has nothing to rename and adds nothing
        // to the record.
        NamePass::run(platform_, CaseRename::LowerCase, RunFolder::rowsOf({"a"}), nullptr, &journal);
        datePass({.add = false, .calendar = 0}, {"a"}, journal);  // 1899: outside the years a date may have
    }
    EXPECT_TRUE(records_.records.empty());
    // A record that cannot be made does not stop the run.
    records_.refuseWith = 5;
    {
        RunJournal journal(records_, folder().folder());
        datePass({.add = true, .days = 1}, {"a"}, journal);
        // The journal keeps the error for the caller to ask about, while the pass itself reports
        // none.
        EXPECT_EQ(journal.error(), 5);
    }
    // One day added to the first time from makeFiles: 1500086400, so the date was changed without
    // a record.
    EXPECT_EQ(folder().state().at("a").first, 1500000000 + 86400);
}

TEST_F(RunCoreTest, OldestRecordsGoBeyondTheBoundsButNotAHeldOne)
{
    makeFiles({"a"});
    std::vector<std::string> made;
    for (int i = 0; i < 15; ++i) {
        // Set from the second run on, before its journal is made, so that no later clean-up finds
        // the oldest record free.
        if (i == 1)
            records_.records.at(made[0])->held = true;  // a running copy holds the oldest
        // The byte bound of 1 GiB is far beyond these small records, so the bound of 12 runs alone
        // decides here.
        RunJournal journal(records_, folder().folder(), {.runs = 12, .bytes = std::uint64_t{1} << 30});
        datePass({.add = true, .seconds = 2}, {"a"}, journal);
        journal.end();
        made.push_back(journal.recordName());
    }
    std::vector<std::string> left;
    // The map is sorted by name, so this comparison also needs record names that sort in the order
    // the runs were made.
    for (const auto& [name, stored] : records_.records)
        left.push_back(name);
    std::vector<std::string> expected{made[0]};
    // Of 15 records 12 may stay. The held made[0] counts as one of them, so the 11 newest, made[4]
    // to made[14], fill the rest and made[1] to made[3] go.
    expected.insert(expected.end(), made.begin() + 4, made.end());
    EXPECT_EQ(left, expected);

    // However small the byte bound, the last ten runs stay.
    records_.records.at(made[0])->held = false;
    {
        RunJournal journal(records_, folder().folder(), {.runs = 100, .bytes = 1});
        datePass({.add = true, .seconds = 2}, {"a"}, journal);
    }
    // The 12 records from above and the new one make 13. With made[0] free again, the byte bound
    // of 1 cuts them down to this least number.
    EXPECT_EQ(records_.records.size(), RunJournal::LeastRuns);
}

TEST_F(RunCoreTest, TwoRunsAreUndoneInTurn)
{
    makeFiles({"a.txt"});
    const RunFolder::State start = folder().state();
    {
        RunJournal journal(records_, folder().folder());
        datePass({.add = true, .days = 1}, {"a.txt"}, journal);
    }
    const RunFolder::State middle = folder().state();
    {
        RunJournal journal(records_, folder().folder());
        NamePass::run(platform_, CaseRename::UpperCase, RunFolder::rowsOf({"a.txt"}), nullptr, &journal);
    }
    RunUndo undo = undoer();
    // last() gives the newest run, here the rename. Its record goes with the undo, so the next
    // call to last() reaches the date run before it.
    EXPECT_TRUE(undo.undo(undo.last()->record).left.empty());
    EXPECT_EQ(folder().state(), middle);
    EXPECT_TRUE(undo.undo(undo.last()->record).left.empty());
    EXPECT_EQ(folder().state(), start);
    EXPECT_FALSE(undo.last());
}

TEST_F(RunCoreTest, HeldRecordIsNotOffered)
{
    makeFiles({"a"});
    // Not in a block of its own, unlike elsewhere: the journal must still be alive when the undo
    // looks for a run.
    RunJournal journal(records_, folder().folder());
    datePass({.add = true, .days = 1}, {"a"}, journal);
    // The run is still going on (another copy of the program).
    EXPECT_FALSE(undoer().available());
    EXPECT_FALSE(undoer().last());
}

TEST_F(RunCoreTest, GoneFolderKeepsTheRunForLater)
{
    makeFiles({"a"});
    {
        RunJournal journal(records_, folder().folder());
        datePass({.add = true, .days = 1}, {"a"}, journal);
    }
    const std::string moved = temp_.path() + "/elsewhere";
    ASSERT_EQ(std::rename(folderPath_.c_str(), moved.c_str()), 0);
    const RunUndo::Report report = undoer().undo(records_.records.begin()->first);
    EXPECT_NE(report.error, 0);
    // A folder that cannot be reached is an error of the whole undo, not of single files, and the
    // record must survive it for the second try below.
    EXPECT_EQ(records_.records.size(), 1u);
    ASSERT_EQ(std::rename(moved.c_str(), folderPath_.c_str()), 0);
    EXPECT_EQ(undoer().undo(records_.records.begin()->first).dates, 1u);
}

// A run killed between the two steps of a change of case: the record has
// the rename, still pending, and the file lies under its temporary name.
struct RepairCase {
    const char* name;
    bool newTaken;
    bool oldTaken;
    const char* expected;  // the name the file has after the repair
};

class RepairTest : public RunCoreTest, public ::testing::WithParamInterface<RepairCase> {};

// The killed run is built by hand: a record with one pending rename, and the file moved to its
// temporary name. The identity tells at the end which name the file itself received.
TEST_P(RepairTest, FileUnderItsTemporaryNameGetsAName)
{
    makeFiles({"x.txt"});
    std::string bytes = RunRecord::header({1, 0}, 1, folder().folder(), RunFolderFacts{});
    RunEntry entry;
    entry.kind = RunEntry::Kind::Name;
    // Read while the file is still called x.txt; after the rename below, that name leads to
    // nothing or to another file.
    entry.identity = records_.nameIdentity("x.txt");
    entry.oldName = "x.txt";
    entry.newName = "X.TXT";
    RunRecord::appendEntry(bytes, entry);
    records_.records["killed.run"] = std::make_shared<MemoryRunRecords::Stored>(MemoryRunRecords::Stored{bytes});
    const std::string temporary = "x.txt~stampwell-0a1b2c";
    ASSERT_EQ(std::rename(temp_.file("files/x.txt").c_str(), temp_.file("files/" + temporary).c_str()), 0);
    // The other files are made after the rename, when x.txt is free. Made earlier, the one called
    // x.txt would overwrite the very file to be repaired.
    if (GetParam().newTaken)
        temp_.makeFile("files/X.TXT", "other");
    if (GetParam().oldTaken)
        temp_.makeFile("files/x.txt", "other");
    const FileIdentity file = records_.nameIdentity(temporary);

    const RunRepair::Report report = RunRepair::repair(platform_, platform_, records_);
    EXPECT_EQ(records_.nameIdentity(GetParam().expected), file);
    // With both names taken, the file keeps its temporary name and is reported as stuck, not as
    // repaired.
    const bool stuck = std::string(GetParam().expected) == temporary;
    EXPECT_EQ(report.repaired, stuck ? 0u : 1u);
    ASSERT_EQ(report.stuck.size(), stuck ? 1u : 0u);
    if (stuck) {
        EXPECT_EQ(report.stuck[0].name, temporary);
    }
    // The run now counts as ended: the next start leaves it alone.
    EXPECT_TRUE(RunRecord::parse(records_.records.at("killed.run")->bytes)->ended);
    // With the new name free, the repair completed the rename, so the run can be undone like any
    // other and the file becomes x.txt again.
    if (!GetParam().newTaken) {
        EXPECT_TRUE(undoer().undo("killed.run").left.empty());
        EXPECT_EQ(records_.nameIdentity("x.txt"), file);
    }
}

// The new name is tried first and the old one next. With both in use the file stays where it is,
// and the files under those names are not replaced.
INSTANTIATE_TEST_SUITE_P(Names, RepairTest,
                         ::testing::Values(RepairCase{"NewName", false, false, "X.TXT"},
                                           RepairCase{"OldName", true, false, "x.txt"},
                                           RepairCase{"Temporary", true, true, "x.txt~stampwell-0a1b2c"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The form is the old name, ~stampwell- and six hex digits in lower case. Five digits, upper case
// or a different name before the mark do not match, so a user's file of a similar name is not
// taken for a leftover.
TEST(RunRepairNames, TemporaryNameOfAnOldName)
{
    EXPECT_TRUE(RunRepair::isTemporaryOf("a.txt~stampwell-00ff9a", "a.txt"));
    EXPECT_FALSE(RunRepair::isTemporaryOf("a.txt~stampwell-00ff9", "a.txt"));
    EXPECT_FALSE(RunRepair::isTemporaryOf("a.txt~stampwell-00FF9A", "a.txt"));
    EXPECT_FALSE(RunRepair::isTemporaryOf("a~stampwell-00ff9a", "a.txt"));
    EXPECT_FALSE(RunRepair::isTemporaryOf("b.txt~stampwell-00ff9a", "a.txt"));
    // A long name is shortened to fit in 255 bytes.
    const std::string longName(250, 'n');
    // The mark and its digits take 17 bytes, so 238 of the 250 bytes of the name remain: 238 + 17
    // = 255.
    EXPECT_TRUE(RunRepair::isTemporaryOf(std::string(238, 'n') + "~stampwell-123abc", longName));
}

}  // namespace
}  // namespace stampwell
