/*
 * Runs LinuxPlatform on a made-up machine: the fixture lays out drive folders, label links and
 * removable flags in a temporary folder, and config() passes them on with a mount text naming
 * them. The tests then compare what must agree after a step: the result code, the folder the
 * platform reports in drive form, and the process's real folder. That last one is shared by the
 * whole program, so the fixture puts it back before the temporary folder goes. Two subclasses
 * override enterFolder to play a drive that does not answer and one that ignores case.
 */
#include "platform/LinuxPlatform.h"
#include "platform/ErrorCodes.h"
#include "support/NoRootOverride.h"
#include "support/TempFolder.h"
#include "support/VfatVolume.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace stampwell {
namespace {

// A listing's files, in byte order.
std::vector<std::string> filesOf(FolderListing& listing)
{
    // The rows are set as added before rows() is read; the sort then makes the result independent
    // of the order in which the folder was read.
    listing.files.setRowsAsAdded();
    std::vector<std::string> out = listing.files.rows();
    std::sort(out.begin(), out.end());
    return out;
}

std::string processFolder()
{
    // A path that does not fit PATH_MAX makes getcwd fail and gives "", so tests in very deep
    // folders use deepProcessFolder() instead.
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// "C:" and the Linux path with backslashes: how a folder looks on drive c.
std::string onC(const std::string& linuxPath)
{
    // "/tmp/t" becomes "C:\tmp\t", and "/" becomes "C:\". A backslash inside a name would look
    // like a separator in the result, so this suits only paths without one.
    std::string out = "C:";
    for (char c : linuxPath)
        out += c == '/' ? '\\' : c;
    return out;
}

// The process's folder at any depth; "" when it cannot be told.
std::string deepProcessFolder()
{
    // With no buffer given, the C library allocates one as long as the path needs, and the caller
    // must free it. The text is copied first; freeing null after a failure does nothing.
    char* buf = ::getcwd(nullptr, 0);
    const std::string out = buf ? buf : "";
    std::free(buf);
    return out;
}

void writeText(const std::string& path, const std::string& text)
{
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the caller goes on. The folder must exist already, and a relative path counts from the
    // process's folder.
    std::ofstream(path) << text;
}

// Three drives: c: is "/", d: (ext4, labelled) and e: (vfat on a removable
// disk) are folders of a temporary folder.
class LinuxPlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // getcwd reports a path with its symbolic links resolved. Were the temporary folder
        // reached through a link, comparisons with processFolder() would fail without this.
        root_ = std::filesystem::canonical(tmp_.path()).string();
        d_ = root_ + "/d";
        e_ = root_ + "/e";
        labels_ = root_ + "/labels";
        sys_ = root_ + "/sys";
        // These come first because neither the links nor the flag files below create the folders
        // they lie in.
        for (const std::string& f : {d_, e_, labels_, sys_ + "/sdb/sdb1", sys_ + "/sdc/sdc1"})
            std::filesystem::create_directories(f);
        // The link's name carries the label with its space written as \x20, and its target ends in
        // sdb1, the device that the mount text gives for d:. Nothing is made at the target itself.
        std::filesystem::create_directory_symlink("../../sdb1", labels_ + "/Data\\x20Disk");
        // A partition's folder lies inside its disk's folder, and "removable" is written only for
        // the disk. The flag for sdc1 therefore has to be found by way of sdc.
        std::filesystem::create_directory_symlink("sdb/sdb1", sys_ + "/sdb1");
        std::filesystem::create_directory_symlink("sdc/sdc1", sys_ + "/sdc1");
        writeText(sys_ + "/sdb/removable", "0\n");
        writeText(sys_ + "/sdc/removable", "1\n");
    }

    LinuxPlatform::Config config(const std::string& start) const
    {
        LinuxPlatform::Config c;
        // Three mounts in the form of /proc/self/mountinfo: ext4 at "/", ext4 at d_ and vfat at
        // e_. They exist only in this text; on disk d_ and e_ are plain folders, so whatever the
        // real file system does with case still applies to them.
        const std::string text = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                 "2 1 8:17 / "
            + d_
            + " rw - ext4 /dev/sdb1 rw\n"
              "3 1 8:33 / "
            + e_ + " rw - vfat /dev/sdc1 rw\n";
        // The text is captured by copy because the function outlives this call; a reference to the
        // local string would dangle.
        c.mountInfo = [text] { return text; };
        c.byLabelFolder = labels_;
        c.sysBlockFolder = sys_;
        c.startFolder = start;
        return c;
    }

