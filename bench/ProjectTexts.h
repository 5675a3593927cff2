#pragma once
// The floor of the searches through a project: a copy of the texts they
// read, every instruction line of the instruction-list programs, every
// cell text of the ladder programs and every operand text of the FBD
// programs' blocks.

#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"

#include <string>
#include <vector>

inline std::vector<std::string> CopyProjectTexts(const CQY700Doc& doc)
{
    std::vector<std::string> texts;
    for (const ProgramEntry& entry : doc.m_programs) {
        if (const auto* list = dynamic_cast<const CBooleanProgram*>(entry.pUnit.get())) {
            for (const IlLine& line : list->m_lines)
                texts.push_back(line.text);
        } else if (const auto* ladder = dynamic_cast<const CLadderProgram*>(entry.pUnit.get())) {
            for (const auto& rung : ladder->m_rungs)
                for (const CLadderCell& cell : rung->m_cells)
                    texts.push_back(cell.m_strText);
        } else if (const auto* fbd = dynamic_cast<const CFBDProgram*>(entry.pUnit.get())) {
            for (const CFBDNetwork& network : fbd->m_networks)
                for (const auto& block : network.m_blocks)
                    for (int32_t position : kFbdOperandPositions)
                        texts.push_back(*block->OperandText(position));
        }
    }
    return texts;
}
