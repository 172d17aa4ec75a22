#include "platform/LinuxPlatform.h"

#include "platform/Ascii.h"
#include "platform/DosAttributes.h"
#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "platform/FileTimes.h"
#include "platform/FolderStream.h"
#include "platform/FolderWalk.h"
#include "platform/LinkText.h"
#include "platform/LinuxPath.h"
#include "platform/LocalTimeZone.h"
#include "platform/LocaleReader.h"
#include "platform/NoReplaceRename.h"
#include "platform/ReadOnlyMode.h"
#include "platform/SystemPath.h"
#include "platform/VolumeKind.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace stampwell {

namespace {

// A file of the system's (the mount table, a device's flag); "" when it
// cannot be read.
std::string readWholeFile(const std::string& path)
{
    std::string text;
    static_cast<void>(WholeFile::read(path, text));
    return text;
}

// The text of a link; "" when it is none or cannot be read.
std::string readLinkText(const std::string& path)
{
    std::string target;
    static_cast<void>(LinkText::read(AT_FDCWD, path, target));
    return target;
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinLinux(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The process's current folder, held open so that an attempt to move
// elsewhere that fails half-way can go back to it.
class PreviousFolder {
public:
    PreviousFolder() : fd_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

    [[nodiscard]] bool held() const { return fd_.valid(); }

    // Going back fails only when the search right on the folder held was
    // taken meanwhile; the error that made the caller go back is the one
    // to report.
    void goBack() const
    {
        if (fd_) {
            const bool restored = ::fchdir(fd_.get()) == 0;
            static_cast<void>(restored);
        }
    }

private:
    FileDescriptor fd_;
};

// Enters a Linux folder given as text, name by name, so that its length
// does not matter. With fileMeansFolder, a last name that is no folder (a
// file) enters the folder that holds it; "file/" still has to be a folder.
// 0 or the system error code that stopped it.
int enterLinuxFolder(const std::string& path, bool fileMeansFolder = false)
{
    if (path.empty())
        return syserr::FileNotFound;
    FolderWalkRules rules;
    rules.lastMayBeFile = fileMeansFolder && path.back() != '/';
    const WalkedFolder walked = FolderWalk::open(path[0] == '/' ? "/" : ".", LinuxPath::names(path), rules);
    if (walked.error)
        return walked.error;
    return ::fchdir(walked.folder.get()) == 0 ? syserr::Success : lastSystemError();
}

// The name a folder stores for `name`, ignoring ASCII case; `name` itself
// when it is stored so, or when nothing matches.
std::string storedCaseIn(int folder, const std::string& name)
{
    FileDescriptor listable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const FolderStream d = FolderStream::fromDescriptor(listable);
    if (!d)
        return name;
    std::string match;
    while (const dirent* e = ::readdir(d.get())) {
        if (name == e->d_name)
            return name;  // an exact match wins
        if (match.empty() && ascii::equalsIgnoringCase(name, e->d_name))
            match = e->d_name;
    }
    return match.empty() ? name : match;
}

// The process's current folder at any depth (glibc allocates what it
// needs); 0 or the system error code that says why it cannot be told.
int currentLinuxFolder(std::string& out)
{
    char* buf = ::getcwd(nullptr, 0);
    if (!buf)
        return lastSystemError();
    out = buf;
    std::free(buf);
    return syserr::Success;
}

// "/a/./b/../c" as "/a/c", on the text alone.
std::string lexicallyNormal(const std::string& path)
{
    std::string out;
    for (const std::string& name : SystemPath::resolve({}, LinuxPath::names(path)))
        out += "/" + name;
    return out.empty() ? "/" : out;
}

// fd: the object looked at, for a regular file's read-only attribute; -1
// where there is none (the mode then tells).
std::uint32_t attributesOf(mode_t mode, const char* name, int fd = -1)
{
    std::uint32_t a = 0;
    if (S_ISDIR(mode))
        a |= attr::Directory;
    else if (S_ISREG(mode)) {
        a |= attr::Archive;
        if (fd >= 0 ? DosAttributes::readOnly(fd, mode) : isReadOnlyMode(mode))
            a |= attr::ReadOnly;
    } else
        a |= attr::System;
    if (name[0] == '.')
        a |= attr::Hidden;
    return a;
}

// Facts about block devices from /dev and /sys. Reading them never touches
// a mounted file system.
DeviceFacts systemDeviceFacts(const std::string& byLabelFolder, const std::string& sysBlockFolder)
{
    auto labels = std::make_shared<std::unordered_map<std::string, std::string>>();
    if (const FolderStream d(::opendir(byLabelFolder.c_str())); d) {
        while (const dirent* e = ::readdir(d.get())) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            std::string link = byLabelFolder;
            link += '/';
            link += name;
            const std::string target = readLinkText(link);
            if (!target.empty())
                labels->emplace(baseName(target), MountTable::decodeHexEscapes(name));
        }
    }

    DeviceFacts facts;
    facts.deviceName = [](const std::string& source) -> std::string {
        if (source.rfind("/dev/", 0) != 0)
            return {};
        // "/dev/mapper/x" and "/dev/disk/by-uuid/..." are links to the node.
        const std::string target = readLinkText(source);
        return baseName(target.empty() ? source : target);
    };
    facts.label = [labels](const std::string& device) -> std::string {
        const auto it = labels->find(device);
        return it == labels->end() ? std::string() : it->second;
    };
    facts.removable = [sysBlockFolder](const std::string& device) {
        // A partition has no flag of its own; its disk is the folder above.
        const std::string folder = sysBlockFolder + "/" + device;
        std::string flag = readWholeFile(folder + "/removable");
        if (flag.empty())
            flag = readWholeFile(folder + "/../removable");
        return !flag.empty() && flag[0] == '1';
    };
    return facts;
}

}  // namespace

LinuxPlatform::LinuxPlatform() : LinuxPlatform(Config{}) {}

LinuxPlatform::LinuxPlatform(const Config& config)
{
    const std::string text = config.mountInfo ? config.mountInfo() : readWholeFile("/proc/self/mountinfo");
    table_ = MountTable(text, systemDeviceFacts(config.byLabelFolder, config.sysBlockFolder));
    volumeKind_ = config.volumeKind;
    if (!volumeKind_)
        volumeKind_ = [](const MountEntry& mount) { return VolumeKind::ofSource(mount.source); };

    std::string start;
    int code = syserr::Success;
    if (!config.startFolder.empty()) {
        // A start folder that cannot be entered is still where the program
        // starts: its first read reports why.
        start = lexicallyNormal(config.startFolder);
        std::string entered;
        if (enterLinuxFolder(config.startFolder) == 0 && currentLinuxFolder(entered) == syserr::Success)
            start = entered;
    } else {
        code = currentLinuxFolder(start);
    }
    if (code != syserr::Success || start.empty() || start[0] != '/') {
        // The folder we were started in cannot be told (it was removed):
        // no folder is current, and nothing moves elsewhere.
        known_ = false;
        startError_ = code != syserr::Success ? code : syserr::PathNotFound;
        return;
    }
    FolderPath folder = folderOfLinuxPath(start);
    currentDrive_ = folder.drive;
    folders_[currentDrive_] = std::move(folder.names);
}

FolderPath LinuxPlatform::folderOfLinuxPath(const std::string& absolute) const
{
    const DriveInfo* drive = table_.driveHolding(absolute);
    if (!drive)
        return {};
    return {drive->letter,
            LinuxPath::names(drive->mountPoint == "/" ? absolute : absolute.substr(drive->mountPoint.size()))};
}

int LinuxPlatform::folderAt(const std::string& linuxPath, FolderPath& out)
{
    // For a message, should the folder not be found: the text alone, from
    // the current folder.
    out = FolderPath{};
    std::string here;
    if (!linuxPath.empty() && linuxPath[0] == '/')
        out = folderOfLinuxPath(lexicallyNormal(linuxPath));
    else if (currentLinuxFolder(here) == syserr::Success)
        out = folderOfLinuxPath(lexicallyNormal(here + "/" + linuxPath));
    if (linuxPath.empty() || linuxPath.find('\0') != std::string::npos)
        return syserr::InvalidName;

    // The file system resolves it as the process enters it; the process
    // then goes back, and the caller enters the folder found by its names.
    const PreviousFolder previous;
    if (!previous.held())
        return lastSystemError();
    if (const int code = enterLinuxFolder(linuxPath, true))
        return code;
    std::string entered;
    const int code = currentLinuxFolder(entered);
    previous.goBack();
    if (code != syserr::Success)
        return code;
    if (entered.empty() || entered[0] != '/')
        return syserr::PathNotFound;
    out = folderOfLinuxPath(entered);
    return syserr::Success;
}

std::vector<DriveInfo> LinuxPlatform::drives()
{
    return table_.drives();
}

const std::vector<std::string>& LinuxPlatform::folderOf(char drive) const
{
    static const std::vector<std::string> root;
    const auto it = folders_.find(drive);
    return it == folders_.end() ? root : it->second;
}

std::string LinuxPlatform::currentFolder()
{
    return known_ ? SystemPath::join(currentDrive_, folderOf(currentDrive_)) : std::string();
}

FolderPath LinuxPlatform::currentFolderPath()
{
    return known_ ? FolderPath{currentDrive_, folderOf(currentDrive_)} : FolderPath{};
}

int LinuxPlatform::resolve(const std::string& path, FolderPath& out) const
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return syserr::InvalidName;
    const SystemPath::Parsed p = SystemPath::parse(path);
    if (p.driveKind == SystemPath::DriveKind::Share)
        return syserr::BadNetPath;
    char drive = currentDrive_;
    if (p.driveKind == SystemPath::DriveKind::Letter) {
        drive = ascii::lower(p.drive);
        if (!table_.drive(drive))
            return syserr::PathNotFound;
    } else if (!known_) {
        // Nothing to count from.
        return syserr::PathNotFound;
    }
    out.drive = drive;
    out.names = SystemPath::resolve(p.rooted ? std::vector<std::string>() : folderOf(drive), p.components);
    return syserr::Success;
}