    void makeFolders(std::initializer_list<std::string> folders) const
    {
        // Missing parents are made too, and a folder that is already there is no error, so lists
        // may overlap.
        for (const std::string& f : folders)
            std::filesystem::create_directories(f);
    }

    test::TempFolder tmp_;
    // The tests move the process; it is back where it was before tmp_ goes.
    test::WorkingFolder back_{"."};
    std::string root_, d_, e_, labels_, sys_;
};

TEST_F(LinuxPlatformTest, ListsDrivesWithLabelsAndRemovableFlags)
{
    LinuxPlatform p(config(d_));
    const std::vector<DriveInfo> drives = p.drives();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].letter, 'c');
    EXPECT_EQ(drives[1].letter, 'd');
    EXPECT_EQ(drives[1].mountPoint, d_);
    EXPECT_EQ(drives[1].type, DriveType::Fixed);
    EXPECT_EQ(drives[1].label, "Data Disk");
    EXPECT_EQ(drives[2].type, DriveType::Removable);  // the partition's disk is removable
    // labels_ holds no link for sdc1, hence the empty label.
    EXPECT_EQ(drives[2].label, "");
}

TEST_F(LinuxPlatformTest, StartsOnTheDriveOfTheDeepestMountHoldingTheStartFolder)
{
    makeFolders({d_ + "/sub/deep"});
    {
        // The start folder lies below both "/" and d_. The longer mount point wins, which gives
        // D:\sub\deep rather than a path on c:.
        LinuxPlatform p(config(d_ + "/sub/deep"));
        EXPECT_EQ(p.currentFolder(), "D:\\sub\\deep");
        // Constructing the platform is enough to move the process there.
        EXPECT_EQ(processFolder(), d_ + "/sub/deep");
        // c: has not been visited yet, so its current folder is its root.
        std::string c;
        ASSERT_EQ(p.driveCurrentFolder('c', c), 0);
        EXPECT_EQ(c, "C:\\");
    }
    // root_ lies above d_ and e_, so only "/" holds it and the folder shows on c:.
    LinuxPlatform p(config(root_));
    EXPECT_EQ(p.currentFolder(), onC(root_));
}

TEST_F(LinuxPlatformTest, KeepsOneCurrentFolderPerDriveAndTheProcessFollows)
{
    makeFolders({d_ + "/a/b", d_ + "/x", e_ + "/Photos/2001"});
    LinuxPlatform p(config(d_));
    // The steps build on each other. "D:" returns to D:\x because \x was the last folder entered
    // on d:, and "e:.." counts from E:\Photos\2001 although d: is current by then. From E:\Photos,
    // "..\..\.." needs only one step to reach the root; the other two stay there.
    const struct {
        std::string path;
        std::string shown;
        std::string linux;
    } steps[] = {
        {"D:\\a\\b", "D:\\a\\b", d_ + "/a/b"},
        {"..", "D:\\a", d_ + "/a"},
        {"b\\", "D:\\a\\b", d_ + "/a/b"},
        {"\\x", "D:\\x", d_ + "/x"},
        {"E:/Photos//2001/", "E:\\Photos\\2001", e_ + "/Photos/2001"},
        {"D:", "D:\\x", d_ + "/x"},
        {"e:..", "E:\\Photos", e_ + "/Photos"},
        {"..\\..\\..", "E:\\", e_},
        // Reached through c:, the folder stays on c: although d: is mounted there.
        {onC(d_) + "\\a", onC(d_) + "\\a", d_ + "/a"},
        {"D:\\.\\a\\..\\.", "D:\\", d_},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.path);
        ASSERT_EQ(p.setCurrentFolder(s.path), 0);
        EXPECT_EQ(p.currentFolder(), s.shown);
        EXPECT_EQ(processFolder(), s.linux);
    }
    // The letter may be given in either case. c: still remembers the folder from the step before
    // last, although d: has been entered since.
    std::string folder;
    ASSERT_EQ(p.driveCurrentFolder('C', folder), 0);
    EXPECT_EQ(folder, onC(d_) + "\\a");
    ASSERT_EQ(p.driveCurrentFolder('e', folder), 0);
    EXPECT_EQ(folder, "E:\\");
}

