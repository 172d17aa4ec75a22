/*
 * Runs two child processes that write run records into one folder at the same moment, then checks
 * from the parent what the store holds. Pipes set the order: each child writes its first entry,
 * reports on one pipe and waits on the other until the parent has heard from both. One child ends
 * its run and the other kills itself. The parent waits for both to finish before it opens the
 * store and parses the records.
 */
#include "platform/RunRecordStore.h"
#include "run/RunJournal.h"
#include "run/RunRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace stampwell {
namespace {

using test::TempFolder;

// Writes `count` made-up date changes through a journal on the real store;
// waits on `go` (a pipe) once its record exists, so that two writers
// overlap; ends the run, or is killed before it ends.
void writeRun(const std::string& state, int count, int ready, int go, bool killBeforeEnd)
{
    RunRecordStore store(state);
    RunJournal journal(store, FolderPath{'c', {"tmp"}});
    for (int i = 0; i < count; ++i) {
        const RunJournal::Entry entry = journal.dateBefore(
            "file-" + std::to_string(::getpid()) + "-" + std::to_string(i),
            FileIdentity{1, static_cast<std::uint64_t>(i), true}, FileTime{i, 0}, FileTime{i + 1, 0});
        if (i == 0) {
            char byte = 'r';
            // The handshake comes after the first entry, so the record is there when the parent
            // counts this child as ready. A failed handshake leaves with status 3, which the
            // parent's check of the exit statuses turns into a test failure.
            if (::write(ready, &byte, 1) != 1 || ::read(go, &byte, 1) != 1)
                ::_exit(3);
        }
        // The last change is cut short: recorded, but not told.
        if (!(killBeforeEnd && i == count - 1))
            journal.after(entry, FileOutcome{FileOutcome::Kind::DateChanged, 0});
    }
    if (killBeforeEnd)
        ::kill(::getpid(), SIGKILL);
    // The run is ended by hand, because _exit runs no destructors.
    journal.end();
    ::_exit(0);
}

TEST(RunStoreTest, TwoWritersAtOnceKeepWholeRecordsAndAKilledOneIsReadToItsLastEntry)
{
    TempFolder temp;
    constexpr int Count = 5000;
    int go[2];
    int ready[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> children;
    for (bool killed : {false, true}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never comes back from this call: it is killed or leaves through _exit.
        // Otherwise it would go on in the parent's loop, fork again and run the parent's checks.
        if (child == 0)
            writeRun(temp.path(), Count, ready[1], go[0], killed);
        children.push_back(child);
    }
    // Both have their records open before either writes more than one entry.
    char readyBytes[2];
    // One read may bring one byte or both, so the loop counts bytes and not reads.
    for (std::size_t got = 0; got < 2;) {
        const ssize_t n = ::read(ready[0], readyBytes + got, 2 - got);
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    // Each child takes one byte, in either order. The bytes outlive the closes below, as the
    // children still hold the reading end.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(go[0]);
    ::close(go[1]);
    std::set<int> ends;
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A death by signal is stored as a negative number, so it can't be mistaken for an exit
        // status: SIGKILL gives -9, a normal end 0.
        ends.insert(WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status));
    }
    EXPECT_EQ(ends, (std::set<int>{-SIGKILL, 0}));

    RunRecordStore store(temp.path());
    std::vector<RunRecordInfo> records;
    ASSERT_EQ(store.listRecords(records), 0);
    ASSERT_EQ(records.size(), 2u);
    int endedRuns = 0;
    for (const RunRecordInfo& info : records) {
        std::unique_ptr<HeldRunRecord> held;
        ASSERT_EQ(store.takeRecord(info.name, true, held), 0);
        const std::optional<RunRecord> record = RunRecord::parse(held->bytes());
        ASSERT_TRUE(record);
        ASSERT_EQ(record->entries.size(), static_cast<std::size_t>(Count));
        // The names carry the writer's process id, so an entry that strayed in from the other
        // writer fails the comparison.
        const std::string prefix = "file-" + std::to_string(record->process) + "-";
        for (int i = 0; i < Count; ++i) {
            const RunEntry& entry = record->entries[static_cast<std::size_t>(i)];
            ASSERT_EQ(entry.oldName, prefix + std::to_string(i));
            ASSERT_EQ(entry.identity.inode, static_cast<std::uint64_t>(i));
            // In the killed run entries 0 to 4998 have their outcome and entry 4999 is still
            // pending; in the ended run all 5000 have one.
            const bool told = record->ended || i < Count - 1;
            ASSERT_EQ(entry.outcome.kind, told ? FileOutcome::Kind::DateChanged : FileOutcome::Kind::Pending) << i;
        }
        endedRuns += record->ended ? 1 : 0;
    }
    EXPECT_EQ(endedRuns, 1);
}

}  // namespace
}  // namespace stampwell
