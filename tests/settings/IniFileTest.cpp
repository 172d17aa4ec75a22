// The settings file object over real files through the Linux layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ErrorCodes.h"
#include "platform/LinuxPlatform.h"
#include "settings/IniFile.h"
#include "support/NoRootOverride.h"
#include "support/TempFolder.h"

using namespace stampwell;
using stampwell::test::NoRootOverride;
using stampwell::test::TempFolder;

namespace {

// The Linux layer with C: as "/" and a disk that can be made full.
class FilePlatform : public LinuxPlatform {
public:
    // config() has to be static, as it runs before the base class is constructed.
    FilePlatform() : LinuxPlatform(config()) {}

    bool diskFull = false;

protected:
    int writeFileBytes(int fd, const std::string& bytes) override
    {
        if (!diskFull)
            return LinuxPlatform::writeFileBytes(fd, bytes);
        // Leaves half of the bytes behind before reporting the error, as a disk does that fills up
        // during a write. The tests can then see whether the partial file is cleared away and the
        // old one kept. The count is ignored on purpose.
        [[maybe_unused]] const ssize_t half = ::write(fd, bytes.data(), bytes.size() / 2);
        return syserr::DiskFull;
    }

private:
    static Config config()
    {
        Config c;
        // One line in the form of /proc/self/mountinfo: a single ext4 file system mounted at "/".
        // With the two folders below that don't exist, the layer gets the same answers whatever
        // disks the test machine has.
        c.mountInfo = [] { return std::string("20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"); };
        c.byLabelFolder = "/nonexistent-by-label";
        c.sysBlockFolder = "/nonexistent-sys-block";
        return c;
    }
};

std::string contentOf(const std::string& path)
{
    // Opened as binary to compare exact bytes. A file that can't be opened gives "", so an empty
    // result doesn't prove that the file is there.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts hidden names too, but not "." and "..". The tests use it to find temporary files that a
// failed save left behind.
std::size_t entriesIn(const std::string& folder)
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

class IniFileTest : public testing::Test {
protected:
    std::string systemPath(const std::string& linuxPath) { return platform.systemPathOf(linuxPath); }

    // The message of the error a save of one value raises, or "" when none.
    std::string writeError(IniFile& ini, const std::string& value = "98")
    {
        // Both steps stand inside the try, so it makes no difference to the callers which of them
        // raises the error.
        try {
            ini.WriteString("MainForm", "Top", value);
            ini.UpdateFile();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return {};
    }

    TempFolder t;
    // GoogleTest builds a new fixture for each test, so each starts with an empty folder and a
    // disk that isn't full.
    FilePlatform platform;
};

}  // namespace

TEST_F(IniFileTest, MissingFileGivesDefaultsAndTheFirstSaveCreatesIt)
{
    const std::string file = t.file("Stampwell.INI");
    IniFile ini(platform, file);
    EXPECT_EQ(ini.path(), file);
    EXPECT_EQ(ini.ReadString("UsedPaths", "Path0", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", -7), -7);
    EXPECT_FALSE(std::filesystem::exists(file));  // binding and reading create nothing

    ini.WriteInteger("MainForm", "Top", -20);
    ini.WriteInteger("MainForm", "Left", 279);
    // The byte 0xE9 alone is not valid UTF-8; it must reach the file and come back unchanged.
    ini.WriteString("UsedPaths", "Path0", "D:\\caf\xe9");
    ini.WriteString("UsedPaths", "Path1", "");
    EXPECT_FALSE(std::filesystem::exists(file));            // writes wait for the update
    EXPECT_EQ(ini.ReadInteger("mainform", "top", 0), -20);  // but reads see them
    ini.UpdateFile();
    EXPECT_EQ(contentOf(file), "[MainForm]\nTop=-20\nLeft=279\n[UsedPaths]\nPath0=D:\\caf\xe9\nPath1=\n");
    EXPECT_EQ(ini.ReadInteger("mainform", "top", 0), -20);
    EXPECT_EQ(ini.ReadString("USEDPATHS", "path0", ""), "D:\\caf\xe9");
    EXPECT_EQ(ini.ReadString("UsedPaths", "Path1", "default"), "");
}

TEST_F(IniFileTest, TheFileIsReadOnceForAllReads)
{
    const std::string file = t.makeFile("Stampwell.INI", "[MainForm]\nTop=1\n");
    IniFile ini(platform, file);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 0), 1);
    // The temporary stream closes at the end of this statement, so the new bytes are in the file
    // before the next read. That read still gives 1, from the copy loaded first.
    std::ofstream(file, std::ios::binary) << "[MainForm]\nTop=2\n";
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 0), 1);
}