TEST_F(LinuxPlatformTest, AFolderThatCannotBeEnteredChangesNothing)
{
    makeFolders({d_ + "/a"});
    tmp_.makeFile("d/a/file.txt");
    LinuxPlatform p(config(d_ + "/a"));
    ASSERT_EQ(p.setCurrentFolder("E:\\"), 0);
    ASSERT_EQ(p.setCurrentFolder("D:"), 0);
    // 2 means that just the last name is missing, 3 that a folder before it or the drive is.
    // "file.txt\x" gives 267 and not 3 because the name on the way exists but is a file. Empty
    // text and text with a NUL are refused as names with 123.
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {"D:\\a\\nope", 2},  // missing, its folder exists
        {"nope", 2},
        {"D:\\nope\\deeper", 3},   // a folder on the way is missing
        {"D:\\a\\file.txt", 267},  // a file, not a folder
        {"file.txt\\x", 267},
        {"Q:\\", 3},  // no such drive
        {"q:sub", 3},
        {"\\\\server\\share", 53},  // shares do not exist on Linux
        {"//server/share/x", 53},
        {"", 123},
        {std::string("a\0b", 3), 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(p.setCurrentFolder(c.path), c.code);
        EXPECT_EQ(p.currentFolder(), "D:\\a");
        EXPECT_EQ(processFolder(), d_ + "/a");
    }
    EXPECT_EQ(inOutErrorText(p.setCurrentFolder("D:\\a\\nope")), "File not found");
    EXPECT_EQ(inOutErrorText(p.setCurrentFolder("D:\\nope\\deeper")), "Invalid filename");

    // A letter without a drive and a character that is no letter both give 15 and leave the
    // caller's string as it was.
    std::string folder = "unchanged";
    EXPECT_EQ(p.driveCurrentFolder('q', folder), 15);
    EXPECT_EQ(p.driveCurrentFolder('1', folder), 15);
    EXPECT_EQ(folder, "unchanged");
    ASSERT_EQ(p.driveCurrentFolder('e', folder), 0);
    EXPECT_EQ(folder, "E:\\");
}

// e: stands for a drive whose medium does not answer. The failing attempt
// has already moved the process, as a half-done change might.
class NotReadyPlatform : public LinuxPlatform {
public:
    // While the base constructor runs, virtual calls reach LinuxPlatform's own enterFolder, so
    // this override has no part in entering the start folder.
    NotReadyPlatform(Config c, std::string notReady) : LinuxPlatform(c), notReady_(std::move(notReady)) {}

protected:
    int enterFolder(const FolderPath& folder) override
    {
        // rfind limited to position 0 is a prefix test: it matches the drive's folder and what
        // lies below it.
        if (linuxPathText(folder).rfind(notReady_, 0) == 0) {
            EXPECT_EQ(::chdir("/"), 0);
            return syserr::NotReady;
        }
        return LinuxPlatform::enterFolder(folder);
    }

private:
    std::string notReady_;
};

TEST_F(LinuxPlatformTest, ADriveThatIsNotReadyGivesError21AndTheProcessStays)
{
    makeFolders({d_ + "/a"});
    NotReadyPlatform p(config(d_ + "/a"), e_);
    // The double has moved the process to "/" by the time it reports the error. Finding it in d_/a
    // afterwards shows that setCurrentFolder moved it back, not merely that it never left.
    const int code = p.setCurrentFolder("E:\\");
    EXPECT_EQ(code, 21);
    EXPECT_EQ(inOutErrorText(code), "I/O error 21");
    EXPECT_EQ(p.currentFolder(), "D:\\a");
    EXPECT_EQ(processFolder(), d_ + "/a");
    // Asking for a drive's folder does not touch the drive.
    std::string folder;
    EXPECT_EQ(p.driveCurrentFolder('e', folder), 0);
    EXPECT_EQ(folder, "E:\\");
    EXPECT_EQ(p.setCurrentFolder("D:\\"), 0);
    EXPECT_EQ(processFolder(), d_);
}

