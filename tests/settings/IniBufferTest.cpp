/*
 * Checks how INI text is read and changed in memory, without a file. Most tests use the static
 * calls, which take the whole text and give back a value or the new text; tables list the text
 * before and after, so a byte changed elsewhere shows up. The later tests use a buffer object that
 * takes many writes, and hold it to the result of the static calls made one after another. Line
 * ends of all three kinds (LF, CR LF and a lone CR) run through the same checks.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "settings/IniBuffer.h"

#include "support/PrintableBytes.h"

using namespace stampwell;

namespace {

// The doubles are deliberate: [MainForm] comes twice and Path0 is given twice in [UsedPaths], so a
// reader that takes the last match, or merges sections of the same name, gives a wrong answer.
const std::string Sample = "; kept comment\n"
                           "[MainForm]\n"
                           "Top=98\n"
                           "Left = 279 \n"
                           "Unknown=keep me\n"
                           "\n"
                           "[Other]\n"
                           "Top=1\n"
                           "[UsedPaths]\n"
                           "Path0=D:\\Scans\n"
                           "  path1  =  \"C:\\Photos\" \n"
                           "Path2=\n"
                           "Path0=second Path0\n"
                           "[MainForm]\n"
                           "Top=5\n"
                           "Width=300\n";

struct ReadCase {
    const char* section;
    const char* key;
    // Tells a key that isn't there from one with an empty value: Path3 gives nullopt, Path2 gives
    // "".
    std::optional<std::string> value;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of ReadCase.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << test::printableBytes(c.section) << " " << test::printableBytes(c.key);
}

class IniBufferReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(IniBufferReadTest, FindsTheFirstSectionAndKeyWithoutRegardToCase)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniBuffer::read(Sample, c.section, c.key), c.value) << c.section << " " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Sample, IniBufferReadTest,
    testing::Values(ReadCase{"MainForm", "Top", "98"}, ReadCase{"mainform", "TOP", "98"},
                    ReadCase{"MAINFORM", "left", "279"},  // blanks around name and value go
                    ReadCase{"MainForm", "Unknown", "keep me"},
                    ReadCase{"MainForm", "Width", std::nullopt},  // only in the second [MainForm]
                    ReadCase{"Other", "Top", "1"}, ReadCase{"UsedPaths", "Path0", "D:\\Scans"},  // the first of two
                    ReadCase{"usedpaths", "PATH1", "C:\\Photos"},  // one pair of quotes goes
                    ReadCase{"UsedPaths", "Path2", ""}, ReadCase{"UsedPaths", "Path3", std::nullopt},
                    ReadCase{"Missing", "Top", std::nullopt}, ReadCase{"MainForm", "; kept comment", std::nullopt},
                    ReadCase{"", "Top", std::nullopt}));

TEST(IniBuffer, ReadsCrLfAndLfAlike)
{
    // The value must come without the '\r' of a CR LF line end, or "-20" would read as "-20\r".
    for (const std::string eol : {"\n", "\r\n"}) {
        const std::string text = "[MainForm]" + eol + "Top=-20" + eol + "[UsedPaths]" + eol + "Path0=C:\\a b" + eol;
        EXPECT_EQ(IniBuffer::read(text, "MainForm", "Top"), "-20");
        EXPECT_EQ(IniBuffer::read(text, "UsedPaths", "Path0"), "C:\\a b");
        // The last line without a line end.
        EXPECT_EQ(IniBuffer::read(text.substr(0, text.size() - eol.size()), "UsedPaths", "Path0"), "C:\\a b");
    }
}

TEST(IniBuffer, CutsLongValuesAt2047Bytes)
{
    // The limit is counted on the value alone, without the key name or the line end: 2047 bytes
    // come back whole, 2048 lose one.
    const struct {
        std::size_t length;
        std::size_t read;
    } cases[] = {{2046, 2046}, {2047, 2047}, {2048, 2047}, {5000, 2047}};
    for (const auto& c : cases) {
        std::string value = "C:\\";
        // The three bytes of "C:\" count towards the length, so the filling starts at index 3 with
        // 'd'. The changing letters show a value that was read from a shifted place.
        for (std::size_t i = value.size(); i < c.length; ++i)
            value += static_cast<char>('a' + i % 26);
        // The key after the long line shows that the cut ends the value only: the rest of the line
        // is skipped and not taken for a line of its own.
        const std::string text = "[UsedPaths]\nPath0=" + value + "\nPath1=next\n";
        EXPECT_EQ(IniBuffer::read(text, "UsedPaths", "Path0"), value.substr(0, c.read)) << c.length;
        EXPECT_EQ(IniBuffer::read(text, "UsedPaths", "Path1"), "next");
    }
}

struct WriteCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within one table.
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniBufferWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(IniBufferWriteTest, ChangesOneKeyAndKeepsEveryOtherByte)
{
    const WriteCase& c = GetParam();
    EXPECT_EQ(IniBuffer::write(c.before, c.section, c.key, c.value), c.after);
}

// The cases fix where a new key goes: after the last key line of its section, ahead of blank lines
// and comments, or right below the header when the section has no key. Thus New=v lands between
// "K=1" and the blank line before "; note". Names already in the text keep their spelling. A value
// with a line break is written empty, as its second half would otherwise stand as a line of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Writes, IniBufferWriteTest,
    testing::Values(
        WriteCase{"EmptyText", "", "MainForm", "Top", "98", "[MainForm]\nTop=98\n"},
        WriteCase{"ReplacedInPlace", "[MainForm]\nTop=1\nLeft=2\n", "MainForm", "Top", "98",
                  "[MainForm]\nTop=98\nLeft=2\n"},
        WriteCase{"OtherCaseKeepsTheFileNames", "[mainform]\nTOP=1\n", "MainForm", "Top", "-5", "[mainform]\nTOP=-5\n"},
        WriteCase{"BlanksBeforeTheValueStay", "[A]\n  Key =  old value  \nx=1\n", "A", "key", "new",
                  "[A]\n  Key =  new\nx=1\n"},
        WriteCase{"CrLfKept", "[A]\r\nK=1\r\nL=2\r\n", "A", "K", "22", "[A]\r\nK=22\r\nL=2\r\n"},
        WriteCase{"NewKeyAfterTheLastKeyLine", "[A]\nK=1\n\n; note\n[B]\nx=1\n", "A", "New", "v",
                  "[A]\nK=1\nNew=v\n\n; note\n[B]\nx=1\n"},
        WriteCase{"NewKeyInAnEmptySection", "[A]\n\n[B]\n", "A", "K", "v", "[A]\nK=v\n\n[B]\n"},
        WriteCase{"NewKeyFollowsCrLf", "[A]\r\nK=1\r\n", "A", "L", "2", "[A]\r\nK=1\r\nL=2\r\n"},
        WriteCase{"NewKeyAfterALastLineWithoutLineEnd", "[A]\nK=1", "A", "L", "2", "[A]\nK=1\nL=2\n"},
        WriteCase{"NewSectionAtTheEnd", "; top\n[A]\nK=1\n", "B", "K", "2", "; top\n[A]\nK=1\n[B]\nK=2\n"},
        WriteCase{"NewSectionAfterALastLineWithoutLineEnd", "[A]\nK=1", "B", "K", "2", "[A]\nK=1\n[B]\nK=2\n"},
        WriteCase{"NewSectionFollowsCrLf", "[A]\r\nK=1\r\n", "B", "K", "2", "[A]\r\nK=1\r\n[B]\r\nK=2\r\n"},
        WriteCase{"FirstOfTwoSectionsAndKeys", "[A]\nK=1\nK=2\n[A]\nK=3\n", "a", "k", "9", "[A]\nK=9\nK=2\n[A]\nK=3\n"},
        WriteCase{"KeyOnlyInTheSecondSectionIsAddedToTheFirst", "[A]\nK=1\n[A]\nL=3\n", "A", "L", "4",
                  "[A]\nK=1\nL=4\n[A]\nL=3\n"},
        WriteCase{"EmptyValueKeepsTheKey", "[A]\nK=1\n", "A", "K", "", "[A]\nK=\n"},
        WriteCase{"CommentLikeKeyIsNoKey", "[A]\n;K=1\n", "A", "K", "2", "[A]\nK=2\n;K=1\n"},
        WriteCase{"BlanksAtTheEndsAreQuoted", "[A]\n", "A", "K", "C:\\dir ", "[A]\nK=\"C:\\dir \"\n"},
        WriteCase{"EnclosingQuotesAreQuoted", "[A]\n", "A", "K", "\"x\"", "[A]\nK=\"\"x\"\"\n"},
        WriteCase{"LineBreakIsWrittenEmpty", "[A]\nK=1\n", "A", "K", "C:\\a\nb", "[A]\nK=\n"},
        WriteCase{"NonUtf8BytesKept", "[A]\nK=1\n", "A", "K", "C:\\caf\xe9", "[A]\nK=C:\\caf\xe9\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(IniBuffer, WrittenValuesReadBackByteForByte)
{
    // Values that could be mistaken for syntax. Reading drops outer blanks and one pair of quotes,
    // so "C:\dir " and "\"quoted\"" survive only if writing adds a pair. The last value is built
    // with its length of 6, since a plain literal would end at the NUL byte.
    const std::string values[] = {
        "C:\\caf\xe9",
        "C:\\a\\b",
        "C:\\dir ",
        " C:\\x",
        "\"quoted\"",
        "C:\\\"x",
        "C:\\x=y",
        "C:\\[x]",
        "C:\\;x",
        "\t",
        "",
        "C:\\\xff\xfe",
        std::string("C:\\a\0b", 6),
    };
    for (const std::string& v : values) {
        // The key is made first so that both ways of writing get tested: Path0 is replaced in
        // place, Path1 is added as a new line.
        std::string text = IniBuffer::write("", "UsedPaths", "Path0", "old");
        text = IniBuffer::write(text, "UsedPaths", "Path0", v);
        text = IniBuffer::write(text, "UsedPaths", "Path1", v);
        EXPECT_EQ(IniBuffer::read(text, "UsedPaths", "Path0"), v) << v;
        EXPECT_EQ(IniBuffer::read(text, "UsedPaths", "Path1"), v) << v;
    }
}

TEST(IniBuffer, ReadsALoneCrAsALineEnd)
{
    // The last line ends in CR LF though the others end in CR alone; the pair must count as one
    // line end, leaving "x" for Path1.
    const std::string text = "[MainForm]\rTop=-20\r[UsedPaths]\rPath0=C:\\a b\rPath1=x\r\n";
    EXPECT_EQ(IniBuffer::read(text, "MainForm", "Top"), "-20");
    EXPECT_EQ(IniBuffer::read(text, "UsedPaths", "Path0"), "C:\\a b");
    EXPECT_EQ(IniBuffer::read(text, "UsedPaths", "Path1"), "x");
    EXPECT_EQ(IniBuffer::read("[A]\rK=1", "A", "K"), "1");
}

// Runs the same test body over a second table. The prefix keeps the test names apart, as some case
// names occur in both tables.
INSTANTIATE_TEST_SUITE_P(
    CrLineEnds, IniBufferWriteTest,
    testing::Values(WriteCase{"ReplacedInPlace", "[A]\rK=1\rL=2\r", "A", "K", "22", "[A]\rK=22\rL=2\r"},
                    WriteCase{"NewKeyFollowsCr", "[A]\rK=1\r", "A", "L", "2", "[A]\rK=1\rL=2\r"},
                    WriteCase{"NewSectionFollowsCr", "[A]\rK=1\r", "B", "K", "2", "[A]\rK=1\r[B]\rK=2\r"},
                    WriteCase{"LastLineWithoutLineEnd", "[A]\rK=1", "A", "L", "2", "[A]\rK=1\rL=2\r"},
                    WriteCase{"NewSectionAfterALastLineWithoutLineEnd", "[A]\rK=1", "B", "K", "2",
                              "[A]\rK=1\r[B]\rK=2\r"},
                    // The first line's end decides, as in any file.
                    WriteCase{"FirstLineDecides", "[A]\rK=1\nL=2\r\n", "B", "K", "2", "[A]\rK=1\nL=2\r\n[B]\rK=2\r"},
                    WriteCase{"LineBreakIsWrittenEmpty", "[A]\rK=1\r", "A", "K", "C:\\a\rb", "[A]\rK=\r"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// One buffer takes all the writes of a save and gives in one piece what the
// same writes made one at a time give.
TEST(IniBuffer, ManyWritesOnOneBufferAsOneAtATime)
{
    // Starting texts with awkward shapes: no text at all, a last line without an end, a bare
    // header, a key cut off after "=", a line that is no key, and sections that come twice, partly
    // in other case.
    const std::string texts[] = {
        "",
        "; notes only",
        "[MainForm]\nTop=1\nLeft=2\n[UsedPaths]\nPath0=C:\\a\nPath3=x\n[Other]\nk=v\n",
        "[usedpaths]\r\npath1=\"q\" \r\n\r\n[MAINFORM]\r\n; c\r\n[UsedPaths]\r\nPath2=second section\r\n",
        "[A]\rK=1\r[UsedPaths]\rPath0=",
        "[UsedPaths]",
        "[UsedPaths]\nPath0=",
        "junk without end",
        "[MainForm]\nTop=\n[MainForm]\nLeft=9\n[Tail]\nx",
    };
    // The order matters. Later writes hit keys that earlier ones made or changed: Top goes from 98
    // to 99, "new" finds the section added as "New", and Path0 shrinks from "C:\one" to "C:\1".
    // Whatever a buffer remembers about places in the text has to follow these shifts.
    const struct {
        std::string section, key, value;
    } writes[] = {
        {"MainForm", "Top", "98"},
        {"MainForm", "Left", "-30"},
        {"UsedPaths", "Path0", "C:\\one"},
        {"UsedPaths", "Path1", " b "},
        {"usedpaths", "PATH2", ""},
        {"New", "K", "1"},
        {"UsedPaths", "Path29", "last"},
        {"MainForm", "Top", "99"},
        {"new", "k", "2"},
        {"New", "L", "3"},
        {"UsedPaths", "Path0", "C:\\1"},
        {"Tail", "y", "4"},
        {"A", "K", "1"},
        {"UsedPaths", "Path3", "x"},
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(test::printableBytes(text));
        std::string oneAtATime = text;
        IniBuffer buffer(text);
        for (const auto& w : writes) {
            oneAtATime = IniBuffer::write(oneAtATime, w.section, w.key, w.value);
            buffer.write(w.section, w.key, w.value);
            // Stops at the first difference, because each later step builds on this text.
            ASSERT_EQ(buffer.text(), oneAtATime) << w.section << " " << w.key;
            // Reads back all the keys after each write, including those not written yet, so that a
            // write which disturbs another key is noticed at once.
            for (const auto& r : writes)
                EXPECT_EQ(buffer.read(r.section, r.key), IniBuffer::read(oneAtATime, r.section, r.key));
        }
    }
}

TEST(IniBuffer, ChangedOnlyWhenTheBytesDiffer)
{
    IniBuffer same("[A]\nK=1\n");
    same.write("A", "K", "2");
    // Puts the first value back under other case. Two writes were made, but the bytes equal the
    // starting text, so nothing counts as changed.
    same.write("a", "k", "1");
    EXPECT_FALSE(same.changed());
    EXPECT_EQ(same.text(), "[A]\nK=1\n");

    IniBuffer added("[A]\nK=1\n");
    // An empty value still adds the line "L=", so this is a change; in an empty text it adds the
    // header too.
    added.write("A", "L", "");
    EXPECT_TRUE(added.changed());
    IniBuffer section("");
    section.write("A", "K", "");
    EXPECT_TRUE(section.changed());
}

}  // namespace
