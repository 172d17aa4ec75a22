#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stampwell {

// Many names in few blocks of bytes: each name's bytes followed by a NUL,
// found by a 32-bit offset. A folder of a million files costs its names'
// bytes plus four bytes a row, not a string and a heap block per name.
// Names are added in any order; the rows are then set as a sequence of
// offsets (the sorted order, usually).
class NameBlock {
public:
    using Offset = std::uint32_t;

    NameBlock() = default;
    NameBlock(NameBlock&&) noexcept = default;
    NameBlock& operator=(NameBlock&&) noexcept = default;

    // Adds a name (no NUL in it, shorter than 64 KiB); it is no row until
    // the rows are set.
    void add(std::string_view name);

    // A re-read of the same source: the names added from here on are taken
    // against the ones added before, in order, and none is stored while
    // they agree. From the first one that differs the block shows the names
    // before it and goes on as add() does, with no rows; the earlier names
    // after that point and the rows are kept aside (not copied) until the
    // re-read ends, so that one that cannot be finished can be undone.
    void beginReread();
    // Ends a re-read: true when it met just the names added before, in the
    // same order, and the rows stand as they were; otherwise the block holds
    // the names of the re-read and no rows, and what was kept aside goes.
    bool endReread();
    // Gives up a re-read that could not be finished (the source failed
    // midway): the block holds again just the names and rows it held when
    // the re-read began. Without a re-read under way the block is emptied.
    // Allocates nothing, so it may follow a want of memory.
    void abandonReread() noexcept;
    std::size_t added() const { return added_; }
    // Calls f(offset, name) for every name added, in the order added.
    template <class F>
    void forEachAdded(F&& f) const
    {
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const char* base = chunks_[c].bytes.get();
            for (std::uint32_t at = 0; at < chunks_[c].used;) {
                const std::size_t length = std::strlen(base + at);
                f(static_cast<Offset>((c << ChunkBits) | at), std::string_view(base + at, length));
                at += static_cast<std::uint32_t>(length + 1);
            }
        }
    }
    // The NUL-terminated name at an offset; at least 8 bytes may be read
    // from any byte of it.
    const char* at(Offset offset) const
    {
        return chunks_[offset >> ChunkBits].bytes.get() + (offset & (ChunkSize - 1));
    }

    // The rows, as offsets of added names.
    void setRows(std::vector<Offset> rows) { rows_ = std::move(rows); }
    // The added names as rows, in the order added.
    void setRowsAsAdded();
    std::size_t size() const { return rows_.size(); }
    std::string_view row(std::size_t i) const
    {
        const char* p = at(rows_[i]);
        return {p, std::strlen(p)};
    }
    std::vector<std::string> rows() const;
    static NameBlock of(const std::vector<std::string>& names);

private:
    static constexpr unsigned ChunkBits = 16;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;
    // Bytes past a chunk's end, so that 8 bytes can be read from any name.
    static constexpr std::uint32_t Slack = 8;
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::uint32_t used = 0;
    };
    bool rereadAgrees(std::string_view name);
    void keepAgreed();

    // What a re-read that met a differing name set aside: the earlier names
    // after the agreed ones (the rest of the cursor's chunk copied, the
    // chunks after it moved) and the rows, and how much of the last chunk
    // kept was used.
    struct SetAside {
        std::size_t added = 0;
        std::size_t chunk = 0;
        std::uint32_t at = 0;
        std::uint32_t chunkUsed = 0;
        std::uint32_t keptUsed = 0;
        std::unique_ptr<char[]> tail;
        std::vector<Chunk> chunks;
        std::vector<Offset> rows;
    };

    std::vector<Chunk> chunks_;
    std::size_t added_ = 0;
    std::vector<Offset> rows_;
    // The re-read: whether one is going on with no name differing yet, how
    // many names agreed, and where the next earlier name stands.
    bool rereading_ = false;
    std::size_t agreed_ = 0;
    std::size_t cursorChunk_ = 0;
    std::uint32_t cursorAt_ = 0;
    std::unique_ptr<SetAside> aside_;
};

}  // namespace stampwell
