#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace stampwell {

// What the file list and the folder list take from a folder's entries.
class FileRows {
public:
    // Normal files only (no hidden, system or folder entries), sorted
    // alphabetically without regard to case. Names stay the exact bytes.
    static std::vector<std::string> listedFiles(const std::vector<FolderEntry>& entries);

    // Sub-folders without hidden and system ones, sorted the same way.
    static std::vector<std::string> listedFolders(const std::vector<FolderEntry>& entries);

    // True for the extensions that get the executable glyph.
    static bool isExecutableName(const std::string& name);

    // Orders names by their ASCII lower-case bytes, then by the bytes
    // themselves so that the order never depends on the directory's.
    static bool lessIgnoringCase(const std::string& a, const std::string& b);

    // Whether two folder paths name the same folder: exactly equal on a
    // volume with case-sensitive names, equal ignoring ASCII case elsewhere.
    static bool sameFolder(const std::string& a, const std::string& b, bool caseSensitive);
};

}  // namespace stampwell
