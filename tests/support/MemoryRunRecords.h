#pragma once

#include "platform/RunRecords.h"

#include <map>
#include <memory>
#include <string>

namespace stampwell::test {

// The records of runs in memory, for tests of what uses them. A record
// being written or taken is held until its object goes. Names of files are
// looked at in the process's current folder (lstat), as the real store
// does; the folder's facts can be set.
class MemoryRunRecords : public RunRecords {
public:
    struct Stored {
        std::string bytes;
        bool held = false;
    };
    // By name, in the order the runs began.
    std::map<std::string, std::shared_ptr<Stored>> records;
    RunFolderFacts folderFacts;
    // When set, createRecord fails with this code.
    int refuseWith = 0;

    [[nodiscard]] int createRecord(std::unique_ptr<RunRecordFile>& out) override;
    [[nodiscard]] int listRecords(std::vector<RunRecordInfo>& out) override;
    [[nodiscard]] int takeRecord(const std::string& name, bool readBytes, std::unique_ptr<HeldRunRecord>& out) override;
    [[nodiscard]] FileIdentity nameIdentity(const std::string& name) override;
    [[nodiscard]] RunFolderFacts currentFolderFacts() override;

private:
    int next_ = 0;
};

}  // namespace stampwell::test
