#include "navigation/FileRows.h"

#include <algorithm>

namespace stampwell {

namespace {

unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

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
        c = static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));
    return ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".pif";
}

bool FileRows::lessIgnoringCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = lowerAscii(static_cast<unsigned char>(a[i]));
        const unsigned char y = lowerAscii(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool FileRows::equalIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(static_cast<unsigned char>(a[i])) != lowerAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace stampwell
