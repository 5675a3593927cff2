// A cell hands its texts to the painter and calls the drawer of its kind.

#include "ladder/LadderCell.h"

#include "ladder/LadderPainter.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "program/CommentStore.h"

void CLadderCell::Draw(CDrawContext& dc, CLadderPainter& painter, const CLadderRung& owner,
                       const CCommentStore* comments) const
{
    const LadderRect rect = GetRect(owner);
    const bool showComments = owner.m_pProgram != nullptr && owner.m_pProgram->m_bShowElementComments != 0;
    std::string comment;
    if (showComments && comments != nullptr) {
        const std::string element = CLadderRung::GetStatementElement(m_strText);
        if (!element.empty()) {
            comment = comments->GetComment(element);
        }
    }
    switch (m_nKind) {
    case kCellEmpty:
    case kCellLine:
    case kCellInvert:
        painter.m_strOperand.clear();
        painter.m_strComment.clear();
        break;
    case kCellEnd:
        // END draws its own text; the operand stays as the last cell left it.
        painter.m_strComment.clear();
        break;
    case kCellContinuation:
        painter.m_strOperand = m_strText;
        painter.m_strComment.clear();
        break;
    default:
        painter.m_strOperand = m_strText;
        painter.m_strComment = comment;
        break;
    }
    painter.DrawCellKind(dc, m_nKind, m_bEnd != 0, rect, showComments, m_bSelected != 0, painter.IsHexDisplay());
}
