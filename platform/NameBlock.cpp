#include "platform/NameBlock.h"

#include <stdexcept>

namespace stampwell {

void NameBlock::add(std::string_view name)
{
    if (rereading_) {
        if (rereadAgrees(name))
            return;
        keepAgreed();
    }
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

void NameBlock::beginReread()
{
    rereading_ = true;
    agreed_ = 0;
    cursorChunk_ = 0;
    cursorAt_ = 0;
}

bool NameBlock::endReread()
{
    if (!rereading_)
        return false;
    if (agreed_ == added_) {
        rereading_ = false;
        return true;
    }
    keepAgreed();  // fewer names than before
    return false;
}

bool NameBlock::rereadAgrees(std::string_view name)
{
    if (agreed_ == added_)
        return false;
    const char* earlier = chunks_[cursorChunk_].bytes.get() + cursorAt_;
    if (std::strncmp(earlier, name.data(), name.size()) != 0 || earlier[name.size()] != '\0')
        return false;
    ++agreed_;
    cursorAt_ += static_cast<std::uint32_t>(name.size() + 1);
    if (cursorAt_ == chunks_[cursorChunk_].used) {
        ++cursorChunk_;
        cursorAt_ = 0;
    }
    return true;
}

// The names that agreed stay where they are; those after them and the rows
// go, and the re-read is over.
void NameBlock::keepAgreed()
{
    rereading_ = false;
    std::vector<Offset>().swap(rows_);
    if (agreed_ == added_)
        return;
    chunks_.resize(cursorChunk_ + 1);
    chunks_.back().used = cursorAt_;
    if (cursorAt_ == 0)
        chunks_.pop_back();
    added_ = agreed_;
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
