#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace stampwell {

class NameCollation;

// What the file list and the folder list take from a folder's entries.
class FileRows {
public:
    // Normal files only (no hidden, system or folder entries), sorted
    // alphabetically without regard to case, in the user's collation. Names
    // stay the exact bytes.
    static std::vector<std::string> listedFiles(const std::vector<FolderEntry>& entries);

    // Sub-folders without hidden and system ones, sorted the same way.
    static std::vector<std::string> listedFolders(const std::vector<FolderEntry>& entries);

    // The same, in a given collation; null for the user's.
    static std::vector<std::string> listedFiles(const std::vector<FolderEntry>& entries,
                                                const NameCollation* collation);
    static std::vector<std::string> listedFolders(const std::vector<FolderEntry>& entries,
                                                  const NameCollation* collation);

    // True for the extensions that get the executable glyph.
    static bool isExecutableName(const std::string& name);

    // The order of the C locale: names by their ASCII lower-case bytes,
    // then by the bytes themselves so that the order never depends on the
    // directory's.
    static bool lessIgnoringCase(const std::string& a, const std::string& b);

    // Whether two folder paths name the same folder: exactly equal on a
    // volume with case-sensitive names, equal ignoring ASCII case elsewhere.
    static bool sameFolder(const std::string& a, const std::string& b, bool caseSensitive);
};

}  // namespace stampwell
