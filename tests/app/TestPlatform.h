#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/LinuxPlatform.h"

namespace stampwell::test {

// The real Linux layer over a made-up drive table: C: is "/", D: is the
// test's own folder, where the program starts. Failures that file modes
// cannot produce for root are injected by name.
class TestPlatform : public LinuxPlatform {
public:
    // driveE, when given, becomes drive E:.
    explicit TestPlatform(const std::string& driveD, const std::string& driveE = {});
    // Starts in `start` (a Linux folder; "" for the process's own).
    TestPlatform(const std::string& driveD, const std::string& driveE, const std::string& start);

    std::set<std::string> unreadable;       // bare names whose date cannot be read
    std::set<std::string> notReadyFolders;  // Linux folders that answer 21

    std::optional<LocaleTimeFormats> locale;  // in place of the user's locale
    std::function<void()> onList;             // called as each listing starts
    std::function<void()> afterUtcToLocal;    // called as each such conversion ends
    // Called as each file's date is about to be written by a run's date
    // pass, on the run's own thread.
    std::function<void(const std::string& name)> beforeDateWrite;

    // When set, every listing fails once it has read this many entries
    // ("." and ".." count): with this errno, or by running out of memory
    // (std::bad_alloc) where it is ENOMEM.
    struct ListFailure {
        int afterEntries = 0;
        int error = 0;
    };
    std::optional<ListFailure> listFailure;

    [[nodiscard]] int listCurrentFolder(FolderListing& out, Listed what) override;

    // Linux folder the program runs from; empty: the test program's own.
    std::string programFolder;
    // The user's configuration folder (XDG_CONFIG_HOME) when set: where the
    // settings go unless the program's folder is the user's own.
    std::string configHome;
    // The user's state folder (XDG_STATE_HOME) when set: where the records
    // of runs go.
    std::string stateHome;
    // When set, this many whole-file writes go through; the next ones get
    // half their bytes out and then find the disk full.
    std::optional<int> fullAfterWrites;
    // Called as each whole-file write starts.
    std::function<void()> onWrite;

    [[nodiscard]] int readLastWrite(const std::string& name, FileTime& out) override;
    [[nodiscard]] int readLastWriteAndIdentity(const std::string& name, FileTime& out, FileIdentity& identity) override;
    [[nodiscard]] LastWriteMove moveLastWrite(const std::string& name, const LastWriteNext& next) override;
    // Called between the two steps of a change of case, the file under its
    // temporary name, on the run's own thread.
    std::function<void(const std::string& temporary)> betweenCaseSteps;
    [[nodiscard]] int renameNoReplaceLeftAt(const std::string& oldName, const std::string& newName,
                                            std::string& leftAt) override;
    [[nodiscard]] int writeLastWriteIf(const std::string& name, const FileTime& time,
                                       const std::function<bool(const FileIdentity&)>& shouldWrite) override;
    [[nodiscard]] int writeLastWriteChecked(const std::string& name, const FileTime& time,
                                            const LastWriteCheck& shouldWrite) override;
    [[nodiscard]] std::int64_t utcToLocal(std::int64_t utcSeconds) override;
    [[nodiscard]] LocaleTimeFormats localeTimeFormats() override;
    [[nodiscard]] std::string programFile() override;
    [[nodiscard]] std::optional<std::string> environment(const std::string& name) override;

protected:
    [[nodiscard]] int enterFolder(const FolderPath& folder) override;
    [[nodiscard]] int writeFileBytes(int fd, const std::string& bytes) override;
    [[nodiscard]] const dirent* readEntry(DIR* folder) override;

private:
    int entriesRead_ = 0;
    static Config configFor(const std::string& driveD, const std::string& driveE, const std::string& start);
};

}  // namespace stampwell::test
