#pragma once

#include "platform/FileDates.h"
#include "platform/Folders.h"
#include "platform/RunRecords.h"
#include "run/FileOutcome.h"

#include <cstdint>
#include <memory>
#include <string>

namespace stampwell {

// The record a run leaves of what it changes. Each change is written to the
// record before it is made, and its outcome patched in once it is, so a run
// cut short at any point (a crash, SIGKILL) leaves every change it made in
// the record. The record file is begun at the first change only; a run
// that changed nothing leaves none. At its end the oldest records go until
// at most `runs` are kept within `bytes`, except those a running copy of
// the program holds. A record that cannot be written does not stop the run.
class RunJournal {
public:
    struct Bounds {
        std::size_t runs = 100;
        std::uint64_t bytes = std::uint64_t{1} << 30;
    };
    // At least this many runs are kept, whatever the bounds say.
    static constexpr std::size_t LeastRuns = 10;

    // A change written to the record; NoEntry where none was.
    using Entry = std::uint64_t;
    static constexpr Entry NoEntry = ~std::uint64_t{0};

    // The run works in `folder`, which is the current folder.
    RunJournal(RunRecords& store, FolderPath folder, Bounds bounds);
    RunJournal(RunRecords& store, FolderPath folder);
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;
    ~RunJournal();

    // A file's last-write time is about to change from oldTime to newTime.
    [[nodiscard]] Entry dateBefore(const std::string& name, const FileIdentity& identity, const FileTime& oldTime,
                                   const FileTime& newTime);
    // A file is about to be renamed.
    [[nodiscard]] Entry nameBefore(const std::string& oldName, const std::string& newName);
    // What came of a change written before.
    void after(Entry entry, const FileOutcome& outcome);

    // The run is over: its record says so, or goes when nothing changed;
    // then the oldest records go beyond the bounds. The destructor does it
    // where it was not done.
    void end();

    // 0, or the error that kept the record from being written.
    [[nodiscard]] int error() const { return error_; }
    // The record's name in the store; empty where there is none.
    [[nodiscard]] std::string recordName() const;

private:
    [[nodiscard]] Entry write();
    void prune();

    RunRecords& store_;
    FolderPath folder_;
    Bounds bounds_;
    std::unique_ptr<RunRecordFile> file_;
    std::string buffer_;
    std::uint64_t headerOutcome_ = 0;
    std::size_t changed_ = 0;
    int error_ = 0;
    bool begun_ = false;
    bool ended_ = false;
};

}  // namespace stampwell
