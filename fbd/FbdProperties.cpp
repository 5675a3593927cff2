// Double click in the FBD view: the text of a network comment, or the
// properties of the block under the mouse through its dialog, written
// back as one undo step with the element usage counts kept.

#include "fbd/FbdViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "fbd/ElementNumbers.h"
#include "fbd/FbdLinks.h"
#include "fbd/FbdProgram.h"
#include "fbd/FbdPropertyModels.h"
#include "fbd/blocks/FBDBlock.h"

#include <optional>

namespace {

// Instructions and the basic-instruction boxes but INV take the
// instruction dialog; gates, INV, END and later ids none.
bool TakesInstructionDialog(int32_t type)
{
    return type < kFbdFirstOwnTypeId || (type >= 70008 && type <= 70020 && type != kFbdTypeInv);
}

// The element the dialog starts from: the name without its edge suffix.
std::string DialogElementName(const CFBDBlock& block, FbdUsageTable table)
{
    if (table == kUsageP || table == kUsageI)
        return block.m_strName;
    if (table == kUsageM) {
        std::string name = block.m_strName;
        if ((block.IsFallingEdge() || block.IsPulse()) && !name.empty())
            name.pop_back();
        return name;
    }
    return GetBaseName(block);
}

} // namespace

void CFBDViewCore::OnLButtonDblClk(DrawPoint point, bool ctrl)
{
    CFBDProgram* unit = GetProgram();
    if (m_frame.m_bEditEnabled == 0 || unit == nullptr)
        return;
    // Monitoring (not in sync update) or simulating: the element setting.
    if (OnMonitorDoubleClick(point))
        return;
    CFbdBlockContextScope scope(*this);
    if (unit->m_bShowComments && !ctrl) {
        for (std::size_t n = 0; n < unit->m_networks.size(); ++n) {
            const CFBDNetwork& network = unit->m_networks[n];
            if (point.y < network.GetTop() || point.y >= network.GetTop() + network.GetCommentAreaHeight())
                continue;
            for (std::size_t c = 0; c < network.m_comments.size(); ++c) {
                const CFBDComment& comment = network.m_comments[c];
                if (point.y >= comment.m_y && point.y < comment.m_y + comment.GetHeight()) {
                    EditNetworkCommentText(*unit, n, c);
                    break;
                }
            }
            break;
        }
    }
    if (m_nToolMode == kFbdToolSelect && !ctrl) {
        for (std::size_t n = 0; n < unit->m_networks.size(); ++n) {
            CFBDNetwork& network = unit->m_networks[n];
            if (!InDiagramBand(network, point.y))
                continue;
            // A point inside two boxes opens both dialogs in turn.
            for (std::size_t b = 0; b < network.m_blocks.size(); ++b) {
                CFBDBlock& block = *network.m_blocks[b];
                if (!block.HitBox(point))
                    continue;
                block.m_bSelected = 1;
                EditBlockProperties(*unit, n, block);
            }
        }
    }
    unit->Relayout();
    UpdateScrollSizes();
    InvalidateAll();
}

void CFBDViewCore::EditBlockProperties(CFBDProgram& unit, std::size_t network, CFBDBlock& block)
{
    const int32_t type = block.m_nTypeId;
    const std::optional<FbdUsageTable> table = ElementTableOf(type);
    if (!table && !TakesInstructionDialog(type))
        return;
    const bool label = table == kUsageP || table == kUsageI;
    if (!label)
        CancelOperandEditor();
    CFBDNetwork& owner = unit.m_networks[network];

    if (!table) {
        CFbdInstrPropModel model(block);
        if (!RunInstrPropDialog(model))
            return;
        SaveUndoSnapshot();
        block.SetComment(model.m_strComment);
        block.Set32Bit(model.m_nBitWidth == 1);
        block.SetPulse(model.m_bPulse != 0);
        block.RecheckOperands();
    } else {
        CFbdElementDlgModel model(*table, m_frame.m_bJQXModel != 0);
        model.m_strName = DialogElementName(block, *table);
        model.m_nMode = block.m_nContactMode;
        model.m_nOutputForm = block.m_bInvertedOutput;
        model.m_strComment = block.GetComment();
        model.m_bCommentEnabled = block.HasInput(0);
        if (!RunElementDialog(model))
            return;
        SaveUndoSnapshot();
        unit.AddBlockUsage(block, -1);
        block.m_strName = model.m_strName;
        if (!label) {
            if (model.HasComment())
                block.SetComment(model.m_strComment);
            block.m_nContactMode = model.m_nMode;
            // The name holds no suffix now: the flags go with it before it counts.
            block.m_bFallingEdge = block.m_bPulse = 0;
        }
        unit.AddBlockUsage(block, 1);
        if (!label) {
            if (model.m_nMode == 1)
                block.SetPulse(true);
            else if (model.m_nMode == 3)
                block.SetFallingEdge(true);
            if (model.HasOutputForm())
                block.m_bInvertedOutput = model.m_nOutputForm;
        }
    }
    owner.m_bCompiled = 0;
    m_frame.SetModified();
}
