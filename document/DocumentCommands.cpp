// The frame's side of the project's own commands: opening a list-find hit
// and the enabling rules of the find, replace and list-find commands.

#include "app/MainFrameCore.h"
#include "document/ListFind.h"
#include "document/QY700Doc.h"
#include "ladder/LadderProgram.h"

void CMainFrameCore::OpenListFindHit(const ListFindHit& hit) {
    if (m_pDoc == nullptr || hit.nProgram < 0 || static_cast<std::size_t>(hit.nProgram) >= m_pDoc->m_programs.size()) {
        return;
    }
    if (hit.nProgram != m_nCurProgram) {
        SelectProgram(hit.nProgram);
        m_nCurProgram = hit.nProgram;
        SelectProgramTreeItem();
    }
    CPlcProgram* unit = m_pDoc->m_programs[static_cast<std::size_t>(hit.nProgram)].pUnit.get();
    switch (hit.nProgramType) {
    case kEditorIl: SelectEditorLine(kEditorIl, hit.nPosition); break;
    case kEditorLadder:
        if (auto* ladder = dynamic_cast<CLadderProgram*>(unit)) {
            ladder->m_nCursorRow = hit.nPosition;
            ladder->m_nCursorColumn = hit.nSubPosition;
            ladder->m_nCursorRowKind = kRowCells;
            RevealEditorCursor(kEditorLadder);
        }
        break;
    default: break;
    }
}

bool CMainFrameCore::CanFind() const {
    return m_pDoc != nullptr && m_bEditEnabled != 0 && CurrentProgramType() != kEditorSfc;
}

bool CMainFrameCore::CanReplace() const { return CanFind() && !IsSimulating(); }

bool CMainFrameCore::CanListFind() const { return m_pDoc != nullptr && m_bEditEnabled != 0; }
