/*
 * Turns a folder into comparable text: a walk from the top puts one line per entry into a map
 * keyed by relative path, and the map's order, not the directory's, fixes the order of the text.
 */
#include "support/FolderState.h"

#include "support/FolderContents.h"

#include <map>
#include <stdexcept>
#include <sys/stat.h>

namespace stampwell::test {

namespace {

std::string line(const std::string& name, const struct stat& st)
{
    // The mode comes out in decimal, so 0755 reads 493. The change time also shows a write whose
    // last-write time was set back afterwards.
    const char kind = S_ISDIR(st.st_mode) ? 'd' : S_ISREG(st.st_mode) ? 'f' : S_ISLNK(st.st_mode) ? 'l' : '?';
    const auto time = [](const timespec& t) { return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec); };
    return name + " " + kind + " " + std::to_string(st.st_mode & 07777) + " " + std::to_string(st.st_size) + " "
        + time(st.st_mtim) + " " + time(st.st_ctim) + "\n";
}

void collect(const std::string& path, const std::string& relative, std::map<std::string, std::string>& lines)
{
    struct stat st {};
    // lstat describes a link itself, so a link to a folder gets one line and is not walked into.
    if (::lstat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot look at " + path);
    lines[relative] = line(relative, st);
    if (!S_ISDIR(st.st_mode))
        return;
    // The top's "." is dropped from the paths below it: "a", then "a/b".
    for (const std::string& name : FolderContents::names(path))
        collect(path + "/" + name, relative == "." ? name : relative + "/" + name, lines);
}

}  // namespace

std::string FolderState::read(const std::string& path)
{
    std::map<std::string, std::string> lines;
    collect(path, ".", lines);
    std::string text;
    for (const auto& [name, entry] : lines)
        text += entry;
    return text;
}

}  // namespace stampwell::test
