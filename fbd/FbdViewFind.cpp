// Find, replace, list find and go to in the FBD view: the shared dialogs'
// requests searched from the current block through this unit and then the
// other programs of the project, an element replaced in the current block,
// the unit or the project, and the list find preset from the selection.

#include "fbd/FbdViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "document/UnitOperations.h"
#include "fbd/FbdFind.h"
#include "fbd/FbdProgram.h"
#include "fbd/OperandText.h"
#include "fbd/blocks/ElementBox.h"
#include "platform/CodePage.h"
#include "program/InstructionTables.h"
#include "program/TextHelpers.h"

namespace {

// Upper-casing comes before normalizing, so queries and replacements built from typed text reach
// the search in one spelling whatever case was typed.
std::string Canonical(const std::string& text) { return NormalizeOperandText(platform::ToUpperAscii(text), kNormalizeOperand); }

// Tests an upper-cased copy and leaves the typed text as it is; callers still have to pass that
// text through Canonical before they search or replace with it.
bool IsElement(const std::string& typed) { return IsElementText(platform::ToUpperAscii(typed)) != 0; }

} // namespace

// --- Find ------------------------------------------------------------------------------------

void CFBDViewCore::OnFindNext(const FindRequest& request)
{
    if (!CanEdit())
        return;
    const int32_t option = request.nOption;
    // The order of the option values matters: those from kFindInstructionUp on are instruction
    // searches, those below it element searches. A new option has to be placed on the right side
    // of this limit.
    if (option >= kFindInstructionUp) {
        const std::string statement = platform::ToUpperAscii(TrimWhiteSpace(request.strText));
        // Only the mnemonic is checked here, while the whole statement is searched for: "ld x0"
        // becomes "LD X0" and "LD" is looked up. Without a blank, find gives npos and substr takes
        // the whole text.
        if (FindInstruction(statement.substr(0, statement.find(' '))) < 0) {
            m_frame.ShowMessageById(kStrInvalidInstruction);
            return;
        }
        if (option == kFindInstructionFromStart)
            FindInstructionFromStart(statement);
        else
            FindInstructionNext(statement, option);
        return;
    }
    if (!IsElement(request.strText)) {
        m_frame.ShowMessageById(kStrInvalidElement);
        return;
    }
    const std::string element = Canonical(request.strText);
    if (option == kFindElementFromStart)
        FindElementFromStart(element);
    else
        FindElementNext(element, option);
}

bool CFBDViewCore::FindElementNext(const std::string& element, int32_t option)
{
    // Any option but kFindElementUp searches forward, so a new one would do so as well.
    return FindNext(UnitQuery{true, element}, option != kFindElementUp);
}

bool CFBDViewCore::FindElementFromStart(const std::string& element) { return FindFromStart(UnitQuery{true, element}); }

bool CFBDViewCore::FindInstructionNext(const std::string& statement, int32_t option)
{
    return FindNext(UnitQuery{false, statement}, option != kFindInstructionUp);
}

bool CFBDViewCore::FindInstructionFromStart(const std::string& statement)
{
    return FindFromStart(UnitQuery{false, statement});
}

// Searches in two stages: this unit from its current block first, then the neighbouring programs
// in the same direction. The end message appears when neither stage has a hit.
bool CFBDViewCore::FindNext(const UnitQuery& query, bool forward)
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return false;
    // The search is given copies of the current position. They are not read again afterwards; the
    // hit is brought into view through ScrollToSelection.
    int32_t network = unit->m_nCurNetwork;
    int32_t block = unit->m_nCurBlock;
    if (FindFbdBlock(*unit, query, forward, network, block)) {
        ScrollToSelection();
        InvalidateAll();
        return true;
    }
    const int32_t current = m_frame.m_nCurProgram;
    // The search goes on beside the current program, as this unit has just been searched: with
    // program 3 current it starts at 4 going forward and at 2 going up.
    if (const std::optional<ListFindHit> hit = FindInPrograms(m_frame, current + (forward ? 1 : -1), forward, query)) {
        // Another kind's editor replaces this view: nothing of it is
        // touched after the switch.
        m_frame.OpenListFindHit(*hit);
        return true;
    }
    m_frame.ShowMessageById(kStrSearchedToEnd);
    return false;
}

// Starts at program 0 and runs forward, so neither the current block nor this view's unit has a
// say in where the search begins.
bool CFBDViewCore::FindFromStart(const UnitQuery& query)
{
    if (const std::optional<ListFindHit> hit = FindInPrograms(m_frame, 0, true, query)) {
        m_frame.OpenListFindHit(*hit);
        return true;
    }
    m_frame.ShowMessageById(kStrSearchedToEnd);
    return false;
}

// --- Replace ---------------------------------------------------------------------------------

