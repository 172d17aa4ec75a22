/*
 * Checks how an argument list is split into one folder and a remainder, which options are answered
 * early, and the wording of the texts about them. Each row of a table goes through one
 * parameterised test, which compares all three results of a single parse. The plain tests below
 * call the other functions directly with literal arguments. No state is shared, so the order of
 * the tests does not matter.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace stampwell;

namespace {

using Args = std::vector<std::string>;

struct ParseCase {
    const char* what;
    Args arguments;
    std::optional<std::string> folder;
    bool uri;
    // Kept in the order given, options and surplus folders alike. The first -- appears neither
    // here nor as the folder: {"--", "a", "-b"} gives folder a and ignores only -b.
    Args ignored;
};

class CommandLineParse : public testing::TestWithParam<ParseCase> {};

}  // namespace

TEST_P(CommandLineParse, TakesOneFolderAndNamesTheRest)
{
    const ParseCase& c = GetParam();
    const CommandLine::Parsed p = CommandLine::parse(c.arguments);
    // An empty argument must give nullopt, not an empty string, and it is not listed as ignored
    // either.
    EXPECT_EQ(p.folder, c.folder);
    EXPECT_EQ(p.folderIsUri, c.uri);
    EXPECT_EQ(p.ignored, c.ignored);
}

// Tests are named by row index because GoogleTest does not accept the spaces and punctuation of
// the descriptions in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineParse,
                         testing::Values(ParseCase{"nothing", {}, std::nullopt, false, {}},
                                         ParseCase{"a folder", {"photos"}, "photos", false, {}},
                                         ParseCase{"an empty one names none", {""}, std::nullopt, false, {}},
                                         ParseCase{"-- ends the options", {"--", "-x"}, "-x", false, {}},
                                         ParseCase{"a second -- is a name", {"--", "--"}, "--", false, {}},
                                         ParseCase{"--help after -- is a name", {"--", "--help"}, "--help", false, {}},
                                         ParseCase{"an option before --", {"-x", "--", "a"}, "a", false, {"-x"}},
                                         ParseCase{
                                             "an unknown option", {"--frobnicate", "a"}, "a", false, {"--frobnicate"}},
                                         ParseCase{"a lone - is a name", {"-"}, "-", false, {}},
                                         ParseCase{"further folders", {"a", "b", "c"}, "a", false, {"b", "c"}},
                                         ParseCase{"an option after the folder", {"a", "-x"}, "a", false, {"-x"}},
                                         ParseCase{"after --, everything", {"--", "a", "-b"}, "a", false, {"-b"}},
                                         ParseCase{"an address", {"file:///tmp/a%20b"}, "file:///tmp/a%20b", true, {}},
                                         ParseCase{"its scheme in capitals", {"FILE:///tmp"}, "FILE:///tmp", true, {}},
                                         ParseCase{"no address without //", {"file:x"}, "file:x", false, {}},
                                         ParseCase{"not UTF-8", {"caf\xe9", "\xff"}, "caf\xe9", false, {"\xff"}}),
                         [](const testing::TestParamInfo<ParseCase>& info) { return std::to_string(info.index); });

TEST(CommandLine, AnswersHelpAndVersionBeforeTheToolkit)
{
    using A = CommandLine::Action;
    EXPECT_EQ(CommandLine::earlyAction({"--help"}), A::Help);
    EXPECT_EQ(CommandLine::earlyAction({"a", "--version"}), A::Version);
    // The first of the two on the line wins.
    EXPECT_EQ(CommandLine::earlyAction({"--version", "--help"}), A::Version);
    // An unknown option and its value do not stop the search.
    EXPECT_EQ(CommandLine::earlyAction({"-platform", "xcb", "--help"}), A::Help);
    // After -- the word is a folder name, in agreement with parse.
    EXPECT_EQ(CommandLine::earlyAction({"--", "--help"}), std::nullopt);
    EXPECT_EQ(CommandLine::earlyAction({"-h"}), std::nullopt);
    EXPECT_EQ(CommandLine::earlyAction({}), std::nullopt);
}

TEST(CommandLine, NamesWhatItIgnores)
{
    EXPECT_EQ(CommandLine::ignoredLine({}), "");
    EXPECT_EQ(CommandLine::ignoredLine({"b"}), "stampwell: argument ignored: \"b\"\n");
    // Two or more arguments switch the wording to the plural.
    EXPECT_EQ(CommandLine::ignoredLine({"b", "-x"}), "stampwell: arguments ignored: \"b\" \"-x\"\n");
    EXPECT_EQ(CommandLine::versionText("1.2.3"), "stampwell 1.2.3\n");
    EXPECT_NE(CommandLine::helpText().find("--version"), std::string::npos);
}
