// How bytes are shown: the same rule for every list, box and message.
#include <QString>
#include <gtest/gtest.h>
#include <string>

#include "navigation/DisplayText.h"

using namespace stampwell;

namespace {

TEST(DisplayTextTest, ShowsUtf8AsItsCharacters)
{
    EXPECT_EQ(DisplayText::fromBytes("caf\xC3\xA9.txt"), QString::fromUtf16(u"caf\u00E9.txt"));
    EXPECT_EQ(DisplayText::fromBytes("a\\b"), QString::fromUtf16(u"a\\b"));
    // A null QString compares equal to an empty one, so either result passes.
    EXPECT_EQ(DisplayText::fromBytes(""), QString());
}

TEST(DisplayTextTest, ShowsEachByteThatIsNoUtf8AsAReplacementCharacter)
{
    // E9 opens a three-byte sequence, but the dot cannot continue it: one replacement character
    // appears and the dot is kept.
    EXPECT_EQ(DisplayText::fromBytes("caf\xE9.txt"), QString::fromUtf16(u"caf\uFFFD.txt"));
    EXPECT_EQ(DisplayText::fromBytes("\xFF\xFE"), QString::fromUtf16(u"\uFFFD\uFFFD"));
}

TEST(DisplayTextTest, KeepsBytesAfterAnEmbeddedNul)
{
    // The explicit length is needed, since the constructor would otherwise stop at the NUL.
    const std::string bytes("a\0b", 3);
    EXPECT_EQ(DisplayText::fromBytes(bytes).size(), 3);
}

}  // namespace
