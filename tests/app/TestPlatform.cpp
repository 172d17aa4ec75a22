/*
 * Puts test hooks and made-up failures in front of the real Linux layer. The overrides look at a
 * public field when they are called, so a test can set it after construction; they then answer
 * with the injected result or pass the call on to LinuxPlatform. The drive table is the exception:
 * it is fixed when the object is built. Listing is the one stateful path, as listCurrentFolder
 * resets the count that readEntry checks.
 */
#include "TestPlatform.h"

#include "platform/ErrorCodes.h"
#include "platform/NoReplaceRename.h"

#include <cerrno>
#include <new>
#include <unistd.h>

namespace stampwell::test {

// Static because it runs inside the constructors' initializer lists, before the fields of this
// class exist.
LinuxPlatform::Config TestPlatform::configFor(const std::string& driveD, const std::string& driveE,
                                              const std::string& start)
{
    Config config;
    std::string table = "20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
                        "30 20 8:17 / "
        + driveD + " rw,relatime shared:2 - ext4 /dev/vdb1 rw\n";
    if (!driveE.empty())
        table += "31 20 8:33 / " + driveE + " rw,relatime shared:3 - ext4 /dev/vdc1 rw\n";
    // The table is captured by copy, since the function is called after this one has returned.
    config.mountInfo = [table] { return table; };
    // Folders meant not to exist keep the machine's own labels and disks out of the made-up table.
    config.byLabelFolder = "/nonexistent-by-label";
    config.sysBlockFolder = "/nonexistent-sys-block";
    config.startFolder = start;
    return config;
}

TestPlatform::TestPlatform(const std::string& driveD, const std::string& driveE)
    : LinuxPlatform(configFor(driveD, driveE, driveD))
{}

TestPlatform::TestPlatform(const std::string& driveD, const std::string& driveE, const std::string& start)
    : LinuxPlatform(configFor(driveD, driveE, start))
{}

int TestPlatform::listCurrentFolder(FolderListing& out, Listed what)
{
    if (onList)
        onList();
    entriesRead_ = 0;
    return LinuxPlatform::listCurrentFolder(out, what);
}

const dirent* TestPlatform::readEntry(DIR* folder)
{
    // With afterEntries 2, two reads pass and the third fails; 0 fails the first. The count stays
    // put on failure, so a further read fails too. As with readdir, null with errno set means an
    // error, not the end.
    if (listFailure && entriesRead_ == listFailure->afterEntries) {
        if (listFailure->error == ENOMEM)
            throw std::bad_alloc();
        errno = listFailure->error;
        return nullptr;
    }
    ++entriesRead_;
    return LinuxPlatform::readEntry(folder);
}

int TestPlatform::readLastWrite(const std::string& name, FileTime& out)
{
    if (unreadable.count(name))
        return syserr::SharingViolation;
    return LinuxPlatform::readLastWrite(name, out);
}

int TestPlatform::readLastWriteAndIdentity(const std::string& name, FileTime& out, FileIdentity& identity)
{
    if (unreadable.count(name))
        return syserr::SharingViolation;
    return LinuxPlatform::readLastWriteAndIdentity(name, out, identity);
}

LastWriteMove TestPlatform::moveLastWrite(const std::string& name, const LastWriteNext& next)
{
    // Runs before the check below, so the hook is called for unreadable names too.
    if (beforeDateWrite)
        beforeDateWrite(name);
    if (unreadable.count(name))
        return {.read = syserr::SharingViolation};
    return LinuxPlatform::moveLastWrite(name, next);
}

int TestPlatform::renameNoReplaceLeftAt(const std::string& oldName, const std::string& newName, std::string& leftAt)
{
    if (!betweenCaseSteps)
        return LinuxPlatform::renameNoReplaceLeftAt(oldName, newName, leftAt);
    // The hook is handed down as the callback between the steps, which the plain call above has no
    // parameter for.
    return NoReplaceRename::renameFrom(NoReplaceRename::Method::Atomic, oldName, newName, betweenCaseSteps, &leftAt);
}

int TestPlatform::writeLastWriteIf(const std::string& name, const FileTime& time,
                                   const std::function<bool(const FileIdentity&)>& shouldWrite)
{
    if (beforeDateWrite)
        beforeDateWrite(name);
    return LinuxPlatform::writeLastWriteIf(name, time, shouldWrite);
}

int TestPlatform::writeLastWriteChecked(const std::string& name, const FileTime& time,
                                        const LastWriteCheck& shouldWrite)
{
    // A change the hook makes to the file is in place before shouldWrite can be asked.
    if (beforeDateWrite)
        beforeDateWrite(name);
    return LinuxPlatform::writeLastWriteChecked(name, time, shouldWrite);
}

std::int64_t TestPlatform::utcToLocal(std::int64_t utcSeconds)
{
    // Converted before the hook runs, so what the hook changes affects later conversions and not
    // this one.
    const std::int64_t local = LinuxPlatform::utcToLocal(utcSeconds);
    if (afterUtcToLocal)
        afterUtcToLocal();
    return local;
}

LocaleTimeFormats TestPlatform::localeTimeFormats()
{
    return locale ? *locale : LinuxPlatform::localeTimeFormats();
}

int TestPlatform::enterFolder(const FolderPath& folder)
{
    if (notReadyFolders.count(linuxPathText(folder)))
        return syserr::NotReady;
    return LinuxPlatform::enterFolder(folder);
}

std::string TestPlatform::programFile()
{
    if (programFolder.empty())
        return LinuxPlatform::programFile();
    return programFolder + "/stampwell";
}

std::optional<std::string> TestPlatform::environment(const std::string& name)
{
    // An empty configHome does not mean unset: the call falls through to the real environment.
    if (name == "XDG_CONFIG_HOME" && !configHome.empty())
        return configHome;
    if (name == "XDG_STATE_HOME" && !stateHome.empty())
        return stateHome;
    return LinuxPlatform::environment(name);
}

int TestPlatform::writeFileBytes(int fd, const std::string& bytes)
{
    if (onWrite)
        onWrite();
    // The old value is compared: from 1, the first write passes and leaves 0, the next finds 0 and
    // fails, as do those after it.
    if (!fullAfterWrites || (*fullAfterWrites)-- > 0)
        return LinuxPlatform::writeFileBytes(fd, bytes);
    // Leaves a truncated file behind, as a full disk can: of 5 bytes, 2 are sent.
    [[maybe_unused]] const ssize_t half = ::write(fd, bytes.data(), bytes.size() / 2);
    return syserr::DiskFull;
}

}  // namespace stampwell::test
