/*
 * Gives network comments a font whose height follows the context's dpi.
 */
#include "fbd/FbdViewContext.h"

#include "fbd/blocks/BlockContext.h"

DrawFont CFbdFixedViewContext::GetNetworkCommentFont() const
{
    return DrawFont::Face("Times New Roman", FbdFontHeight(12, m_nDpi), 0, 400);
}
