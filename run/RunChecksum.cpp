/*
 * Computes a CRC-32C four bytes at a time from tables built at first use, and takes the last one
 * to three bytes singly.
 */
#include "run/RunChecksum.h"

#include <array>

namespace stampwell {

namespace {

// Four tables, so that four bytes are taken per step.
struct Tables {
    std::array<std::array<std::uint32_t, 256>, 4> t{};
    Tables()
    {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? (c >> 1) ^ 0x82F63B78u : c >> 1;
            t[0][i] = c;
        }
        // t[k][b] is what byte b leaves in the checksum after k more zero bytes, so each table is
        // one byte step on from the one before.
        for (std::uint32_t i = 0; i < 256; ++i)
            for (std::size_t k = 1; k < 4; ++k)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff];
    }
};

const Tables& tables()
{
    static const Tables made;
    return made;
}

}  // namespace

std::uint32_t RunChecksum::of(const unsigned char* bytes, std::size_t size)
{
    const auto& t = tables().t;
    std::uint32_t c = 0xffffffffu;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        c ^= static_cast<std::uint32_t>(bytes[i]) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8)
            | (static_cast<std::uint32_t>(bytes[i + 2]) << 16) | (static_cast<std::uint32_t>(bytes[i + 3]) << 24);
        // The first of the four bytes has three more behind it and takes t[3]; the last has none
        // and takes t[0].
        c = t[3][c & 0xff] ^ t[2][(c >> 8) & 0xff] ^ t[1][(c >> 16) & 0xff] ^ t[0][c >> 24];
    }
    for (; i < size; ++i)
        c = (c >> 8) ^ t[0][(c ^ bytes[i]) & 0xff];
    return ~c;
}

}  // namespace stampwell
