// Help requests without a window: where the help file is found, and how the
// application's help passes requests on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "help/ApplicationHelp.h"
#include "help/HelpCacheFolder.h"
#include "help/HelpFile.h"
#include "help/HelpService.h"
#include "platform/Ascii.h"
#include "support/TablePlaces.h"

using namespace stampwell;

namespace {

// A case's name as a test name: letters and digits, the rest "_".
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string n = info.param.name;
    for (char& ch : n)
        if (!ascii::isAlnum(ch))
            ch = '_';
    return n;
}

struct LocateCase {
    const char* name;
    std::set<std::string> files;  // paths that exist
    std::string folder;
    std::string expected;
};

// The case's name stands for it in the test's listing, not its bytes.
void PrintTo(const LocateCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpFileLocate : public ::testing::TestWithParam<LocateCase> {};

TEST_P(HelpFileLocate, FindsTheCollectionFromTheProgramsFolder)
{
    const LocateCase& c = GetParam();
    const auto isFile = [&](const std::string& p) { return c.files.count(p) > 0; };
    // The build tree of the cases: its program in /b/app, its help in /b/help.
    EXPECT_EQ(HelpFile::locate(c.folder, isFile, "/b/app", "/b/help"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, HelpFileLocate,
    ::testing::Values(
        LocateCase{"installed", {"/opt/sw/bin/Stampwell.qhc"}, "/opt/sw/bin", "/opt/sw/bin/Stampwell.qhc"},
        LocateCase{"beside wins over the build tree",
                   {"/b/app/Stampwell.qhc", "/b/help/Stampwell.qhc"},
                   "/b/app",
                   "/b/app/Stampwell.qhc"},
        LocateCase{"build tree", {"/b/help/Stampwell.qhc"}, "/b/app", "/b/help/Stampwell.qhc"},
        // A copy of the program elsewhere (an install, a copy in /tmp) never
        // looks beyond its own folder, where another user may have put a
        // collection in the folder above it.
        LocateCase{"a copy elsewhere",
                   {"/c/help/Stampwell.qhc", "/c/app/../help/Stampwell.qhc", "/b/help/Stampwell.qhc"},
                   "/c/app",
                   "/c/app/Stampwell.qhc"},
        // Nothing found: still beside the program, so the help file is
        // always set and a missing one shows nothing.
        LocateCase{"missing", {}, "/opt/sw/bin", "/opt/sw/bin/Stampwell.qhc"},
        LocateCase{"root folder", {"/Stampwell.qhc"}, "/", "/Stampwell.qhc"},
        // Names are bytes: a backslash and invalid UTF-8 pass unchanged.
        LocateCase{"bytes", {"/x\\y/\xff\xfe/Stampwell.qhc"}, "/x\\y/\xff\xfe", "/x\\y/\xff\xfe/Stampwell.qhc"}),
    caseName<LocateCase>);

TEST(HelpFile, FolderOfAProgramFile)
{
    EXPECT_EQ(HelpFile::folderOf("/usr/local/bin/stampwell"), "/usr/local/bin");
    EXPECT_EQ(HelpFile::folderOf("/stampwell"), "/");
    EXPECT_EQ(HelpFile::folderOf("/a\\b/stampwell"), "/a\\b");
}

// What every build but the package's compiles in leads only the build
// tree's own program to the build's collection.
TEST(HelpFile, OnlyTheBuildTreesProgramLooksBeyondItsFolder)
{
    const std::string elsewhere = std::string(STAMPWELL_APP_DIR) + "/../elsewhere";
    const auto anything = [&](const std::string& p) { return p != elsewhere + "/Stampwell.qhc"; };
    EXPECT_EQ(HelpFile::locate(elsewhere, anything), elsewhere + "/Stampwell.qhc");
    EXPECT_EQ(HelpFile::locate("/tmp", [](const std::string& p) { return p != "/tmp/Stampwell.qhc"; }),
              "/tmp/Stampwell.qhc");
}

TEST(HelpFile, BuiltProgramFindsTheBuiltCollection)
{
    // The relative place compiled in leads from the built program's folder
    // to the collection the build made.
    const std::string found = HelpFile::locate(STAMPWELL_APP_DIR, [](const std::string& p) {
        return p != std::string(STAMPWELL_APP_DIR) + "/Stampwell.qhc" && ::access(p.c_str(), R_OK) == 0;
    });
    EXPECT_NE(found, std::string(STAMPWELL_APP_DIR) + "/Stampwell.qhc");
    EXPECT_EQ(::access(found.c_str(), R_OK), 0) << found;
}

struct CacheCase {
    const char* name;
    std::string cacheHome;       // XDG_CACHE_HOME, empty: unset
    std::string home;            // HOME, empty: unset
    std::string expectedFolder;  // before "/help-<hash>"; empty: none at all
};

void PrintTo(const CacheCase& c, std::ostream* os)
{
    *os << c.name;
}

// The user's places with these two variables, where they are not empty.
test::TablePlaces withHomes(const std::string& cacheHome, const std::string& home)
{
    test::TablePlaces places;
    if (!cacheHome.empty())
        places.env["XDG_CACHE_HOME"] = cacheHome;
    if (!home.empty())
        places.env["HOME"] = home;
    return places;
}

class HelpCacheFolderPlace : public ::testing::TestWithParam<CacheCase> {};

TEST_P(HelpCacheFolderPlace, FollowsTheUsersCacheFolder)
{
    const CacheCase& c = GetParam();
    test::TablePlaces places = withHomes(c.cacheHome, c.home);
    const std::string folder = HelpCacheFolder::forCollection("/opt/sw/Stampwell.qhc", places);
    if (c.expectedFolder.empty()) {
        EXPECT_EQ(folder, "");
        return;
    }
    const std::string prefix = c.expectedFolder + "/help-";
    ASSERT_EQ(folder.substr(0, prefix.size()), prefix) << folder;
    const std::string hash = folder.substr(prefix.size());
    EXPECT_EQ(hash.size(), 16u) << folder;
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << folder;
}

INSTANTIATE_TEST_SUITE_P(
    Places, HelpCacheFolderPlace,
    ::testing::Values(CacheCase{"xdg", "/var/cache/me", "/home/me", "/var/cache/me/stampwell"},
                      CacheCase{"xdg with a trailing slash", "/var/cache/me/", "/home/me", "/var/cache/me/stampwell"},
                      CacheCase{"xdg unset", "", "/home/me", "/home/me/.cache/stampwell"},
                      CacheCase{"xdg relative", "cache", "/home/me", "/home/me/.cache/stampwell"},
                      CacheCase{"home the root", "", "/", "/.cache/stampwell"},
                      CacheCase{"xdg the root", "/", "/home/me", "/stampwell"}, CacheCase{"nothing", "", "", ""},
                      CacheCase{"home relative", "", "me", ""}, CacheCase{"both relative", "cache", "me", ""},
                      // Bytes pass unchanged.
                      CacheCase{"bytes", "/c\\d/\xff", "/home/me", "/c\\d/\xff/stampwell"}),
    caseName<CacheCase>);

TEST(HelpCacheFolder, OneFolderForEachCollection)
{
    test::TablePlaces places = withHomes("/c", "/home/me");
    const auto folder = [&places](const std::string& collection) {
        return HelpCacheFolder::forCollection(collection, places);
    };
    EXPECT_EQ(folder("/opt/a/Stampwell.qhc"), folder("/opt/a/Stampwell.qhc"));
    EXPECT_NE(folder("/opt/a/Stampwell.qhc"), folder("/opt/b/Stampwell.qhc"));
    EXPECT_NE(folder("/opt/a/Stampwell.qhc"), folder("/opt/a/\xffStampwell.qhc"));
}

struct Recorder : HelpService {
    std::vector<std::pair<std::string, HelpRequest>> calls;
    std::vector<std::string> urls;
    bool request(const std::string& file, const HelpRequest& r) override
    {
        calls.emplace_back(file, r);
        return false;
    }
    bool openUrl(const std::string& url) override
    {
        urls.push_back(url);
        return false;
    }
};

class ApplicationHelpTest : public ::testing::Test {
protected:
    void SetUp() override { ApplicationHelp::setService(&recorder); }
    void TearDown() override
    {
        ApplicationHelp::setService(nullptr);
        ApplicationHelp::setHelpFile({});
    }
    Recorder recorder;
};

TEST_F(ApplicationHelpTest, RequestsNameTheApplicationsHelpFile)
{
    ApplicationHelp::setHelpFile("/opt/sw/bin/Stampwell.qhc");
    ApplicationHelp::request(HelpRequest::showTopic(200));
    ApplicationHelp::release();
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].first, "/opt/sw/bin/Stampwell.qhc");
    EXPECT_EQ(recorder.calls[0].second, HelpRequest::showTopic(200));
    EXPECT_EQ(recorder.calls[1].second, HelpRequest::release());
}

TEST_F(ApplicationHelpTest, WithoutAHelpFileRequestsAreDropped)
{
    EXPECT_FALSE(ApplicationHelp::request(HelpRequest::contents()));
    ApplicationHelp::release();
    EXPECT_TRUE(recorder.calls.empty());
    // The home page needs no help file.
    ApplicationHelp::openUrl("https://example.org/");
    EXPECT_EQ(recorder.urls, std::vector<std::string>{"https://example.org/"});
}

TEST_F(ApplicationHelpTest, WithoutAServiceNothingHappens)
{
    ApplicationHelp::setService(nullptr);
    ApplicationHelp::setHelpFile("/h/Stampwell.qhc");
    EXPECT_FALSE(ApplicationHelp::request(HelpRequest::contents()));
    EXPECT_FALSE(ApplicationHelp::openUrl("https://example.org/"));
    ApplicationHelp::release();
}

TEST(HelpRequest, ReadableForms)
{
    EXPECT_EQ(HelpRequest::showTopic(9500).text(), "topic 9500");
    EXPECT_EQ(HelpRequest::runMacro("SEARCH()").text(), "macro SEARCH()");
    EXPECT_EQ(HelpRequest::showFile().text(), "show file");
    EXPECT_NE(HelpRequest::showTopic(1), HelpRequest::showTopic(2));
}

}  // namespace
