#pragma once

#include "platform/FileDescriptor.h"
#include "platform/RunRecords.h"

#include <string>

namespace stampwell {

// A record taken from the store: open and held (flock) while this lives.
class TakenRunRecord : public HeldRunRecord {
public:
    TakenRunRecord(FileDescriptor fd, FileDescriptor folder, std::string name, std::string bytes);

    [[nodiscard]] const std::string& bytes() const override { return bytes_; }
    void patch(std::uint64_t offset, std::uint32_t value) override;
    [[nodiscard]] int remove() override;

private:
    FileDescriptor fd_;
    FileDescriptor folder_;
    std::string name_;
    std::string bytes_;
};

}  // namespace stampwell
