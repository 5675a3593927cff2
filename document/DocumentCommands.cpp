// The frame's side of the project's own commands: opening a list-find hit,
// the enabling rules of the find, replace and list-find commands, and the
// project's reports and text operations.

#include "app/MainFrameCore.h"
#include "document/DocumentTexts.h"
#include "document/ListFind.h"
#include "document/QY700Doc.h"
#include "document/UnitOperations.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

enum DocumentCommandMessageId : int32_t {
    kMsgDeleteUnusedComments = 62829,
    kMsgSaveBeforeConversion = 62884,
};

} // namespace

// Goes to a hit in three stages: check its program index, make that program current, then move the
// unit's cursor and show it. A hit whose index lies outside the program list changes nothing.
void CMainFrameCore::OpenListFindHit(const ListFindHit& hit) {
    if (m_pDoc == nullptr || hit.nProgram < 0 || static_cast<std::size_t>(hit.nProgram) >= m_pDoc->m_programs.size()) {
        return;
    }
    // SelectProgram runs before the index is stored, and the tree selection follows once the new
    // index is in place; a hit in the current program skips all three.
    if (hit.nProgram != m_nCurProgram) {
        SelectProgram(hit.nProgram);
        m_nCurProgram = hit.nProgram;
        SelectProgramTreeItem();
    }
    CPlcProgram* unit = m_pDoc->m_programs[static_cast<std::size_t>(hit.nProgram)].pUnit.get();
    const UnitOperations* operations = FindUnitOperations(hit.nProgramType);
    // The program may already have been switched here; without a unit, or without operations for
    // the hit's type, only the cursor move is left out.
    if (operations == nullptr || unit == nullptr) {
        return;
    }
    operations->moveTo(*unit, hit);
    // The list's editor selects the line; the others show their position.
    if (hit.nProgramType == kEditorIl) {
        SelectErrorLine(hit.nPosition);
    } else {
        RevealEditorCursor(hit.nProgramType);
    }
}

// The SFC editor is excluded here but not in CanListFind, so a list search stays available while
// an SFC program is shown.
bool CMainFrameCore::CanFind() const {
    return m_pDoc != nullptr && m_bEditEnabled != 0 && CurrentProgramType() != kEditorSfc;
}

bool CMainFrameCore::CanReplace() const { return CanFind() && !IsSimulating(); }

bool CMainFrameCore::CanListFind() const { return m_pDoc != nullptr && m_bEditEnabled != 0; }

bool CMainFrameCore::CanEditAliases() const {
    return m_pDoc != nullptr && !m_pDoc->m_programs.empty() && m_pDoc->m_bSyncUpdate == 0 && !IsProjectLocked();
}

bool CMainFrameCore::CanShowMemoryProgram() const {
    return m_pDoc != nullptr && m_bEditEnabled != 0 && !IsAnyProgramLocked();
}

bool CMainFrameCore::PrepareMemoryProgram() { return m_pDoc != nullptr && m_pDoc->CompileAll() != 0; }

bool CMainFrameCore::CanShowProjectInfo() const {
    return m_pDoc != nullptr && !m_strProjectPath.empty() && !IsProjectLocked();
}

void CMainFrameCore::OnDeleteUnusedComments() {
    // The comments of a locked project are not even counted.
    if (m_pDoc == nullptr || m_pPrompts == nullptr || IsProjectLocked() || !m_pPrompts->AskOkCancel(LoadDocumentString(kMsgDeleteUnusedComments))) {
        return;
    }
    m_pDoc->DeleteUnusedComments();
    SetModified();
}

bool CMainFrameCore::OnConvertTextsToBig5() {
    if (m_pDoc == nullptr || m_pPrompts == nullptr) {
        return false;
    }
    // Cancel stops here, and so does a Yes whose save fails, since SaveProject gives 0 then;
    // nothing has been converted at that point.
    const PromptAnswer answer =
        m_pPrompts->AskYesNoCancel(LoadDocumentString(kMsgSaveBeforeConversion), LoadDocumentString(kCaptionSaveFile));
    if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Yes && SaveProject() == 0)) {
        return false;
    }
    // No keeps the project marked modified: its texts change now.
    if (m_pDoc != nullptr) {
        m_pDoc->ConvertProjectTexts();
    }
    // These print texts are held by the frame, so they are converted here; the cut comes last so
    // that it measures the converted bytes.
    for (auto* texts : {&m_printSettings.headerTexts, &m_printSettings.footerTexts}) {
        for (std::string& text : *texts) {
            text = CutSlotText(ConvertToBig5(text));
        }
    }
    // Set after the optional save, so the converted texts count as an unsaved change even after a
    // Yes.
    SetModified();
    RefreshCurrentView();
    BuildProjectTree();
    RefreshProgramBranch();
    SelectProgramTreeItem();
    return true;
}
