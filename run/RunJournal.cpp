/*
 * Writes each change of a run to its record before the change is made and patches the outcome into
 * the same entry afterwards, so a killed run still leaves word of what it was about to do.
 * dateBefore and nameBefore both go through write, which creates the record at the first change;
 * after takes the entry offset they return. end discards a record that holds no change, or marks
 * it ended and removes surplus records.
 */
#include "run/RunJournal.h"

#include "platform/ErrorCodes.h"
#include "run/RunRecord.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace stampwell {

RunJournal::RunJournal(RunRecords& store, FolderPath folder, Bounds bounds)
    : store_(store), folder_(std::move(folder)), bounds_(bounds)
{}

RunJournal::RunJournal(RunRecords& store, FolderPath folder) : RunJournal(store, std::move(folder), Bounds{}) {}

RunJournal::~RunJournal()
{
    // An exception must not leave a destructor. After an explicit end this call does nothing.
    try {
        end();
    } catch (...) {}
}

std::string RunJournal::recordName() const
{
    return file_ ? file_->name() : std::string();
}

RunJournal::Entry RunJournal::dateBefore(const std::string& name, const FileIdentity& identity, const FileTime& oldTime,
                                         const FileTime& newTime)
{
    buffer_.clear();
    RunEntry entry;
    entry.kind = RunEntry::Kind::Date;
    entry.identity = identity;
    entry.oldTime = oldTime;
    entry.newTime = newTime;
    entry.oldName = name;
    RunRecord::appendEntry(buffer_, entry);
    return write();
}

RunJournal::Entry RunJournal::nameBefore(const std::string& oldName, const std::string& newName)
{
    buffer_.clear();
    RunEntry entry;
    entry.kind = RunEntry::Kind::Name;
    // Looked up under the old name, so this must run before the rename.
    entry.identity = store_.nameIdentity(oldName);
    entry.oldName = oldName;
    entry.newName = newName;
    RunRecord::appendEntry(buffer_, entry);
    return write();
}

RunJournal::Entry RunJournal::write()
{
    if (!begun_) {
        // The record begins with the first change, in the folder the run
        // works in.
        begun_ = true;
        // begun_ is already set, so a failure here is not tried again: later writes return
        // NoEntry, which after ignores.
        error_ = store_.createRecord(file_);
        if (error_ != syserr::Success) {
            file_.reset();
            return NoEntry;
        }
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
        const FileTime start{ns / 1000000000, static_cast<std::int32_t>(ns % 1000000000)};
        const std::string header =
            RunRecord::header(start, static_cast<std::uint32_t>(::getpid()), folder_, store_.currentFolderFacts());
        std::uint64_t at = 0;
        if (!file_->append(header.data(), header.size(), at)) {
            error_ = syserr::DiskFull;
            file_->discard();
            file_.reset();
            return NoEntry;
        }
        // The header's own outcome lies behind the magic; its offset is kept for end to patch.
        headerOutcome_ = at + RunRecord::Magic.size() + RunRecord::OutcomeAt;
    }
    if (!file_)
        return NoEntry;
    std::uint64_t at = 0;
    if (!file_->append(buffer_.data(), buffer_.size(), at)) {
        error_ = syserr::DiskFull;
        return NoEntry;
    }
    return at;
}

void RunJournal::after(Entry entry, const FileOutcome& outcome)
{
    if (entry == NoEntry || !file_)
        return;
    file_->patch(entry + RunRecord::OutcomeAt, outcome.packed());
    // Failed and Unchanged do not count, so a run of only those leaves no record. A file stopped
    // halfway through a change of case no longer has its old name, so it counts.
    if (outcome.changed() || outcome.kind == FileOutcome::Kind::LeftUnderTemporary)
        ++changed_;
}

void RunJournal::end()
{
    if (ended_)
        return;
    ended_ = true;
    if (!file_)
        return;
    if (changed_ == 0) {
        file_->discard();
        file_.reset();
        return;
    }
    file_->patch(headerOutcome_, RunRecord::Ended);
    file_->finish();
    // file_ must still be set here: prune asks it for this run's own record name.
    prune();
}

void RunJournal::prune()
{
    std::vector<RunRecordInfo> records;
    if (store_.listRecords(records) != syserr::Success)
        return;
    const std::size_t runs = std::max(bounds_.runs, LeastRuns);
    std::uint64_t total = 0;
    for (const RunRecordInfo& record : records)
        total += record.bytes;
    std::size_t count = records.size();
    const std::string own = file_->name();
    for (const RunRecordInfo& record : records) {
        // Both bounds must hold to stop: with few runs but too many bytes, removal goes on until
        // LeastRuns remain.
        if (count <= runs && total <= bounds_.bytes)
            break;
        // The newest runs stay, however big: the bytes bound takes no run
        // of the last LeastRuns.
        if (count <= LeastRuns)
            break;
        if (record.name == own)
            continue;
        std::unique_ptr<HeldRunRecord> held;
        if (store_.takeRecord(record.name, false, held) != syserr::Success)
            continue;  // a running copy writes it, or another copy took it
        if (held->remove() != syserr::Success)
            continue;
        // Only a removed record lowers the sums. A skipped one still counts, so a later one in the
        // list may go in its place.
        --count;
        total -= record.bytes;
    }
}

}  // namespace stampwell