std::string LinuxPlatform::linuxPathText(const FolderPath& folder) const
{
    const DriveInfo* drive = table_.drive(folder.drive);
    if (!drive)
        return {};
    std::string path = drive->mountPoint;
    for (const std::string& name : folder.names)
        path = joinLinux(path, name);
    return path;
}

WalkedFolder LinuxPlatform::openFolder(const FolderPath& folder, std::size_t count) const
{
    const DriveInfo* drive = table_.drive(folder.drive);
    if (!drive)
        return {FileDescriptor(), syserr::FileNotFound};
    FolderWalkRules rules;
    rules.storedNames = true;
    return FolderWalk::open(drive->mountPoint, std::span(folder.names).first(std::min(count, folder.names.size())),
                            rules);
}

int LinuxPlatform::notFoundCode(const FolderPath& folder) const
{
    if (folder.names.empty())
        return syserr::PathNotFound;
    return openFolder(folder, folder.names.size() - 1).error == syserr::Success ? syserr::FileNotFound
                                                                                : syserr::PathNotFound;
}

// On a volume whose names ignore case, a folder typed as "PHOTOS" is shown
// as the volume stores it ("Photos").
void LinuxPlatform::takeStoredCase(FolderPath& folder) const
{
    const DriveInfo* drive = table_.drive(folder.drive);
    if (!drive)
        return;
    // The walk stops at the first name not found: it and the names after it
    // keep their case as typed.
    const std::vector<std::string> typed = folder.names;
    std::string parentText = drive->mountPoint;
    std::size_t next = 0;
    FolderWalkRules rules;
    rules.storedNames = true;
    rules.nameIn = [&](int parent, const std::string& name) {
        const MountEntry* mount = table_.mountHolding(parentText);
        std::string stored = mount && ignoresCase(*mount) ? storedCaseIn(parent, name) : name;
        folder.names[next++] = stored;
        parentText = joinLinux(parentText, stored);
        return stored;
    };
    static_cast<void>(FolderWalk::open(drive->mountPoint, typed, rules));
}

