#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/WholeFileStore.h"

namespace stampwell {

class IniBuffer;

// An INI file bound to a Linux path (bytes). Binding touches nothing. The
// first read reads the file once, and every read is answered from it; the
// writes are kept until UpdateFile puts them all into the file with one
// replacement, so the file on disk is always either the one before the save
// or the one after it, whole.
class IniFile {
public:
    IniFile(WholeFileStore& files, std::string path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& path() const { return path_; }

    // The key's value, or the default when the file, the section or the key
    // is missing or the file cannot be read.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback);
    // The key's value as a whole number (IniInteger), or the default.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback);

    // Set the key, creating the section and the key as needed, when the
    // file is next updated; reads see it at once.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);

    // Reads the file as it is now (other programs' changes kept), sets every
    // key written since the last update and replaces the file once, making
    // its missing folders. A file that already holds every value is left as
    // it is. A failed update raises "Unable to write to <path>", the path as
    // the platform shows it, and leaves the file as it was.
    void UpdateFile();

private:
    struct Write {
        std::string section;
        std::string key;
        std::string value;
    };

    IniBuffer& loaded();
    [[noreturn]] void failWrite() const;

    WholeFileStore& files_;
    std::string path_;
    std::unique_ptr<IniBuffer> loaded_;  // the file as the first read found it
    std::vector<Write> writes_;
};

}  // namespace stampwell
