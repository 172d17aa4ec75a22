#include "platform/FileTimes.h"
#include "platform/FileDescriptor.h"

#include "support/FileEvents.h"
#include "support/NoRootOverride.h"
#include "support/TempFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace stampwell {
namespace {

using test::TempFolder;
using test::WorkingFolder;

class FileTimesTest : public ::testing::Test {
protected:
    TempFolder folder;
    WorkingFolder here{folder.path()};

    struct stat statOf(const std::string& name)
    {
        struct stat st {};
        EXPECT_EQ(::stat(folder.file(name).c_str(), &st), 0);
        return st;
    }

    void setAccessTime(const std::string& name, time_t seconds, long nanoseconds)
    {
        timespec times[2] = {{seconds, nanoseconds}, {0, UTIME_OMIT}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.file(name).c_str(), times, 0), 0);
    }
};

TEST_F(FileTimesTest, ReadsTheLastWriteTimeWithNanoseconds)
{
    folder.makeFile("a.txt", "x");
    folder.setMtime("a.txt", 1078495629, 900000000);
    FileTime t;
    ASSERT_EQ(FileTimes::read("a.txt", t), 0);
    EXPECT_EQ(t.seconds, 1078495629);
    EXPECT_EQ(t.nanoseconds, 900000000);
}

TEST_F(FileTimesTest, WritesTheLastWriteTimeOnlyAndKeepsTheAccessTime)
{
    folder.makeFile("a.txt", "content");
    setAccessTime("a.txt", 1000000000, 123456789);
    ASSERT_EQ(FileTimes::write("a.txt", FileTime{1078495628, 0}), 0);
    const struct stat st = statOf("a.txt");
    EXPECT_EQ(st.st_mtim.tv_sec, 1078495628);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_atim.tv_nsec, 123456789);
    EXPECT_EQ(st.st_size, 7);
}

TEST_F(FileTimesTest, NamesAreBytes)
{
    // A backslash is part of the name, and the name need not be UTF-8.
    for (const std::string& name : {std::string("a\\b.txt"), std::string("caf\xE9.txt")}) {
        folder.makeFile(name);
        ASSERT_EQ(FileTimes::write(name, FileTime{1078495628, 0}), 0) << name;
        FileTime t;
        ASSERT_EQ(FileTimes::read(name, t), 0) << name;
        EXPECT_EQ(t.seconds, 1078495628);
    }
}

TEST_F(FileTimesTest, AReadOnlyFileIsRefusedEvenForRoot)
{
    folder.makeFile("ro.txt");
    folder.setMtime("ro.txt", 1078495628);
    ASSERT_EQ(::chmod(folder.file("ro.txt").c_str(), 0444), 0);
    EXPECT_EQ(FileTimes::write("ro.txt", FileTime{1200000000, 0}), 5);
    EXPECT_EQ(folder.mtime("ro.txt"), 1078495628);
    FileTime t;
    EXPECT_EQ(FileTimes::read("ro.txt", t), 0);  // reading is fine
}

TEST_F(FileTimesTest, AFileHeldOpenElsewhereCanStillBeReadAndWritten)
{
    folder.makeFile("open.txt");
    const FileDescriptor fd(::open(folder.file("open.txt").c_str(), O_RDWR));
    ASSERT_TRUE(fd);
    FileTime t;
    EXPECT_EQ(FileTimes::read("open.txt", t), 0);
    EXPECT_EQ(FileTimes::write("open.txt", FileTime{1078495628, 0}), 0);
}

TEST_F(FileTimesTest, OnlyRegularFilesQualifyAndNothingHangs)
{
    folder.makeFolder("sub");
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0644), 0);
    FileTime t;
    EXPECT_EQ(FileTimes::read("missing.txt", t), 2);
    EXPECT_EQ(FileTimes::write("missing.txt", FileTime{1078495628, 0}), 2);
    EXPECT_EQ(FileTimes::read("sub", t), 5);
    EXPECT_EQ(FileTimes::write("sub", FileTime{1078495628, 0}), 5);
    EXPECT_EQ(FileTimes::read("pipe", t), 5);                         // no writer: no wait
    EXPECT_NE(FileTimes::write("pipe", FileTime{1078495628, 0}), 0);  // no reader: no wait
}

TEST_F(FileTimesTest, DescriptorsAreClosedOnEveryPath)
{
    folder.makeFile("a.txt");
    folder.makeFolder("sub");
    // The lowest free descriptor number, before and after.
    const int before = FileDescriptor(::open("/dev/null", O_RDONLY)).get();
    FileTime t;
    for (int i = 0; i < 50; ++i) {
        // Success and refusal both, for the descriptors they leave.
        (void)FileTimes::read("a.txt", t);
        (void)FileTimes::read("sub", t);
        (void)FileTimes::write("a.txt", FileTime{1078495628, 0});
        (void)FileTimes::write("sub", FileTime{1078495628, 0});
    }
    const int after = FileDescriptor(::open("/dev/null", O_RDONLY)).get();
    EXPECT_EQ(after, before);
}

