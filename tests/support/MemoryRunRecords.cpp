/*
 * Keeps run records in a map from name to shared bytes, in place of files on disk. Creating or
 * taking a record hands out an object that marks it held, and a second take is refused until that
 * object is destroyed. The objects share ownership of the bytes but only refer to the map, so the
 * store must outlive any use of discard() or remove().
 */
#include "MemoryRunRecords.h"

#include "platform/ErrorCodes.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace stampwell::test {

namespace {

class MemoryFile : public RunRecordFile {
public:
    // name is moved from by the time stored_ is set, so the lookup uses name_; this relies on
    // name_ being declared before stored_. The record must already be in the map, or at() throws.
    MemoryFile(std::map<std::string, std::shared_ptr<MemoryRunRecords::Stored>>& records, std::string name)
        : records_(records), name_(std::move(name)), stored_(records_.at(name_))
    {
        stored_->held = true;
    }
    ~MemoryFile() override { stored_->held = false; }
    bool append(const char* bytes, std::size_t size, std::uint64_t& offset) override
    {
        // The offset is where the new bytes begin: with 10 bytes stored, appending 5 gives offset
        // 10 and a size of 15. A later patch() can use it.
        offset = stored_->bytes.size();
        stored_->bytes.append(bytes, size);
        return true;
    }
    void patch(std::uint64_t offset, std::uint32_t value) override
    {
        // Overwrites four bytes in the machine's byte order and never lengthens the record: with
        // 15 bytes, offset 11 is the last that fits and 12 is ignored.
        if (offset + 4 <= stored_->bytes.size())
            std::memcpy(stored_->bytes.data() + offset, &value, 4);
    }
    void finish() override {}
    // Only the name goes from the map; stored_ keeps the bytes alive, so the destructor can still
    // clear held.
    void discard() override { records_.erase(name_); }
    const std::string& name() const override { return name_; }

private:
    std::map<std::string, std::shared_ptr<MemoryRunRecords::Stored>>& records_;
    std::string name_;
    std::shared_ptr<MemoryRunRecords::Stored> stored_;
};

class MemoryHeld : public HeldRunRecord {
public:
    MemoryHeld(std::map<std::string, std::shared_ptr<MemoryRunRecords::Stored>>& records, std::string name,
               bool readBytes)
        : records_(records), name_(std::move(name)), stored_(records_.at(name_))
    {
        stored_->held = true;
        // Without readBytes, bytes() stays empty, though patch() still reaches the stored record.
        if (readBytes)
            bytes_ = stored_->bytes;
    }
    ~MemoryHeld() override { stored_->held = false; }
    const std::string& bytes() const override { return bytes_; }
    void patch(std::uint64_t offset, std::uint32_t value) override
    {
        // The record and the copy read from it are checked and patched separately, so bytes()
        // shows the new value when it was read.
        if (offset + 4 <= stored_->bytes.size())
            std::memcpy(stored_->bytes.data() + offset, &value, 4);
        if (offset + 4 <= bytes_.size())
            std::memcpy(bytes_.data() + offset, &value, 4);
    }
    int remove() override
    {
        records_.erase(name_);
        return 0;
    }

private:
    std::map<std::string, std::shared_ptr<MemoryRunRecords::Stored>>& records_;
    std::string name_;
    std::shared_ptr<MemoryRunRecords::Stored> stored_;
    std::string bytes_;
};

}  // namespace

int MemoryRunRecords::createRecord(std::unique_ptr<RunRecordFile>& out)
{
    // Refused before a number is used, so the next success continues the sequence without a gap.
    if (refuseWith != 0)
        return refuseWith;
    char name[32];
    // The zeros make the map's text order the order of creation: "00000009.run" sorts before
    // "00000010.run". Numbers of removed records are not used again.
    std::snprintf(name, sizeof name, "%08d.run", next_++);
    records[name] = std::make_shared<Stored>();
    out = std::make_unique<MemoryFile>(records, name);
    return syserr::Success;
}

// Held records are listed too.
int MemoryRunRecords::listRecords(std::vector<RunRecordInfo>& out)
{
    out.clear();
    for (const auto& [name, stored] : records)
        out.push_back({name, stored->bytes.size()});
    return syserr::Success;
}

int MemoryRunRecords::takeRecord(const std::string& name, bool readBytes, std::unique_ptr<HeldRunRecord>& out)
{
    const auto found = records.find(name);
    if (found == records.end())
        return syserr::FileNotFound;
    // A test can set held on a record itself to play a run that is still going on. On either
    // refusal, out is left as it was.
    if (found->second->held)
        return syserr::SharingViolation;
    out = std::make_unique<MemoryHeld>(records, name, readBytes);
    return syserr::Success;
}

FileIdentity MemoryRunRecords::nameIdentity(const std::string& name)
{
    FileIdentity identity;
    struct stat st {};
    // A name that cannot be looked at gives the identity as constructed; a link is identified as
    // itself, not by its target.
    if (::fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return identity;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.known = true;
    return identity;
}

RunFolderFacts MemoryRunRecords::currentFolderFacts()
{
    return folderFacts;
}

}  // namespace stampwell::test
