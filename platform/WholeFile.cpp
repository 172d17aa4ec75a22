#include "platform/WholeFile.h"

#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stampwell {

namespace {

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int MaxLinkHops = 40;

int lastError()
{
    return systemErrorFromErrno(errno);
}

std::vector<std::string> namesOf(const std::string& linuxPath)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= linuxPath.size(); ++i) {
        if (i == linuxPath.size() || linuxPath[i] == '/') {
            if (i > start)
                out.push_back(linuxPath.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// Opens the folder that holds the path's last name, walking from the root.
int openHoldingFolder(const std::string& linuxPath, FileDescriptor& folder, std::string& name)
{
    if (linuxPath.empty() || linuxPath[0] != '/' || linuxPath.find('\0') != std::string::npos)
        return syserr::InvalidName;
    const std::vector<std::string> names = namesOf(linuxPath);
    if (names.empty())
        return syserr::InvalidName;
    folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return lastError();
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        const int next = ::openat(folder.get(), names[i].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            return errno == ENOENT || errno == ENOTDIR ? syserr::PathNotFound : lastError();
        folder.reset(next);
    }
    name = names.back();
    return syserr::Success;
}

std::string folderPart(const std::string& linuxPath)
{
    const std::size_t slash = linuxPath.rfind('/');
    return slash == 0 ? std::string("/") : linuxPath.substr(0, slash);
}

// A fresh hidden name beside the file, created and opened for writing.
int createTemporary(int folder, const std::string& name, std::string& tempName, FileDescriptor& fd)
{
    std::random_device seed;
    std::mt19937 random(seed());
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i)
            suffix += Letters[random() % (sizeof Letters - 1)];
        tempName = "." + name + "." + suffix;
        const int f = ::openat(folder, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (f >= 0) {
            fd.reset(f);
            return syserr::Success;
        }
        if (errno != EEXIST)
            return lastError();
    }
    return syserr::AccessDenied;
}

int replaceIn(const std::string& linuxPath, const std::string& bytes, const WholeFile::Writer& write, int hops)
{
    FileDescriptor folder;
    std::string name;
    if (const int rc = openHoldingFolder(linuxPath, folder, name))
        return rc;

    struct stat old {};
    bool exists = true;
    if (::fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return lastError();
        exists = false;
    }
    if (exists && S_ISLNK(old.st_mode)) {
        // Renaming over the link would put a file in its place: write to
        // what it points to instead.
        if (hops >= MaxLinkHops)
            return syserr::PathNotFound;
        std::string target(256, '\0');
        for (;;) {
            const ssize_t n = ::readlinkat(folder.get(), name.c_str(), target.data(), target.size());
            if (n < 0)
                return lastError();
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        if (target.empty())
            return syserr::PathNotFound;
        const std::string next = target[0] == '/' ? target : folderPart(linuxPath) + "/" + target;
        return replaceIn(next, bytes, write, hops + 1);
    }
    if (exists && (!S_ISREG(old.st_mode) || (old.st_mode & AnyWriteBit) == 0))
        return syserr::AccessDenied;

    std::string tempName;
    FileDescriptor temp;
    if (const int rc = createTemporary(folder.get(), name, tempName, temp))
        return rc;
    auto fail = [&](int rc) {
        temp.reset();
        (void)::unlinkat(folder.get(), tempName.c_str(), 0);
        return rc;
    };
    if (exists) {
        // Owner where allowed (root, or the same owner), then the mode bits,
        // which a change of owner may have cleared.
        (void)::fchown(temp.get(), old.st_uid, old.st_gid);
        if (::fchmod(temp.get(), old.st_mode & 07777) != 0)
            return fail(lastError());
    }
    if (const int rc = write(temp.get(), bytes))
        return fail(rc);
    if (::fsync(temp.get()) != 0)
        return fail(lastError());
    if (temp.close() != 0)
        return fail(lastError());
    if (::renameat(folder.get(), tempName.c_str(), folder.get(), name.c_str()) != 0)
        return fail(lastError());
    return syserr::Success;
}

}  // namespace

int WholeFile::read(const std::string& linuxPath, std::string& out)
{
    FileDescriptor folder;
    std::string name;
    if (const int rc = openHoldingFolder(linuxPath, folder, name))
        return rc;
    FileDescriptor fd(::openat(folder.get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd)
        return errno == ENOENT ? syserr::FileNotFound : lastError();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode))
        return syserr::AccessDenied;
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    out = std::move(text);
    return syserr::Success;
}

int WholeFile::replace(const std::string& linuxPath, const std::string& bytes, const Writer& write)
{
    return replaceIn(linuxPath, bytes, write, 0);
}

int WholeFile::writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        done += static_cast<std::size_t>(n);
    }
    return syserr::Success;
}

}  // namespace stampwell
