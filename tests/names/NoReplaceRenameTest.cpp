/*
 * Runs the no-replace rename on real files in a temporary folder, once for each of its three
 * methods, and expects the same result code and folder contents from all of them. The main table
 * covers ordinary renames, taken names, missing files and invalid names. Two further fixtures
 * cover failures partway: a second hard link that blocks a change of case, and an immutable file
 * that cannot be renamed. Each test fills the folder first, calls renameFrom with the method under
 * test and then reads the whole folder back.
 */
#include "platform/NoReplaceRename.h"

#include "FolderContents.h"
#include "support/WorkingFolder.h"
#include "platform/ErrorCodes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <tuple>
#include <unistd.h>

namespace stampwell {

// Found by the test framework through the enum's namespace.
void PrintTo(NoReplaceRename::Method m, std::ostream* os);

namespace {

using namespace std::string_literals;
using test::FolderContents;
using Method = NoReplaceRename::Method;

// Serves both the names of the test instances and PrintTo. The results must stay distinct and free
// of blanks, because they become part of a test name.
const char* methodName(Method m)
{
    switch (m) {
    case Method::Atomic: return "Atomic";
    case Method::Link: return "Link";
    case Method::Placeholder: return "Placeholder";
    }
    return "?";
}

struct RenameCase {
    const char* what;
    FolderContents::Entries before;
    std::string oldName;
    std::string newName;
    // The same code is expected from all three methods, so a method that reports a failure in its
    // own way breaks the row.
    int result;
    FolderContents::Entries after;  // also shows that no helper name is left
};

void PrintTo(const RenameCase& c, std::ostream* os)
{
    *os << c.what;
}

// Used as both the before and the after of a row, which states that nothing changed. These two
// constants must stay above renameCases, whose rows copy them while the file's globals are
// initialised in order.
const FolderContents::Entries twoFiles = {{"a.txt", "first"}, {"b.txt", "second"}};
const FolderContents::Entries justX = {{"x", "X"}};

// These run on a case-sensitive volume (the system's temporary folder).
const RenameCase renameCases[] = {
    {"lone file", {{"REPORT.TXT", "R"}}, "REPORT.TXT", "report.txt", 0, {{"report.txt", "R"}}},
    {"onto another file", twoFiles, "a.txt", "b.txt", syserr::FileExists, twoFiles},
    {"case only, other file present", {{"REPORT.TXT", "R"}, {"report.txt", "r"}}, "REPORT.TXT",
        "report.txt", syserr::FileExists, {{"REPORT.TXT", "R"}, {"report.txt", "r"}}},
    {"onto a folder", {{"file", "F"}, {"folder", FolderContents::Folder}}, "file", "folder",
        syserr::FileExists, {{"file", "F"}, {"folder", FolderContents::Folder}}},
    {"folder", {{"dir", FolderContents::Folder}}, "dir", "DIR", 0, {{"DIR", FolderContents::Folder}}},
    {"folder onto a file", {{"dir", FolderContents::Folder}, {"file", "F"}}, "dir", "file",
        syserr::FileExists, {{"dir", FolderContents::Folder}, {"file", "F"}}},
    {"missing old name", {{"other", "O"}}, "gone", "new", syserr::FileNotFound, {{"other", "O"}}},
    {"missing old name onto a file", {{"other", "O"}}, "gone", "other", syserr::FileNotFound,
        {{"other", "O"}}},
    {"same name", {{"same", "S"}}, "same", "same", 0, {{"same", "S"}}},
    {"same name, missing", {{"other", "O"}}, "gone", "gone", syserr::FileNotFound, {{"other", "O"}}},
    {"backslash is part of the name", {{"a\\b.txt", "AB"}}, "a\\b.txt", "A\\B.TXT", 0,
        {{"A\\B.TXT", "AB"}}},
    {"undecodable bytes", {{"x\xFF\xC3.txt", "U"}}, "x\xFF\xC3.txt", "X\xFF\xC3.TXT", 0,
        {{"X\xFF\xC3.TXT", "U"}}},
    {"empty new name", justX, "x", "", syserr::InvalidName, justX},
    {"dot", justX, "x", ".", syserr::InvalidName, justX},
    {"dot dot", justX, "x", "..", syserr::InvalidName, justX},
    {"slash", justX, "x", "a/b", syserr::InvalidName, justX},
    {"slash to a folder", {{"x", "X"}, {"sub", FolderContents::Folder}}, "x", "sub/x",
        syserr::InvalidName, {{"x", "X"}, {"sub", FolderContents::Folder}}},
    {"NUL byte", justX, "x", "a\0b"s, syserr::InvalidName, justX},
    {"empty old name", justX, "", "y", syserr::InvalidName, justX},
};

class NoReplaceRenameTest : public ::testing::TestWithParam<std::tuple<Method, RenameCase>> {
protected:
    test::TempFolder folder;
    test::WorkingFolder inside{folder.path()};
};

TEST_P(NoReplaceRenameTest, RenamesWithoutReplacing)
{
    // Binds to the parts of the parameter tuple by reference; the parameter outlives the test
    // body.
    const auto& [method, c] = GetParam();
    FolderContents::write(folder.path(), c.before);
    EXPECT_EQ(NoReplaceRename::renameFrom(method, c.oldName, c.newName), c.result);
    EXPECT_EQ(FolderContents::read(folder.path()), c.after);
}

// Combine pairs each method with each row and lets the row vary fastest. With 19 rows, Atomic has
// the indexes 0 to 18, Link 19 to 37 and Placeholder 38 to 56.
INSTANTIATE_TEST_SUITE_P(EveryMethod, NoReplaceRenameTest,
    ::testing::Combine(::testing::Values(Method::Atomic, Method::Link, Method::Placeholder),
        ::testing::ValuesIn(renameCases)),
    [](const ::testing::TestParamInfo<NoReplaceRenameTest::ParamType>& info) {
        // The row's own text has blanks and commas, which a test name may not contain, so the
        // index stands for the row: "Link_19" is the lone file renamed by Link.
        return std::string(methodName(std::get<0>(info.param))) + "_" + std::to_string(info.index);
    });

// Two names of one file on a case-sensitive volume look like a change of case
// on a case-insensitive one: the file goes to a temporary name, the second
// step meets the other name and the file must come back to its old name.
class CaseChangeBackTest : public ::testing::TestWithParam<Method> {
protected:
    test::TempFolder folder;
    test::WorkingFolder inside{folder.path()};
};

TEST_P(CaseChangeBackTest, AFailedSecondStepPutsTheFileBack)
{
    FolderContents::write(folder.path(), {{"REPORT.TXT", "R"}});
    // Without the second link the rename would meet no obstacle, so the test stops if it cannot be
    // made.
    ASSERT_EQ(::link("REPORT.TXT", "report.txt"), 0);
    // A plain POSIX rename between two links to one file does nothing and reports success.
    // FileExists shows that the taken name was noticed even though it is the same file.
    EXPECT_EQ(NoReplaceRename::renameFrom(GetParam(), "REPORT.TXT", "report.txt"), syserr::FileExists);
    const FolderContents::Entries both = {{"REPORT.TXT", "R"}, {"report.txt", "R"}};
    EXPECT_EQ(FolderContents::read(folder.path()), both);
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, CaseChangeBackTest,
    ::testing::Values(Method::Atomic, Method::Link, Method::Placeholder),
    [](const ::testing::TestParamInfo<Method>& info) { return std::string(methodName(info.param)); });

// An immutable file: the kernel refuses to rename it, even for root, while
// new names can still be made beside it.
class ImmutableFile {
public:
    // Reading rights are enough for the flag calls below. The descriptor stays open for the
    // object's whole life, so the destructor reaches the file whatever name it has by then.
    explicit ImmutableFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            // Setting the flag needs a special privilege and a file system that knows it. A
            // failure leaves set_ false, which the test turns into a skip.
            set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // The flag has to go before the temporary folder is cleared, because an immutable file cannot
    // be deleted. It is removed only if this object set it.
    ~ImmutableFile()
    {
        int flags = 0;
        // The flags are read again so that only the immutable bit is cleared and the others are
        // written back as they are.
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isSet() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

class RefusedRenameTest : public ::testing::TestWithParam<Method> {
protected:
    test::TempFolder folder;
    test::WorkingFolder inside{folder.path()};
};

// The link and the placeholder are made before the rename is refused; neither
// may stay behind.
TEST_P(RefusedRenameTest, LeavesNoExtraName)
{
    FolderContents::write(folder.path(), {{"LOCKED", "L"}});
    // Local to the test body, so it is destroyed, and the file unlocked, before the fixture's
    // folder member goes.
    ImmutableFile locked(folder.file("LOCKED"));
    if (!locked.isSet())
        GTEST_SKIP() << "this file system or process cannot make a file immutable";
    EXPECT_EQ(NoReplaceRename::renameFrom(GetParam(), "LOCKED", "locked"), syserr::AccessDenied);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(FolderContents::read(folder.path()), (FolderContents::Entries{{"LOCKED", "L"}}));
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, RefusedRenameTest,
    ::testing::Values(Method::Atomic, Method::Link, Method::Placeholder),
    [](const ::testing::TestParamInfo<Method>& info) { return std::string(methodName(info.param)); });

}  // namespace

// Defined after the unnamed namespace is closed: inside it, this would be a separate function and
// the one declared at the top would stay undefined.
void PrintTo(NoReplaceRename::Method m, std::ostream* os)
{
    *os << methodName(m);
}

}  // namespace stampwell
