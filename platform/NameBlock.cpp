#include "platform/NameBlock.h"

#include <algorithm>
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
    aside_.reset();
    rereading_ = true;
    agreed_ = 0;
    cursorChunk_ = 0;
    cursorAt_ = 0;
}

bool NameBlock::endReread()
{
    if (!rereading_) {
        aside_.reset();
        return false;
    }
    if (agreed_ == added_) {
        rereading_ = false;
        return true;
    }
    // Fewer names than before: those after the agreed ones and the rows go.
    rereading_ = false;
    std::vector<Offset>().swap(rows_);
    chunks_.resize(cursorAt_ > 0 ? cursorChunk_ + 1 : cursorChunk_);
    if (cursorAt_ > 0)
        chunks_.back().used = cursorAt_;
    added_ = agreed_;
    return false;
}

void NameBlock::abandonReread() noexcept
{
    if (rereading_) {
        // No name differed: nothing was stored, and the rows stand.
        rereading_ = false;
        return;
    }
    if (!aside_) {
        *this = NameBlock();
        return;
    }
    SetAside& aside = *aside_;
    // The chunks hold at least as many slots as before the re-read: putting
    // the earlier ones back allocates nothing. The re-read may have added to
    // the last chunk kept, beyond what it used.
    chunks_.resize(aside.tail ? aside.chunk + 1 : aside.chunk);
    if (!chunks_.empty())
        chunks_.back().used = aside.keptUsed;
    if (aside.tail) {
        Chunk& chunk = chunks_.back();
        std::memcpy(chunk.bytes.get() + aside.at, aside.tail.get(), aside.chunkUsed - aside.at);
        chunk.used = aside.chunkUsed;
    }
    for (Chunk& chunk : aside.chunks)
        chunks_.push_back(std::move(chunk));
    added_ = aside.added;
    rows_ = std::move(aside.rows);
    aside_.reset();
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
// are set aside until the re-read ends, and the block goes on as add() does.
void NameBlock::keepAgreed()
{
    // Everything that may fail to allocate comes first, so that a want of
    // memory leaves the block as it was for abandonReread.
    auto aside = std::make_unique<SetAside>();
    aside->added = added_;
    aside->chunk = cursorChunk_;
    aside->at = cursorAt_;
    const bool partChunk = cursorChunk_ < chunks_.size() && cursorAt_ > 0;
    const std::size_t firstMoved = partChunk ? cursorChunk_ + 1 : cursorChunk_;
    if (partChunk) {
        aside->chunkUsed = chunks_[cursorChunk_].used;
        aside->tail = std::make_unique_for_overwrite<char[]>(aside->chunkUsed - cursorAt_);
        std::memcpy(aside->tail.get(), chunks_[cursorChunk_].bytes.get() + cursorAt_, aside->chunkUsed - cursorAt_);
    }
    aside->chunks.reserve(chunks_.size() - std::min(firstMoved, chunks_.size()));

    for (std::size_t c = firstMoved; c < chunks_.size(); ++c)
        aside->chunks.push_back(std::move(chunks_[c]));
    aside->rows = std::move(rows_);
    rows_.clear();
    chunks_.resize(std::min(firstMoved, chunks_.size()));
    if (partChunk)
        chunks_.back().used = cursorAt_;
    if (!chunks_.empty())
        aside->keptUsed = chunks_.back().used;
    added_ = agreed_;
    rereading_ = false;
    aside_ = std::move(aside);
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
