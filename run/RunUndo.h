#pragma once

#include "platform/FileDates.h"
#include "platform/Folders.h"
#include "platform/Renames.h"
#include "platform/RunRecords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace stampwell {

// Takes back the last recorded run, newest change first. A name goes back
// only where the new name still names the file the run renamed and the old
// name is free; it never replaces another file. A date goes back only where
// the file, found by its present name, is the one the run dated and still
// has exactly the date the run gave it. Whatever else is left as it is. The
// undone run leaves the record; a run whose folder cannot be entered stays
// in it, for a later undo.
class RunUndo {
public:
    // The run that Undo would take back.
    struct Summary {
        std::string record;
        FileTime start;  // when it began, UTC
        FolderPath folder;
        std::size_t dates = 0;  // how many dates and names it changed
        std::size_t names = 0;
    };

    // Why a file was left.
    enum class Reason { ChangedSince, Removed, NameTaken };
    struct Left {
        std::string name;  // the file's present name in the run's folder
        Reason reason = Reason::ChangedSince;
    };

    struct Report {
        FolderPath folder;
        std::size_t dates = 0;  // dates and names put back
        std::size_t names = 0;
        std::vector<Left> left;
        // 0, or why the run's folder or its record could not be reached
        // (the run then stays in the record).
        int error = 0;
    };

    RunUndo(Folders& folders, FileDates& dates, Renames& renames, RunRecords& records);

    // Whether a recorded run is left that no running copy holds.
    [[nodiscard]] bool available();
    // The newest such run.
    [[nodiscard]] std::optional<Summary> last();
    // Takes a run back. The current folder stays as it was.
    [[nodiscard]] Report undo(const std::string& record);

    // The reason as the program shows it.
    [[nodiscard]] static const char* reasonText(Reason reason);

private:
    Folders& folders_;
    FileDates& dates_;
    Renames& renames_;
    RunRecords& records_;
};

}  // namespace stampwell
