/*
 * Puts back the names and dates a recorded run changed. last() offers the record nearest the end
 * of the list that can be taken and parsed; undo() takes it again by name, enters its folder and
 * walks its entries from last to first. Each file must pass an identity check, and for dates a
 * check of the present date, before it is touched; most that fail go into the report with a
 * reason. The record is held through the walk and removed only after it.
 */
#include "run/RunUndo.h"

#include "platform/ErrorCodes.h"
#include "run/RunRecord.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace stampwell {

namespace {

bool sameTime(const FileTime& a, const FileTime& b)
{
    return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds;
}

// The date the run gave, as the volume keeps it: exactly, or where it keeps
// only even seconds (FAT), that date rounded to them.
bool hasRunDate(const FileTime& found, const FileTime& given)
{
    if (sameTime(found, given))
        return true;
    // A run date of 101 s is met by 100 or 102, either way FAT may round it. A run date of exactly
    // 100 s needs no rounding, so 102 is then a change made since.
    return found.nanoseconds == 0 && found.seconds % 2 == 0 && std::llabs(found.seconds - given.seconds) <= 1
        && (given.nanoseconds != 0 || given.seconds % 2 != 0);
}

// Codes other than the two for a missing file or path all read as changed since.
RunUndo::Reason reasonOf(int code)
{
    return code == syserr::FileNotFound || code == syserr::PathNotFound ? RunUndo::Reason::Removed
                                                                        : RunUndo::Reason::ChangedSince;
}

// The same test as the counts of RunRecord use, so the entries looked at here are those the
// summary counted; change both together.
bool mayHaveChanged(const FileOutcome& outcome)
{
    return outcome.changed() || outcome.kind == FileOutcome::Kind::Pending
        || outcome.kind == FileOutcome::Kind::LeftUnderTemporary;
}

}  // namespace

RunUndo::RunUndo(Folders& folders, FileDates& dates, Renames& renames, RunRecords& records)
    : folders_(folders), dates_(dates), renames_(renames), records_(records)
{}

const char* RunUndo::reasonText(Reason reason)
{
    switch (reason) {
    case Reason::Removed: return "removed";
    case Reason::NameTaken: return "name taken by another file";
    case Reason::ChangedSince: break;
    }
    return "changed since the run";
}

// Does not parse the record it takes, so it can say yes where last() finds no readable run.
bool RunUndo::available()
{
    std::vector<RunRecordInfo> records;
    if (records_.listRecords(records) != syserr::Success)
        return false;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        std::unique_ptr<HeldRunRecord> held;
        if (records_.takeRecord(it->name, false, held) == syserr::Success)
            return true;
    }
    return false;
}

// The hold lasts only until the return, so undo() may still fail to take a record that was offered
// here.
std::optional<RunUndo::Summary> RunUndo::last()
{
    std::vector<RunRecordInfo> records;
    if (records_.listRecords(records) != syserr::Success)
        return std::nullopt;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        std::unique_ptr<HeldRunRecord> held;
        if (records_.takeRecord(it->name, true, held) != syserr::Success)
            continue;
        const std::optional<RunRecord> record = RunRecord::parse(held->bytes());
        if (!record)
            continue;
        Summary summary;
        summary.record = it->name;
        summary.start = record->start;
        summary.folder = record->folder;
        summary.dates = record->datesChanged();
        summary.names = record->namesChanged();
        return summary;
    }
    return std::nullopt;
}

