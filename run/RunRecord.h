#pragma once

#include "platform/FileDates.h"
#include "platform/Folders.h"
#include "platform/RunRecords.h"
#include "run/FileOutcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stampwell {

// One change a run recorded before it made it.
struct RunEntry {
    enum class Kind : std::uint8_t { Date = 1, Name = 2 };
    Kind kind = Kind::Date;
    FileIdentity identity;  // the file changed
    FileTime oldTime;       // date entries: the last-write time before and after
    FileTime newTime;
    std::string oldName;  // the name before; date entries: the name dated
    std::string newName;  // name entries: the name given
    FileOutcome outcome;
    std::uint64_t outcomeOffset = 0;  // where the outcome lies in the record
};

// The record of one run, in its bytes: a magic line, then entries, each
// framed as its size, a CRC-32C of what follows the outcome, the outcome
// (four bytes patched in place once the change is made) and the fields. The
// first entry is the run's own: when it began, the folder, and, in its
// outcome, whether the run ended. Reading stops at the first entry that is
// not whole, so a record whose run was killed is read up to its last whole
// entry.
struct RunRecord {
    FileTime start;  // when the run began, UTC
    std::uint32_t process = 0;
    FolderPath folder;
    RunFolderFacts folderFacts;
    bool ended = false;
    std::uint64_t endedOffset = 0;  // where the run's outcome lies
    std::vector<RunEntry> entries;

    // The magic line the bytes begin with.
    static constexpr std::string_view Magic = "STWRUN1\n";
    // The run's outcome once it ended.
    static constexpr std::uint32_t Ended = 1;

    // The bytes a record begins with: the magic line and the run's entry.
    [[nodiscard]] static std::string header(const FileTime& start, std::uint32_t process, const FolderPath& folder,
                                            const RunFolderFacts& facts);
    // An entry's bytes, appended to out; its outcome lies at the offset
    // given back, counted from the start of the entry.
    static void appendEntry(std::string& out, const RunEntry& entry);
    static constexpr std::uint64_t OutcomeAt = 8;

    // The record in the bytes, read up to its last whole entry; nothing
    // where not even the run's own entry is whole.
    [[nodiscard]] static std::optional<RunRecord> parse(std::string_view bytes);

    // How many dates and names the run changed (a change it was about to
    // make when it was cut short counts).
    [[nodiscard]] std::size_t datesChanged() const;
    [[nodiscard]] std::size_t namesChanged() const;

    // Whether a file found now is the one recorded: by its device and inode
    // where the volume keeps inode numbers, else taken on its name alone.
    [[nodiscard]] static bool sameFile(const FileIdentity& recorded, const FileIdentity& found, bool stableInodes);
};

}  // namespace stampwell
