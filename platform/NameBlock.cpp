#include "platform/NameBlock.h"

#include <stdexcept>

namespace stampwell {

void NameBlock::add(std::string_view name)
{
    const std::size_t need = name.size() + 1;
    if (need > ChunkSize)
        throw std::length_error("name too long for a name block");
    if (chunks_.empty() || ChunkSize - chunks_.back().used < need) {
        if (chunks_.size() >= (std::size_t{1} << (32 - ChunkBits)))
            throw std::length_error("name block full");
        Chunk chunk;
        chunk.bytes = std::make_unique_for_overwrite<char[]>(ChunkSize + Slack);
        std::memset(chunk.bytes.get() + ChunkSize, 0, Slack);
        chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_.back();
    std::memcpy(chunk.bytes.get() + chunk.used, name.data(), name.size());
    chunk.bytes[chunk.used + name.size()] = '\0';
    chunk.used += static_cast<std::uint32_t>(need);
    ++added_;
}

void NameBlock::setRowsAsAdded()
{
    std::vector<Offset> rows;
    rows.reserve(added_);
    forEachAdded([&](Offset offset, std::string_view) { rows.push_back(offset); });
    rows_ = std::move(rows);
}

std::vector<std::string> NameBlock::rows() const
{
    std::vector<std::string> out;
    out.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        out.emplace_back(row(i));
    return out;
}

NameBlock NameBlock::of(const std::vector<std::string>& names)
{
    NameBlock block;
    for (const std::string& name : names)
        block.add(name);
    block.setRowsAsAdded();
    return block;
}

}  // namespace stampwell
