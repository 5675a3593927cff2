/*
 * Finds the font's entry, trying the last used first, then returns the text's stored size or
 * measures and stores it.
 */
#include "fbd/TextSizes.h"

DrawSize CTextSizes::Get(const DrawFont& font, std::string_view text)
{
    if (m_last >= m_fonts.size() || !(m_fonts[m_last].font == font)) {
        m_last = 0;
        while (m_last < m_fonts.size() && !(m_fonts[m_last].font == font))
            ++m_last;
        if (m_last == m_fonts.size()) {
            if (m_fonts.size() == kMostFonts)
                m_fonts.clear();
            // Taken after the clear, so a ninth font lands at 0.
            m_last = m_fonts.size();
            m_fonts.push_back({font, {}});
        }
    }
    auto& sizes = m_fonts[m_last].sizes;
    if (const auto found = sizes.find(text); found != sizes.end())
        return found->second;
    // Only this font's texts go; the other fonts keep theirs.
    if (sizes.size() == kMostTexts)
        sizes.clear();
    const DrawSize size = m_measure(font, text);
    sizes.emplace(std::string(text), size);
    return size;
}
