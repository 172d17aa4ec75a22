#include "platform/NoReplaceRename.h"

#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "support/FolderContents.h"
#include "support/RefusingRenames.h"
#include "support/SignalWatch.h"
#include "support/TempFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace stampwell {

// Found by the test framework through the enum's namespace.
void PrintTo(NoReplaceRename::Method m, std::ostream* os);

namespace {

using namespace std::string_literals;
using test::FolderContents;
using Method = NoReplaceRename::Method;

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
    int result;
    FolderContents::Entries after;  // also shows that no helper name is left
};

void PrintTo(const RenameCase& c, std::ostream* os)
{
    *os << c.what;
}

const FolderContents::Entries twoFiles = {{"a.txt", "first"}, {"b.txt", "second"}};
const FolderContents::Entries justX = {{"x", "X"}};

// These run on a case-sensitive volume (the system's temporary folder).
const RenameCase renameCases[] = {
    {"lone file", {{"REPORT.TXT", "R"}}, "REPORT.TXT", "report.txt", 0, {{"report.txt", "R"}}},
    {"onto another file", twoFiles, "a.txt", "b.txt", syserr::FileExists, twoFiles},
    {"case only, other file present",
     {{"REPORT.TXT", "R"}, {"report.txt", "r"}},
     "REPORT.TXT",
     "report.txt",
     syserr::FileExists,
     {{"REPORT.TXT", "R"}, {"report.txt", "r"}}},
    {"onto a folder",
     {{"file", "F"}, {"folder", FolderContents::Folder}},
     "file",
     "folder",
     syserr::FileExists,
     {{"file", "F"}, {"folder", FolderContents::Folder}}},
    {"folder", {{"dir", FolderContents::Folder}}, "dir", "DIR", 0, {{"DIR", FolderContents::Folder}}},
    {"folder onto a file",
     {{"dir", FolderContents::Folder}, {"file", "F"}},
     "dir",
     "file",
     syserr::FileExists,
     {{"dir", FolderContents::Folder}, {"file", "F"}}},
    {"missing old name", {{"other", "O"}}, "gone", "new", syserr::FileNotFound, {{"other", "O"}}},
    {"missing old name onto a file", {{"other", "O"}}, "gone", "other", syserr::FileNotFound, {{"other", "O"}}},
    {"same name", {{"same", "S"}}, "same", "same", 0, {{"same", "S"}}},
    {"same name, missing", {{"other", "O"}}, "gone", "gone", syserr::FileNotFound, {{"other", "O"}}},
    {"backslash is part of the name", {{"a\\b.txt", "AB"}}, "a\\b.txt", "A\\B.TXT", 0, {{"A\\B.TXT", "AB"}}},
    {"undecodable bytes", {{"x\xFF\xC3.txt", "U"}}, "x\xFF\xC3.txt", "X\xFF\xC3.TXT", 0, {{"X\xFF\xC3.TXT", "U"}}},
    {"empty new name", justX, "x", "", syserr::InvalidName, justX},
    {"dot", justX, "x", ".", syserr::InvalidName, justX},
    {"dot dot", justX, "x", "..", syserr::InvalidName, justX},
    {"slash", justX, "x", "a/b", syserr::InvalidName, justX},
    {"slash to a folder",
     {{"x", "X"}, {"sub", FolderContents::Folder}},
     "x",
     "sub/x",
     syserr::InvalidName,
     {{"x", "X"}, {"sub", FolderContents::Folder}}},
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
    const auto& [method, c] = GetParam();
    FolderContents::write(folder.path(), c.before);
    EXPECT_EQ(NoReplaceRename::renameFrom(method, c.oldName, c.newName), c.result);
    EXPECT_EQ(FolderContents::read(folder.path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, NoReplaceRenameTest,
                         ::testing::Combine(::testing::Values(Method::Atomic, Method::Link, Method::Placeholder),
                                            ::testing::ValuesIn(renameCases)),
                         [](const ::testing::TestParamInfo<NoReplaceRenameTest::ParamType>& info) {
                             return std::string(methodName(std::get<0>(info.param))) + "_" + std::to_string(info.index);
                         });

// A file system that refuses to rename onto a name in use (fusefat from
// version 0.3) refuses the placeholder's rename too; the renames still go
// through, and none replaces anything.
class RefusingFileSystemTest : public NoReplaceRenameTest {
protected:
    const test::RefusingRenames refusing;
};

TEST_P(RefusingFileSystemTest, RenamesWithoutReplacing)
{
    const auto& [method, c] = GetParam();
    FolderContents::write(folder.path(), c.before);
    EXPECT_EQ(NoReplaceRename::renameFrom(method, c.oldName, c.newName), c.result);
    EXPECT_EQ(FolderContents::read(folder.path()), c.after);
    // The placeholder way met the refusal wherever it renamed.
    if (c.result == syserr::Success && c.oldName != c.newName) {
        EXPECT_GT(test::RefusingRenames::refused(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PlaceholderMethod, RefusingFileSystemTest,
                         ::testing::Combine(::testing::Values(Method::Placeholder), ::testing::ValuesIn(renameCases)),
                         [](const ::testing::TestParamInfo<RefusingFileSystemTest::ParamType>& info) {
                             return std::string(methodName(std::get<0>(info.param))) + "_" + std::to_string(info.index);
                         });

// Each method, in a folder of its own that is the current folder.
class MethodInAFolderTest : public ::testing::TestWithParam<Method> {
protected:
    test::TempFolder folder;
    test::WorkingFolder inside{folder.path()};
};

// Two names of one file on a case-sensitive volume look like a change of case
// on a case-insensitive one: the file goes to a temporary name, the second
// step meets the other name and the file must come back to its old name.
TEST_P(MethodInAFolderTest, AFailedSecondStepPutsTheFileBack)
{
    FolderContents::write(folder.path(), {{"REPORT.TXT", "R"}});
    ASSERT_EQ(::link("REPORT.TXT", "report.txt"), 0);
    EXPECT_EQ(NoReplaceRename::renameFrom(GetParam(), "REPORT.TXT", "report.txt"), syserr::FileExists);
    const FolderContents::Entries both = {{"REPORT.TXT", "R"}, {"report.txt", "R"}};
    EXPECT_EQ(FolderContents::read(folder.path()), both);
}

// The second step fails and so does the step back, another file having
// taken the old name meanwhile: the file keeps its temporary name, and the
// caller is told which. Where the file goes back, it is told none.
TEST_P(MethodInAFolderTest, AFailedStepBackTellsWhereTheFileIs)
{
    FolderContents::write(folder.path(), {{"REPORT.TXT", "R"}});
    ASSERT_EQ(::link("REPORT.TXT", "report.txt"), 0);
    std::string temporary;
    const auto takeTheOldName = [&](const std::string& name) {
        temporary = name;
        FolderContents::write(folder.path(), {{"REPORT.TXT", "other"}});
    };
    std::string leftAt = "stale";
    EXPECT_EQ(NoReplaceRename::renameFrom(GetParam(), "REPORT.TXT", "report.txt", takeTheOldName, &leftAt),
              syserr::FileExists);
    ASSERT_FALSE(temporary.empty()) << "the two steps were not taken";
    EXPECT_EQ(leftAt, temporary);
    const FolderContents::Entries after = {{"REPORT.TXT", "other"}, {"report.txt", "R"}, {temporary, "R"}};
    EXPECT_EQ(FolderContents::read(folder.path()), after);

    ASSERT_EQ(::unlink(temporary.c_str()), 0);
    ASSERT_EQ(::unlink("REPORT.TXT"), 0);
    ASSERT_EQ(::link("report.txt", "REPORT.TXT"), 0);
    EXPECT_EQ(NoReplaceRename::renameFrom(GetParam(), "REPORT.TXT", "report.txt", nullptr, &leftAt),
              syserr::FileExists);
    EXPECT_EQ(leftAt, "");
}

// An immutable file: the kernel refuses to rename it, even for root, while
// new names can still be made beside it.
class ImmutableFile {
public:
    explicit ImmutableFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        int flags = 0;
        if (fd_ && ::ioctl(fd_.get(), FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            set_ = ::ioctl(fd_.get(), FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ImmutableFile()
    {
        int flags = 0;
        if (set_ && ::ioctl(fd_.get(), FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            (void)::ioctl(fd_.get(), FS_IOC_SETFLAGS, &flags);
        }
    }
    bool isSet() const { return set_; }

private:
    FileDescriptor fd_;
    bool set_ = false;
};

// The link and the placeholder are made before the rename is refused; neither
// may stay behind.
TEST_P(MethodInAFolderTest, ARefusedRenameLeavesNoExtraName)
{
    FolderContents::write(folder.path(), {{"LOCKED", "L"}});
    ImmutableFile locked(folder.file("LOCKED"));
    if (!locked.isSet())
        GTEST_SKIP() << "this file system or process cannot make a file immutable";
    EXPECT_EQ(NoReplaceRename::renameFrom(GetParam(), "LOCKED", "locked"), syserr::AccessDenied);
    EXPECT_EQ(FolderContents::read(folder.path()), (FolderContents::Entries{{"LOCKED", "L"}}));
}

// Names of equal size and date that differ only in case are two files on a
// case-sensitive volume, whatever their contents: each keeps its name.
TEST_P(MethodInAFolderTest, TwinsOfEqualSizeAndDateStayApart)
{
    FolderContents::write(folder.path(), {{"X_1.TXT", "big"}, {"x_1.txt", "small"}});
    ASSERT_EQ(::truncate("x_1.txt", 3), 0);  // the same size
    folder.setMtime("X_1.TXT", 946684800);
    folder.setMtime("x_1.txt", 946684800);
    EXPECT_EQ(NoReplaceRename::renameFrom(GetParam(), "X_1.TXT", "x_1.txt"), syserr::FileExists);
    const FolderContents::Entries after = FolderContents::read(folder.path());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.at("X_1.TXT"), "big");
    EXPECT_EQ(after.at("x_1.txt"), std::string("sma"));
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, MethodInAFolderTest,
                         ::testing::Values(Method::Atomic, Method::Link, Method::Placeholder),
                         [](const ::testing::TestParamInfo<Method>& info) {
                             return std::string(methodName(info.param));
                         });

struct TemporaryNameCase {
    const char* what;
    std::string oldName;
    std::size_t kept;  // bytes of the old name at the start of the temporary one
};

void PrintTo(const TemporaryNameCase& c, std::ostream* os)
{
    *os << c.what;
}

const TemporaryNameCase temporaryNameCases[] = {
    {"ordinary", "README.TXT", 10},
    {"hidden stays as hidden as it was", ".htaccess", 9},
    {"undecodable bytes", "x\xFF\xC3.txt", 7},
    {"room for the marker", std::string(238, 'a'), 238},
    {"long name shortened", std::string(250, 'a'), 238},
    // 2-byte characters: 238 bytes would split one.
    {"not inside a UTF-8 character",
     "b" +
         [] {
             std::string s;
             for (int i = 0; i < 125; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
     237},
};

class TemporaryNameTest : public ::testing::TestWithParam<TemporaryNameCase> {};

// A file caught between the two steps of a change of case must be found by
// its name: the temporary name begins with the old one and is not hidden.
TEST_P(TemporaryNameTest, KeepsTheOldNameReadable)
{
    const TemporaryNameCase& c = GetParam();
    const std::string t = NoReplaceRename::temporaryName(c.oldName);
    EXPECT_LE(t.size(), NoReplaceRename::MaxNameBytes);
    EXPECT_EQ(t.substr(0, c.kept), c.oldName.substr(0, c.kept));
    const std::string marker = t.substr(c.kept);
    ASSERT_EQ(marker.size(), 17u) << marker;
    EXPECT_EQ(marker.substr(0, 11), "~stampwell-");
    EXPECT_EQ(marker.find_first_not_of("0123456789abcdef", 11), std::string::npos) << marker;
    EXPECT_EQ(t[0] == '.', c.oldName[0] == '.');
    EXPECT_NE(t, NoReplaceRename::temporaryName(c.oldName)) << "no fresh name for a retry";
}

INSTANTIATE_TEST_SUITE_P(Names, TemporaryNameTest, ::testing::ValuesIn(temporaryNameCases));

// On this case-sensitive volume a second name of the same file stands in for
// the case-insensitive volume's other spelling; taking it away between the
// steps lets the second step succeed, as it does there.
struct BetweenStepsCase {
    Method method;
    int signal;
    bool secondStepSucceeds;
};

void PrintTo(const BetweenStepsCase& c, std::ostream* os)
{
    *os << methodName(c.method) << " " << strsignal(c.signal) << (c.secondStepSucceeds ? ", done" : ", put back");
}

class EndSignalBetweenStepsTest : public ::testing::TestWithParam<BetweenStepsCase> {
protected:
    test::TempFolder folder;
    test::WorkingFolder inside{folder.path()};
};

TEST_P(EndSignalBetweenStepsTest, ArrivesOnlyOnceTheFileHasItsName)
{
    const BetweenStepsCase& c = GetParam();
    FolderContents::write(folder.path(), {{"REPORT.TXT", "R"}});
    ASSERT_EQ(::link("REPORT.TXT", "report.txt"), 0);
    test::SignalWatch watch(c.signal);
    std::string seen;
    bool deliveredBetween = true;
    const auto betweenSteps = [&](const std::string& temporary) {
        seen = temporary;
        EXPECT_EQ(FolderContents::read(folder.path()),
                  (FolderContents::Entries{{"report.txt", "R"}, {temporary, "R"}}));
        if (c.secondStepSucceeds)
            ::unlink("report.txt");
        // The final name (or the old one, when the file goes back) must be
        // there when the signal lands, and the temporary one gone.
        watch.lookFor(temporary, c.secondStepSucceeds ? "report.txt" : "REPORT.TXT");
        ::raise(c.signal);
        deliveredBetween = watch.delivered();
    };
    EXPECT_EQ(NoReplaceRename::renameFrom(c.method, "REPORT.TXT", "report.txt", betweenSteps),
              c.secondStepSucceeds ? syserr::Success : syserr::FileExists);
    ASSERT_FALSE(seen.empty()) << "the two steps were not taken";
    EXPECT_EQ(seen.rfind("REPORT.TXT~stampwell-", 0), 0u) << seen;
    EXPECT_FALSE(deliveredBetween);
    EXPECT_TRUE(watch.delivered());
    EXPECT_FALSE(watch.firstExisted()) << "delivered while the file had its temporary name";
    EXPECT_TRUE(watch.secondExisted()) << "delivered before the file had its name";
    const FolderContents::Entries expected = c.secondStepSucceeds
        ? FolderContents::Entries{{"report.txt", "R"}}
        : FolderContents::Entries{{"REPORT.TXT", "R"}, {"report.txt", "R"}};
    EXPECT_EQ(FolderContents::read(folder.path()), expected);
}

std::vector<BetweenStepsCase> betweenStepsCases()
{
    std::vector<BetweenStepsCase> cases;
    for (const Method m : {Method::Atomic, Method::Link, Method::Placeholder})
        for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
            for (const bool done : {true, false})
                cases.push_back({m, s, done});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryMethodAndSignal, EndSignalBetweenStepsTest, ::testing::ValuesIn(betweenStepsCases()));

// The program has threads of the toolkit's that do not hold the signal: a
// kill sent to the process between the steps must still wait for the pair,
// and then end the program as it would have.
TEST(EndSignalToTheProcess, EndsTheProgramOnlyOnceTheFileHasItsName)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    test::TempFolder folder;
    test::WorkingFolder inside(folder.path());
    FolderContents::write(folder.path(), {{"REPORT.TXT", "R"}});
    ASSERT_EQ(::link("REPORT.TXT", "report.txt"), 0);
    const auto renameWhileKilled = [] {
        ::signal(SIGTERM, SIG_DFL);  // its usual effect, whatever the test runner set
        // A thread that would take a signal sent to the process.
        std::thread other([] { ::pause(); });
        other.detach();
        const auto betweenSteps = [](const std::string&) {
            ::unlink("report.txt");
            ::kill(::getpid(), SIGTERM);
            for (int i = 0; i < 200; ++i) {
                sigset_t pending;
                ::sigpending(&pending);
                if (::sigismember(&pending, SIGTERM))
                    break;
                ::usleep(10000);
            }
        };
        (void)NoReplaceRename::renameFrom(Method::Atomic, "REPORT.TXT", "report.txt", betweenSteps);
        ::_exit(3);  // not reached when the signal arrives after the pair
    };
    EXPECT_EXIT(renameWhileKilled(), ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(FolderContents::read(folder.path()), (FolderContents::Entries{{"report.txt", "R"}}));
}

}  // namespace

void PrintTo(NoReplaceRename::Method m, std::ostream* os)
{
    *os << methodName(m);
}

}  // namespace stampwell