// The e: folder here lives on a case-sensitive file system; this double
// enters any of its folders so that the name look-up can be checked alone.
class CaseBlindPlatform : public LinuxPlatform {
public:
    CaseBlindPlatform(Config c, std::string blind) : LinuxPlatform(c), blind_(std::move(blind)) {}

protected:
    int enterFolder(const FolderPath& folder) override
    {
        // Success is reported without moving the process, so after a step on this drive only
        // currentFolder() is worth checking, not processFolder().
        if (linuxPathText(folder).rfind(blind_, 0) == 0)
            return 0;
        return LinuxPlatform::enterFolder(folder);
    }

private:
    std::string blind_;
};

TEST_F(LinuxPlatformTest, FoldersOnCaseInsensitiveVolumesShowTheirStoredCase)
{
    // "abc" and "ABC" side by side are possible only because the real file system minds case; they
    // are needed to show that an exact match is preferred to one that differs in case.
    makeFolders({e_ + "/Photos/2001", e_ + "/MiXed", e_ + "/abc", e_ + "/ABC", d_ + "/a"});
    CaseBlindPlatform p(config(d_), e_);
    // The path through c: gets its stored case as well, since its last part lies on the vfat
    // mount. "NotThere" matches no stored name and stays as typed; the double lets it be entered
    // all the same.
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"E:\\PHOTOS\\2001", "E:\\Photos\\2001"},
        {"e:\\photos\\..\\mixed", "E:\\MiXed"},
        {"E:\\ABC", "E:\\ABC"},  // an exact match wins
        {"E:\\abc", "E:\\abc"},
        {onC(e_) + "\\pHoToS", onC(e_) + "\\Photos"},
        {"E:\\NotThere", "E:\\NotThere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(p.setCurrentFolder(c.path), 0);
        EXPECT_EQ(p.currentFolder(), c.shown);
    }
    // d: is case-sensitive: the name must match.
    EXPECT_EQ(p.setCurrentFolder("D:\\A"), 2);
}

TEST_F(LinuxPlatformTest, ARealFatVolumeIsCaseInsensitive)
{
    // Made inside root_, so it goes out of scope before the fixture removes the temporary folder.
    test::VfatVolume fat(root_);
    if (!fat.mounted())
        GTEST_SKIP() << "no FUSE FAT volume can be mounted here (" << fat.problem() << ")";
    ASSERT_EQ(::mkdir((fat.root() + "/Photos").c_str(), 0755), 0);
    // The fixture's config() is not used because its mount text does not list this volume; only
    // the start folder is set.
    LinuxPlatform::Config c;
    c.startFolder = root_;
    {
        LinuxPlatform p(c);
        // Which letter the volume gets depends on the machine's other mounts, so it is looked up
        // by mount point.
        std::string letter;
        for (const DriveInfo& d : p.drives())
            if (d.mountPoint == fat.root())
                letter = std::string(1, d.letter);
        if (letter.empty())
            GTEST_SKIP() << "every drive letter is taken";
        ASSERT_EQ(p.setCurrentFolder(letter + ":\\PHOTOS"), 0);
        // drives() gives letters in lower case while shown paths have them in upper case: 'f' -
        // 'a' + 'A' is 'F'.
        EXPECT_EQ(p.currentFolder(), std::string(1, static_cast<char>(letter[0] - 'a' + 'A')) + ":\\Photos");
        EXPECT_FALSE(p.volumeFlags(p.currentFolder()).caseSensitive);
        EXPECT_TRUE(p.volumeFlags(onC(root_)).caseSensitive);
    }
    // The process still stands in Photos on the volume. It has to leave before fat is destroyed,
    // since a volume in use cannot normally be unmounted.
    ASSERT_EQ(::chdir(root_.c_str()), 0);
}