int LinuxPlatform::enterFolder(const FolderPath& folder)
{
    const WalkedFolder walked = openFolder(folder, folder.names.size());
    if (walked.error)
        return walked.error;
    return ::fchdir(walked.folder.get()) == 0 ? syserr::Success : lastSystemError();
}

int LinuxPlatform::enter(const FolderPath& folder)
{
    if (!table_.drive(folder.drive))
        return folder.drive == 0 && startError_ != syserr::Success ? startError_ : syserr::PathNotFound;
    const PreviousFolder previous;
    const int rc = enterFolder(folder);
    if (rc == syserr::Success)
        return rc;
    // The failed attempt leaves the process where it was.
    previous.goBack();
    return rc == syserr::FileNotFound ? notFoundCode(folder) : rc;
}

void LinuxPlatform::commit(const FolderPath& folder)
{
    currentDrive_ = folder.drive;
    folders_[folder.drive] = folder.names;
    known_ = true;
}

int LinuxPlatform::resolveFolder(const std::string& path, FolderPath& out)
{
    FolderPath folder;
    if (const int rc = resolve(path, folder))
        return rc;
    takeStoredCase(folder);
    out = std::move(folder);
    return syserr::Success;
}

int LinuxPlatform::setCurrentFolder(const std::string& path)
{
    FolderPath folder;
    if (const int rc = resolveFolder(path, folder))
        return rc;
    if (const int rc = enter(folder))
        return rc;
    commit(folder);
    return syserr::Success;
}

