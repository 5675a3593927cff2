// Text sizes measured once per font and text, and measured again for a
// font or a text not seen.

#include "fbd/TextSizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts how often CTextSizes calls its measuring function. The function logs face and text and
// answers with text length times font height, so D100 gives 8 by 2 in the small font and 12 by 3
// in the large. Two of the six requests are repeats, which leaves four measurements, the empty
// text among them.
TEST(TextSizes, EachFontAndTextIsMeasuredOnce)
{
    std::vector<std::string> measured;
    CTextSizes sizes([&](const DrawFont& font, std::string_view text) {
        measured.push_back(font.face + ":" + std::string(text));
        return DrawSize{static_cast<int32_t>(text.size()) * font.height, font.height};
    });
    const DrawFont small = DrawFont::Face("A", 2);
    const DrawFont large = DrawFont::Face("A", 3);
    struct Case { const DrawFont* font; const char* text; DrawSize size; };
    for (const Case& c : {Case{&small, "D100", {8, 2}}, Case{&small, "D100", {8, 2}}, Case{&large, "D100", {12, 3}},
                          Case{&small, "K1", {4, 2}}, Case{&large, "D100", {12, 3}}, Case{&small, "", {0, 2}}}) {
        const DrawSize size = sizes.Get(*c.font, c.text);
        EXPECT_EQ(size.cx, c.size.cx) << c.text;
        EXPECT_EQ(size.cy, c.size.cy) << c.text;
    }
    EXPECT_EQ(measured, (std::vector<std::string>{"A:D100", "A:D100", "A:K1", "A:"}));
}

} // namespace