TEST_F(LinuxPlatformTest, ListsNormalFilesAndFoldersByWhatTheyAre)
{
    tmp_.makeFile("d/plain.txt");
    tmp_.makeFile("d/.hidden");
    ::chmod(tmp_.makeFile("d/ro.txt").c_str(), 0444);
    ::chmod(tmp_.makeFile("d/group-writable.txt").c_str(), 0464);
    ::chmod(tmp_.makeFile("d/RUN.EXE").c_str(), 0755);
    tmp_.makeFile("d/caf\xe9.txt");
    tmp_.makeFile("d/a\\b.txt");
    makeFolders({d_ + "/sub", d_ + "/.git"});
    ASSERT_EQ(::mkfifo((d_ + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("missing", (d_ + "/dangling").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (d_ + "/linkdir").c_str()), 0);
    ASSERT_EQ(::symlink("ro.txt", (d_ + "/linkfile").c_str()), 0);
    ASSERT_EQ(::symlink("fifo", (d_ + "/linkfifo").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (d_ + "/linkdevice").c_str()), 0);
    ASSERT_EQ(::symlink("linkdir", (d_ + "/linklink").c_str()), 0);

    // In byte order, so "RUN.EXE" comes before the lower-case names. File modes keep nothing out
    // of the list. Left out are names with a leading dot, the FIFO, the dangling link and the
    // links to a FIFO or a device. The other links count as what they lead to, "linklink" through
    // two steps.
    const std::vector<std::string> files = {"RUN.EXE",  "a\\b.txt",  "caf\xe9.txt", "group-writable.txt",
                                            "linkfile", "plain.txt", "ro.txt"};
    const std::vector<std::string> folders = {"linkdir", "linklink", "sub"};
    const struct {
        Listed what;
        bool files;
        bool folders;
    } cases[] = {{Listed::Both, true, true}, {Listed::Files, true, false}, {Listed::Folders, false, true}};
    LinuxPlatform p(config(d_));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        FolderListing listing;
        ASSERT_EQ(p.listCurrentFolder(listing, c.what), 0);
        // The kind that was not asked for has to stay empty.
        EXPECT_EQ(filesOf(listing), c.files ? files : std::vector<std::string>{});
        std::vector<std::string> listedFolders = listing.folders;
        std::sort(listedFolders.begin(), listedFolders.end());
        EXPECT_EQ(listedFolders, c.folders ? folders : std::vector<std::string>{});
    }
}

TEST_F(LinuxPlatformTest, VolumeFlagsComeFromTheDeepestMountHoldingTheFolder)
{
    LinuxPlatform p(config(d_));
    // No folder is made for this test, so the flags must come from the path and the mounts alone.
    // onC(e_) + "\sub" is written with c: but lies below the vfat mount, and so is
    // case-insensitive; onC(root_) is held only by "/".
    const struct {
        std::string path;
        bool caseSensitive;
    } cases[] = {
        {"E:\\", false}, {"e:\\Photos\\x", false},   {"D:\\", true},
        {"C:\\", true},  {onC(e_) + "\\sub", false}, {onC(root_), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const VolumeFlags f = p.volumeFlags(c.path);
        EXPECT_EQ(f.caseSensitive, c.caseSensitive);
        EXPECT_TRUE(f.casePreserving);
    }
}

TEST_F(LinuxPlatformTest, MapsBetweenSystemFormAndLinuxPaths)
{
    LinuxPlatform p(config(d_));
    // None of these folders need exist. ".." is resolved in the text, "sub" counts from the
    // current folder D:\, and a path with no Linux counterpart, such as a share or an unknown
    // drive, gives "".
    EXPECT_EQ(p.linuxPath("D:\\a\\..\\b"), d_ + "/b");
    EXPECT_EQ(p.linuxPath("sub"), d_ + "/sub");
    EXPECT_EQ(p.linuxPath("C:\\usr\\bin"), "/usr/bin");
    EXPECT_EQ(p.linuxPath("Q:\\"), "");
    EXPECT_EQ(p.linuxPath("\\\\srv\\share"), "");
    // The deepest mount decides here too: below e_ the path is on e:, not a long path on c:.
    EXPECT_EQ(p.systemPathOf(e_ + "/x/y"), "E:\\x\\y");
    EXPECT_EQ(p.systemPathOf(e_), "E:\\");
    EXPECT_EQ(p.systemPathOf("/usr/bin"), "C:\\usr\\bin");

    const std::string exe = p.programFile();
    EXPECT_EQ(exe, std::filesystem::read_symlink("/proc/self/exe").string());
    // Ties the test to the name of its own executable; renaming that program makes this fail.
    EXPECT_NE(exe.find("/stampwell_platform_tests"), std::string::npos);
}

TEST_F(LinuxPlatformTest, StartsInAndEntersFoldersDeeperThanAPathText)
{
    // 22 names of 200 characters: more than the 4,096 bytes a path text
    // may have. Made and entered one name at a time.
    ASSERT_EQ(::chdir(d_.c_str()), 0);
    std::vector<std::string> names;
    for (int i = 0; i < 22; ++i) {
        names.push_back(std::string(200, static_cast<char>('a' + i)));
        ASSERT_EQ(::mkdir(names.back().c_str(), 0755), 0);
        ASSERT_EQ(::chdir(names.back().c_str()), 0);
    }
    // Written by its bare name from inside the folder, since the full path would be too long to
    // open.
    writeText("deep.txt", "x");
    const std::string deepest = deepProcessFolder();
    ASSERT_GT(deepest.size(), 4096u);

    // With an empty start folder the platform takes the folder the process is in, here the deepest
    // one. The names alone come to 22 * 200 = 4,400 bytes, so that folder cannot be held in a
    // PATH_MAX buffer.
    LinuxPlatform p(config(""));
    EXPECT_EQ(p.currentFolderPath(), (FolderPath{'d', names}));
    const std::string shown = p.currentFolder();
    EXPECT_GT(shown.size(), 4096u);
    // The path handed over is longer than one system call accepts, yet both the file and the
    // folder itself must be found by it.
    std::uint32_t a = 0;
    ASSERT_EQ(p.attributes(shown + "\\deep.txt", a), 0);
    EXPECT_EQ(a, attr::Archive);
    ASSERT_EQ(p.attributes(shown, a), 0);
    EXPECT_EQ(a, attr::Directory);

    ASSERT_EQ(p.setCurrentFolder(".."), 0);
    EXPECT_EQ(p.currentFolderPath().names.size(), 21u);
    FolderListing listing;
    // Goes back down from the 21st folder by a list of names; setCurrentFolder below does the same
    // from text.
    ASSERT_EQ(p.enterAndList(FolderPath{'d', names}, listing, Listed::Both), 0);
    EXPECT_EQ(filesOf(listing), std::vector<std::string>{"deep.txt"});
    EXPECT_EQ(deepProcessFolder(), deepest);
    ASSERT_EQ(p.setCurrentFolder(shown), 0);
    EXPECT_EQ(deepProcessFolder(), deepest);
}

TEST_F(LinuxPlatformTest, ANameHoldingABackslashIsOneName)
{
    // In system form both folders read D:\w\a\b. Only the list of names tells them apart, {"w",
    // "a\b"} against {"w", "a", "b"}, and the file found inside shows which one was entered.
    makeFolders({d_ + "/w/a\\b", d_ + "/w/a/b"});
    tmp_.makeFile("d/w/a\\b/mine.txt");
    tmp_.makeFile("d/w/a/b/other.txt");
    LinuxPlatform p(config(d_));
    FolderListing listing;
    const FolderPath mine{'d', {"w", "a\\b"}};
    ASSERT_EQ(p.enterAndList(mine, listing, Listed::Both), 0);
    EXPECT_EQ(filesOf(listing), std::vector<std::string>{"mine.txt"});
    EXPECT_EQ(p.currentFolderPath(), mine);
    EXPECT_EQ(deepProcessFolder(), d_ + "/w/a\\b");

    // A path is never hidden in a name.
    for (const std::string& bad : std::vector<std::string>{"..", ".", "", "a/b", std::string("a\0b", 3)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(p.enterAndList(FolderPath{'d', {"w", bad}}, listing, Listed::Both), 123);
        EXPECT_EQ(p.currentFolderPath(), mine);
        EXPECT_EQ(deepProcessFolder(), d_ + "/w/a\\b");
    }
}

TEST_F(LinuxPlatformTest, AFolderThatCannotBeListedChangesNothing)
{
    makeFolders({d_ + "/a", e_ + "/x", e_ + "/y"});
    LinuxPlatform p(config(d_ + "/a"));
    // Leaves e: at \y, away from its root. Entering E:\x succeeds before the listing fails, so
    // e:'s remembered folder has to be restored along with the current one.
    ASSERT_EQ(p.setCurrentFolder("E:\\y"), 0);
    ASSERT_EQ(p.setCurrentFolder("D:\\a"), 0);
    // The owner may enter and write but not read, so the folder can be made current while listing
    // it is refused. Root is not bound by these modes, hence NoRootOverride below.
    ASSERT_EQ(::chmod((e_ + "/x").c_str(), 0311), 0);
    FolderListing listing;
    {
        test::NoRootOverride user;
        if (!user.active())
            GTEST_SKIP() << "root's override of file modes cannot be dropped here";
        const struct {
            FolderPath folder;
            int code;
        } cases[] = {
            {{'e', {"x"}}, 5},  // entered, but not listed
            {{'d', {"nope"}}, 2},
            {{'d', {"nope", "deeper"}}, 3},
            {{'q', {}}, 3},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.code);
            // Entries from an earlier listing must not survive a failure, or a caller could show
            // them as the new folder's.
            listing.files.add("stale");
            listing.folders.push_back("stale");
            EXPECT_EQ(p.enterAndList(c.folder, listing, Listed::Both), c.code);
            EXPECT_EQ(listing.files.added(), 0u);
            EXPECT_TRUE(listing.folders.empty());
            EXPECT_EQ(p.currentFolder(), "D:\\a");
            EXPECT_EQ(processFolder(), d_ + "/a");
            std::string e;
            ASSERT_EQ(p.driveCurrentFolder('e', e), 0);
            EXPECT_EQ(e, "E:\\y");
        }
    }
    // Makes the folder readable again, so that it can be listed when the temporary folder is
    // cleared away.
    ASSERT_EQ(::chmod((e_ + "/x").c_str(), 0755), 0);
}

TEST_F(LinuxPlatformTest, AStartFolderThatCannotBeToldIsNoFolder)
{
    makeFolders({root_ + "/gone"});
    // The order matters: the process enters the folder first and then removes it, which leaves it
    // standing in a folder that has no path any more.
    ASSERT_EQ(::chdir((root_ + "/gone").c_str()), 0);
    ASSERT_EQ(::rmdir((root_ + "/gone").c_str()), 0);
    LinuxPlatform p(config(""));
    EXPECT_EQ(p.currentFolder(), "");
    EXPECT_EQ(p.currentFolderPath(), FolderPath{});
    FolderListing listing;
    EXPECT_EQ(p.enterAndList(p.currentFolderPath(), listing, Listed::Both), 2);
    EXPECT_EQ(p.setCurrentFolder("sub"), 3);  // nothing to count from
    // The process was not moved anywhere else.
    EXPECT_EQ(::getcwd(nullptr, 0), nullptr);
    // Checked straight after getcwd, before another call can change errno. As getcwd gave null,
    // there is no buffer to free.
    EXPECT_EQ(errno, ENOENT);
    // "D:" names its drive and counts from that drive's own folder, its root here, so it works
    // without a current folder and gets the platform going again.
    ASSERT_EQ(p.setCurrentFolder("D:"), 0);
    EXPECT_EQ(p.currentFolder(), "D:\\");
    EXPECT_EQ(processFolder(), d_);
}

TEST_F(LinuxPlatformTest, ResolvesAFolderWithoutEnteringIt)
{
    makeFolders({d_ + "/a"});
    LinuxPlatform p(config(d_ + "/a"));
    FolderPath f;
    // x, b and c do not exist; the path is worked out from its text, with "x\.." cancelling out.
    // In the next call "..\b" counts from D:\a and gives D:\b.
    ASSERT_EQ(p.resolveFolder("D:\\x\\..\\b\\c\\", f), 0);
    EXPECT_EQ(f, (FolderPath{'d', {"b", "c"}}));
    ASSERT_EQ(p.resolveFolder("..\\b", f), 0);
    EXPECT_EQ(f, (FolderPath{'d', {"b"}}));
    EXPECT_EQ(p.resolveFolder("Q:\\", f), 3);
    EXPECT_EQ(p.currentFolder(), "D:\\a");
    EXPECT_EQ(processFolder(), d_ + "/a");
}

TEST_F(LinuxPlatformTest, FindsTheFolderALinuxPathNamesAsTheFileSystemResolvesIt)
{
    makeFolders({d_ + "/here/sub", d_ + "/here/a\\b", d_ + "/here/caf\xe9", e_ + "/target"});
    tmp_.makeFile("d/here/sub/file.txt");
    std::filesystem::create_directory_symlink(e_ + "/target", d_ + "/here/to-folder");
    std::filesystem::create_symlink(e_ + "/target/nothing", d_ + "/here/dangling");
    std::filesystem::create_symlink("sub/file.txt", d_ + "/here/to-file");
    ASSERT_EQ(::mkfifo((d_ + "/here/sub/fifo").c_str(), 0644), 0);
    LinuxPlatform p(config(d_ + "/here"));

    struct Case {
        std::string path;
        int code;
        FolderPath folder;  // on failure: the folder the text names
    };
    const FolderPath here{'d', {"here"}};
    const FolderPath sub{'d', {"here", "sub"}};
    // Text is read the Linux way, so "\" belongs to a name. A path to something that is no folder
    // gives the folder holding it: "to-file" gives here, where the link lies, not sub, where its
    // target lies. A trailing slash asks for a folder, so "sub/file.txt/" fails with 267. A
    // missing folder on the way gives 2 here, where setCurrentFolder gives 3.
    const std::vector<Case> cases = {
        {"sub", 0, sub},
        {d_ + "/here/sub", 0, sub},
        {"a\\b", 0, {'d', {"here", "a\\b"}}},
        {"caf\xe9", 0, {'d', {"here", "caf\xe9"}}},
        {"./sub/../sub/", 0, sub},
        {"..", 0, {'d', {}}},
        {"/", 0, {'c', {}}},
        {"sub/file.txt", 0, sub},
        {"sub/fifo", 0, sub},
        {"to-file", 0, here},
        {"to-folder", 0, {'e', {"target"}}},  // followed, as `cd -P` does
        {"to-folder/", 0, {'e', {"target"}}},
        {"sub/file.txt/", 267, {'d', {"here", "sub", "file.txt"}}},
        {"dangling", 2, {'d', {"here", "dangling"}}},
        {"nope/deeper", 2, {'d', {"here", "nope", "deeper"}}},
        {"", 123, here},
        {std::string("sub\0x", 5), 123, {'d', {"here", std::string("sub\0x", 5)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FolderPath found;
        EXPECT_EQ(p.folderAt(c.path, found), c.code);
        EXPECT_EQ(found, c.folder);
        // Nothing moved.
        EXPECT_EQ(processFolder(), d_ + "/here");
        EXPECT_EQ(p.currentFolderPath(), here);
    }
}

TEST_F(LinuxPlatformTest, FindsAFolderALinuxPathLongerThanAPathTextNames)
{
    ASSERT_EQ(::chdir(d_.c_str()), 0);
    std::vector<std::string> names;
    std::string relative;
    for (int i = 0; i < 22; ++i) {
        // Each name is 199 letters and a backslash that belongs to it, 200 bytes in all. Taking
        // "\" for a separator would lose it. With 21 slashes between them the relative path has 22
        // * 200 + 21 = 4,421 bytes.
        names.push_back(std::string(199, static_cast<char>('a' + i)) + "\\");
        ASSERT_EQ(::mkdir(names.back().c_str(), 0755), 0);
        ASSERT_EQ(::chdir(names.back().c_str()), 0);
        relative += (i ? "/" : "") + names.back();
    }
    writeText("deep.txt", "x");
    ASSERT_GT(relative.size(), 4096u);
    // Starting the platform in d_ brings the process back up from the deepest folder, so the
    // relative path counts from d_.
    LinuxPlatform p(config(d_));
    FolderPath found;
    ASSERT_EQ(p.folderAt(relative, found), 0);
    EXPECT_EQ(found, (FolderPath{'d', names}));
    // The absolute form ends in a file, so the answer is again the folder that holds it.
    ASSERT_EQ(p.folderAt(d_ + "/" + relative + "/deep.txt", found), 0);
    EXPECT_EQ(found, (FolderPath{'d', names}));
    EXPECT_EQ(processFolder(), d_);
}

}  // namespace
}  // namespace stampwell
