#pragma once

#include <string>

namespace stampwell::test {

// A fresh folder under the system's temporary folder, removed with all its
// contents when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Creates a file with the given bytes as content and returns its path.
    std::string makeFile(const std::string& name, const std::string& content = {}) const;
    std::string makeFolder(const std::string& name) const;
    // Sets the file's modification time (seconds since the epoch, UTC).
    void setMtime(const std::string& name, long long seconds, long nanoseconds = 0) const;
    long long mtime(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace stampwell::test
