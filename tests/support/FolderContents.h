#pragma once

#include <map>
#include <string>

namespace stampwell::test {

// A folder's entries as name -> content, the bytes of each name exactly as
// the directory gives them. A subfolder shows the content Folder.
class FolderContents {
public:
    using Entries = std::map<std::string, std::string>;
    static constexpr const char* Folder = "<folder>";

    static Entries read(const std::string& path);
    // Creates the entries in the folder.
    static void write(const std::string& path, const Entries& entries);
};

}  // namespace stampwell::test