TEST_F(IniFileTest, AnUpdateKeepsWhatAnotherProgramWroteMeanwhile)
{
    const std::string file = t.makeFile("Stampwell.INI", "[MainForm]\nTop=1\n");
    IniFile ini(platform, file);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 0), 1);
    // Changes the file after the object has loaded it. The expected result holds both [Theirs] and
    // Top=5, so a save must apply the waiting writes to the file as it is now, and not write out
    // the copy loaded earlier.
    std::ofstream(file, std::ios::binary) << "[MainForm]\nTop=1\n[Theirs]\nkey=value\n";
    ini.WriteInteger("MainForm", "Top", 5);
    ini.UpdateFile();
    EXPECT_EQ(contentOf(file), "[MainForm]\nTop=5\n[Theirs]\nkey=value\n");
}

TEST_F(IniFileTest, TheFirstSaveMakesItsMissingFoldersPrivate)
{
    // Two folder levels are missing, so the check of the modes covers the outer folder as well as
    // the one that holds the file.
    const std::string file = t.file("config/stampwell/Stampwell.INI");
    IniFile ini(platform, file);
    EXPECT_EQ(ini.ReadString("MainForm", "Top", "none"), "none");
    EXPECT_FALSE(std::filesystem::exists(t.file("config")));  // a load makes nothing
    EXPECT_EQ(writeError(ini), "");
    EXPECT_EQ(contentOf(file), "[MainForm]\nTop=98\n");
    for (const char* folder : {"config", "config/stampwell"}) {
        struct stat st {};
        ASSERT_EQ(::stat(t.file(folder).c_str(), &st), 0);
        // The mask keeps the set-id and sticky bits too, so the mode has to be exactly 0700.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
}

TEST_F(IniFileTest, ABackslashInAFolderNameIsNoSeparator)
{
    // On Linux a backslash is an ordinary character in a name. This makes one folder called "a\b"
    // beside a folder "b" inside "a"; code that turned the path into the system form and back
    // would end up in the second one, where the decoy lies.
    t.makeFolder("a\\b");
    t.makeFolder("a");
    t.makeFolder("a/b");
    const std::string decoy = t.makeFile("a/b/Stampwell.INI", "[MainForm]\nTop=1\n");
    const std::string file = t.makeFile("a\\b/Stampwell.INI", "[MainForm]\nTop=2\n");
    IniFile ini(platform, file);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 0), 2);
    EXPECT_EQ(writeError(ini, "3"), "");
    EXPECT_EQ(contentOf(file), "[MainForm]\nTop=3\n");
    EXPECT_EQ(contentOf(decoy), "[MainForm]\nTop=1\n");
    // The message shows the system form, where "\\" separates.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(writeError(ini, "4"), "Unable to write to " + systemPath(file));
    EXPECT_NE(systemPath(file).find("\\a\\b\\Stampwell.INI"), std::string::npos);
}

TEST_F(IniFileTest, ReadsIntegersAsTheirText)
{
    // 0x62 is 6 * 16 + 2 = 98. "abc" is no number and gives the default. The CR LF ends must not
    // count as text after the number.
    t.makeFile("Stampwell.INI", "[MainForm]\r\nTop=0x62\r\nLeft=abc\r\n");
    IniFile ini(platform, t.file("Stampwell.INI"));
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 5), 98);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Left", 5), 5);
}

TEST_F(IniFileTest, ReadOnlyFileIsRefusedEvenForRootAndKeepsItsBytes)
{
    const std::string before = "; mine\r\n[MainForm]\r\nTop=1\r\n";
    const std::string file = t.makeFile("Stampwell.INI", before);
    // Root passes the kernel's check of these mode bits, and the folder still lets anyone who owns
    // it put a new file in place of the old one. The refusal therefore has to come from looking at
    // the file's own mode.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    IniFile ini(platform, file);
    EXPECT_EQ(writeError(ini), "Unable to write to " + systemPath(file));
    EXPECT_EQ(contentOf(file), before);
    // The settings file is the sole entry, so the refused save left no temporary file.
    EXPECT_EQ(entriesIn(t.path()), 1u);
}

