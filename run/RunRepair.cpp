/*
 * Finishes the renames that unended runs left under a temporary name. For each record it can take,
 * repair() enters the run's folder, matches the files there against the unsettled name entries,
 * tries the new name and then the old one, and patches the result into the record. It marks the
 * record ended last and at the end returns to the folder it came from.
 */
#include "run/RunRepair.h"

#include "platform/ErrorCodes.h"
#include "run/RunRecord.h"

#include <memory>
#include <optional>
#include <string_view>

namespace stampwell {

namespace {

constexpr std::string_view Marker = "~stampwell-";
constexpr std::size_t HexDigits = 6;

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool RunRepair::isTemporaryOf(const std::string& name, const std::string& oldName)
{
    // The marker's 11 bytes and 6 digits make a tail of 17, so "a.txt~stampwell-00ff3c" has a stem
    // of 5 bytes. Old names from 239 bytes on count as shortened, since 239 + 17 is over 255.
    const std::size_t tail = Marker.size() + HexDigits;
    if (name.size() <= tail)
        return false;
    const std::size_t stem = name.size() - tail;
    if (name.compare(stem, Marker.size(), Marker) != 0)
        return false;
    for (std::size_t i = name.size() - HexDigits; i < name.size(); ++i)
        if (!isHex(name[i]))
            return false;
    // The old name, or its start where it was shortened to fit in 255 bytes.
    const bool shortened = stem < oldName.size() && oldName.size() + tail > 255;
    return (stem == oldName.size() || shortened) && oldName.compare(0, stem, name, 0, stem) == 0;
}

RunRepair::Report RunRepair::repair(Folders& folders, Renames& renames, RunRecords& records)
{
    Report report;
    std::vector<RunRecordInfo> infos;
    if (records.listRecords(infos) != syserr::Success)
        return report;
    const FolderPath here = folders.currentFolderPath();
    bool moved = false;
    for (const RunRecordInfo& info : infos) {
        std::unique_ptr<HeldRunRecord> held;
        if (records.takeRecord(info.name, true, held) != syserr::Success)
            continue;  // a running copy's run
        const std::optional<RunRecord> record = RunRecord::parse(held->bytes());
        if (!record || record->ended)
            continue;
        FolderListing listing;
        // A folder that cannot be entered now (an unplugged drive) is tried
        // again at the next start.
        moved = true;
        if (folders.enterAndList(record->folder, listing, Listed::Files) != syserr::Success)
            continue;
        std::vector<std::string> names;
        listing.files.forEachAdded([&names](auto, std::string_view name) { names.emplace_back(name); });
        for (const RunEntry& entry : record->entries) {
            // Passes over entries whose outcome is settled; one still pending may have stopped
            // between its two steps.
            if (entry.kind != RunEntry::Kind::Name || entry.outcome.changed()
                || entry.outcome.kind == FileOutcome::Kind::Failed
                || entry.outcome.kind == FileOutcome::Kind::Unchanged)
                continue;
            for (const std::string& name : names) {
                if (!isTemporaryOf(name, entry.oldName)
                    || !RunRecord::sameFile(entry.identity, records.nameIdentity(name),
                                            record->folderFacts.stableInodes))
                    continue;
                if (renames.renameNoReplace(name, entry.newName) == syserr::Success) {
                    // The patched outcome is what Undo later reads to decide whether this name is
                    // to be taken back.
                    held->patch(entry.outcomeOffset, FileOutcome{FileOutcome::Kind::Renamed, 0}.packed());
                    ++report.repaired;
                } else if (renames.renameNoReplace(name, entry.oldName) == syserr::Success) {
                    held->patch(entry.outcomeOffset, FileOutcome{FileOutcome::Kind::Unchanged, 0}.packed());
                    ++report.repaired;
                } else {
                    // The entry keeps its outcome, but the record is still marked ended below, so
                    // later starts do not try this file again.
                    report.stuck.push_back({record->folder, name});
                }
                break;
            }
        }
        // Comes after the entries: a repair cut short before it leaves the run open, and the next
        // start takes it up again.
        held->patch(record->endedOffset, RunRecord::Ended);
    }
    // moved is set before each attempt to enter a folder, so the way back is taken even where
    // entering failed.
    if (moved && here.drive != 0) {
        FolderListing again;
        static_cast<void>(folders.enterAndList(here, again, Listed::Files));
    }
    return report;
}

}  // namespace stampwell
