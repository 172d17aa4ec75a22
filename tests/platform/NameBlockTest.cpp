#include "platform/NameBlock.h"

#include "platform/Ascii.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace stampwell {
namespace {

std::vector<std::string> addedNames(const NameBlock& block)
{
    std::vector<std::string> out;
    block.forEachAdded([&](NameBlock::Offset, std::string_view name) { out.emplace_back(name); });
    return out;
}

// Names long enough that a few hundred fill more than one of the block's
// chunks.
std::vector<std::string> manyNames(int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back("a-rather-long-file-name-" + std::to_string(100000 + i) + ".jpg");
    return out;
}

// A block read once and sorted (here: its rows in reverse), then read again.
NameBlock sortedBlock(const std::vector<std::string>& names)
{
    NameBlock block;
    for (const std::string& name : names)
        block.add(name);
    std::vector<NameBlock::Offset> rows;
    block.forEachAdded([&](NameBlock::Offset offset, std::string_view) { rows.insert(rows.begin(), offset); });
    block.setRows(std::move(rows));
    return block;
}

struct RereadCase {
    const char* what;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

std::ostream& operator<<(std::ostream& out, const RereadCase& c)
{
    return out << c.what;
}

class Reread : public testing::TestWithParam<RereadCase> {};

// A re-read ends with just the names it met, in their order, whatever the
// earlier read held; only a read of the very same names keeps the rows.
TEST_P(Reread, HoldsTheNamesOfTheNewReadAndKeepsTheRowsOnlyWhenTheyAreTheSame)
{
    const RereadCase& c = GetParam();
    NameBlock block = sortedBlock(c.before);
    const std::vector<std::string> rowsBefore = block.rows();
    block.beginReread();
    for (const std::string& name : c.after)
        block.add(name);
    const bool same = block.endReread();

    EXPECT_EQ(same, c.before == c.after);
    EXPECT_EQ(addedNames(block), c.after);
    EXPECT_EQ(block.added(), c.after.size());
    if (same)
        EXPECT_EQ(block.rows(), rowsBefore);
    else
        EXPECT_EQ(block.size(), 0u);
    // The block goes on as any other: rows set now are the new names.
    block.setRowsAsAdded();
    EXPECT_EQ(block.rows(), c.after);
}

// A re-read given up midway, after any number of the new names, leaves the
// block as it was before the re-read: the earlier names and rows, with
// nothing of the new read; a re-read after that works as any.
TEST_P(Reread, GivenUpMidwayLeavesTheEarlierNamesAndRows)
{
    const RereadCase& c = GetParam();
    for (const std::size_t read : {std::size_t{0}, c.after.size() / 2, c.after.size()}) {
        NameBlock block = sortedBlock(c.before);
        const std::vector<std::string> rowsBefore = block.rows();
        block.beginReread();
        for (std::size_t i = 0; i < read; ++i)
            block.add(c.after[i]);
        block.abandonReread();

        EXPECT_EQ(addedNames(block), c.before) << read;
        EXPECT_EQ(block.added(), c.before.size()) << read;
        EXPECT_EQ(block.rows(), rowsBefore) << read;
        // Adds after a re-read given up store names again, as add() does.
        block.beginReread();
        for (const std::string& name : c.after)
            block.add(name);
        EXPECT_EQ(block.endReread(), c.before == c.after) << read;
        EXPECT_EQ(addedNames(block), c.after) << read;
    }
}

TEST(NameBlockTest, GivingUpWithoutAReReadEmptiesTheBlock)
{
    NameBlock block = sortedBlock({"b.txt", "a.txt"});
    block.beginReread();
    block.add("x");
    EXPECT_FALSE(block.endReread());
    block.abandonReread();
    EXPECT_EQ(block.added(), 0u);
    EXPECT_EQ(block.size(), 0u);
}

std::vector<std::string> withChange(std::vector<std::string> names, std::size_t at, const std::string& name)
{
    names.at(at) = name;
    return names;
}

std::vector<std::string> dropped(std::vector<std::string> names, std::size_t at)
{
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(at));
    return names;
}

const std::vector<std::string> Few{"b.txt", "a.txt", "c.txt"};
const std::vector<std::string> Many = manyNames(5000);  // about five chunks

INSTANTIATE_TEST_SUITE_P(
    NameBlockTest, Reread,
    testing::Values(RereadCase{"the same names", Few, Few}, RereadCase{"an empty folder again", {}, {}},
                    RereadCase{"a first name", {}, Few}, RereadCase{"every name gone", Few, {}},
                    RereadCase{"one more at the end", Few, {"b.txt", "a.txt", "c.txt", "d.txt"}},
                    RereadCase{"one fewer at the end", Few, {"b.txt", "a.txt"}},
                    RereadCase{"the first renamed", Few, {"B.txt", "a.txt", "c.txt"}},
                    RereadCase{"a longer name in the middle", Few, {"b.txt", "a.txt.bak", "c.txt"}},
                    RereadCase{"a shorter name in the middle", Few, {"b.txt", "a.tx", "c.txt"}},
                    RereadCase{"the same names in another order", Few, {"a.txt", "b.txt", "c.txt"}},
                    RereadCase{"many names again", Many, Many},
                    RereadCase{"many, one renamed past the first chunk", Many, withChange(Many, 3000, "x")},
                    RereadCase{"many, the first of the second chunk renamed", Many, withChange(Many, 65536 / 35, "x")},
                    RereadCase{"many, one gone past the first chunk", Many, dropped(Many, 4000)},
                    RereadCase{"many, the last gone", Many, dropped(Many, 4999)},
                    RereadCase{"many, one more", Many,
                               [] {
                                   auto v = Many;
                                   v.push_back("z");
                                   return v;
                               }()}),
    [](const testing::TestParamInfo<RereadCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!ascii::isAlnum(ch))
                ch = '_';
        return name;
    });

}  // namespace
}  // namespace stampwell