RunUndo::Report RunUndo::undo(const std::string& name)
{
    Report report;
    std::unique_ptr<HeldRunRecord> held;
    report.error = records_.takeRecord(name, true, held);
    if (report.error != syserr::Success)
        return report;
    const std::optional<RunRecord> record = RunRecord::parse(held->bytes());
    if (!record) {
        // Not even the run's own entry is whole: nothing to take back.
        static_cast<void>(held->remove());
        return report;
    }
    report.folder = record->folder;
    // Read before the run's folder is entered, since entering changes the current folder.
    const FolderPath here = folders_.currentFolderPath();
    FolderListing listing;
    report.error = folders_.enterAndList(record->folder, listing, Listed::Files);
    // The record is not removed on this path, so the run can be undone later, say once its drive
    // is back.
    if (report.error != syserr::Success)
        return report;
    const bool stable = record->folderFacts.stableInodes;
    // Where a name stays as the run gave it, the file's dates are looked
    // for under that name.
    std::map<std::string, std::string> present;
    // Backwards, so a file the run dated and then renamed has its old name again by the time its
    // date entry, which knows it by that name, is reached.
    for (auto it = record->entries.rbegin(); it != record->entries.rend(); ++it) {
        const RunEntry& entry = *it;
        if (!mayHaveChanged(entry.outcome))
            continue;
        const bool pending = entry.outcome.kind == FileOutcome::Kind::Pending;
        if (entry.kind == RunEntry::Kind::Name) {
            const FileIdentity found = records_.nameIdentity(entry.newName);
            // The new name may be gone or may by now belong to another file; renaming without this
            // check could move a file the run never touched.
            if (!RunRecord::sameFile(entry.identity, found, stable)) {
                // A rename cut short before it was made: the file still has
                // its old name, and nothing is to be done.
                if (pending && RunRecord::sameFile(entry.identity, records_.nameIdentity(entry.oldName), stable))
                    continue;
                report.left.push_back({entry.newName, found.known ? Reason::ChangedSince : Reason::Removed});
                present[entry.oldName] = entry.newName;
                continue;
            }
            const int code = renames_.renameNoReplace(entry.newName, entry.oldName);
            if (code == syserr::Success) {
                // An entry whose two names are equal is no visible change, so it is not counted.
                if (entry.newName != entry.oldName)
                    ++report.names;
                continue;
            }
            // The old name now belongs to another file, which is not replaced; the renamed file
            // keeps its new name.
            report.left.push_back({entry.newName, code == syserr::FileExists ? Reason::NameTaken : reasonOf(code)});
            present[entry.oldName] = entry.newName;
            continue;
        }
        // If a.txt became b.txt and could not go back, present maps a.txt to b.txt, and the date
        // recorded for a.txt is checked on b.txt.
        const auto moved = present.find(entry.oldName);
        const std::string& now = moved == present.end() ? entry.oldName : moved->second;
        FileTime time;
        FileIdentity found;
        const int read = dates_.readLastWriteAndIdentity(now, time, found);
        if (read != syserr::Success) {
            report.left.push_back({now, reasonOf(read)});
            continue;
        }
        // Comes before the date check, as another file under this name could have the same date by
        // chance.
        if (!RunRecord::sameFile(entry.identity, found, stable)) {
            report.left.push_back({now, Reason::ChangedSince});
            continue;
        }
        if (!hasRunDate(time, entry.newTime)) {
            // A write cut short before it was made left the old date.
            if (!(pending && sameTime(time, entry.oldTime)))
                report.left.push_back({now, Reason::ChangedSince});
            continue;
        }
        // Hands the identity test to the write as well, because the name may have come to mean
        // another file since the read above.
        const int written = dates_.writeLastWriteIf(now, entry.oldTime, [&](const FileIdentity& file) {
            return RunRecord::sameFile(entry.identity, file, stable);
        });
        if (written == syserr::Success)
            ++report.dates;
        else
            report.left.push_back({now, reasonOf(written)});
    }
    // Goes even when files were left, so those are not offered again; an undo cut short before
    // this keeps the record.
    static_cast<void>(held->remove());
    // Back to the folder the window shows, where that was another.
    if (here.drive != 0 && !(here == record->folder)) {
        FolderListing again;
        static_cast<void>(folders_.enterAndList(here, again, Listed::Files));
    }
    return report;
}

}  // namespace stampwell
