#pragma once

#include <map>
#include <string>
#include <vector>

namespace stampwell::test {

// A folder's entries as name -> content, the bytes of each name exactly as
// the directory gives them. A subfolder shows the content Folder.
class FolderContents {
public:
    using Entries = std::map<std::string, std::string>;
    static constexpr const char* Folder = "<folder>";

    static Entries read(const std::string& path);
    // The names of a folder's entries, "." and ".." left out, in the
    // directory's order.
    static std::vector<std::string> names(const std::string& path);
    // Creates the entries in the folder.
    static void write(const std::string& path, const Entries& entries);
};

}  // namespace stampwell::test
