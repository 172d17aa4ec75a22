#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "platform/WholeFile.h"
#include "support/NoLockService.h"
#include "support/NoRootOverride.h"
#include "support/RefusingRenames.h"
#include "support/TempFolder.h"

using namespace stampwell;
using stampwell::test::NoRootOverride;
using stampwell::test::TempFolder;

namespace {

std::string contentOf(const std::string& path)
{
    std::string out;
    EXPECT_EQ(WholeFile::read(path, out), 0) << path;
    return out;
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

int replace(const std::string& path, const std::string& bytes)
{
    return WholeFile::replace(path, bytes, WholeFile::writeAll);
}

}  // namespace

TEST(WholeFile, ReadsBytesAndTellsAMissingFile)
{
    TempFolder t;
    const std::string bytes("[A]\r\nK=caf\xe9\0x\n", 14);
    t.makeFile("ini", bytes);
    EXPECT_EQ(contentOf(t.file("ini")), bytes);
    std::string out = "unchanged";
    EXPECT_EQ(WholeFile::read(t.file("missing"), out), syserr::FileNotFound);
    EXPECT_EQ(WholeFile::read(t.file("nofolder/ini"), out), syserr::PathNotFound);
    t.makeFolder("folder");
    EXPECT_EQ(WholeFile::read(t.file("folder"), out), syserr::AccessDenied);
    EXPECT_EQ(::mkfifo(t.file("fifo").c_str(), 0644), 0);
    EXPECT_EQ(WholeFile::read(t.file("fifo"), out), syserr::AccessDenied);  // and does not block
    EXPECT_EQ(out, "unchanged");
}

TEST(WholeFile, ReplacesWholeAndKeepsTheModeBits)
{
    TempFolder t;
    const std::string ini = t.makeFile("Stampwell.INI", "old contents that are longer\n");
    ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
    EXPECT_EQ(replace(ini, "new\n"), 0);
    EXPECT_EQ(contentOf(ini), "new\n");
    EXPECT_EQ(modeOf(ini) & 07777, 0640u);
    EXPECT_EQ(namesIn(t.path()), std::vector<std::string>{"Stampwell.INI"});  // no temporary file left

    // A new file is the user's alone: what it holds (the folders the user
    // worked in) is nobody else's to read, whatever the umask.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(replace(t.file("fresh"), "x"), 0);
    ::umask(mask);
    EXPECT_EQ(modeOf(t.file("fresh")) & 07777, 0600u);
}

// Where the file system refuses to rename onto a name in use (fusefat from
// version 0.3 on), the old file moves aside first: the file is still
// replaced whole, keeps its mode bits, and nothing is left beside it.
TEST(WholeFile, ReplacesWhereRenamesRefuseTakenNames)
{
    TempFolder t;
    const std::string ini = t.makeFile("Stampwell.INI", "old contents that are longer\n");
    ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
    const stampwell::test::RefusingRenames refusing;
    for (const std::string bytes : {"new\n", "newer\n"}) {
        EXPECT_EQ(replace(ini, bytes), 0);
        EXPECT_EQ(contentOf(ini), bytes);
        EXPECT_EQ(modeOf(ini) & 07777, 0640u);
        EXPECT_EQ(namesIn(t.path()), std::vector<std::string>{"Stampwell.INI"});
    }
    EXPECT_GT(stampwell::test::RefusingRenames::refused(), 0);
}

TEST(WholeFile, RefusesAFileWithoutAWriteBitEvenForRoot)
{
    TempFolder t;
    for (const mode_t mode : {0444, 0400, 0000, 0555}) {
        const std::string ini = t.makeFile("ro.ini", "keep\n");
        ASSERT_EQ(::chmod(ini.c_str(), mode), 0);
        EXPECT_EQ(replace(ini, "new\n"), syserr::AccessDenied) << std::oct << mode;
        ASSERT_EQ(::chmod(ini.c_str(), 0600), 0);
        EXPECT_EQ(contentOf(ini), "keep\n");
        EXPECT_EQ(namesIn(t.path()), std::vector<std::string>{"ro.ini"});
        ::unlink(ini.c_str());
    }
}

TEST(WholeFile, RefusesWhatIsNoFile)
{
    TempFolder t;
    t.makeFolder("Stampwell.INI");
    EXPECT_EQ(replace(t.file("Stampwell.INI"), "x"), syserr::AccessDenied);
    EXPECT_EQ(::mkfifo(t.file("fifo").c_str(), 0644), 0);
    EXPECT_EQ(replace(t.file("fifo"), "x"), syserr::AccessDenied);
    EXPECT_EQ(replace(t.file("no/such/folder/x"), "x"), syserr::PathNotFound);
}

TEST(WholeFile, AFolderThatRefusesWritingLeavesTheFile)
{
    TempFolder t;
    const std::string folder = t.makeFolder("locked");
    const std::string ini = folder + "/Stampwell.INI";
    ASSERT_EQ(replace(ini, "old\n"), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
        NoRootOverride guard;
        if (!guard.active())
            GTEST_SKIP() << "cannot drop root's override";
        EXPECT_EQ(replace(ini, "new\n"), syserr::AccessDenied);
        EXPECT_EQ(contentOf(ini), "old\n");
    }
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Stampwell.INI"});
}

TEST(WholeFile, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempFolder t;
    const std::string ini = t.makeFile("Stampwell.INI", "[MainForm]\nTop=1\n");
    const auto diskFull = [](int fd, const std::string& bytes) {
        // Half the bytes get out, then the disk is full.
        [[maybe_unused]] const ssize_t half = ::write(fd, bytes.data(), bytes.size() / 2);
        return syserr::DiskFull;
    };
    EXPECT_EQ(WholeFile::replace(ini, std::string(10000, 'x'), diskFull), syserr::DiskFull);
    EXPECT_EQ(contentOf(ini), "[MainForm]\nTop=1\n");
    EXPECT_EQ(namesIn(t.path()), std::vector<std::string>{"Stampwell.INI"});
}

TEST(WholeFile, WritesThroughALinkToItsTarget)
{
    TempFolder t;
    t.makeFolder("real");
    const std::string target = t.makeFile("real/settings.ini", "old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("real/settings.ini", t.file("Stampwell.INI").c_str()), 0);
    EXPECT_EQ(replace(t.file("Stampwell.INI"), "new\n"), 0);
    EXPECT_TRUE(S_ISLNK(modeOf(t.file("Stampwell.INI"))));
    EXPECT_EQ(contentOf(target), "new\n");
    EXPECT_EQ(modeOf(target) & 07777, 0600u);

    ASSERT_EQ(::symlink("nowhere/x", t.file("dangling").c_str()), 0);
    EXPECT_EQ(replace(t.file("dangling"), "x"), syserr::PathNotFound);
    ASSERT_EQ(::symlink("loop", t.file("loop").c_str()), 0);
    EXPECT_NE(replace(t.file("loop"), "x"), 0);
}

TEST(WholeFile, PathsLongerThanTheSystemLimit)
{
    TempFolder t;
    // Folders made one name at a time below a descriptor: the whole path is
    // far over PATH_MAX.
    const std::string name(200, 'n');
    std::string path = t.path();
    {
        FileDescriptor fd(::open(t.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(fd);
        for (int i = 0; i < 30; ++i) {
            ASSERT_EQ(::mkdirat(fd.get(), name.c_str(), 0700), 0);
            fd = FileDescriptor(::openat(fd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            ASSERT_TRUE(fd);
            path += "/" + name;
        }
    }
    ASSERT_GT(path.size(), 6000u);
    const std::string ini = path + "/Stampwell.INI";
    EXPECT_EQ(replace(ini, "deep\n"), 0);
    EXPECT_EQ(contentOf(ini), "deep\n");
    EXPECT_EQ(replace(ini, "deeper\n"), 0);
    EXPECT_EQ(contentOf(ini), "deeper\n");

    // Removed from the bottom up, as the folder's own cleanup cannot.
    std::function<void(int, int)> removeBelow = [&](int at, int level) {
        if (level == 30) {
            (void)::unlinkat(at, "Stampwell.INI", 0);
            return;
        }
        {
            const FileDescriptor next(::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            removeBelow(next.get(), level + 1);
        }
        (void)::unlinkat(at, name.c_str(), AT_REMOVEDIR);
    };
    const FileDescriptor top(::open(t.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    removeBelow(top.get(), 0);
    EXPECT_TRUE(namesIn(t.path()).empty());
}

TEST(WholeFile, RemovesOnlyTheHiddenFilesThatKilledReplacementsLeft)
{
    TempFolder t;
    const std::string ini = t.makeFile("Stampwell.INI", "old\n");
    t.makeFile(".Stampwell.INI.stampwell-save-k1lled000000", "left by a killed save");
    // A save that runs now holds its file locked.
    const std::string live = t.makeFile(".Stampwell.INI.stampwell-save-runs00000000", "being written");
    const FileDescriptor held(::open(live.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
    // Names of another pattern, and what is no regular file, stay.
    std::vector<std::string> kept = {".Stampwell.INI.stampwell-save-runs00000000", "Stampwell.INI"};
    for (const std::string name :
         {".Stampwell.INI.stampwell-save-ABCDEFGHIJKL", ".Stampwell.INI.stampwell-save-abcdefghijkl~",
          ".Stampwell.INI.stampwell-save-abcdefghijk", "Stampwell.INI.stampwell-save-abcdefghijkl",
          ".Other.INI.stampwell-save-abcdefghijkl", ".stampwell.ini.stampwell-save-abcdefghijkl",
          ".Stampwell.INI.abcdefgh"}) {
        t.makeFile(name, "x");
        kept.push_back(name);
    }
    t.makeFolder(".Stampwell.INI.stampwell-save-folder000000");
    ASSERT_EQ(::symlink("Stampwell.INI", t.file(".Stampwell.INI.stampwell-save-link00000000").c_str()), 0);
    kept.insert(kept.end(),
                {".Stampwell.INI.stampwell-save-folder000000", ".Stampwell.INI.stampwell-save-link00000000"});
    std::sort(kept.begin(), kept.end());

    EXPECT_EQ(replace(ini, "new\n"), 0);
    EXPECT_EQ(namesIn(t.path()), kept);
    EXPECT_EQ(contentOf(live), "being written");
    EXPECT_EQ(contentOf(ini), "new\n");
}

// The clean-up of a save takes only what a killed save of the program left
// behind. A user's own copies of the settings file (a hidden name with a
// suffix of eight letters and digits, as saves once made them), a second
// link of a file kept elsewhere, and another user's file of the save's own
// pattern, in a shared sticky folder as well, all stay, also for root.
struct KeptFileCase {
    const char* name;
    const char* kind;  // "file", "hard link", "other user's"
    bool sticky;
};

void PrintTo(const KeptFileCase& c, std::ostream* os)
{
    *os << c.kind << " " << c.name << (c.sticky ? " in a sticky folder" : "");
}

class KeptFileTest : public testing::TestWithParam<KeptFileCase> {};

TEST_P(KeptFileTest, StaysThroughASave)
{
    const KeptFileCase& c = GetParam();
    const std::string kind = c.kind;
    if (kind == "other user's" && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    TempFolder t;
    if (c.sticky) {
        ASSERT_EQ(::chmod(t.path().c_str(), 01777), 0);
    }
    const std::string ini = t.makeFile("Stampwell.INI", "old\n");
    const std::string kept = t.file(c.name);
    const std::string keep = t.makeFolder("elsewhere") + "/keep.txt";
    if (kind == "hard link") {
        std::ofstream(keep) << "the user's own";
        ASSERT_EQ(::link(keep.c_str(), kept.c_str()), 0);
    } else {
        t.makeFile(c.name, "the user's own");
    }
    if (kind == "other user's") {
        ASSERT_EQ(::chown(kept.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
    }
    // What a killed save left goes in the same clean-up.
    t.makeFile(".Stampwell.INI.stampwell-save-k1lled000000", "left by a killed save");

    EXPECT_EQ(replace(ini, "new\n"), 0);
    EXPECT_EQ(contentOf(ini), "new\n");
    EXPECT_EQ(contentOf(kept), "the user's own");
    EXPECT_FALSE(std::filesystem::exists(t.file(".Stampwell.INI.stampwell-save-k1lled000000")));
    if (kind == "hard link") {
        EXPECT_EQ(contentOf(keep), "the user's own");
    }
}

const KeptFileCase keptFileCases[] = {
    {".Stampwell.INI.backup01", "file", false},
    {".Stampwell.INI.20240612", "file", false},
    {".Stampwell.INI.hardlnk1", "hard link", false},
    {".Stampwell.INI.stampwell-save-hardlnk10000", "hard link", false},
    {".Stampwell.INI.stampwell-save-0ther0000000", "other user's", false},
    {".Stampwell.INI.stampwell-save-0ther0000000", "other user's", true},
};

INSTANTIATE_TEST_SUITE_P(Files, KeptFileTest, testing::ValuesIn(keptFileCases));

// On NFS without a lock service (flock fails with ENOLCK, and there are no
// files of no name) saves still replace the file and leave no hidden file
// behind. One that a save killed long ago left goes; a fresh one, which a
// save on another machine may be writing, stays.
TEST(WholeFile, WithoutALockServiceLeavesNothingBehind)
{
    TempFolder t;
    const std::string ini = t.makeFile("Stampwell.INI", "old\n");
    const std::string longAgo = ".Stampwell.INI.stampwell-save-l0ngag000000";
    const std::string fresh = ".Stampwell.INI.stampwell-save-fresh0000000";
    t.makeFile(longAgo, "left by a save killed long ago");
    t.setMtime(longAgo, static_cast<long long>(std::time(nullptr)) - WholeFile::LeftAfterSeconds - 60);
    t.makeFile(fresh, "being written elsewhere");
    const stampwell::test::NoLockService noLocks;
    for (const std::string bytes : {"new\n", "newer\n", "newest\n"}) {
        EXPECT_EQ(replace(ini, bytes), 0);
        EXPECT_EQ(contentOf(ini), bytes);
        EXPECT_EQ(namesIn(t.path()), (std::vector<std::string>{fresh, "Stampwell.INI"}));
    }
    EXPECT_GT(stampwell::test::NoLockService::refused(), 0);
}

TEST(WholeFile, MakesMissingFoldersPrivateOnlyWhenAsked)
{
    TempFolder t;
    const std::string ini = t.file("config/stampwell/Stampwell.INI");
    EXPECT_EQ(replace(ini, "x"), syserr::PathNotFound);
    EXPECT_FALSE(std::filesystem::exists(t.file("config")));
    EXPECT_EQ(WholeFile::replace(ini, "x", WholeFile::writeAll, WholeFile::MissingFolders::Make), 0);
    EXPECT_EQ(contentOf(ini), "x");
    EXPECT_EQ(modeOf(t.file("config")) & 07777, 0700u);
    EXPECT_EQ(modeOf(t.file("config/stampwell")) & 07777, 0700u);

    // A link on the way is followed, never replaced by a folder; one that
    // leads nowhere is no folder to make.
    t.makeFolder("real");
    ASSERT_EQ(::symlink("real", t.file("linked").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", t.file("dangling").c_str()), 0);
    EXPECT_EQ(
        WholeFile::replace(t.file("linked/s/Stampwell.INI"), "y", WholeFile::writeAll, WholeFile::MissingFolders::Make),
        0);
    EXPECT_EQ(contentOf(t.file("real/s/Stampwell.INI")), "y");
    EXPECT_NE(WholeFile::replace(t.file("dangling/s/Stampwell.INI"), "z", WholeFile::writeAll,
                                 WholeFile::MissingFolders::Make),
              0);
    EXPECT_TRUE(S_ISLNK(modeOf(t.file("dangling"))));
}

TEST(WholeFile, TellsWhetherAFileCouldBeReplaced)
{
    TempFolder t;
    const std::string ini = t.makeFile("Stampwell.INI", "x");
    EXPECT_EQ(WholeFile::replaceable(ini), 0);
    ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
    EXPECT_EQ(WholeFile::replaceable(ini), syserr::AccessDenied);
    ASSERT_EQ(::symlink("Stampwell.INI", t.file("link").c_str()), 0);
    EXPECT_EQ(WholeFile::replaceable(t.file("link")), syserr::AccessDenied);
    t.makeFolder("folder");
    EXPECT_EQ(WholeFile::replaceable(t.file("folder")), syserr::AccessDenied);
    EXPECT_EQ(WholeFile::replaceable(t.file("missing")), syserr::FileNotFound);
}