int LinuxPlatform::enterAndList(const FolderPath& folder, FolderListing& out, Listed what,
                                const std::function<void()>& readable)
{
    out = FolderListing{};
    const PreviousFolder previous;
    if (const int rc = enter(folder))
        return rc;
    int rc = syserr::Success;
    if (readable) {
        if (const FileDescriptor listable(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); listable)
            readable();
        else
            rc = lastSystemError();
    }
    if (rc == syserr::Success)
        rc = listCurrentFolder(out, what);
    if (rc != syserr::Success) {
        // A re-read handed over by `readable` is back as it was: the listing
        // gave it up.
        out.folders = {};
        // Back where it was, as after a failed entry.
        previous.goBack();
        return rc;
    }
    commit(folder);
    return syserr::Success;
}

int LinuxPlatform::driveCurrentFolder(char letter, std::string& out)
{
    letter = ascii::lower(letter);
    if (letter < 'a' || letter > 'z' || !table_.drive(letter))
        return syserr::InvalidDrive;
    out = SystemPath::join(letter, folderOf(letter));
    return syserr::Success;
}

int LinuxPlatform::attributes(const std::string& path, std::uint32_t& out)
{
    FolderPath r;
    if (const int rc = resolve(path, r))
        return rc;
    struct stat st {};
    if (r.names.empty()) {
        if (::stat(table_.drive(r.drive)->mountPoint.c_str(), &st) != 0)
            return lastSystemError();
        out = attributesOf(st.st_mode, "");
        return syserr::Success;
    }
    // The name is looked at from its folder, which is walked to.
    const WalkedFolder parent = openFolder(r, r.names.size() - 1);
    if (parent.error)
        return parent.error == syserr::FileNotFound ? syserr::PathNotFound : parent.error;
    const std::string& name = r.names.back();
    // What the name reaches is looked at through a descriptor of its own,
    // from which its volume's attributes are read too.
    if (const FileDescriptor reached(::openat(parent.folder.get(), name.c_str(), O_PATH | O_CLOEXEC));
        reached && ::fstat(reached.get(), &st) == 0) {
        out = attributesOf(st.st_mode, name.c_str(), reached.get());
        return syserr::Success;
    }
    const int err = errno;
    // A link whose target is gone is still an entry of its folder.
    if (::fstatat(parent.folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        out = attributesOf(st.st_mode, name.c_str());
        return syserr::Success;
    }
    return systemErrorFromErrno(err);
}

VolumeFlags LinuxPlatform::volumeFlagsOf(const FolderPath& folder)
{
    return volumeFlagsAt(linuxPathText(folder));
}

VolumeFlags LinuxPlatform::volumeFlags(const std::string& systemPath)
{
    return volumeFlagsAt(linuxPath(systemPath));
}

VolumeFlags LinuxPlatform::volumeFlagsAt(const std::string& linuxPath) const
{
    VolumeFlags flags;
    if (linuxPath.empty())
        return flags;
    if (const MountEntry* m = table_.mountHolding(linuxPath))
        flags.caseSensitive = !ignoresCase(*m);
    return flags;
}

bool LinuxPlatform::ignoresCase(const MountEntry& mount) const
{
    if (MountTable::caseInsensitive(mount.fsType, mount.source))
        return true;
    if (!MountTable::namesNoDriver(mount.fsType, mount.source))
        return false;
    // Read from the device, once: only as a folder of that volume is looked
    // at, never while the drives are listed.
    auto it = kinds_.find(mount.mountPoint);
    if (it == kinds_.end())
        it = kinds_.emplace(mount.mountPoint, volumeKind_(mount)).first;
    return !it->second.empty() && MountTable::caseInsensitive(it->second, {});
}

int LinuxPlatform::listCurrentFolder(FolderListing& out, Listed what)
{
    // The files go into the block given, which may hold a re-read.
    out.folders.clear();
    const bool files = (static_cast<int>(what) & static_cast<int>(Listed::Files)) != 0;
    const bool folders = (static_cast<int>(what) & static_cast<int>(Listed::Folders)) != 0;
    int err = 0;
    if (const FolderStream d(::opendir(".")); !d) {
        err = errno;
    } else {
        try {
            err = listEntries(d.get(), out, files, folders);
        } catch (const std::bad_alloc&) {
            err = ENOMEM;
        }
    }
    if (err) {
        // A re-read in the block goes back as it was; what else was read goes.
        out.folders = {};
        out.files.abandonReread();
        return systemErrorFromErrno(err);
    }
    return syserr::Success;
}

int LinuxPlatform::listEntries(DIR* d, FolderListing& out, bool files, bool folders)
{
    const int fd = ::dirfd(d);
    for (;;) {
        errno = 0;
        const dirent* e = readEntry(d);
        if (!e)
            return errno;
        const char* name = e->d_name;
        // Hidden entries, "." and ".." among them, are in neither list.
        if (name[0] == '.')
            continue;
        // The entry's kind is enough to list it: neither list shows the
        // mode. Links and entries of unknown kind count as what they lead
        // to (a link to nowhere is a system entry); mount points below are
        // not triggered.
        unsigned char kind = e->d_type;
        if (kind == DT_LNK || kind == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(fd, name, &st, AT_NO_AUTOMOUNT) != 0)
                continue;  // gone since the folder was read, or dangling
            kind = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_FIFO;
        }
        if (kind == DT_REG && files)
            out.files.add(name);
        else if (kind == DT_DIR && folders)
            out.folders.emplace_back(name);
    }
}