TEST_F(IniFileTest, FullDiskKeepsTheOldFile)
{
    const std::string before = "[MainForm]\nTop=1\nLeft=2\n[Other]\nx=y\n";
    const std::string file = t.makeFile("Stampwell.INI", before);
    IniFile ini(platform, file);
    platform.diskFull = true;
    EXPECT_EQ(writeError(ini), "Unable to write to " + systemPath(file));
    EXPECT_EQ(contentOf(file), before);
    EXPECT_EQ(entriesIn(t.path()), 1u);
    platform.diskFull = false;
    // The same object saves after the failure, so one failed update doesn't make it unusable.
    EXPECT_EQ(writeError(ini), "");
    EXPECT_EQ(contentOf(file), "[MainForm]\nTop=98\nLeft=2\n[Other]\nx=y\n");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNotWrittenOver)
{
    const std::string before = "[Other]\nkeep=1\n[MainForm]\nTop=1\n";
    const std::string file = t.makeFile("Stampwell.INI", before);
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);  // writable, not readable
    {
        // Root may read a file whatever its mode, which would defeat the test. The guard lives in
        // this block only, and the mode is opened again below so that the content can be compared.
        NoRootOverride guard;
        if (!guard.active())
            GTEST_SKIP() << "cannot drop root's override";
        IniFile ini(platform, file);
        EXPECT_EQ(ini.ReadString("MainForm", "Top", "default"), "default");
        // A save has to merge with what the file holds. As that can't be read, writing would lose
        // [Other], so the save must fail even though the mode allows writing.
        EXPECT_EQ(writeError(ini), "Unable to write to " + systemPath(file));
    }
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(contentOf(file), before);
}

TEST_F(IniFileTest, FolderThatRefusesWriting)
{
    const std::string folder = t.makeFolder("locked");
    const std::string file = folder + "/Stampwell.INI";
    IniFile ini(platform, file);
    ini.WriteInteger("MainForm", "Top", 1);
    // Creates the file while the folder still takes new entries.
    ini.UpdateFile();
    const std::string before = contentOf(file);
    // Only the folder loses its write bits; the file's own mode stays as it was. The save must
    // fail all the same and leave the old content.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    NoRootOverride guard;
    if (!guard.active())
        GTEST_SKIP() << "cannot drop root's override";
    EXPECT_EQ(writeError(ini), "Unable to write to " + systemPath(file));
    EXPECT_EQ(contentOf(file), before);
    EXPECT_EQ(entriesIn(folder), 1u);
}

TEST_F(IniFileTest, OnlyAFullPathIsWritten)
{
    // Without a place of its own the name alone would land in the current
    // folder.
    const std::string cwd = std::filesystem::current_path();
    // The current folder belongs to the whole process. It moves to the empty test folder so that a
    // stray file would be counted there, and is put back below for the tests that follow.
    std::filesystem::current_path(t.path());
    for (const std::string path : {"Stampwell.INI", "sub/Stampwell.INI", ""}) {
        IniFile ini(platform, path);
        // EXPECT and not ASSERT, so that a failure doesn't leave the test before the current
        // folder is restored. For these paths the message shows the text as it was given, not a
        // system path.
        EXPECT_EQ(writeError(ini), "Unable to write to " + path);
        EXPECT_EQ(ini.ReadString("MainForm", "Top", "default"), "default");
    }
    std::filesystem::current_path(cwd);
    EXPECT_EQ(entriesIn(t.path()), 0u);
}

TEST_F(IniFileTest, AValueTheFileAlreadyHoldsIsNotWrittenAgain)
{
    const std::string file = t.makeFile("Stampwell.INI", "[MainForm]\nTop=98\n");
    // Taken before the save, as the inode number tells a file left alone from one put in its place
    // under the same name.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    IniFile ini(platform, file);
    EXPECT_EQ(writeError(ini, "98"), "");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // a replacement would be a new file

    // A read-only file refuses the write all the same.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(writeError(ini, "98"), "Unable to write to " + systemPath(file));
    EXPECT_EQ(contentOf(file), "[MainForm]\nTop=98\n");
}
