/*
 * Runs a folder walk, which starts at a path and opens a list of names one after the other,
 * against a small real tree. Each test looks at the error code and at the folder descriptor in the
 * result, and compares that descriptor's device and inode with the ones the system finds for the
 * expected path. Rules passed to the walk change how it treats links, missing folders, a last name
 * that is no folder and the names themselves. Walks without such a rule stand beside some of them
 * to show the difference.
 */
#include "platform/FolderWalk.h"

#include "platform/ErrorCodes.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace stampwell {
namespace {

using Names = std::vector<std::string>;
using test::TempFolder;

// Device and inode of what a descriptor holds, or of a path.
std::pair<dev_t, ino_t> identityOf(int fd)
{
    // Zeroed first, because a failed fstat is only recorded and the function still returns: the
    // caller then gets {0, 0}, not stray memory.
    struct stat st {};
    EXPECT_EQ(::fstat(fd, &st), 0);
    return {st.st_dev, st.st_ino};
}

std::pair<dev_t, ino_t> identityOf(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a path that ends in a link gives the identity of its target, as the
    // walks that follow links should.
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_dev, st.st_ino};
}

// GoogleTest builds a new fixture for each test, so folders, links and owners that one test
// changes are not seen by the next.
class FolderWalkTest : public testing::Test {
protected:
    FolderWalkTest()
    {
        t.makeFolder("a");
        t.makeFolder("a/a\\b");
        t.makeFile("a/file", "x");
        // Nobody opens the other end, so a plain blocking open for reading would wait here and
        // hang the test.
        EXPECT_EQ(::mkfifo(t.file("a/fifo").c_str(), 0600), 0);
        // The target is relative to the folder that holds the link, so a/link leads to a/a\b.
        EXPECT_EQ(::symlink("a\\b", t.file("a/link").c_str()), 0);
        EXPECT_EQ(::symlink("nowhere", t.file("a/dangling").c_str()), 0);
    }

    TempFolder t;
};

TEST_F(FolderWalkTest, ReachesTheFolderNameByName)
{
    const struct {
        Names names;
        std::string reached;  // below the temporary folder; "" for itself
    } cases[] = {
        {{}, ""},
        {{"a"}, "a"},
        {{"a", "a\\b"}, "a/a\\b"},  // one name, "\" and all
        {{"a", "link"}, "a/a\\b"},  // links are followed
        {{"a", "a\\b", ".."}, "a"},
        {{"a", "."}, "a"},
    };
    for (const auto& c : cases) {
        const WalkedFolder walked = FolderWalk::open(t.path(), c.names);
        // Fatal, because the comparison below needs a folder that was really opened.
        ASSERT_EQ(walked.error, syserr::Success) << c.reached;
        // Identity and not path text is compared, since one folder is reached in several ways:
        // {"a", "a\b", ".."} and {"a"} both end at the inode of a.
        EXPECT_EQ(identityOf(walked.folder.get()), identityOf(c.reached.empty() ? t.path() : t.file(c.reached)));
    }
}

TEST_F(FolderWalkTest, TellsWhatStoppedIt)
{
    // Names are judged as the walk comes to them: {"missing", ".."} fails with FileNotFound
    // although ".." would be invalid under the same rule. The explicit length 3 keeps the zero
    // byte in the name; without it the string would end there and be "a", which exists.
    const struct {
        Names names;
        bool storedNames;
        int error;
    } cases[] = {
        {{"missing"}, false, syserr::FileNotFound},
        {{"missing", "x"}, false, syserr::FileNotFound},
        {{"a", "file"}, false, syserr::NotAFolder},
        {{"a", "file", "x"}, false, syserr::NotAFolder},
        {{"a", "fifo"}, false, syserr::NotAFolder},
        {{"a", "dangling"}, false, syserr::FileNotFound},
        {{"a", ""}, false, syserr::InvalidName},
        {{"a/a\\b"}, false, syserr::InvalidName},
        {{std::string("a\0b", 3)}, false, syserr::InvalidName},
        // Names as folders store them are never "." or "..".
        {{"a", "a\\b", ".."}, true, syserr::InvalidName},
        {{"a", "."}, true, syserr::InvalidName},
        {{"missing", ".."}, true, syserr::FileNotFound},
    };
    for (const auto& c : cases) {
        FolderWalkRules rules;
        rules.storedNames = c.storedNames;
        const WalkedFolder walked = FolderWalk::open(t.path(), c.names, rules);
        EXPECT_EQ(walked.error, c.error) << c.names.back();
        // A failed walk hands out no folder, not even the last one it got to.
        EXPECT_FALSE(walked.folder);
    }
    // Here the start itself is missing. The list is empty, so this cannot be a row above, where
    // names.back() needs at least one name.
    EXPECT_EQ(FolderWalk::open(t.file("missing"), Names{}).error, syserr::FileNotFound);
}

TEST_F(FolderWalkTest, ALastNameThatIsNoFolderEndsAtItsFolder)
{
    FolderWalkRules rules;
    rules.lastMayBeFile = true;
    // Success alone does not tell whether the last name was a folder: {"a", "file"} ends at a,
    // {"a", "a\b"} at a/a\b itself.
    const struct {
        Names names;
        std::string reached;
    } cases[] = {
        {{"a", "file"}, "a"},
        {{"a", "fifo"}, "a"},  // only looked at: a FIFO never holds the walk up
        {{"a", "a\\b"}, "a/a\\b"},
        {{"a", "link"}, "a/a\\b"},
    };
    for (const auto& c : cases) {
        const WalkedFolder walked = FolderWalk::open(t.path(), c.names, rules);
        ASSERT_EQ(walked.error, syserr::Success) << c.names.back();
        EXPECT_EQ(identityOf(walked.folder.get()), identityOf(t.file(c.reached)));
    }
    // Only the last name: a file on the way still stops it.
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "file", "x"}, rules).error, syserr::NotAFolder);
    // The last name must still exist as something; a link to nowhere counts as missing.
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "dangling"}, rules).error, syserr::FileNotFound);
}

