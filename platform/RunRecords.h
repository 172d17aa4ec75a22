#pragma once

#include "platform/FileDates.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stampwell {

// A record file this program is writing. It is held (locked) from before it
// has a name until it is closed, so that no other copy of the program takes
// it for the record of a run that ended.
class RunRecordFile {
public:
    virtual ~RunRecordFile() = default;
    // Adds bytes at the end and tells where they begin; false when the disk
    // refuses them (nothing is added then).
    [[nodiscard]] virtual bool append(const char* bytes, std::size_t size, std::uint64_t& offset) = 0;
    // Overwrites four bytes already appended, in place.
    virtual void patch(std::uint64_t offset, std::uint32_t value) = 0;
    // The file keeps what was appended and no room beyond it.
    virtual void finish() = 0;
    // Removes the file, for a run that changed nothing.
    virtual void discard() = 0;
    // Its name in the store.
    [[nodiscard]] virtual const std::string& name() const = 0;
};

// A record file taken from the store: held while it is looked at, so that
// two copies of the program never act on one record at once.
class HeldRunRecord {
public:
    virtual ~HeldRunRecord() = default;
    // Its bytes, as read when it was taken (empty when they were not asked
    // for).
    [[nodiscard]] virtual const std::string& bytes() const = 0;
    // Overwrites four bytes in place, in the file and in bytes().
    virtual void patch(std::uint64_t offset, std::uint32_t value) = 0;
    // Removes it from the store; 0 or a Windows system error code.
    [[nodiscard]] virtual int remove() = 0;
};

// A record in the store.
struct RunRecordInfo {
    std::string name;  // names sort in the order the runs began
    std::uint64_t bytes = 0;
};

// The folder a run works in, as the record keeps it.
struct RunFolderFacts {
    FileIdentity identity;
    // False where a file's inode number may change while the file stays
    // (FUSE volumes): a file is then not told by it.
    bool stableInodes = true;
};

// The records of "Go !" runs, kept per user, and what a record needs to
// know of the files of the current folder. Results are Windows system error
// codes: 0 for success, 2 not found, 5 access denied (also: a state folder
// that is not the user's own), 32 held by a running copy of the program.
class RunRecords {
public:
    virtual ~RunRecords() = default;

    // A new, empty record file, held until it is released.
    [[nodiscard]] virtual int createRecord(std::unique_ptr<RunRecordFile>& out) = 0;
    // Every record, oldest first.
    [[nodiscard]] virtual int listRecords(std::vector<RunRecordInfo>& out) = 0;
    // Takes a record that no running copy holds, with its bytes where
    // readBytes is set; 32 where a running copy holds it.
    [[nodiscard]] virtual int takeRecord(const std::string& name, bool readBytes,
                                         std::unique_ptr<HeldRunRecord>& out) = 0;

    // Which file a bare name of the current folder is itself (a link's own
    // identity, not its target's); unknown where there is none.
    [[nodiscard]] virtual FileIdentity nameIdentity(const std::string& name) = 0;
    // The current folder's identity and how its volume numbers files.
    [[nodiscard]] virtual RunFolderFacts currentFolderFacts() = 0;
};

}  // namespace stampwell
