/*
 * Lists one folder level, reads it into a map of name to content with a marker for subfolders, and
 * makes such a map real again. Reading does not descend, so a subfolder's own entries are not
 * recorded.
 */
#include "support/FolderContents.h"

#include "platform/FolderStream.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace stampwell::test {

// Names come in the order the file system gives them, so a caller that compares lists must sort.
std::vector<std::string> FolderContents::names(const std::string& path)
{
    std::vector<std::string> names;
    const FolderStream dir(::opendir(path.c_str()));
    if (!dir)
        throw std::runtime_error("cannot list " + path);
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    return names;
}

FolderContents::Entries FolderContents::read(const std::string& path)
{
    Entries entries;
    for (const std::string& name : names(path)) {
        const std::string full = path + "/" + name;
        struct stat st {};
        // lstat does not follow links, so a link to a folder is not recorded as a folder.
        if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            entries[name] = Folder;
            continue;
        }
        std::ifstream in(full, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        entries[name] = content.str();
    }
    return entries;
}

void FolderContents::write(const std::string& path, const Entries& entries)
{
    for (const auto& [name, content] : entries) {
        const std::string full = path + "/" + name;
        if (content == Folder) {
            // Fails when the name already exists, whereas an existing file is overwritten below.
            if (::mkdir(full.c_str(), 0755) != 0)
                throw std::runtime_error("cannot make folder " + full);
            continue;
        }
        std::ofstream out(full, std::ios::binary);
        out << content;
        if (!out)
            throw std::runtime_error("cannot write " + full);
    }
}

}  // namespace stampwell::test
