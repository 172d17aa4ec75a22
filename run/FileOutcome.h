#pragma once

#include <cstdint>

namespace stampwell {

// What a run did to one file, as its passes tell it and its record keeps it.
struct FileOutcome {
    enum class Kind : std::uint8_t {
        Pending = 0,             // about to change: the run ended before it told
        Unchanged = 1,           // nothing to do (the date or the name was already so)
        DateChanged = 2,         // the new last-write time is written
        Renamed = 3,             // the file has its new name
        Failed = 4,              // the system refused; code tells why
        LeftUnderTemporary = 5,  // a change of case stopped between its two steps
    };
    Kind kind = Kind::Pending;
    int code = 0;  // the Windows system error code of a failure

    // Packed into four bytes, as the record patches them in place.
    [[nodiscard]] std::uint32_t packed() const
    {
        return static_cast<std::uint32_t>(kind) | (static_cast<std::uint32_t>(code & 0xffffff) << 8);
    }
    [[nodiscard]] static FileOutcome unpacked(std::uint32_t value)
    {
        return FileOutcome{static_cast<Kind>(value & 0xff), static_cast<int>(value >> 8)};
    }
    [[nodiscard]] bool changed() const { return kind == Kind::DateChanged || kind == Kind::Renamed; }
};

}  // namespace stampwell
