/*
 * Checks where run records are kept and how a record passes from the run that writes it to whoever
 * takes it later. Most tests make a store on a temporary folder, create a record, add to it, let
 * it go and then list, take, patch or remove it, so the files on disk are the state these calls
 * share. Others change the mode, owner or kind of the store's folders and expect it to refuse
 * them. The last one moves the process's current folder, because names are looked up there.
 */
#include "platform/RunRecordStore.h"

#include "platform/ErrorCodes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace stampwell {
namespace {

using test::TempFolder;

// The first absolute candidate wins: xdg as it stands, then home and then database, both with
// /.local/state added. Where none of them will do, the result is empty.
struct StateCase {
    const char* name;
    // Unset and empty are separate inputs that end alike: XdgEmpty and XdgUnset both give
    // /home/ann/.local/state.
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string database;
    std::string expected;
};

class StateFolderTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateFolderTest, XdgStateHomeElseTheHomesLocalState)
{
    const StateCase& c = GetParam();
    EXPECT_EQ(RunRecordStore::stateFolder(c.xdg, c.home, c.database), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StateFolderTest,
    ::testing::Values(StateCase{"Xdg", "/x/state", "/home/ann", "/home/db", "/x/state"},
                      StateCase{"XdgEmpty", "", "/home/ann", "/home/db", "/home/ann/.local/state"},
                      StateCase{"XdgRelative", "state", "/home/ann", "/home/db", "/home/ann/.local/state"},
                      StateCase{"XdgUnset", std::nullopt, "/home/ann", "/home/db", "/home/ann/.local/state"},
                      StateCase{"HomeRelative", std::nullopt, "ann", "/home/db", "/home/db/.local/state"},
                      StateCase{"Nothing", std::nullopt, std::nullopt, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// lstat reports a link itself and not its target. The mask drops the file type bits, so a folder
// can be compared with 0700 directly.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(RunRecordStoreTest, RecordIsMadeHeldAndTakenOnceReleased)
{
    TempFolder temp;
    RunRecordStore store(temp.path() + "/deep/state");
    std::unique_ptr<RunRecordFile> file;
    ASSERT_EQ(store.createRecord(file), 0);
    EXPECT_EQ(modeOf(temp.path() + "/deep/state/stampwell"), 0700u);
    EXPECT_EQ(modeOf(store.folder()), 0700u);
    EXPECT_TRUE(std::regex_match(file->name(), std::regex(R"(\d{8}T\d{6}\.\d{9}Z-\d+-[0-9a-f]{8}\.run)")))
        << file->name();
    EXPECT_EQ(modeOf(store.folder() + "/" + file->name()), 0600u);
    // Starts at a value that is no expected offset, so the 0 checked below must have come from
    // append.
    std::uint64_t at = 99;
    ASSERT_TRUE(file->append("abcdefgh", 8, at));
    EXPECT_EQ(at, 0u);
    ASSERT_TRUE(file->append("ijkl", 4, at));
    EXPECT_EQ(at, 8u);
    // The value goes in low byte first: 0x31 to 0x34 are the digits 1 to 4, so offsets 4 to 7
    // change from efgh to 1234.
    file->patch(4, 0x34333231);

    std::vector<RunRecordInfo> records;
    ASSERT_EQ(store.listRecords(records), 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, file->name());
    // A running copy's record is not taken.
    std::unique_ptr<HeldRunRecord> held;
    EXPECT_EQ(store.takeRecord(file->name(), true, held), syserr::SharingViolation);

    // Copied, since file is reset before the name is needed again.
    const std::string name = file->name();
    file->finish();
    file.reset();
    ASSERT_EQ(store.takeRecord(name, true, held), 0);
    EXPECT_EQ(held->bytes(), "abcd1234ijkl");
    // Held by the one that took it.
    std::unique_ptr<HeldRunRecord> second;
    EXPECT_EQ(store.takeRecord(name, false, second), syserr::SharingViolation);
    held->patch(0, 0x5a5a5a5a);
    EXPECT_EQ(held->bytes(), "ZZZZ1234ijkl");
    // The record is removed while it is still held. After that the list is empty and taking the
    // name gives FileNotFound, not SharingViolation.
    EXPECT_EQ(held->remove(), 0);
    held.reset();
    ASSERT_EQ(store.listRecords(records), 0);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(store.takeRecord(name, false, second), syserr::FileNotFound);
}

TEST(RunRecordStoreTest, DiscardedRecordLeavesNothing)
{
    TempFolder temp;
    RunRecordStore store(temp.path());
    std::unique_ptr<RunRecordFile> file;
    ASSERT_EQ(store.createRecord(file), 0);
    std::uint64_t at = 0;
    ASSERT_TRUE(file->append("x", 1, at));
    // The record already has content here, and the file must be gone although its object still
    // lives.
    file->discard();
    std::vector<RunRecordInfo> records;
    ASSERT_EQ(store.listRecords(records), 0);
    EXPECT_TRUE(records.empty());
}

TEST(RunRecordStoreTest, RoomTakenAheadGoesAtTheEnd)
{
    TempFolder temp;
    RunRecordStore store(temp.path());
    std::unique_ptr<RunRecordFile> file;
    ASSERT_EQ(store.createRecord(file), 0);
    const std::string chunk(3000, 'r');
    std::uint64_t at = 0;
    // Grows past its first room several times.
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(file->append(chunk.data(), chunk.size(), at));
    const std::string path = store.folder() + "/" + file->name();
    file->finish();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 6,000,000 bytes is no multiple of 4096, so room left at the end or a size rounded up to
    // pages would show. The file object still lives, so it is finish that settles the size.
    EXPECT_EQ(st.st_size, 3000 * 2000);
}

// Where the folders of the program's own are not the user's alone, no
// record is written or read there.
struct RefusedCase {
    const char* name;
    const char* folder;  // below the state folder
    int change;          // 0: writable by all; 1: another user's; 2: a link
};

class RefusedFolderTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFolderTest, IsRefused)
{
    TempFolder temp;
    RunRecordStore store(temp.path());
    std::vector<RunRecordInfo> records;
    // Listing makes both folders, which must exist before one of them can be changed below.
    ASSERT_EQ(store.listRecords(records), 0);
    const std::string target = temp.path() + "/" + GetParam().folder;
    switch (GetParam().change) {
    case 0: ASSERT_EQ(::chmod(target.c_str(), 0777), 0); break;
    case 1:
        if (::geteuid() != 0)
            GTEST_SKIP() << "giving a folder to another user needs root";
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        break;
    default:
        // The real folder keeps its mode and owner and can still be reached through the link, so
        // the link alone is the ground for refusal.
        ASSERT_EQ(::rename(target.c_str(), (target + ".real").c_str()), 0);
        ASSERT_EQ(::symlink((target + ".real").c_str(), target.c_str()), 0);
        break;
    }
    std::unique_ptr<RunRecordFile> file;
    // A refusal must leave the pointer empty as well as return an error. Listing worked before the
    // change, so its failure comes from the change too.
    EXPECT_NE(store.createRecord(file), 0);
    EXPECT_FALSE(file);
    EXPECT_NE(store.listRecords(records), 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, RefusedFolderTest,
                         ::testing::Values(RefusedCase{"ProgramWritableByAll", "stampwell", 0},
                                           RefusedCase{"RunsWritableByAll", "stampwell/runs", 0},
                                           RefusedCase{"ProgramOfAnotherUser", "stampwell", 1},
                                           RefusedCase{"RunsOfAnotherUser", "stampwell/runs", 1},
                                           RefusedCase{"RunsALink", "stampwell/runs", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunRecordStoreTest, NameIdentityIsTheLinksOwn)
{
    TempFolder temp;
    temp.makeFile("target");
    ASSERT_EQ(::symlink("target", temp.file("link").c_str()), 0);
    // An open descriptor leads back to the starting folder. Between chdir and fchdir there is no
    // ASSERT, which could end the test with the current folder still changed.
    const int here = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::chdir(temp.path().c_str()), 0);
    RunRecordStore store(temp.path());
    const FileIdentity link = store.nameIdentity("link");
    const FileIdentity target = store.nameIdentity("target");
    const FileIdentity missing = store.nameIdentity("missing");
    const RunFolderFacts facts = store.currentFolderFacts();
    ASSERT_EQ(::fchdir(here), 0);
    ::close(here);
    EXPECT_TRUE(link.known);
    EXPECT_TRUE(target.known);
    // The link points to target, so equal identities would mean that the lookup had followed it.
    EXPECT_NE(link, target);
    EXPECT_FALSE(missing.known);
    EXPECT_TRUE(facts.identity.known);
    EXPECT_TRUE(facts.stableInodes);
}

}  // namespace
}  // namespace stampwell
