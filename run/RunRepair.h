#pragma once

#include "platform/Folders.h"
#include "platform/Renames.h"
#include "platform/RunRecords.h"

#include <cstddef>
#include <string>
#include <vector>

namespace stampwell {

// At start: the runs that never ended (killed, crashed) and that no running
// copy holds. A change of case cut short between its two steps left its
// file under a temporary name ("…~stampwell-xxxxxx"): the file gets the
// name the run wanted, else, where that is taken, its old name, else it
// keeps the temporary name and the report names it. The run then counts as
// ended, and Undo takes it back as any other.
class RunRepair {
public:
    struct Stuck {
        FolderPath folder;
        std::string name;  // the temporary name the file keeps
    };
    struct Report {
        std::size_t repaired = 0;
        std::vector<Stuck> stuck;
    };

    // The current folder stays as it was.
    [[nodiscard]] static Report repair(Folders& folders, Renames& renames, RunRecords& records);

    // Whether a name is the temporary name a change of case gives oldName.
    [[nodiscard]] static bool isTemporaryOf(const std::string& name, const std::string& oldName);
};

}  // namespace stampwell
