/*
 * Checks the lowercase, uppercase and CamelCase forms of file names, first on a table of whole
 * names and then on all 256 byte values. Each table row goes through one parameterised test that
 * asks for the three forms of the same name. The plain tests take single bytes, to settle which
 * are pattern letters, which change case and which are blank, and then put high bytes into longer
 * names. The tests share only constant data, so their order does not matter.
 */
#include "names/CaseForms.h"

#include <gtest/gtest.h>

#include <string>

namespace stampwell {
namespace {

using namespace std::string_literals;

// A hex escape takes in as many hex digits as follow it, so rows with a letter from a to f after
// such a byte split the literal: "\xF1" "ab" is three characters.
struct FormCase {
    std::string name;
    std::string lower;
    std::string upper;
    // The first character of the trimmed stem is raised. In these rows a later pattern letter is
    // raised when the next character is no pattern letter, the one after that is, and the stem
    // then ends or goes on with a character that is none. In "new folder" the d before "er" fits,
    // but f does not, because o is a pattern letter. The extension keeps its case.
    std::string camel;
};

// PrintToString escapes control bytes, so a failing row stays readable in the test output.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.name);
}

// name -> lowercase, UPPERCASE, CamelCase.
const FormCase formCases[] = {
    {"my song title.mp3", "my song title.mp3", "MY SONG TITLE.MP3", "My sonG title.mp3"},
    {"HELLO WORLD.TXT", "hello world.txt", "HELLO WORLD.TXT", "Hello world.TXT"},
    {"the cat sat.doc", "the cat sat.doc", "THE CAT SAT.DOC", "The CaT Sat.doc"},
    {"New Folder.zip", "new folder.zip", "NEW FOLDER.ZIP", "New folDer.zip"},
    {"a_b_c.txt", "a_b_c.txt", "A_B_C.TXT", "A_B_c.txt"},
    {"my-file_v2.Doc", "my-file_v2.doc", "MY-FILE_V2.DOC", "MY-File_v2.Doc"},
    {"x.tar.gz", "x.tar.gz", "X.TAR.GZ", "X.Tar.gz"},
    {"IMG_0042.JPG", "img_0042.jpg", "IMG_0042.JPG", "Img_0042.JPG"},
    {"readme", "readme", "README", "Readme"},
    {"tail .txt", "tail .txt", "TAIL .TXT", "Tail.txt"},
    {" lead.txt", " lead.txt", " LEAD.TXT", "lead.txt"},
    {".htaccess", ".htaccess", ".HTACCESS", ".htaccess"},
    // Only the last '.' starts the extension.
    {"a.b.b", "a.b.b", "A.B.B", "A.b.b"},
    {".Hidden.TXT", ".hidden.txt", ".HIDDEN.TXT", ".hidDen.TXT"},
    {"trailing.", "trailing.", "TRAILING.", "Trailing."},
    // No extension: the whole name is the stem.
    {"MY FILE", "my file", "MY FILE", "MY File"},
    // Blanks are bytes 0 to 32, trimmed at both ends of the stem only.
    {"\tname\x1f.txt", "\tname\x1f.txt", "\tNAME\x1f.TXT", "Name.txt"},
    {"\0abc\0.Txt"s, "\0abc\0.txt"s, "\0ABC\0.TXT"s, "abc.Txt"},
    {"   .txt", "   .txt", "   .TXT", ".txt"},
    {"   ", "   ", "   ", ""},
    {"in side. txt", "in side. txt", "IN SIDE. TXT", "IN Side. txt"},
    // Bytes 128 to 255 keep their value and are no pattern letters.
    {"\xC3\x89T\xC3\x89.TXT", "\xC3\x89t\xC3\x89.txt", "\xC3\x89T\xC3\x89.TXT", "\xC3\x89t\xC3\x89.TXT"},
    {"\xFF\xFE"
     "name\x80.Txt",
     "\xFF\xFE"
     "name\x80.txt",
     "\xFF\xFE"
     "NAME\x80.TXT",
     "\xFF\xFE"
     "Name\x80.Txt"},
    {"a\xF1"
     "ab",
     "a\xF1"
     "ab",
     "A\xF1"
     "AB",
     "A\xF1"
     "ab"},
    {"xb\xE9"
     "ba",
     "xb\xE9"
     "ba",
     "XB\xE9"
     "BA",
     "XB\xE9"
     "ba"},
};

class CaseFormsTable : public ::testing::TestWithParam<FormCase> {};

TEST_P(CaseFormsTable, GivesEachForm)
{
    const FormCase& c = GetParam();
    EXPECT_EQ(CaseForms::lowerCase(c.name), c.lower);
    EXPECT_EQ(CaseForms::upperCase(c.name), c.upper);
    EXPECT_EQ(CaseForms::CamelCaseName(c.name), c.camel);
}

INSTANTIATE_TEST_SUITE_P(Names, CaseFormsTable, ::testing::ValuesIn(formCases));

TEST(CaseForms, PatternLettersAreTheTwentyTwoConsonantsWithOAndY)
{
    const std::string members = "bcdfghjklmnopqrstvwxyz";
    ASSERT_EQ(members.size(), 22u);
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // For byte 0 the search finds nothing, since std::string::find does not count the closing
        // NUL. Capitals are no pattern letters either.
        EXPECT_EQ(CaseForms::isPatternLetter(c), members.find(c) != std::string::npos) << "byte " << b;
    }
    EXPECT_TRUE(CaseForms::isPatternLetter('o'));
    EXPECT_TRUE(CaseForms::isPatternLetter('y'));
    for (char vowel : std::string("aeiu"))
        EXPECT_FALSE(CaseForms::isPatternLetter(vowel)) << vowel;
}

TEST(CaseForms, OnlyAsciiLettersChangeCase)
{
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const bool upperLetter = b >= 'A' && b <= 'Z';
        const bool lowerLetter = b >= 'a' && b <= 'z';
        EXPECT_EQ(CaseForms::lowerCase(one), std::string(1, static_cast<char>(upperLetter ? b + 32 : b))) << b;
        EXPECT_EQ(CaseForms::upperCase(one), std::string(1, static_cast<char>(lowerLetter ? b - 32 : b))) << b;
        // Where char is signed, byte 200 arrives as -56, and a plain signed comparison with 32
        // would wrongly make it a blank.
        EXPECT_EQ(CaseForms::isBlank(one[0]), b <= 32) << b;
    }
}

// Each high byte in every place of the look-ahead: as the tested letter, as
// the letter after it and as the pattern letter two on.
TEST(CaseForms, HighBytesNeverTakePartInCamelCase)
{
    for (int b = 128; b < 256; ++b) {
        const std::string h(1, static_cast<char>(b));
        // Here the high byte is followed by "ab", so it would fit the pattern itself if it counted
        // as a pattern letter.
        EXPECT_EQ(CaseForms::CamelCaseName("a" + h + "ab.x"), "A" + h + "ab.x") << b;
        EXPECT_EQ(CaseForms::CamelCaseName("xb" + h + "ba.x"), "XB" + h + "ba.x") << b;
        // The b is followed by a and the high byte, so it stays small only because that byte is no
        // pattern letter.
        EXPECT_EQ(CaseForms::CamelCaseName("xba" + h + "a.x"), "Xba" + h + "a.x") << b;
        EXPECT_EQ(CaseForms::CamelCaseName(h + "name"), h + "Name") << b;
    }
}

}  // namespace
}  // namespace stampwell
