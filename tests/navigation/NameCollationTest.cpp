// The order of the folder list and the file list in the user's language.
#include "navigation/NameCollation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "navigation/FileRows.h"
#include "support/ScopedVariable.h"

namespace stampwell {
namespace {

using Names = std::vector<std::string>;

// The list comes in by value, so the caller's order stays as it was. The generator is seeded with
// a fixed number, so a failure under a given seed can be repeated.
Names shuffled(Names names, unsigned seed)
{
    std::mt19937 rng(seed);
    std::shuffle(names.begin(), names.end(), rng);
    return names;
}

// NameCollation::sort works in place; sorting a copy lets constant lists such as languageOrder be
// passed and compared afterwards.
Names sortedIn(const NameCollation& collation, Names names)
{
    collation.sort(names);
    return names;
}

// Accented capitals and small letters among the plain ones; a symbol, which
// the language puts before the letters; names differing in case only.
const Names languageOrder = {"~t.txt",
                             "A.TXT",
                             "a.txt",
                             "Ankh.txt",
                             "apple.txt",
                             "\xc3\x84rger.txt" /* Ärger */,
                             "Azur.txt",
                             "b.txt",
                             "\xc3\x89"
                             "a.txt" /* Éa */,
                             "\xc3\xa9"
                             "clair.txt" /* éclair */,
                             "Eden.txt",
                             "ergo.txt",
                             "zebra.txt"};

class LanguageOrder : public testing::TestWithParam<const char*> {};

TEST_P(LanguageOrder, AccentedNamesSortAmongTheirLettersWithoutRegardToCase)
{
    const NameCollation collation(GetParam());
    // Which locales exist depends on the machine, so a missing one skips the case instead of
    // failing it.
    if (!collation.installed())
        GTEST_SKIP() << "locale " << GetParam() << " is not installed (Debian: locales-all)";
    ASSERT_FALSE(collation.asciiRule());
    // Several arrival orders must all end in the same one. This also pins names that differ in
    // case only: "A.TXT" comes before "a.txt" even when it arrives after it.
    for (unsigned seed = 0; seed < 5; ++seed)
        EXPECT_EQ(sortedIn(collation, shuffled(languageOrder, seed)), languageOrder) << "seed " << seed;
}

// "de_DE" is ISO-8859-1: names are still read as UTF-8, as the list shows them.
INSTANTIATE_TEST_SUITE_P(Locales, LanguageOrder, testing::Values("de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "en_US.UTF-8"));

class CLocaleOrder : public testing::TestWithParam<const char*> {};

TEST_P(CLocaleOrder, KeepsAsciiCaseFoldingAndByteOrder)
{
    const NameCollation collation(GetParam());
    // Unlike the language locales, these names must count as installed: one that does not fails
    // the test.
    ASSERT_TRUE(collation.installed());
    EXPECT_TRUE(collation.asciiRule());
    // Case is folded first and bytes settle a tie, so "A.TXT" (0x41) precedes "a.txt" (0x61). "~"
    // is 0x7E and follows "z" (0x7A). The accented names start with 0xC3, above all ASCII, and
    // their second bytes order them: 0x84, 0x89, 0xA9.
    const Names expected = {"A.TXT",
                            "a.txt",
                            "Ankh.txt",
                            "apple.txt",
                            "Azur.txt",
                            "b.txt",
                            "Eden.txt",
                            "ergo.txt",
                            "zebra.txt",
                            "~t.txt",
                            "\xc3\x84rger.txt",
                            "\xc3\x89"
                            "a.txt",
                            "\xc3\xa9"
                            "clair.txt"};
    EXPECT_EQ(sortedIn(collation, shuffled(expected, 7)), expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, CLocaleOrder, testing::Values("C", "POSIX", "C.UTF-8"));

// Names alike in their first 8, 16 or more bytes, or ending there, are
// ordered by what follows: the sort looks at names eight bytes at a time.
TEST_P(LanguageOrder, ALongCommonBeginningDoesNotChangeTheOrder)
{
    const NameCollation collation(GetParam());
    if (!collation.installed())
        GTEST_SKIP() << "locale " << GetParam() << " is not installed (Debian: locales-all)";
    // The beginnings are 7 and 31 bytes long, each one short of a multiple of eight. The first
    // byte of the name proper therefore ends a group of eight, and a two-byte letter such as 0xC3
    // 0x84 is split between two groups.
    for (const std::string& prefix : {std::string("1234567"), std::string("Gemeinsamer Anfang, lang genug-")}) {
        Names expected;
        for (const std::string& name : languageOrder)
            expected.push_back(prefix + name);
        EXPECT_EQ(sortedIn(collation, shuffled(expected, 3)), expected) << prefix;
    }
}

TEST(NameCollation, TheAsciiRuleHoldsForNamesAlikeInLongBeginnings)
{
    // Every name of up to 20 bytes over a few letters, against the rule
    // written out one character at a time.
    std::mt19937 rng(11);
    // 0xE9 and 0xC9 differ by 0x20, as ASCII case pairs do, but must not be folded together. "_"
    // (0x5F) lies between "Z" and "a", so its place shows whether letters are folded down or up.
    const std::string letters = "aAbB_.\xe9\xc9Zz~";
    Names names;
    for (int i = 0; i < 3000; ++i) {
        // A third of the names start with 16 bytes in common, a third with 3 and a third with
        // none. With 0 to 20 letters added, lengths run from 16 to 36, 3 to 23 and 0 to 20, so
        // some names can end exactly where others go on.
        std::string name = i % 3 == 0 ? "0123456789abcdef" : i % 3 == 1 ? "XyZ" : "";
        const int length = static_cast<int>(rng() % 21);
        for (int k = 0; k < length; ++k)
            name += letters[rng() % letters.size()];
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // std::unique drops only equal neighbours, hence the plain byte sort before it. Short names
    // can come up many times.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    Names expected = names;
    std::sort(expected.begin(), expected.end(), NameCollation::lessAsciiIgnoringCase);
    const NameCollation collation("C");
    EXPECT_EQ(sortedIn(collation, shuffled(names, 5)), expected);
}

TEST(NameCollation, AnUnknownLocaleKeepsTheAsciiRule)
{
    const NameCollation collation("xx_NOWHERE.UTF-8");
    EXPECT_FALSE(collation.installed());
    EXPECT_TRUE(collation.asciiRule());
    // "Ä" after "b" shows the ASCII rule at work: a language order would put it beside "A".
    EXPECT_EQ(sortedIn(collation, {"b", "\xc3\x84", "A"}), (Names{"A", "b", "\xc3\x84"}));
}

TEST(NameCollation, BytesThatAreNoUtf8SortTheSameWhateverTheirArrival)
{
    const NameCollation collation("de_DE.UTF-8");
    if (!collation.installed())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (Debian: locales-all)";
    // Lone 0xE8 and 0xE9 bytes, 0xFE and 0xFF, a lead byte without its continuation (0xC3 0x28)
    // and an encoded surrogate (0xED 0xA0 0x80) are all malformed UTF-8. The valid names and the
    // empty one show where these fall.
    const Names names = {"caf\xe9.txt", "caf\xe8.txt", "\xff",          "\xfe",        "cafe.txt", "caf\xc3\xa9.txt",
                         "zz",          "\xc3\x28",    "a\xed\xa0\x80", "Caf\xe9.txt", ""};
    const Names first = sortedIn(collation, names);
    for (unsigned seed = 1; seed < 50; ++seed)
        ASSERT_EQ(sortedIn(collation, shuffled(names, seed)), first) << "seed " << seed;
    ASSERT_EQ(first.size(), names.size());
    // A name that is not found gives first.size(), one past the last position.
    const auto at = [&](const std::string& n) { return std::find(first.begin(), first.end(), n) - first.begin(); };
    // Read alike (each as one replacement mark), they follow their bytes.
    EXPECT_EQ(at("\xff"), at("\xfe") + 1);
    // 0xE9 is above 0xE8, yet this name comes first: the tie is settled from the first byte on,
    // and "C" (0x43) is below "c" (0x63).
    EXPECT_LT(at("Caf\xe9.txt"), at("caf\xe8.txt"));
    EXPECT_EQ(at("caf\xe9.txt"), at("caf\xe8.txt") + 1);
    // Still among the c names.
    EXPECT_LT(at("cafe.txt"), at("caf\xe9.txt"));
    EXPECT_LT(at("caf\xe9.txt"), at("zz"));
    EXPECT_EQ(first.front(), "");
}

TEST(NameCollation, FollowsTheLocaleOfTheEnvironment)
{
    if (!NameCollation("de_DE.UTF-8").installed())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (Debian: locales-all)";
    const Names files = {"zebra.txt", "\xc3\x84rger.txt", "b.txt"};
    const Names folders = {"Zoo", "\xc3\x84pfel", "bar"};
    // Each call builds and sorts a new block, so the order must follow the environment as it is at
    // that moment. An order kept from the first call would fail the later blocks.
    const auto listedFiles = [&files] {
        NameBlock block = NameBlock::of(files);
        FileRows::sortFiles(block);
        return block.rows();
    };
    const Names ascii = {"b.txt", "zebra.txt", "\xc3\x84rger.txt"};
    {
        test::ScopedVariable all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(listedFiles(), (Names{"\xc3\x84rger.txt", "b.txt", "zebra.txt"}));
        EXPECT_EQ(FileRows::sortedFolders(folders), (Names{"\xc3\x84pfel", "bar", "Zoo"}));
    }
    {
        // LC_COLLATE counts where LC_ALL is not set, and before LANG.
        test::ScopedVariable all("LC_ALL", nullptr);
        test::ScopedVariable collate("LC_COLLATE", "de_DE.UTF-8");
        // LANG alone would give the ASCII order, so the German result below can come only from
        // LC_COLLATE.
        test::ScopedVariable lang("LANG", "C");
        EXPECT_EQ(listedFiles(), (Names{"\xc3\x84rger.txt", "b.txt", "zebra.txt"}));
    }
    {
        test::ScopedVariable all("LC_ALL", "C");
        EXPECT_EQ(listedFiles(), ascii);
        // Case is still ignored here: by bytes alone "Zoo" (0x5A) would precede "bar" (0x62).
        EXPECT_EQ(FileRows::sortedFolders(folders), (Names{"bar", "Zoo", "\xc3\x84pfel"}));
    }
}

}  // namespace
}  // namespace stampwell
