/*
 * Lays out a copy of the three help files in an existing folder as an install would, taking them
 * from the folder that holds the built collection.
 */
#include "support/InstalledHelp.h"

#include <filesystem>

namespace stampwell::test {

void InstalledHelp::copy(const std::string& builtCollection, const std::string& folder)
{
    namespace fs = std::filesystem;
    const fs::path from = fs::path(builtCollection).parent_path();
    const fs::path to = folder;
    // copy_file makes no folders, so this one must exist before the index goes in.
    fs::create_directory(to / ".Stampwell");
    for (const char* name : {"Stampwell.qhc", "Stampwell.qch", ".Stampwell/fts"}) {
        fs::copy_file(from / name, to / name);
        // A copy gets the present time; the source's time is put back after it.
        fs::last_write_time(to / name, fs::last_write_time(from / name));
    }
}

}  // namespace stampwell::test