const dirent* LinuxPlatform::readEntry(DIR* folder)
{
    return ::readdir(folder);
}

int LinuxPlatform::readLastWrite(const std::string& name, FileTime& out)
{
    return FileTimes::read(name, out);
}

int LinuxPlatform::writeLastWrite(const std::string& name, const FileTime& time)
{
    return FileTimes::write(name, time);
}

int LinuxPlatform::readLastWriteAndIdentity(const std::string& name, FileTime& out, FileIdentity& identity)
{
    return FileTimes::read(name, out, identity);
}

LastWriteMove LinuxPlatform::moveLastWrite(const std::string& name, const LastWriteNext& next)
{
    return FileTimes::move(name, next);
}

int LinuxPlatform::writeLastWriteIf(const std::string& name, const FileTime& time,
                                    const std::function<bool(const FileIdentity&)>& shouldWrite)
{
    return FileTimes::write(name, time, shouldWrite);
}

int LinuxPlatform::writeLastWriteChecked(const std::string& name, const FileTime& time,
                                         const LastWriteCheck& shouldWrite)
{
    return FileTimes::writeChecked(name, time, shouldWrite);
}

int LinuxPlatform::renameNoReplace(const std::string& oldName, const std::string& newName)
{
    return NoReplaceRename::rename(oldName, newName);
}

int LinuxPlatform::renameNoReplaceLeftAt(const std::string& oldName, const std::string& newName, std::string& leftAt)
{
    return NoReplaceRename::rename(oldName, newName, &leftAt);
}

std::int64_t LinuxPlatform::utcToLocal(std::int64_t utcSeconds)
{
    return LocalTimeZone::utcToLocal(utcSeconds);
}