// What a name in the file list may reach besides a file. Root opens any
// device it is given, and opening one may act (a watchdog starts by being
// opened), and a FIFO's reader sees its writer come and go: only a regular
// file may ever be opened for reading or writing.
enum class Target { File, Device, Fifo };

struct LinkCase {
    const char* what;
    Target target;
    int result;  // of both the read and the write through the link
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.what;
}

class LinkTargetTest : public FileTimesTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTargetTest, NothingButARegularFileIsOpenedAndLinksAreFollowed)
{
    const LinkCase& c = GetParam();
    FileDescriptor reader;
    switch (c.target) {
    case Target::File:
        folder.makeFile("node", "content");
        folder.setMtime("node", 1000000000);
        break;
    case Target::Device:
        // A copy of /dev/null.
        if (::mknod(folder.file("node").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
            GTEST_SKIP() << "no device node can be made here";
        break;
    case Target::Fifo:
        ASSERT_EQ(::mkfifo(folder.file("node").c_str(), 0666), 0);
        reader.reset(::open(folder.file("node").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_TRUE(reader);
        break;
    }
    ASSERT_EQ(::symlink("node", folder.file("a.txt").c_str()), 0);
    test::FileEvents events;
    ASSERT_TRUE(events.watch(folder.file("node"), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE));

    FileTime t;
    EXPECT_EQ(FileTimes::read("a.txt", t), c.result);
    EXPECT_EQ(FileTimes::write("a.txt", FileTime{1078495628, 0}), c.result);

    EXPECT_EQ(events.count(IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE), 0) << "opened for I/O";
    if (c.target == Target::File) {
        EXPECT_EQ(t.seconds, 1000000000);
        EXPECT_EQ(folder.mtime("node"), 1078495628);
    }
    if (reader) {
        // A writer that came and went would show as a hang-up.
        pollfd p{reader.get(), POLLIN, 0};
        EXPECT_EQ(::poll(&p, 1, 0), 0) << "the reader saw a writer: " << p.revents;
    }
}

const LinkCase linkCases[] = {
    {"regular file", Target::File, 0},
    {"character device", Target::Device, 5},
    {"FIFO with a reader", Target::Fifo, 5},
};

INSTANTIATE_TEST_SUITE_P(Targets, LinkTargetTest, ::testing::ValuesIn(linkCases));

// As on Windows, a date is read only where the file could be opened for
// reading, and written only where it could be opened for writing.
TEST_F(FileTimesTest, RightsAreThoseOfAnOpenWithoutOpening)
{
    folder.makeFile("none.txt");
    folder.makeFile("read.txt");
    folder.makeFile("others.txt");
    folder.setMtime("read.txt", 1078495628);
    // Root owns the files, so the owner bits are the ones that count.
    ASSERT_EQ(::chmod(folder.file("none.txt").c_str(), 0000), 0);
    ASSERT_EQ(::chmod(folder.file("others.txt").c_str(), 0044), 0);
    ASSERT_EQ(::chmod(folder.file("read.txt").c_str(), 0400), 0);
    test::NoRootOverride asAnyUser;
    if (!asAnyUser.active())
        GTEST_SKIP() << "root's override of file modes cannot be taken away here";
    FileTime t;
    EXPECT_EQ(FileTimes::read("none.txt", t), 5);
    EXPECT_EQ(FileTimes::write("none.txt", FileTime{1200000000, 0}), 5);
    EXPECT_EQ(FileTimes::read("read.txt", t), 0);
    EXPECT_EQ(t.seconds, 1078495628);
    // The owner's bits count for the owner even where others may read.
    EXPECT_EQ(FileTimes::read("others.txt", t), 5);
    const auto asked = [](const FileTime&, const FileIdentity&) -> std::optional<FileTime> {
        ADD_FAILURE() << "asked for a time of a file that may not be read";
        return std::nullopt;
    };
    EXPECT_EQ(FileTimes::move("others.txt", asked).read, 5);
    EXPECT_EQ(FileTimes::move("none.txt", asked).read, 5);
    EXPECT_EQ(
        FileTimes::move("read.txt", [](const FileTime&, const FileIdentity&) { return std::optional<FileTime>(); })
            .read,
        0);
}

// Setting a time needs ownership, not a write right; an owner who may not
// write the file must not date it either.
TEST_F(FileTimesTest, AnOwnerWithoutWriteRightIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the files to another user";
    constexpr uid_t Nobody = 65534;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    for (const char* name : {"others.txt", "own.txt"}) {
        folder.makeFile(name);
        folder.setMtime(name, 1078495628);
        ASSERT_EQ(::chown(folder.file(name).c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(::chmod(folder.file("others.txt").c_str(), 0466), 0);  // group and others may write
    ASSERT_EQ(::chmod(folder.file("own.txt").c_str(), 0644), 0);
    int others = -1;
    int own = -1;
    // The raw call changes this thread's user alone; the thread then ends.
    std::thread asNobody([&] {
        if (::syscall(SYS_setresuid, Nobody, Nobody, Nobody) != 0)
            return;
        others = FileTimes::write("others.txt", FileTime{1200000000, 0});
        own = FileTimes::write("own.txt", FileTime{1200000000, 0});
    });
    asNobody.join();
    ASSERT_NE(own, -1) << "could not become another user";
    EXPECT_EQ(others, 5);
    EXPECT_EQ(folder.mtime("others.txt"), 1078495628);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(folder.mtime("own.txt"), 1200000000);
}

// The identity is that of the file the name reaches, and the write asks
// about that very file before it writes.
TEST_F(FileTimesTest, TellsWhichFileWasReadAndWritten)
{
    folder.makeFile("a.txt");
    folder.setMtime("a.txt", 1078495628);
    ASSERT_EQ(::symlink("a.txt", folder.file("link").c_str()), 0);
    const struct stat st = statOf("a.txt");
    FileTime t;
    FileIdentity read;
    ASSERT_EQ(FileTimes::read("link", t, read), 0);
    EXPECT_TRUE(read.known);
    EXPECT_EQ(read.device, static_cast<std::uint64_t>(st.st_dev));
    EXPECT_EQ(read.inode, static_cast<std::uint64_t>(st.st_ino));

    FileIdentity asked;
    EXPECT_EQ(FileTimes::write("link", FileTime{1200000000, 0},
                               [&](const FileIdentity& id) {
                                   asked = id;
                                   return false;
                               }),
              0);
    EXPECT_EQ(asked, read);
    EXPECT_EQ(folder.mtime("a.txt"), 1078495628);  // told not to
    EXPECT_EQ(FileTimes::write("link", FileTime{1200000000, 0}, [](const FileIdentity&) { return true; }), 0);
    EXPECT_EQ(folder.mtime("a.txt"), 1200000000);
}

// The "Add" mode's read and write go through one look at the file: the time
// lands on the file that was read, even when the name is given to another
// file in between.
TEST_F(FileTimesTest, MoveWritesTheFileItRead)
{
    folder.makeFile("a.txt");
    folder.setMtime("a.txt", 1078495628);
    folder.makeFile("b.txt");
    folder.setMtime("b.txt", 1100000000);
    const struct stat read = statOf("a.txt");
    FileIdentity asked;
    const LastWriteMove moved = FileTimes::move("a.txt", [&](const FileTime& current, const FileIdentity& file) {
        asked = file;
        EXPECT_EQ(::rename("a.txt", "old.txt"), 0);
        EXPECT_EQ(::rename("b.txt", "a.txt"), 0);
        return std::optional<FileTime>(FileTime{current.seconds + 86402, 0});
    });
    EXPECT_EQ(moved.read, 0);
    EXPECT_EQ(moved.written, 0);
    EXPECT_EQ(asked.inode, static_cast<std::uint64_t>(read.st_ino));
    EXPECT_EQ(folder.mtime("old.txt"), 1078495628 + 86402);
    EXPECT_EQ(folder.mtime("a.txt"), 1100000000);
}

struct MoveCase {
    const char* title;
    const char* name;
    int read;
    bool asked;
    int written;
    bool give;  // whether the callback gives a time
};

class MoveTest : public FileTimesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, ReadsAndWritesByTheRulesOfEach)
{
    const MoveCase& c = GetParam();
    for (const char* name : {"file.txt", "readonly.txt"}) {
        folder.makeFile(name);
        folder.setMtime(name, 1078495628, 500000000);
    }
    ASSERT_EQ(::chmod(folder.file("readonly.txt").c_str(), 0444), 0);
    folder.makeFolder("sub");
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/null", folder.file("device").c_str()), 0);

    bool asked = false;
    FileTime seen;
    const LastWriteMove moved = FileTimes::move(c.name, [&](const FileTime& current, const FileIdentity& file) {
        asked = true;
        seen = current;
        EXPECT_TRUE(file.known);
        return c.give ? std::optional<FileTime>(FileTime{1200000000, 0}) : std::nullopt;
    });
    EXPECT_EQ(moved.read, c.read);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(moved.written, c.written);
    if (asked) {
        EXPECT_EQ(seen.seconds, 1078495628);
        EXPECT_EQ(seen.nanoseconds, 500000000);
        EXPECT_EQ(folder.mtime(c.name), c.give && c.written == 0 ? 1200000000 : 1078495628);
    }
}

const MoveCase moveCases[] = {
    {"regular_file", "file.txt", 0, true, 0, true},
    {"nothing_given", "file.txt", 0, true, 0, false},
    {"read_only_file_read_not_written", "readonly.txt", 0, true, 5, true},
    {"folder", "sub", 5, false, 0, true},
    {"fifo", "pipe", 5, false, 0, true},
    {"link_to_a_device", "device", 5, false, 0, true},
    {"missing", "missing.txt", 2, false, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Names, MoveTest, ::testing::ValuesIn(moveCases),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace stampwell
