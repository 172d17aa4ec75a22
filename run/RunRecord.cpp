/*
 * Turns a run into the bytes of its record and back. appendFrame() lays out each frame; header()
 * puts the magic line and the run's own frame first, appendEntry() adds a frame per change, and
 * parse() walks them by their sizes until one fails its checks. The outcome at byte 8 lies before
 * the checksummed part, which begins at byte 12, so it can be patched in place and the frame still
 * passes. The offsets written and those read must stay the same.
 */
#include "run/RunRecord.h"

#include "run/RunChecksum.h"

#include <cstring>

namespace stampwell {

namespace {

// The fixed part of an entry: size, checksum, outcome, kind, flags, drive,
// device, inode, old and new seconds, old and new nanoseconds, the lengths
// of the two names. The names follow, and the entry is padded to 8 bytes.
constexpr std::size_t FixedBytes = 64;
// Zero is free for the run's own frame because RunEntry::Kind begins at 1.
constexpr std::uint8_t RunKind = 0;
// Bits of the flags byte; the frames of changes carry KnownIdentity at most, the run's own frame
// may carry both.
constexpr std::uint8_t StableInodes = 1;
constexpr std::uint8_t KnownIdentity = 2;

// Copies the value in the machine's own byte order. memcpy needs no alignment, but out must
// already reach at + sizeof value.
template <class T>
void put(std::string& out, std::size_t at, T value)
{
    std::memcpy(out.data() + at, &value, sizeof value);
}

// Checks no bounds: parse() calls it only once a whole fixed part is known to lie in the bytes.
template <class T>
T get(std::string_view in, std::size_t at)
{
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

void appendFrame(std::string& out, std::uint8_t kind, std::uint8_t flags, char drive, const FileIdentity& identity,
                 const FileTime& oldTime, const FileTime& newTime, std::string_view oldName, std::string_view newName,
                 std::uint32_t outcome)
{
    const std::size_t begin = out.size();
    // Rounds up to a multiple of 8: names of 5 and 8 bytes make 64 + 13 = 77, plus 7 is 84, cut
    // down to 80.
    const std::size_t size = (FixedBytes + oldName.size() + newName.size() + 7) & ~std::size_t{7};
    // The zeros matter: the padding and the unused byte 15 are checksummed with the rest.
    out.resize(begin + size, '\0');
    put<std::uint32_t>(out, begin + 0, static_cast<std::uint32_t>(size));
    put<std::uint32_t>(out, begin + 8, outcome);
    put<std::uint8_t>(out, begin + 12, kind);
    put<std::uint8_t>(out, begin + 13, flags);
    put<char>(out, begin + 14, drive);
    put<std::uint64_t>(out, begin + 16, identity.device);
    put<std::uint64_t>(out, begin + 24, identity.inode);
    put<std::int64_t>(out, begin + 32, oldTime.seconds);
    put<std::int64_t>(out, begin + 40, newTime.seconds);
    put<std::int32_t>(out, begin + 48, oldTime.nanoseconds);
    put<std::int32_t>(out, begin + 52, newTime.nanoseconds);
    put<std::uint32_t>(out, begin + 56, static_cast<std::uint32_t>(oldName.size()));
    put<std::uint32_t>(out, begin + 60, static_cast<std::uint32_t>(newName.size()));
    std::memcpy(out.data() + begin + FixedBytes, oldName.data(), oldName.size());
    std::memcpy(out.data() + begin + FixedBytes + oldName.size(), newName.data(), newName.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(out.data() + begin);
    // Must come last, since it covers each field from byte 12 on and the names with their padding.
    put<std::uint32_t>(out, begin + 4, RunChecksum::of(bytes + 12, size - 12));
}

}  // namespace

std::string RunRecord::header(const FileTime& start, std::uint32_t process, const FolderPath& folder,
                              const RunFolderFacts& facts)
{
    std::string out(Magic);
    // Folder names hold no "/": it joins them.
    std::string names;
    for (std::size_t i = 0; i < folder.names.size(); ++i) {
        if (i > 0)
            names += '/';
        names += folder.names[i];
    }
    const std::uint8_t flags =
        static_cast<std::uint8_t>((facts.stableInodes ? StableInodes : 0) | (facts.identity.known ? KnownIdentity : 0));
    // The run's frame has no use for a new time, so the process number travels in its seconds.
    FileTime processField;
    processField.seconds = process;
    // The count of names goes in as the new name. A folder without names joins to empty text,
    // which would split back into one empty name; the count "0" tells parse() not to split.
    appendFrame(out, RunKind, flags, folder.drive, facts.identity, start, processField, names,
                std::to_string(folder.names.size()), 0);
    return out;
}

void RunRecord::appendEntry(std::string& out, const RunEntry& entry)
{
    appendFrame(out, static_cast<std::uint8_t>(entry.kind), entry.identity.known ? KnownIdentity : 0, 0, entry.identity,
                entry.oldTime, entry.newTime, entry.oldName, entry.newName, entry.outcome.packed());
}

std::optional<RunRecord> RunRecord::parse(std::string_view bytes)
{
    if (bytes.substr(0, Magic.size()) != Magic)
        return std::nullopt;
    std::optional<RunRecord> record;
    // The condition keeps the fixed fields of the frame within the bytes before one of them is
    // read.
    for (std::size_t at = Magic.size(); at + FixedBytes <= bytes.size();) {
        const auto size = get<std::uint32_t>(bytes, at);
        // A size of at least FixedBytes also makes each round move forward, and at never passes
        // the end, so the subtraction cannot wrap.
        if (size < FixedBytes || size % 8 != 0 || size > bytes.size() - at)
            break;
        const auto* frame = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        if (get<std::uint32_t>(bytes, at + 4) != RunChecksum::of(frame + 12, size - 12))
            break;
        const auto oldLength = get<std::uint32_t>(bytes, at + 56);
        const auto newLength = get<std::uint32_t>(bytes, at + 60);
        // Added in 64 bits, as two 32-bit lengths could wrap to a small sum and pass.
        if (std::uint64_t{oldLength} + newLength > size - FixedBytes)
            break;
        const auto kind = get<std::uint8_t>(bytes, at + 12);
        const auto flags = get<std::uint8_t>(bytes, at + 13);
        FileIdentity identity;
        identity.device = get<std::uint64_t>(bytes, at + 16);
        identity.inode = get<std::uint64_t>(bytes, at + 24);
        identity.known = (flags & KnownIdentity) != 0;
        FileTime oldTime{get<std::int64_t>(bytes, at + 32), get<std::int32_t>(bytes, at + 48)};
        FileTime newTime{get<std::int64_t>(bytes, at + 40), get<std::int32_t>(bytes, at + 52)};
        const std::string_view oldName = bytes.substr(at + FixedBytes, oldLength);
        const std::string_view newName = bytes.substr(at + FixedBytes + oldLength, newLength);
        const auto outcome = get<std::uint32_t>(bytes, at + 8);
        if (!record) {
            // Without the run's own frame in front there is no folder for the entries to belong
            // to.
            if (kind != RunKind)
                return std::nullopt;
            record.emplace();
            record->start = oldTime;
            record->process = static_cast<std::uint32_t>(newTime.seconds);
            record->folder.drive = get<char>(bytes, at + 14);
            if (newName != "0") {
                std::size_t from = 0;
                for (;;) {
                    const std::size_t slash = oldName.find('/', from);
                    // For the last name slash is npos, and substr cuts the huge length to what is
                    // left: "a/b" gives "a", then "b".
                    record->folder.names.emplace_back(oldName.substr(from, slash - from));
                    if (slash == std::string_view::npos)
                        break;
                    from = slash + 1;
                }
            }
            record->folderFacts.identity = identity;
            record->folderFacts.stableInodes = (flags & StableInodes) != 0;
            record->ended = outcome == Ended;
            // For the run's own frame this is 8 bytes of magic line plus 8, so 16.
            record->endedOffset = at + OutcomeAt;
        } else if (kind == static_cast<std::uint8_t>(RunEntry::Kind::Date)
                   || kind == static_cast<std::uint8_t>(RunEntry::Kind::Name)) {
            RunEntry& entry = record->entries.emplace_back();
            entry.kind = static_cast<RunEntry::Kind>(kind);
            entry.identity = identity;
            entry.oldTime = oldTime;
            entry.newTime = newTime;
            entry.oldName = oldName;
            entry.newName = newName;
            entry.outcome = FileOutcome::unpacked(outcome);
            entry.outcomeOffset = at + OutcomeAt;
        } else {
            // An unknown kind, or a second run frame, ends the reading; the entries before it are
            // kept.
            break;
        }
        at += size;
    }
    return record;
}

namespace {

// Pending entries count because the change may have been made before its outcome was written, and
// those under a temporary name because their old name is gone.
std::size_t countOf(const std::vector<RunEntry>& entries, RunEntry::Kind kind)
{
    std::size_t n = 0;
    for (const RunEntry& entry : entries)
        if (entry.kind == kind
            && (entry.outcome.changed() || entry.outcome.kind == FileOutcome::Kind::Pending
                || entry.outcome.kind == FileOutcome::Kind::LeftUnderTemporary))
            ++n;
    return n;
}

}  // namespace

// A file not found never matches. Without stable inode numbers, or without a recorded identity,
// there is nothing to compare and the name it was found by has to do.
bool RunRecord::sameFile(const FileIdentity& recorded, const FileIdentity& found, bool stableInodes)
{
    if (!found.known)
        return false;
    if (!stableInodes || !recorded.known)
        return true;
    return recorded.device == found.device && recorded.inode == found.inode;
}

std::size_t RunRecord::datesChanged() const
{
    return countOf(entries, RunEntry::Kind::Date);
}

std::size_t RunRecord::namesChanged() const
{
    return countOf(entries, RunEntry::Kind::Name);
}

}  // namespace stampwell
