#pragma once

#include "platform/FileDescriptor.h"
#include "platform/RunRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace stampwell {

// A record file being written, mapped into memory: an entry costs a copy,
// not a system call, and what is copied is the file's as soon as it is
// there, so a killed program leaves it whole up to its last entry. Room is
// allocated ahead on the disk (posix_fallocate) and the mapping grown with
// it; finish() cuts the file to what was written.
class MappedRunRecord : public RunRecordFile {
public:
    // fd: the record, open for reading and writing and held (flock);
    // folder: the store's folder, where it has the name `name`.
    MappedRunRecord(FileDescriptor fd, FileDescriptor folder, std::string name);
    ~MappedRunRecord() override;
    MappedRunRecord(const MappedRunRecord&) = delete;
    MappedRunRecord& operator=(const MappedRunRecord&) = delete;

    [[nodiscard]] bool append(const char* bytes, std::size_t size, std::uint64_t& offset) override;
    void patch(std::uint64_t offset, std::uint32_t value) override;
    void finish() override;
    void discard() override;
    [[nodiscard]] const std::string& name() const override { return name_; }

private:
    [[nodiscard]] bool grow(std::size_t needed);

    FileDescriptor fd_;
    FileDescriptor folder_;
    std::string name_;
    char* map_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace stampwell