std::int64_t LinuxPlatform::localToUtc(std::int64_t localSeconds)
{
    return LocalTimeZone::localToUtc(localSeconds);
}

std::int64_t LinuxPlatform::localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset)
{
    return LocalTimeZone::localToUtc(localSeconds, preferredOffset);
}

void LinuxPlatform::holdVolumes()
{
    DosAttributes::holdVolumes();
}

void LinuxPlatform::releaseVolumes()
{
    DosAttributes::releaseVolumes();
}

void LinuxPlatform::holdTimeZone()
{
    LocalTimeZone::hold();
}

void LinuxPlatform::releaseTimeZone()
{
    LocalTimeZone::release();
}

LocaleTimeFormats LinuxPlatform::localeTimeFormats()
{
    return LocaleReader::read();
}

std::string LinuxPlatform::programFile()
{
    return readLinkText("/proc/self/exe");
}

std::optional<std::uint32_t> LinuxPlatform::folderOwner(const std::string& folder)
{
    struct stat st {};
    if (folder.find('\0') != std::string::npos || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint32_t>(st.st_uid);
}

std::uint32_t LinuxPlatform::realUser()
{
    return static_cast<std::uint32_t>(::getuid());
}

std::optional<std::string> LinuxPlatform::environment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string LinuxPlatform::userDatabaseHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 4096);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return rc == 0 && found && found->pw_dir ? std::string(found->pw_dir) : std::string();
    }
}

// The settings file is the user's own: another user's file, folder or link
// on the way is refused (WholeFile::Owners).
int LinuxPlatform::readFile(const std::string& path, std::string& out)
{
    return WholeFile::read(path, out, WholeFile::Owners::UsersOwn);
}

int LinuxPlatform::replaceFile(const std::string& path, const std::string& bytes)
{
    return WholeFile::replace(
        path, bytes, [this](int fd, const std::string& b) { return writeFileBytes(fd, b); },
        WholeFile::MissingFolders::Make, WholeFile::Owners::UsersOwn);
}

int LinuxPlatform::replaceableFile(const std::string& path)
{
    return WholeFile::replaceable(path, WholeFile::Owners::UsersOwn);
}

std::string LinuxPlatform::shownPath(const std::string& path)
{
    // A name that is no full path (no place could be found) stays as it is.
    return !path.empty() && path.front() == '/' ? systemPathOf(path) : path;
}

int LinuxPlatform::writeFileBytes(int fd, const std::string& bytes)
{
    return WholeFile::writeAll(fd, bytes);
}

std::string LinuxPlatform::linuxPath(const std::string& systemPath)
{
    FolderPath r;
    return resolve(systemPath, r) == syserr::Success ? linuxPathText(r) : std::string();
}

std::string LinuxPlatform::systemPathOf(const std::string& linuxPath)
{
    const DriveInfo* drive = table_.driveHolding(linuxPath);
    if (!drive) {
        std::string out = "C:";
        for (char c : linuxPath)
            out += c == '/' ? '\\' : c;
        return out;
    }
    const std::string rest = drive->mountPoint == "/" ? linuxPath : linuxPath.substr(drive->mountPoint.size());
    return SystemPath::join(drive->letter, LinuxPath::names(rest));
}

RunRecordStore& LinuxPlatform::runStore()
{
    if (!runStore_)
        runStore_ = std::make_unique<RunRecordStore>(
            RunRecordStore::stateFolder(environment("XDG_STATE_HOME"), environment("HOME"), userDatabaseHome()));
    return *runStore_;
}

int LinuxPlatform::createRecord(std::unique_ptr<RunRecordFile>& out)
{
    return runStore().createRecord(out);
}

int LinuxPlatform::listRecords(std::vector<RunRecordInfo>& out)
{
    return runStore().listRecords(out);
}

int LinuxPlatform::takeRecord(const std::string& name, bool readBytes, std::unique_ptr<HeldRunRecord>& out)
{
    return runStore().takeRecord(name, readBytes, out);
}

FileIdentity LinuxPlatform::nameIdentity(const std::string& name)
{
    return runStore().nameIdentity(name);
}

RunFolderFacts LinuxPlatform::currentFolderFacts()
{
    return runStore().currentFolderFacts();
}

}  // namespace stampwell
