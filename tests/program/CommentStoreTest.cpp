#include "program/CommentStore.h"

#include <gtest/gtest.h>

#include <optional>

#include "program/ByteStream.h"

namespace {

std::vector<int32_t> Numbers(const CCommentTable& table)
{
    std::vector<int32_t> numbers;
    for (const CommentEntry& entry : table.m_entries)
        numbers.push_back(entry.m_nNumber);
    return numbers;
}

TEST(CCommentStore, TypeIdsOfLetters)
{
    struct Case { char letter; int32_t type; };
    for (const Case c : {Case{'X', 0}, Case{'Y', 1}, Case{'M', 2}, Case{'S', 3}, Case{'T', 4},
                         Case{'C', 5}, Case{'D', 6}, Case{'P', 7}, Case{'I', 8}, Case{'Z', 9},
                         Case{'V', 10}, Case{'x', 120}, Case{'K', 'K'}}) {
        EXPECT_EQ(CCommentStore::TypeOfLetter(c.letter), c.type) << c.letter;
    }
}

TEST(CCommentStore, SetGetAndRemove)
{
    CCommentStore store;
    EXPECT_FALSE(store.SetComment("I5", "irq"));
    EXPECT_FALSE(store.SetComment("", "none"));
    EXPECT_TRUE(store.m_tables.empty());

    EXPECT_TRUE(store.SetComment("D5", "speed"));
    EXPECT_TRUE(store.SetComment("D0", "base"));
    EXPECT_EQ(store.GetComment("D5"), "speed");
    EXPECT_EQ(store.GetComment("D"), "base");       // no digits read as 0
    EXPECT_EQ(store.GetComment("D100V1"), "");      // an indexed operand has none
    EXPECT_EQ(store.GetComment("M5"), "");
    EXPECT_EQ(store.GetComment(""), "");

    EXPECT_TRUE(store.SetComment("D5", ""));        // removes, still true
    EXPECT_EQ(store.GetComment("D5"), "");
    EXPECT_EQ(store.RemoveComment("D0"), 1);
    EXPECT_EQ(store.RemoveComment("Y7"), 1);        // no table: nothing happens
    EXPECT_EQ(store.RemoveComment(""), 1);
    ASSERT_EQ(store.m_tables.size(), 1u);
    EXPECT_TRUE(store.m_tables[0]->m_entries.empty());
}

TEST(CCommentStore, EntriesInNumericOrder)
{
    CCommentStore store;
    for (const char* name : {"D10", "D2", "D5", "X17", "X15"})
        store.SetComment(name, std::string("c") + name);
    store.SetComment("D2", "again");
    EXPECT_EQ(Numbers(*store.FindTable(6)), (std::vector<int32_t>{2, 5, 10}));
    EXPECT_EQ(Numbers(*store.FindTable(0)), (std::vector<int32_t>{15, 17}));
    EXPECT_EQ(store.GetComment("D2"), "again");
    EXPECT_EQ(store.GetComment("X017"), "cX17");
}

TEST(CCommentStore, AliasTableDuringTransfer)
{
    CCommentStore store;
    EXPECT_EQ(store.SetCommentById(8, 1, "never"), 0);
    EXPECT_EQ(store.SetCommentById(kCommentTypeAliases, 3, "start"), 1);
    EXPECT_EQ(store.SetCommentById(6, 3, "count"), 1);
    EXPECT_EQ(store.FindTable(kCommentTypeAliases)->GetComment(3), "start");
    EXPECT_EQ(store.RemoveTable11(), 1);
    EXPECT_EQ(store.FindTable(kCommentTypeAliases), nullptr);
    EXPECT_EQ(store.GetComment("D3"), "count");
    store.Clear();
    EXPECT_TRUE(store.m_tables.empty());
}

TEST(CCommentStore, EmptySectionIsFourBytes)
{
    CCommentStore store;
    CByteWriter out;
    store.Save(out);
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(CCommentStore, SectionRoundTrip)
{
    CCommentStore store;
    store.SetComment("D2", "two");
    store.SetComment("X10", "\xc6\xf4\xb6\xaf");  // code-page bytes kept as they are
    store.AddTable(4);                             // a table without entries
    CByteWriter out;
    store.Save(out);
    EXPECT_EQ(out.Bytes().size(), 4u + 3 * 8 + 2 * 2004);

    CCommentStore read;
    read.SetComment("M1", "kept");                 // loading appends
    CByteReader in(out.Bytes());
    ASSERT_TRUE(read.Load(in));
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(read.m_tables.size(), 4u);
    EXPECT_EQ(read.GetComment("M1"), "kept");
    EXPECT_EQ(read.GetComment("D2"), "two");
    EXPECT_EQ(read.GetComment("X10"), "\xc6\xf4\xb6\xaf");
    EXPECT_TRUE(read.FindTable(4)->m_entries.empty());
}

// A table record of the given entries, written by hand.
std::vector<uint8_t> Section(const std::vector<CommentEntry>& entries, int32_t tables = 1,
                             std::optional<int32_t> count = {})
{
    CByteWriter out;
    out.WriteInt32(tables);
    out.WriteInt32(count.value_or(static_cast<int32_t>(entries.size())));
    out.WriteInt32(6);
    for (const CommentEntry& entry : entries) {
        out.WriteInt32(entry.m_nNumber);
        out.WriteTextField(entry.m_strText, 2000);
    }
    return out.TakeBytes();
}

TEST(CCommentStore, LoadKeepsLaterDuplicateAndDropsEmptyTexts)
{
    const auto bytes = Section({{5, "first"}, {1, ""}, {5, "later"}, {3, "three"}});
    CCommentStore store;
    CByteReader in(bytes);
    ASSERT_TRUE(store.Load(in));
    ASSERT_EQ(store.m_tables.size(), 1u);
    EXPECT_EQ(store.m_tables[0]->m_entries,
              (std::vector<CommentEntry>{{3, "three"}, {5, "later"}}));
}

TEST(CCommentStore, DamagedSectionAddsNothing)
{
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    auto cut = Section({{1, "a"}, {2, "b"}});
    cut.resize(cut.size() - 1);
    const Case cases[] = {
        {"short count", {1, 0}},
        {"tables past the end", Section({{1, "a"}}, 2)},
        {"negative table count", Section({}, -1)},
        {"huge entry count", Section({{1, "a"}}, 1, 0x7fffffff)},
        {"negative entry count", Section({}, 1, -2)},
        {"cut entry", cut},
    };
    for (const Case& c : cases) {
        CCommentStore store;
        store.SetComment("M1", "kept");
        CByteReader in(c.bytes);
        EXPECT_FALSE(store.Load(in)) << c.what;
        EXPECT_EQ(store.m_tables.size(), 1u) << c.what;
        EXPECT_EQ(store.GetComment("M1"), "kept") << c.what;
    }
}

TEST(CCommentStore, LongTextCutInsideItsField)
{
    CCommentStore store;
    std::string text(1998, 'a');
    text += "\xb0\xa1";  // a double-byte character across the field's last byte
    store.SetComment("D1", text);
    CByteWriter out;
    store.Save(out);
    CCommentStore read;
    CByteReader in(out.Bytes());
    ASSERT_TRUE(read.Load(in));
    EXPECT_EQ(read.GetComment("D1"), std::string(1998, 'a'));
}

TEST(CCommentStore, ConvertToBig5)
{
    CCommentStore store;
    store.SetComment("D1", "\xd5\xe2\xba\xba");  // GB2312
    store.SetComment("D2", "plain");
    store.ConvertToBig5();
    EXPECT_EQ(store.GetComment("D1"), "\xb3\x6f\xba\x7e");
    EXPECT_EQ(store.GetComment("D2"), "plain");
}

}  // namespace
