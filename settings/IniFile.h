#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/Platform.h"

namespace stampwell {

// An INI file bound to a path. Binding touches nothing; every read and every
// write is a separate access to the file, and nothing is held open between
// them. A write replaces the whole file at once, so the file on disk is
// always either the one before the write or the one after it.
class IniFile {
public:
    IniFile(Platform& platform, std::string path);

    const std::string& path() const { return path_; }

    // The key's value, or the default when the file, the section or the key
    // is missing or the file cannot be read.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback);
    // The key's value as a whole number (IniInteger), or the default.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback);

    // Create the file, the section and the key as needed. A failed write
    // raises "Unable to write to <path>" and leaves the file as it was.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);

private:
    [[noreturn]] void failWrite() const;

    Platform& platform_;
    std::string path_;
};

}  // namespace stampwell