void CFBDViewCore::OnReplace(const ReplaceRequest& request, int32_t mode)
{
    CFBDProgram* unit = GetProgram();
    if (!CanEdit() || unit == nullptr)
        return;
    // Declared ahead of the branch so that it lasts through the replacing and the Relayout on both
    // paths.
    CFbdBlockContextScope scope(*this);
    // The mode is a base value with kReplaceMovesComment as an added flag, so the flag is masked
    // off before the comparison. ReplaceAll takes its own undo step, which is why this branch
    // leaves before the snapshot below.
    if ((mode & ~kReplaceMovesComment) != kReplaceAtHit) {
        ReplaceAll(request, mode);
        unit->Relayout();
        UpdateScrollSizes();
        return;
    }
    // The step is taken before the texts are looked at: a refused replace
    // leaves one too.
    SaveUndoSnapshot();
    if (!IsElement(request.strFind) || !IsElement(request.strReplace)) {
        m_frame.ShowMessageById(kStrInvalidElement);
        return;
    }
    const UnitReplace replace{Canonical(request.strFind), Canonical(request.strReplace),
                              (mode & kReplaceMovesComment) != 0,
                              m_frame.m_pDoc != nullptr ? m_frame.m_pDoc->GetCommentStore() : nullptr,
                              m_frame.m_bJQXModel != 0};
    // The current block, else the first block of the unit; a unit without
    // one has nothing to replace in.
    const bool current = unit->m_nCurNetwork >= 0 && unit->m_nCurBlock >= 0;
    // Both indices count only together: with network 2 and block -1 the fallback is block 0 of
    // network 0, not the first block of network 2.
    const auto network = static_cast<std::size_t>(current ? unit->m_nCurNetwork : 0);
    CFBDBlock* block = network < unit->m_networks.size()
                           ? unit->m_networks[network].BlockAt(static_cast<std::size_t>(current ? unit->m_nCurBlock : 0))
                           : nullptr;
    // The null test has to stay first, since the block is dereferenced in the call after it. A
    // non-null block also means that network was within range.
    if (block == nullptr || ReplaceInFbdBlock(*unit, unit->m_networks[network], *block, replace) != FbdReplaceResult::kReplaced) {
        m_frame.ShowMessageById(kStrCannotReplace);
        return;
    }
    // Reached only after a replacement took place, so a refused one does not mark the project as
    // modified.
    m_frame.SetModified();
    unit->Relayout();
    UpdateScrollSizes();
    InvalidateAll();
}

// Replaces across the unit or the project. Relayout and the scroll sizes are left to OnReplace,
// which sees to both after the call, even when the texts were refused.
void CFBDViewCore::ReplaceAll(const ReplaceRequest& request, int32_t mode)
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return;
    SaveUndoSnapshot();
    if (!IsElement(request.strFind) || !IsElement(request.strReplace)) {
        m_frame.ShowMessageById(kStrInvalidElement);
        return;
    }
    const bool follows = (mode & kReplaceMovesComment) != 0;
    switch (mode & ~kReplaceMovesComment) {
    case kReplaceInProgram: {
        CCommentStore* comments = m_frame.m_pDoc != nullptr ? m_frame.m_pDoc->GetCommentStore() : nullptr;
        // The modified mark depends on a nonzero result, while the repaint below is done either
        // way.
        if (ReplaceInFbdUnit(*unit, UnitReplace{Canonical(request.strFind), Canonical(request.strReplace), follows,
                                                comments, m_frame.m_bJQXModel != 0}) != 0)
            m_frame.SetModified();
        InvalidateAll();
        break;
    }
    case kReplaceInProject:
        ReplaceInProject(Canonical(request.strFind), Canonical(request.strReplace), follows);
        break;
    default:
        // Any other mode changes nothing.
        break;
    }
}

void CFBDViewCore::ReplaceInProject(const std::string& find, const std::string& replace, bool follows)
{
    CQY700Doc* doc = m_frame.m_pDoc;
    // The comment store is taken from the document, so nothing is replaced without one; the unit
    // replace instead carries on with a null store.
    if (doc == nullptr)
        return;
    // This unit is replaced like any other FBD unit.
    ReplaceInPrograms(m_frame, UnitReplace{find, replace, follows, doc->GetCommentStore()},
                      [](int32_t, const ProgramEntry&) { return false; });
    InvalidateAll();
}

// --- List find and go to ---------------------------------------------------------------------

std::string CFBDViewCore::ListFindSeed() const
{
    // The first selected block in network and block order decides the preset. Later selected
    // blocks are not looked at, even when the first one yields nothing.
    const CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return {};
    for (const CFBDNetwork& network : unit->m_networks) {
        for (const auto& block : network.m_blocks) {
            if (block->m_bSelected == 0)
                continue;
            // The range test relies on the type ids from kFbdTypeX to kFbdTypeC being consecutive.
            // A block in that range that is no CFBDElementBox gives its name instead.
            if (block->m_nTypeId >= kFbdTypeX && block->m_nTypeId <= kFbdTypeC) {
                const auto* box = dynamic_cast<const CFBDElementBox*>(block.get());
                return box != nullptr ? box->GetElement() : block->m_strName;
            }
            for (int32_t position : kFbdOperandPositions) {
                const std::string text = block->GetOperand(position);
                // A nonzero flag marks an operand that is not set, so its text is passed over like
                // an empty one. The first position that yields an element wins.
                const std::string element =
                    text.empty() || block->GetOperandFlag(position) != 0 ? std::string() : CFBDProgram::GetFirstElement(text);
                if (!element.empty())
                    return element;
            }
            // Ends the search at this block on purpose: a continue here would let a later selected
            // block supply the preset.
            return {};
        }
    }
    return {};
}

void CFBDViewCore::OnListFind()
{
    if (CanEdit() && m_frame.m_pDoc != nullptr)
        RunListFindDialog(ListFindSeed());
}

void CFBDViewCore::OnGoTo()
{
    // The step entered leads nowhere in an FBD unit.
    if (CanEdit())
        (void)AskGoToStep();
}
