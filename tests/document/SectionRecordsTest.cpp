#include <gtest/gtest.h>

#include "monitor/ValueTable.h"
#include "program/ByteStream.h"
#include "simulator/SimRule.h"

namespace {

int32_t Int32At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t size)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

TEST(SimRule, SixtyTwoByteRecord)
{
    SimRule rule;
    rule.widthA = 1;
    rule.elementA = "D100";
    rule.valueA = -5;
    rule.useB = 1;
    rule.widthB = 2;
    rule.elementB = "C2000000000";  // 11 bytes: the field takes 10, without NUL
    rule.valueB = 7;
    rule.delayMs = 86400000;
    rule.widthAction = 0;
    rule.actionElement = "X017";
    rule.actionValue = 1;
    CByteWriter out;
    rule.Write(out);
    const std::vector<uint8_t>& bytes = out.Bytes();
    ASSERT_EQ(bytes.size(), SimRule::kRecordSize);
    EXPECT_EQ(Int32At(bytes, 0), 1);
    EXPECT_EQ(TextAt(bytes, 4, 10), std::string("D100\0\0\0\0\0\0", 10));
    EXPECT_EQ(Int32At(bytes, 14), -5);
    EXPECT_EQ(Int32At(bytes, 18), 1);
    EXPECT_EQ(Int32At(bytes, 22), 2);
    EXPECT_EQ(TextAt(bytes, 26, 10), "C200000000");
    EXPECT_EQ(Int32At(bytes, 36), 7);
    EXPECT_EQ(Int32At(bytes, 40), 86400000);
    EXPECT_EQ(Int32At(bytes, 44), 0);
    EXPECT_EQ(TextAt(bytes, 48, 4), "X017");
    EXPECT_EQ(Int32At(bytes, 58), 1);

    CByteReader in(bytes);
    SimRule back;
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.elementB, "C200000000");
    back.elementB = rule.elementB;
    EXPECT_EQ(back, rule);

    CByteReader shortIn(std::span<const uint8_t>(bytes).first(61));
    SimRule untouched;
    EXPECT_FALSE(untouched.Read(shortIn));
    EXPECT_EQ(untouched, SimRule{});
}

TEST(CValueTablePage, RowsInTheProjectFile)
{
    CValueTablePage page;
    page.AddRow("D100", 2, 3);
    page.AddRow("X017", 0, 1);
    page.m_rows[0].value = "1.5";  // shown values are never stored
    CByteWriter out;
    page.Save(out);
    const std::vector<uint8_t>& bytes = out.Bytes();
    ASSERT_EQ(bytes.size(), 4u + 2 * CValueTablePage::kRowSize);
    EXPECT_EQ(Int32At(bytes, 0), 2);
    EXPECT_EQ(TextAt(bytes, 4, 5), std::string("D100\0", 5));
    EXPECT_EQ(Int32At(bytes, 104), 2);
    EXPECT_EQ(Int32At(bytes, 108), 3);
    EXPECT_EQ(TextAt(bytes, 112, 4), "X017");

    CValueTablePage back;
    CByteReader in(bytes);
    ASSERT_TRUE(back.Load(in));
    EXPECT_EQ(back.m_rows, (std::vector<ValueTableRow>{{"D100", 2, 3, ""}, {"X017", 0, 1, ""}}));

    // A row count the bytes cannot hold adds nothing.
    std::vector<uint8_t> damaged = bytes;
    damaged[0] = 3;
    CValueTablePage none;
    CByteReader damagedIn(damaged);
    EXPECT_FALSE(none.Load(damagedIn));
    EXPECT_TRUE(none.m_rows.empty());
}

} // namespace
