/*
 * Orders folder entries and classifies names for the lists. The functions share no state, and a
 * sort given no collation builds the user's anew.
 */
#include "navigation/FileRows.h"

#include <algorithm>

#include "navigation/NameCollation.h"
#include "platform/Ascii.h"
#include "platform/LocaleReader.h"
#include "platform/SystemPath.h"

namespace stampwell {

void FileRows::sortFiles(NameBlock& files, const NameCollation* collation)
{
    if (collation)
        collation->sort(files);
    else
        NameCollation::user().sort(files);
}

std::string FileRows::userSortRule()
{
    // NameCollation::user() resolves its locale by this same call, so equal results stand for the
    // same collation.
    return LocaleReader::collationLocaleName("");
}

std::vector<std::string> FileRows::sortedFolders(std::vector<std::string> folders, const NameCollation* collation)
{
    if (collation)
        collation->sort(folders);
    else
        NameCollation::user().sort(folders);
    return folders;
}

bool FileRows::isExecutableName(std::string_view name)
{
    const auto dot = name.rfind('.');
    // The last dot must start the final four characters: "setup.exe" gives 9 - 5 = 4 and goes on,
    // "a.jpeg" gives 6 - 1 = 5 and fails. A bare ".exe" passes.
    if (dot == std::string_view::npos || name.size() - dot != 4)
        return false;
    char ext[4];
    for (std::size_t i = 0; i < 4; ++i)
        ext[i] = ascii::lower(name[dot + i]);
    const std::string_view e(ext, 4);
    return e == ".exe" || e == ".com" || e == ".bat" || e == ".pif";
}

bool FileRows::sameFolder(const std::string& a, const std::string& b, bool caseSensitive)
{
    return caseSensitive ? a == b : ascii::equalsIgnoringCase(a, b);
}

}  // namespace stampwell
