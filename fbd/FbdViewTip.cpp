// The operand tip of the FBD view: what the operand under the mouse takes,
// from the operand table, in the lines the instruction help shows.

#include "fbd/FbdViewCore.h"

#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "il/InstrHelp.h"

std::string CFBDViewCore::OperandTipAt(DrawPoint point)
{
    const CFBDProgram* unit = GetProgram();
    if (unit == nullptr || (m_nToolMode != kFbdToolSelect && m_nToolMode != kFbdToolWire)) {
        return {};
    }
    CFbdBlockContextScope scope(*this);
    for (const CFBDNetwork& network : unit->m_networks) {
        if (!InDiagramBand(network, point.y)) {
            continue;
        }
        for (const auto& block : network.m_blocks) {
            DrawPoint editorAt;
            int32_t editorWidth = 0;
            int32_t position = 0;
            if (!block->HitTestOperand(point, editorAt, editorWidth, position)) {
                continue;
            }
            int32_t code = 0;
            int32_t operand = 0;
            block->GetOperandSpec(code, operand, position);
            if (std::string tip = BuildOperandTip(code, operand); !tip.empty()) {
                return tip;
            }
        }
    }
    return {};
}
