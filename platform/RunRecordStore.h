#pragma once

#include "platform/FileDescriptor.h"
#include "platform/RunRecords.h"

#include <optional>
#include <string>

namespace stampwell {

// The records of runs, one file each, in the user's state folder:
// <state>/stampwell/runs, made 0700 where missing. The two folders of the
// program's own are opened without following links and must belong to the
// user and be writable by nobody else; else every call is refused (5). A
// record is made with no name (O_TMPFILE; a plain new file where the file
// system has none), held (flock) and linked as
// "YYYYMMDDTHHMMSS.nnnnnnnnnZ-<pid>-<random>.run", mode 0600.
class RunRecordStore : public RunRecords {
public:
    // state: the user's state folder, a Linux path.
    explicit RunRecordStore(std::string state);

    // The user's state folder: $XDG_STATE_HOME where it is set and
    // absolute, else ~/.local/state (the home from HOME where it is set and
    // absolute, else the user database's); "" where none can be told.
    [[nodiscard]] static std::string stateFolder(const std::optional<std::string>& xdgStateHome,
                                                 const std::optional<std::string>& home,
                                                 const std::string& databaseHome);

    [[nodiscard]] int createRecord(std::unique_ptr<RunRecordFile>& out) override;
    [[nodiscard]] int listRecords(std::vector<RunRecordInfo>& out) override;
    [[nodiscard]] int takeRecord(const std::string& name, bool readBytes, std::unique_ptr<HeldRunRecord>& out) override;
    [[nodiscard]] FileIdentity nameIdentity(const std::string& name) override;
    [[nodiscard]] RunFolderFacts currentFolderFacts() override;

    // The folder the records are in.
    [[nodiscard]] std::string folder() const { return state_ + "/stampwell/runs"; }

private:
    // The records' folder, made where missing and checked; 0 or an error.
    [[nodiscard]] int openFolder(FileDescriptor& out) const;

    std::string state_;
};

}  // namespace stampwell
