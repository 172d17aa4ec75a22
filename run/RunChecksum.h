#pragma once

#include <cstddef>
#include <cstdint>

namespace stampwell {

// CRC-32C of a record entry's bytes: tells a whole entry from one that a
// killed run or a power cut left half written.
class RunChecksum {
public:
    [[nodiscard]] static std::uint32_t of(const unsigned char* bytes, std::size_t size);
};

}  // namespace stampwell
