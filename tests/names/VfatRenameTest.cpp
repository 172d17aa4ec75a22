#include "names/CaseRename.h"
#include "platform/NoReplaceRename.h"

#include "RecordingRenames.h"
#include "platform/ErrorCodes.h"
#include "support/FolderContents.h"
#include "support/RefusingRenames.h"
#include "support/SignalWatch.h"
#include "support/VfatFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace stampwell {
namespace {

using test::FolderContents;

class VfatRenameTest : public test::VfatFixture {
protected:
    VfatRenameTest() : VfatFixture("the rename logic is covered on the case-sensitive folder") {}

    // What the image holds once the volume is mounted afresh.
    FolderContents::Entries storedEntries()
    {
        remount();
        return FolderContents::read(volume.root());
    }

    // Three names changed in case alone, as a run changes them.
    void changeCaseOfThreeFiles()
    {
        FolderContents::write(volume.root(),
                              {{"README.TXT", "read me"}, {"notes.txt", "notes"}, {"MY SONG TITLE.MP3", "song"}});
        test::RecordingRenames platform;
        EXPECT_TRUE(CaseRename::RenameByCase(platform, CaseRename::LowerCase, "README.TXT"));
        EXPECT_TRUE(CaseRename::RenameByCase(platform, CaseRename::UpperCase, "notes.txt"));
        EXPECT_TRUE(CaseRename::RenameByCase(platform, CaseRename::CamelCase, "MY SONG TITLE.MP3"));

        const FolderContents::Entries expected = {
            {"readme.txt", "read me"}, {"NOTES.TXT", "notes"}, {"My sonG title.MP3", "song"}};
        EXPECT_EQ(FolderContents::read(volume.root()), expected);
        EXPECT_EQ(storedEntries(), expected);
    }
};

TEST_F(VfatRenameTest, AChangeOfCaseAloneIsStored)
{
    changeCaseOfThreeFiles();
}

// fusefat from version 0.3 on refuses to rename onto a name in use, even
// onto the empty placeholder that the last way of a rename makes: the
// change of case still goes through, and nothing is replaced.
TEST_F(VfatRenameTest, AChangeOfCaseAloneIsStoredWhereRenamesRefuseTakenNames)
{
    const test::RefusingRenames refusing;
    changeCaseOfThreeFiles();
    EXPECT_GT(test::RefusingRenames::refused(), 0);
}

TEST_F(VfatRenameTest, ARenameOntoAnotherFileFailsWhereRenamesRefuseTakenNames)
{
    const test::RefusingRenames refusing;
    const FolderContents::Entries files = {{"README.TXT", "read me"}, {"OTHER.TXT", "other"}};
    FolderContents::write(volume.root(), files);
    EXPECT_EQ(NoReplaceRename::rename("OTHER.TXT", "readme.txt"), syserr::FileExists);
    EXPECT_EQ(NoReplaceRename::rename("OTHER.TXT", "README.TXT"), syserr::FileExists);
    EXPECT_EQ(NoReplaceRename::rename("OTHER.TXT", "new.txt"), syserr::Success);
    const FolderContents::Entries after = {{"README.TXT", "read me"}, {"new.txt", "other"}};
    EXPECT_EQ(FolderContents::read(volume.root()), after);
    EXPECT_EQ(storedEntries(), after);
}

TEST_F(VfatRenameTest, ARenameOntoAnotherFileFails)
{
    const FolderContents::Entries files = {{"README.TXT", "read me"}, {"OTHER.TXT", "other"}};
    FolderContents::write(volume.root(), files);
    EXPECT_EQ(NoReplaceRename::rename("OTHER.TXT", "readme.txt"), syserr::FileExists);
    EXPECT_EQ(NoReplaceRename::rename("OTHER.TXT", "README.TXT"), syserr::FileExists);
    EXPECT_EQ(FolderContents::read(volume.root()), files);
    EXPECT_EQ(storedEntries(), files);
}

// This file system drops the file when asked to rename it to a name it cannot
// store, so such a name must be refused before the file is touched.
TEST_F(VfatRenameTest, ANameTheVolumeCannotStoreKeepsTheFile)
{
    const FolderContents::Entries files = {{"KEEP.TXT", "kept"}};
    FolderContents::write(volume.root(), files);
    for (const std::string newName : {"keep\\me.txt",
                                      "k\xC3\xA9"
                                      "ep.txt",
                                      "ke:ep.txt"}) {
        EXPECT_NE(NoReplaceRename::rename("KEEP.TXT", newName), syserr::Success) << newName;
        EXPECT_EQ(FolderContents::read(volume.root()), files) << newName;
    }
    EXPECT_EQ(storedEntries(), files);
}

// Log-off or kill between the two steps of a change of case: the signal
// waits until the file has its new name, and the temporary name it had
// meanwhile begins with its old one.
TEST_F(VfatRenameTest, AnEndSignalBetweenTheStepsWaitsForTheNewName)
{
    FolderContents::write(volume.root(), {{"README.TXT", "read me"}});
    test::SignalWatch watch(SIGTERM);
    std::string seen;
    bool deliveredBetween = true;
    const auto betweenSteps = [&](const std::string& temporary) {
        seen = temporary;
        EXPECT_EQ(FolderContents::read(volume.root()), (FolderContents::Entries{{temporary, "read me"}}));
        watch.lookFor(temporary, "readme.txt");
        ::raise(SIGTERM);
        deliveredBetween = watch.delivered();
    };
    EXPECT_EQ(NoReplaceRename::renameFrom(NoReplaceRename::Method::Atomic, "README.TXT", "readme.txt", betweenSteps),
              syserr::Success);
    EXPECT_EQ(seen.rfind("README.TXT~stampwell-", 0), 0u) << seen;
    EXPECT_FALSE(deliveredBetween);
    EXPECT_TRUE(watch.delivered());
    EXPECT_FALSE(watch.firstExisted()) << "delivered while the file had its temporary name";
    EXPECT_TRUE(watch.secondExisted()) << "delivered before the file had its name";
    EXPECT_EQ(storedEntries(), (FolderContents::Entries{{"readme.txt", "read me"}}));
}

TEST_F(VfatRenameTest, AMissingFileFails)
{
    FolderContents::write(volume.root(), {{"OTHER.TXT", "other"}});
    EXPECT_EQ(NoReplaceRename::rename("GONE.TXT", "gone.txt"), syserr::FileNotFound);
    EXPECT_EQ(NoReplaceRename::rename("GONE.TXT", "new.txt"), syserr::FileNotFound);
    EXPECT_EQ(FolderContents::read(volume.root()), (FolderContents::Entries{{"OTHER.TXT", "other"}}));
}

}  // namespace
}  // namespace stampwell
