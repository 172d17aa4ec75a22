#include "platform/LinuxPlatform.h"

#include "platform/ErrorCodes.h"
#include "platform/FileTimes.h"
#include "platform/LocalTimeZone.h"
#include "platform/LocaleReader.h"
#include "platform/NoReplaceRename.h"
#include "platform/SystemPath.h"
#include "platform/WholeFile.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace stampwell {

namespace {

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readLinkText(const std::string& path)
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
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

std::vector<std::string> splitLinux(const std::string& path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (i > start)
                out.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

bool changeFolder(const std::string& linuxPath)
{
    return ::chdir(linuxPath.c_str()) == 0;
}

bool isFolder(const std::string& linuxPath)
{
    struct stat st {};
    return ::stat(linuxPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string currentLinuxFolder()
{
    std::string buf(PATH_MAX, '\0');
    if (!::getcwd(buf.data(), buf.size()))
        return {};
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

std::uint32_t attributesOf(mode_t mode, const char* name)
{
    std::uint32_t a = 0;
    if (S_ISDIR(mode))
        a |= attr::Directory;
    else if (S_ISREG(mode)) {
        a |= attr::Archive;
        if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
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
    if (DIR* d = ::opendir(byLabelFolder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string target = readLinkText(byLabelFolder + "/" + name);
            if (!target.empty())
                labels->emplace(baseName(target), MountTable::decodeHexEscapes(name));
        }
        ::closedir(d);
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

LinuxPlatform::LinuxPlatform(Config config)
{
    const std::string text = config.mountInfo ? config.mountInfo() : readWholeFile("/proc/self/mountinfo");
    table_ = MountTable(text, systemDeviceFacts(config.byLabelFolder, config.sysBlockFolder));

    // A start folder that cannot be entered leaves the process where it is.
    if (!config.startFolder.empty())
        changeFolder(config.startFolder);
    std::string start = currentLinuxFolder();
    if (start.empty() || start[0] != '/') {
        // The folder we were started in is gone: start at the root.
        start = "/";
        changeFolder(start);
    }
    const DriveInfo* drive = table_.driveHolding(start);
    currentDrive_ = drive->letter;
    folders_[currentDrive_] = splitLinux(drive->mountPoint == "/" ? start : start.substr(drive->mountPoint.size()));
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
    return SystemPath::join(currentDrive_, folderOf(currentDrive_));
}

int LinuxPlatform::resolve(const std::string& path, Resolved& out) const
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return syserr::InvalidName;
    const SystemPath::Parsed p = SystemPath::parse(path);
    if (p.driveKind == SystemPath::DriveKind::Share)
        return syserr::BadNetPath;
    char drive = currentDrive_;
    if (p.driveKind == SystemPath::DriveKind::Letter) {
        drive = SystemPath::lower(p.drive);
        if (!table_.drive(drive))
            return syserr::PathNotFound;
    }
    out.drive = drive;
    out.components = SystemPath::resolve(p.rooted ? std::vector<std::string>() : folderOf(drive), p.components);
    return syserr::Success;
}

std::string LinuxPlatform::linuxPathOf(const Resolved& r) const
{
    std::string path = table_.drive(r.drive)->mountPoint;
    for (const std::string& c : r.components)
        path = joinLinux(path, c);
    return path;
}

int LinuxPlatform::notFoundCode(const Resolved& r) const
{
    if (r.components.empty())
        return syserr::PathNotFound;
    Resolved parent = r;
    parent.components.pop_back();
    return isFolder(linuxPathOf(parent)) ? syserr::FileNotFound : syserr::PathNotFound;
}

// On a volume whose names ignore case, a folder typed as "PHOTOS" is shown
// as the volume stores it ("Photos").
void LinuxPlatform::takeStoredCase(Resolved& r) const
{
    std::string parent = table_.drive(r.drive)->mountPoint;
    for (std::string& name : r.components) {
        const MountEntry* mount = table_.mountHolding(parent);
        if (mount && MountTable::caseInsensitive(mount->fsType, mount->source)) {
            if (DIR* d = ::opendir(parent.c_str())) {
                std::string match;
                while (const dirent* e = ::readdir(d)) {
                    if (name == e->d_name) {
                        match.clear();
                        break;
                    }
                    if (match.empty() && SystemPath::equalsIgnoringAsciiCase(name, e->d_name))
                        match = e->d_name;
                }
                ::closedir(d);
                if (!match.empty())
                    name = match;
            }
        }
        parent = joinLinux(parent, name);
    }
}

int LinuxPlatform::enterFolder(const std::string& linuxPath)
{
    return ::chdir(linuxPath.c_str()) == 0 ? syserr::Success : systemErrorFromErrno(errno);
}

int LinuxPlatform::setCurrentFolder(const std::string& path)
{
    Resolved r;
    if (const int rc = resolve(path, r))
        return rc;
    const int previous = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    int rc = enterFolder(linuxPathOf(r));
    if (rc != syserr::Success) {
        // The failed attempt leaves the process where it was.
        if (previous >= 0) {
            const bool restored = ::fchdir(previous) == 0;
            static_cast<void>(restored);
            ::close(previous);
        }
        return rc == syserr::FileNotFound ? notFoundCode(r) : rc;
    }
    if (previous >= 0)
        ::close(previous);
    takeStoredCase(r);
    currentDrive_ = r.drive;
    folders_[r.drive] = std::move(r.components);
    return syserr::Success;
}

int LinuxPlatform::driveCurrentFolder(char letter, std::string& out)
{
    letter = SystemPath::lower(letter);
    if (letter < 'a' || letter > 'z' || !table_.drive(letter))
        return syserr::InvalidDrive;
    out = SystemPath::join(letter, folderOf(letter));
    return syserr::Success;
}

int LinuxPlatform::attributes(const std::string& path, std::uint32_t& out)
{
    Resolved r;
    if (const int rc = resolve(path, r))
        return rc;
    const std::string lp = linuxPathOf(r);
    const char* name = r.components.empty() ? "" : r.components.back().c_str();
    struct stat st {};
    if (::stat(lp.c_str(), &st) == 0) {
        out = attributesOf(st.st_mode, name);
        return syserr::Success;
    }
    const int err = errno;
    // A link whose target is gone is still an entry of its folder.
    if (::lstat(lp.c_str(), &st) == 0) {
        out = attributesOf(st.st_mode, name);
        return syserr::Success;
    }
    const int rc = systemErrorFromErrno(err);
    return rc == syserr::FileNotFound ? notFoundCode(r) : rc;
}

VolumeFlags LinuxPlatform::volumeFlags(const std::string& systemPath)
{
    VolumeFlags flags;
    const std::string lp = linuxPath(systemPath);
    if (lp.empty())
        return flags;
    if (const MountEntry* m = table_.mountHolding(lp))
        flags.caseSensitive = !MountTable::caseInsensitive(m->fsType, m->source);
    return flags;
}

int LinuxPlatform::listCurrentFolder(std::vector<FolderEntry>& out)
{
    out.clear();
    DIR* d = ::opendir(".");
    if (!d)
        return systemErrorFromErrno(errno);
    const int fd = ::dirfd(d);
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e)
            break;
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        std::uint32_t a = 0;
        switch (e->d_type) {
        case DT_DIR:
            a = attributesOf(S_IFDIR, name);
            break;
        case DT_FIFO:
        case DT_CHR:
        case DT_BLK:
        case DT_SOCK:
            a = attributesOf(S_IFIFO, name);
            break;
        default: {
            // Regular files need their mode; links and unknown kinds their
            // target. Mount points below are not triggered.
            struct statx sx {};
            if (::statx(fd, name, AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE, &sx) != 0 &&
                ::statx(fd, name, AT_NO_AUTOMOUNT | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE, &sx) != 0)
                continue;  // gone since the folder was read
            a = attributesOf(sx.stx_mode, name);
            break;
        }
        }
        out.push_back(FolderEntry{name, a});
    }
    const int err = errno;
    ::closedir(d);
    return err ? systemErrorFromErrno(err) : syserr::Success;
}

int LinuxPlatform::readLastWrite(const std::string& name, FileTime& out)
{
    return FileTimes::read(name, out);
}

int LinuxPlatform::writeLastWrite(const std::string& name, const FileTime& time)
{
    return FileTimes::write(name, time);
}

int LinuxPlatform::renameNoReplace(const std::string& oldName, const std::string& newName)
{
    return NoReplaceRename::rename(oldName, newName);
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

LocaleTimeFormats LinuxPlatform::localeTimeFormats()
{
    return LocaleReader::read();
}

std::string LinuxPlatform::executablePath()
{
    // The link's text has no length limit of its own: grow until it fits.
    std::string target(PATH_MAX, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
        if (n <= 0)
            return {};
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    return systemPathOf(target);
}

namespace {

// Whole files are taken by full path only: a bare or relative name would
// land in whatever folder the user works in.
bool isFullPath(const std::string& path)
{
    const SystemPath::Parsed p = SystemPath::parse(path);
    return p.driveKind == SystemPath::DriveKind::Letter && p.rooted;
}

}  // namespace

int LinuxPlatform::readFile(const std::string& path, std::string& out)
{
    const std::string file = isFullPath(path) ? linuxPath(path) : std::string();
    if (file.empty())
        return syserr::PathNotFound;
    return WholeFile::read(file, out);
}

int LinuxPlatform::replaceFile(const std::string& path, const std::string& bytes)
{
    const std::string file = isFullPath(path) ? linuxPath(path) : std::string();
    if (file.empty())
        return syserr::PathNotFound;
    return WholeFile::replace(file, bytes, [this](int fd, const std::string& b) { return writeFileBytes(fd, b); });
}

int LinuxPlatform::writeFileBytes(int fd, const std::string& bytes)
{
    return WholeFile::writeAll(fd, bytes);
}

std::string LinuxPlatform::linuxPath(const std::string& systemPath)
{
    Resolved r;
    return resolve(systemPath, r) == syserr::Success ? linuxPathOf(r) : std::string();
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
    return SystemPath::join(drive->letter, splitLinux(rest));
}

}  // namespace stampwell
