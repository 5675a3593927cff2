#pragma once
// Text sizes measured once per font and text: a relayout of the largest
// unit measures every block's labels, and asking the window's fonts again
// for each would cost more than the layout itself.

#include "app/DrawContext.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTextSizes {
public:
    using Measure = std::function<DrawSize(const DrawFont&, std::string_view)>;

    explicit CTextSizes(Measure measure) : m_measure(std::move(measure)) {}

    // The size `measure` gives the text in the font, measured the first time.
    DrawSize Get(const DrawFont& font, std::string_view text);

private:
    // Enough for the fonts a view uses at once and the texts of any unit;
    // past them the memory starts again.
    static constexpr std::size_t kMostFonts = 8;
    static constexpr std::size_t kMostTexts = 1 << 16;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    struct FontSizes {
        DrawFont font;
        std::unordered_map<std::string, DrawSize, Hash, std::equal_to<>> sizes;
    };

    Measure m_measure;
    std::vector<FontSizes> m_fonts;
    std::size_t m_last = 0;  // the font asked for last
};
