#include "navigation/FileRows.h"

#include <algorithm>

#include "platform/SystemPath.h"

namespace stampwell {

namespace {

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end(), FileRows::lessIgnoringCase);
    return names;
}

}  // namespace

std::vector<std::string> FileRows::listedFiles(const std::vector<FolderEntry>& entries)
{
    std::vector<std::string> names;
    names.reserve(entries.size());
    constexpr std::uint32_t leftOut = attr::Hidden | attr::System | attr::Directory;
    for (const FolderEntry& e : entries)
        if ((e.attributes & leftOut) == 0)
            names.push_back(e.name);
    return sorted(std::move(names));
}

std::vector<std::string> FileRows::listedFolders(const std::vector<FolderEntry>& entries)
{
    std::vector<std::string> names;
    for (const FolderEntry& e : entries)
        if ((e.attributes & attr::Directory) && !(e.attributes & (attr::Hidden | attr::System))
            && e.name != "." && e.name != "..")
            names.push_back(e.name);
    return sorted(std::move(names));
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
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(SystemPath::lower(a[i]));
        const auto y = static_cast<unsigned char>(SystemPath::lower(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool FileRows::sameFolder(const std::string& a, const std::string& b, bool caseSensitive)
{
    return caseSensitive ? a == b : SystemPath::equalsIgnoringAsciiCase(a, b);
}

}  // namespace stampwell