TEST_F(FolderWalkTest, MakesMissingFoldersPrivate)
{
    FolderWalkRules rules;
    rules.makeMissing = true;
    // One walk meets both cases: a exists and is entered, while new and the a\b below it have to
    // be made.
    const WalkedFolder walked = FolderWalk::open(t.path(), Names{"a", "new", "a\\b"}, rules);
    ASSERT_EQ(walked.error, syserr::Success);
    EXPECT_EQ(identityOf(walked.folder.get()), identityOf(t.file("a/new/a\\b")));
    for (const char* made : {"a/new", "a/new/a\\b"}) {
        struct stat st {};
        ASSERT_EQ(::stat(t.file(made).c_str(), &st), 0);
        // The mask drops the file type but keeps the set-id and sticky bits, so equality also
        // shows that none of those is set.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
    }
    // What exists is taken as it is; a file is no folder to make.
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "new"}, rules).error, syserr::Success);
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "file", "x"}, rules).error, syserr::NotAFolder);
    // Without the rule nothing is made.
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "other"}).error, syserr::FileNotFound);
    // The error alone would not show that no folder was left behind.
    EXPECT_NE(::access(t.file("a/other").c_str(), F_OK), 0);
}

// Asked to, the walk follows links of the user's own (and root's) as the
// system does, and stops at another user's link (5).
TEST_F(FolderWalkTest, FollowsOnlyTheUsersOwnLinksWhenAsked)
{
    FolderWalkRules rules;
    rules.ownLinksOnly = true;
    ASSERT_EQ(::symlink((t.path() + "/a").c_str(), t.file("absolute").c_str()), 0);
    // The target itself passes through another link, so following it means judging a second link
    // on the way.
    ASSERT_EQ(::symlink("a/link/..", t.file("through").c_str()), 0);
    const struct {
        Names names;
        std::string reached;
    } cases[] = {
        {{"a", "link"}, "a/a\\b"},
        {{"absolute", "a\\b"}, "a/a\\b"},
        {{"through"}, "a"},  // a/link/.. is a/a\b/.., which is a
    };
    for (const auto& c : cases) {
        const WalkedFolder walked = FolderWalk::open(t.path(), c.names, rules);
        ASSERT_EQ(walked.error, syserr::Success) << c.reached;
        EXPECT_EQ(identityOf(walked.folder.get()), identityOf(t.file(c.reached)));
    }
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "dangling"}, rules).error, syserr::FileNotFound);
    // Under this rule a file as the last name gives PathNotFound, where the walk without rules
    // gives NotAFolder.
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "file"}, rules).error, syserr::PathNotFound);

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    // lchown changes the link itself; chown would follow it and change the owner of a\b.
    ASSERT_EQ(::lchown(t.file("a/link").c_str(), 65534, 65534), 0);
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "link"}, rules).error, syserr::AccessDenied);
    // The link through still belongs to the user, but its target passes a/link, so links met
    // inside a target are judged too.
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"through"}, rules).error, syserr::AccessDenied);
    EXPECT_EQ(FolderWalk::open(t.path(), Names{"a", "link"}).error, syserr::Success);  // without the rule
}

TEST_F(FolderWalkTest, OpensTheNameItIsGivenForEachName)
{
    std::vector<std::pair<ino_t, std::string>> asked;
    FolderWalkRules rules;
    // The function gets the folder reached so far and the name as given, and what it returns is
    // opened there: "A" becomes "a", while "a\b" stays as it is.
    rules.nameIn = [&asked](int folder, const std::string& name) {
        asked.emplace_back(identityOf(folder).second, name);
        return name == "A" ? std::string("a") : name;
    };
    const WalkedFolder walked = FolderWalk::open(t.path(), Names{"A", "a\\b"}, rules);
    ASSERT_EQ(walked.error, syserr::Success);
    EXPECT_EQ(identityOf(walked.folder.get()), identityOf(t.file("a/a\\b")));
    const std::vector<std::pair<ino_t, std::string>> expected = {{identityOf(t.path()).second, "A"},
                                                                 {identityOf(t.file("a")).second, "a\\b"}};
    // This holds only if the function was asked once for each name, in order, and saw "A" and not
    // its replacement.
    EXPECT_EQ(asked, expected);
}

TEST_F(FolderWalkTest, GoesDeeperThanAnyPathText)
{
    const std::string name(200, 'd');
    Names names;
    const WalkedFolder start = FolderWalk::open(t.path(), Names{});
    ASSERT_EQ(start.error, syserr::Success);
    // The loop closes each descriptor it leaves, so it works on a duplicate and start keeps its
    // own.
    int fd = ::dup(start.folder.get());
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        // The next folder is opened relative to fd, so fd may be closed only afterwards.
        const int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        names.push_back(name);
    }
    // Taken while the descriptor is open, since the full path is too long to hand to stat later.
    const std::pair<dev_t, ino_t> deepest = identityOf(fd);
    ::close(fd);
    // 30 names of 200 bytes, each with a separator, make 6030 bytes.
    ASSERT_GT(names.size() * (name.size() + 1), 4096u);

    const WalkedFolder walked = FolderWalk::open(t.path(), names);
    ASSERT_EQ(walked.error, syserr::Success);
    EXPECT_EQ(identityOf(walked.folder.get()), deepest);
}

}  // namespace
}  // namespace stampwell
