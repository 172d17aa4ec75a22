#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/NameBlock.h"

namespace stampwell {

class NameCollation;

// What the file list and the folder list take from a folder's entries.
class FileRows {
public:
    // The listed files as rows, sorted alphabetically without regard to
    // case in the user's collation (null) or a given one. Names stay the
    // exact bytes.
    static void sortFiles(NameBlock& files, const NameCollation* collation = nullptr);
    // What the user's order depends on besides the names (the collation's
    // locale): rows sorted under the same rule need no sort again.
    static std::string userSortRule();
    // The listed sub-folders, sorted the same way.
    static std::vector<std::string> sortedFolders(std::vector<std::string> folders,
                                                  const NameCollation* collation = nullptr);

    // True for the extensions that get the executable glyph.
    static bool isExecutableName(std::string_view name);

    // Whether two folder paths name the same folder: exactly equal on a
    // volume with case-sensitive names, equal ignoring ASCII case elsewhere.
    static bool sameFolder(const std::string& a, const std::string& b, bool caseSensitive);
};

}  // namespace stampwell
