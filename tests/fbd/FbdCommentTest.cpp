// Network comments: their wrapped rows and the band they take.

#include <gtest/gtest.h>

#include "fbd/FbdComment.h"

namespace {

int32_t HeightOf(const std::string& text)
{
    CFBDComment comment;
    comment.SetText(text);
    return comment.GetHeight();
}

TEST(FbdComment, RowsOf110Columns)
{
    const std::string lead = "\xB0\xA1";  // one double-byte character
    const std::pair<std::string, int32_t> cases[] = {
        {"", 18},
        {std::string(109, 'a'), 18},
        {std::string(110, 'a'), 36},  // the full row, then an empty one
        {std::string(111, 'a'), 36},
        {std::string(220, 'a'), 54},
        {std::string(109, 'a') + lead, 36},      // starts at 109 and stays: 111 columns
        {std::string(110, 'a') + lead, 36},      // would start at 110: moves down
        {"ab\r\ncd", 36},
        {"ab\r\n", 36},
    };
    for (const auto& [text, height] : cases)
        EXPECT_EQ(HeightOf(text), height) << text.size();
}

TEST(FbdComment, WrapKeepsTheStoredText)
{
    CFBDComment comment;
    const std::string text(109, 'a');
    comment.SetText(text + "\xB0\xA1" + "b");
    EXPECT_EQ(comment.GetText(), text + "\xB0\xA1" + "b");
    int32_t rows = 0;
    EXPECT_EQ(CFBDComment::WrapText(comment.GetText(), rows), text + "\xB0\xA1\r\nb");
    EXPECT_EQ(rows, 2);
}

TEST(FbdComment, HitsItsRows)
{
    CFBDComment comment;
    comment.SetText("x");
    comment.SetPosition(50, 100);
    EXPECT_EQ(comment.m_x, 50);
    EXPECT_TRUE(comment.HitTest(118, 130));
    EXPECT_FALSE(comment.HitTest(119, 130));
    EXPECT_TRUE(comment.HitTest(99, 80));
    EXPECT_FALSE(comment.HitTest(98, 80));
    EXPECT_TRUE(comment.HitTest(110, 105));
}

} // namespace
