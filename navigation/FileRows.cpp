#include "navigation/FileRows.h"

#include <algorithm>

#include "navigation/NameCollation.h"
#include "platform/SystemPath.h"

namespace stampwell {

namespace {

std::vector<std::string> sorted(std::vector<std::string> names, const NameCollation* collation)
{
    if (collation) {
        collation->sort(names);
    } else {
        NameCollation::user().sort(names);
    }
    return names;
}

}  // namespace

std::vector<std::string> FileRows::listedFiles(const std::vector<FolderEntry>& entries)
{
    return listedFiles(entries, nullptr);
}

std::vector<std::string> FileRows::listedFolders(const std::vector<FolderEntry>& entries)
{
    return listedFolders(entries, nullptr);
}

std::vector<std::string> FileRows::listedFiles(const std::vector<FolderEntry>& entries,
                                               const NameCollation* collation)
{
    std::vector<std::string> names;
    names.reserve(entries.size());
    constexpr std::uint32_t leftOut = attr::Hidden | attr::System | attr::Directory;
    for (const FolderEntry& e : entries)
        if ((e.attributes & leftOut) == 0)
            names.push_back(e.name);
    return sorted(std::move(names), collation);
}

std::vector<std::string> FileRows::listedFolders(const std::vector<FolderEntry>& entries,
                                                 const NameCollation* collation)
{
    std::vector<std::string> names;
    for (const FolderEntry& e : entries)
        if ((e.attributes & attr::Directory) && !(e.attributes & (attr::Hidden | attr::System))
            && e.name != "." && e.name != "..")
            names.push_back(e.name);
    return sorted(std::move(names), collation);
}

bool FileRows::isExecutableName(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        c = SystemPath::lower(c);
    return ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".pif";
}

bool FileRows::lessIgnoringCase(const std::string& a, const std::string& b)
{
    return NameCollation::lessAsciiIgnoringCase(a, b);
}

bool FileRows::sameFolder(const std::string& a, const std::string& b, bool caseSensitive)
{
    return caseSensitive ? a == b : SystemPath::equalsIgnoringAsciiCase(a, b);
}

}  // namespace stampwell
