/*
 * Carries out the main frame's program commands: selecting, inserting, deleting, renaming and
 * changing the language, along with the editor window that goes with each. The document holds the
 * programs and the current index; the frame mirrors that index in m_nCurProgram, keeps the open
 * editor's kind in m_nEditorKind, and finds a program from its tree item's data. Language changes
 * read the show-comments flag before converting and put it back before the new editor opens,
 * because another language means another unit class with its own flag.
 */
#include "app/MainFrameCore.h"

#include "app/ProjectTree.h"
#include "document/DocumentTexts.h"
#include "document/ProgramNameRules.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "sfc/SfcProgram.h"

#include <optional>

namespace {

// FBD shares the default branch; CreateEditorView asks only after it has turned away kinds outside
// the editor range.
int32_t DefaultTitleId(int32_t kind) {
    switch (kind) {
    case kEditorIl: return kStrTitleIl;
    case kEditorLadder: return kStrTitleLadder;
    case kEditorSfc: return kStrTitleSfc;
    default: return kStrTitleFbd;
    }
}

// The show-comments flag of a unit, for the kinds that have one.
int32_t* ShowCommentsFlag(const ProgramEntry& entry) {
    // The pointer leads into the unit and lasts no longer than the unit does, so the value has to
    // be copied before a conversion. A missing unit fails every cast and gives null.
    if (auto* il = dynamic_cast<CBooleanProgram*>(entry.pUnit.get())) {
        return &il->m_bShowComments;
    }
    if (auto* ladder = dynamic_cast<CLadderProgram*>(entry.pUnit.get())) {
        return &ladder->m_bShowAllComments;
    }
    if (auto* fbd = dynamic_cast<CFBDProgram*>(entry.pUnit.get())) {
        return &fbd->m_bShowComments;
    }
    if (auto* sfc = dynamic_cast<CSfcProgram*>(entry.pUnit.get())) {
        return &sfc->m_bShowComments;
    }
    return nullptr;
}

// An FBD program keeps its three comment flags alike, an SFC program passes
// its flag on to its blocks.
void SetShowComments(const ProgramEntry& entry, int32_t value) {
    // The two setters must be tried before the plain write. ShowCommentsFlag finds a flag in these
    // units as well, but writing that one alone would leave the other FBD flags or the SFC blocks
    // behind.
    if (auto* fbd = dynamic_cast<CFBDProgram*>(entry.pUnit.get())) {
        fbd->SetShowComments(value);
    } else if (auto* sfc = dynamic_cast<CSfcProgram*>(entry.pUnit.get())) {
        sfc->SetShowComments(value);
    } else if (int32_t* flag = ShowCommentsFlag(entry)) {
        *flag = value;
    }
}

// The current program's show-comments flag, carried over a conversion.
std::optional<int32_t> CurrentShowComments(const CQY700Doc& doc) {
    // No value means no current program or no flag, and nothing is restored later; a flag of 0 is
    // a value and is carried over.
    if (doc.m_nCurProgram < 0 || static_cast<std::size_t>(doc.m_nCurProgram) >= doc.m_programs.size()) {
        return std::nullopt;
    }
    const int32_t* flag = ShowCommentsFlag(doc.m_programs[static_cast<std::size_t>(doc.m_nCurProgram)]);
    return flag != nullptr ? std::optional<int32_t>(*flag) : std::nullopt;
}

void SetCurrentShowComments(CQY700Doc& doc, std::optional<int32_t> value) {
    // The index is tested anew because a conversion has run since the value was read.
    if (!value || doc.m_nCurProgram < 0 || static_cast<std::size_t>(doc.m_nCurProgram) >= doc.m_programs.size()) {
        return;
    }
    SetShowComments(doc.m_programs[static_cast<std::size_t>(doc.m_nCurProgram)], *value);
}

// The failure text of a program that did not compile on its way to
// another language: an FBD program's own, nothing for the others.
void ShowFbdCompileFailure(CMainFrameCore& frame, const CQY700Doc& doc) {
    if (const CFBDProgram* fbd = doc.GetCurrentFbdProgram()) {
        frame.ShowMessage(fbd->m_strMessage);
    }
}

} // namespace

// Goes by the document's current index, not the frame's. The program type is returned as an editor
// kind and compared with both sets of constants, so the two enumerations must keep the same
// numbers.
int32_t CMainFrameCore::CurrentProgramType() const {
    if (m_pDoc == nullptr || m_pDoc->m_nCurProgram < 0 ||
        static_cast<std::size_t>(m_pDoc->m_nCurProgram) >= m_pDoc->m_programs.size()) {
        return kEditorNone;
    }
    return m_pDoc->m_programs[static_cast<std::size_t>(m_pDoc->m_nCurProgram)].nType;
}

// Choosing the current program again leaves the document alone and only brings up its editor.
// Without a document the index is just remembered, and with one an index outside the list changes
// nothing.
void CMainFrameCore::SelectProgram(int32_t index) {
    if (m_pDoc != nullptr && index == m_nCurProgram) {
        CreateEditorView(CurrentProgramType());
        CheckProgramPassword(true);
        return;
    }
    if (m_pDoc == nullptr) {
        m_nCurProgram = index;
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= m_pDoc->m_programs.size()) {
        return;
    }
    // The old type is read, and LeaveEditorProgram called, while the old program is still the
    // current one; after the document moves on, CurrentProgramType answers for the new program.
    const int32_t oldType = CurrentProgramType();
    LeaveEditorProgram(oldType);
    m_pDoc->SelectProgram(static_cast<uint32_t>(index));
    m_nCurProgram = index;
    const int32_t newType = CurrentProgramType();
    // A closed editor window of the same kind comes back.
    if (newType == oldType && newType != kEditorSfc && HasEditorWindow(newType)) {
        // The window is kept for a different program, so the history of the one just left is
        // dropped before the new content is shown.
        DiscardEditorHistory(newType);
        RefreshCurrentView();
    } else {
        ShowEditor(newType);
    }
    CheckProgramPassword(true);
}

void CMainFrameCore::SelectNextProgram() {
    if (m_pDoc == nullptr || m_pDoc->m_programs.empty()) {
        return;
    }
    const auto count = static_cast<int32_t>(m_pDoc->m_programs.size());
    // Wraps around: with three programs 0, 1 and 2 are followed by 1, 2 and 0. With nothing
    // selected, at -1, it starts at 0.
    SelectProgram(m_nCurProgram >= 0 && m_nCurProgram + 1 < count ? m_nCurProgram + 1 : 0);
    SelectProgramTreeItem();
}

int32_t CMainFrameCore::ShowEditor(int32_t kind) {
    // A window of the right kind is kept as it is and not redrawn here. If that window was closed,
    // the code goes on and makes it again, with no old frame to close.
    if (kind == m_nEditorKind && kind != kEditorSfc && HasEditorWindow(kind)) {
        return 1;
    }
    // An SFC program always gets a fresh window.
    if (m_nEditorKind != kEditorNone && (kind == kEditorSfc || m_nEditorKind != kind)) {
        CloseEditorFrame(m_nEditorKind);
    }
    // Editing is settled before the window is made: the window shows the
    // program as the lock has it, and the check has nothing to show again
    // (showing an SFC program again would make its window once more).
    SettleEditEnabled();
    CreateEditorView(kind);
    // Recorded only now, because the code above needs the former kind to know which frame to
    // close.
    m_nEditorKind = kind;
    CheckProgramPassword(false);
    return 1;
}

int32_t CMainFrameCore::CreateEditorView(int32_t kind) {
    // The range test stands first, so OpenEditorWindow is not called for a kind outside kEditorIl
    // to kEditorFbd.
    if (kind < kEditorIl || kind > kEditorFbd || !OpenEditorWindow(kind)) {
        return 0;
    }
    std::string title = GetProjectFileName();
    if (title.empty()) {
        title = LoadDocumentString(DefaultTitleId(kind));
    }
    SetEditorTitle(kind, title);
    SetStatusText(0, title);
    // The two switches come out as false and false for an instruction list, true and true for SFC,
    // and false and true for ladder and FBD.
    ShowEditingToolBars(kind == kEditorSfc, kind != kEditorIl);
    ShowDocumentMenu(true);
    // While the project is being printed, opening a program's editor also prints it, so moving
    // from program to program carries the print along.
    if (m_bPrintingProject != 0) {
        PrintInEditor(kind);
    }
    return 1;
}

void CMainFrameCore::CloseEditorFrame(int32_t kind) {
    // The test lets CloseProject go through all kinds without knowing which windows are open.
    if (HasEditorWindow(kind)) {
        DestroyEditorWindow(kind);
    }
}

void CMainFrameCore::RefreshCurrentView() {
    if (!HasActiveEditor()) {
        return;
    }
    const int32_t type = CurrentProgramType();
    // SFC is left out here because SelectProgram gives such a program a new window, and
    // CreateEditorView does the printing then.
    if (m_bPrintingProject != 0 && type != kEditorSfc) {
        PrintInEditor(type);
    } else {
        ShowProgramInEditor(type);
    }
}

int32_t CMainFrameCore::AttachNewDocument(std::unique_ptr<CQY700Doc> doc, int32_t kind) {
    // The frame takes ownership, and the assignment frees the former document, so m_pDoc must be
    // set again at once. The document passed in must not be null, as it is used without a test.
    m_document = std::move(doc);
    m_pDoc = m_document.get();
    m_pDoc->OnNewDocument();
    // The new document's main program is of the chosen kind.
    if (kind != kProgramIl && !m_pDoc->m_programs.empty()) {
        // The name is copied, not referenced, because DeleteProgram removes the entry that holds
        // it.
        const std::string name = m_pDoc->m_programs.front().strName;
        m_pDoc->DeleteProgram(0);
        m_pDoc->InsertProgramAt(0, name, kind);
        m_pDoc->RenumberPrograms();
        m_pDoc->SelectProgram(0);
    }
    // Kind and index are read back from the document only after the first program may have been
    // replaced, and before the window and tree are built from them.
    m_nEditorKind = CurrentProgramType();
    m_nCurProgram = m_pDoc->m_nCurProgram;
    CreateEditorView(m_nEditorKind);
    BuildProjectTree();
    RefreshProgramBranch();
    CheckProgramPassword(true);
    return 1;
}

void CMainFrameCore::CloseProject() {
    // Windows and tree go first, while the document they show still exists.
    for (int32_t kind = kEditorIl; kind <= kEditorFbd; ++kind) {
        CloseEditorFrame(kind);
    }
    m_projectTree.DeleteAllItems();
    // Cleared before the document is freed, so the plain pointer doesn't outlast its owner.
    m_pDoc = nullptr;
    m_document.reset();
    m_nCurProgram = -1;
    m_nEditorKind = kEditorNone;
    ShowDocumentMenu(false);
    m_strProjectPath.clear();
}

bool CMainFrameCore::CanDeleteProgram() const {
    // Item data is kTreeFirstProgram plus the program index, so the lower bound of one more keeps
    // program 0 out.
    const int32_t data = m_projectTree.GetItemData(m_projectTree.GetSelectedItem());
    return m_pDoc != nullptr && data >= kTreeFirstProgram + 1 && data <= kTreeLastProgram;
}

bool CMainFrameCore::CanRenameProgram() const {
    return m_pDoc != nullptr && IsProgramItemData(m_projectTree.GetItemData(m_projectTree.GetSelectedItem()));
}

void CMainFrameCore::OnInsertProgram() {
    TreeItem* selected = m_projectTree.GetSelectedItem();
    // The item at kTreeLastProgram is refused too, since a program behind it would need data
    // beyond the range for programs.
    if (m_pDoc == nullptr || selected == nullptr || selected->nData > kTreeLastProgram - 1 || m_pPrompts == nullptr) {
        return;
    }
    const std::optional<NewProgramChoice> choice = m_pPrompts->AskNewProgram(ProgramNames(m_pDoc));
    if (!choice) {
        return;
    }
    // A program item inserts behind its program; the programs node (and the
    // project node) append at the end.
    const int32_t after = IsProgramItemData(selected->nData) ? selected->nData - kTreeFirstProgram : -1;
    // The document decides the final index; it is checked before use, and nothing else has changed
    // if it lies outside the list.
    const int32_t index = m_pDoc->InsertNewProgram(after, choice->strTitle, choice->nKind);
    const auto& programs = m_pDoc->m_programs;
    if (index < 0 || static_cast<std::size_t>(index) >= programs.size()) {
        return;
    }
    // The new program takes over the first program's show-comments flag. At index 0 it is itself
    // the first, so there is nothing to copy.
    if (const int32_t* firstFlag = ShowCommentsFlag(programs.front()); firstFlag != nullptr && index != 0) {
        SetShowComments(programs[static_cast<std::size_t>(index)], *firstFlag);
    }
    SelectProgram(index);
    SetModified();

    if (TreeItem* node = FindProgramsNode()) {
        const std::size_t position = index <= 1 ? 0 : static_cast<std::size_t>(index - 1);
        TreeItem* before = position < node->children.size() ? node->children[position].get() : nullptr;
        m_projectTree.InsertItem(choice->strTitle, platform::ProjectCodePage(), 0, node, before);
        // The item went in with data 0. Renumbering makes the data match the program indexes
        // again, which selecting, renaming and deleting rely on.
        RenumberProgramItems(node);
    }
    SelectProgramTreeItem();
}

void CMainFrameCore::OnDeleteProgram() {
    TreeItem* selected = m_projectTree.GetSelectedItem();
    const int32_t data = m_projectTree.GetItemData(selected);
    // The first program of a project is never deleted.
    if (m_pDoc == nullptr || data <= kTreeFirstProgram || data >= kTreeParameters) {
        return;
    }
    const int32_t index = data - kTreeFirstProgram;
    if (static_cast<std::size_t>(index) >= m_pDoc->m_programs.size()) {
        return;
    }
    // If the current program is the deleted one or stands behind it, the one before takes over:
    // deleting 2 while 2 or 4 is current selects 1. This happens before the deletion, so the
    // editor has left the program when it goes. The index is at least 1 here, so index - 1 is
    // valid.
    if (m_pDoc->m_nCurProgram >= index) {
        SelectProgram(index - 1);
    }
    m_pDoc->DeleteProgram(index);
    SetModified();

    // Both neighbours are looked up now because the selected item no longer exists after
    // DeleteItem.
    TreeItem* previous = m_projectTree.GetPrevSiblingItem(selected);
    TreeItem* parent = m_projectTree.GetParentItem(selected);
    m_projectTree.DeleteItem(selected);
    if (parent != nullptr) {
        RenumberProgramItems(parent);
    }
    if (previous != nullptr) {
        m_projectTree.SelectItem(previous);
    }
}

void CMainFrameCore::OnRenameProgram() {
    TreeItem* selected = m_projectTree.GetSelectedItem();
    const int32_t data = m_projectTree.GetItemData(selected);
    if (m_pDoc == nullptr || !IsProgramItemData(data) || m_pPrompts == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(data - kTreeFirstProgram);
    if (index >= m_pDoc->m_programs.size()) {
        return;
    }
    // No value means that no name was given, and then neither tree nor document changes.
    const std::optional<std::string> name = m_pPrompts->AskProgramName(ProgramNames(m_pDoc));
    if (!name) {
        return;
    }
    m_projectTree.SetItemText(selected, *name);
    m_pDoc->m_programs[index].strName = *name;
    SetModified();
}

// --- Language changes ---------------------------------------------------------

bool CMainFrameCore::CanShowAsIl() const {
    // m_bSyncUpdate bars the change to an instruction list or to SFC, while the tests for ladder
    // and FBD don't ask for it.
    return m_bEditEnabled != 0 && m_nEditorKind != kEditorIl && m_nEditorKind != kEditorNone &&
           (m_pDoc == nullptr || m_pDoc->m_bSyncUpdate == 0);
}

bool CMainFrameCore::CanShowAsLadder() const {
    return m_bEditEnabled != 0 && m_nEditorKind != kEditorLadder && m_nEditorKind != kEditorNone;
}

bool CMainFrameCore::CanShowAsFbd() const {
    return m_bEditEnabled != 0 && m_nEditorKind != kEditorFbd && m_nEditorKind != kEditorNone;
}

bool CMainFrameCore::CanShowAsSfc() const {
    return m_bEditEnabled != 0 && m_nEditorKind != kEditorSfc && m_nEditorKind != kEditorNone &&
           (m_pDoc == nullptr || m_pDoc->m_bSyncUpdate == 0);
}

void CMainFrameCore::OnConvertLadderToIl() {
    if (m_pDoc == nullptr || CurrentProgramType() != kProgramLadder) {
        return;
    }
    const std::optional<int32_t> showComments = CurrentShowComments(*m_pDoc);
    if (m_pDoc->ConvertLadderToIl() == 0) {
        ShowProgramInEditor(kEditorLadder);
        ShowMessage(m_pDoc->m_strCompileError);
        return;
    }
    // Comes before ShowEditor so that the new window already opens with the flag in place.
    SetCurrentShowComments(*m_pDoc, showComments);
    ShowEditor(kEditorIl);
    SetModified();
}

// The caller must have made sure that there is a document and that its current program is an
// instruction list. A result of 0 from the conversion ends in a message, with editor and tree left
// as they were.
bool CMainFrameCore::ConvertCurrentIl(int32_t (CQY700Doc::*convert)(), int32_t editor, const int32_t* showComments) {
    if ((m_pDoc->*convert)() == 0) {
        ShowMessageById(kMsgConversionFailed);
        return false;
    }
    ShowConvertedProgram(editor, showComments);
    return true;
}

// A null showComments leaves the converted program's own flag alone. The index is read back from
// the document before the tree is rebuilt, as SelectProgramTreeItem comes after and should find
// the program that is current now.
void CMainFrameCore::ShowConvertedProgram(int32_t editor, const int32_t* showComments) {
    if (showComments != nullptr) {
        SetCurrentShowComments(*m_pDoc, *showComments);
    }
    ShowEditor(editor);
    m_nCurProgram = m_pDoc->m_nCurProgram;
    BuildProjectTree();
    RefreshProgramBranch();
    SelectProgramTreeItem();
    SetModified();
}

bool CMainFrameCore::ConvertCurrentIlToLadder(const int32_t* showComments) {
    return ConvertCurrentIl(&CQY700Doc::ConvertIlToLadder, kEditorLadder, showComments);
}

void CMainFrameCore::OnConvertIlToLadder() {
    if (m_pDoc == nullptr || CurrentProgramType() != kProgramIl) {
        return;
    }
    const std::optional<int32_t> showComments = CurrentShowComments(*m_pDoc);
    // The pointer refers to the local optional, which outlives the call; a missing flag is passed
    // on as null.
    ConvertCurrentIlToLadder(showComments ? &*showComments : nullptr);
}

void CMainFrameCore::OnConvertIlToSfc() {
    if (m_pDoc == nullptr || CurrentProgramType() != kProgramIl) {
        return;
    }
    const std::optional<int32_t> showComments = CurrentShowComments(*m_pDoc);
    ConvertCurrentIl(&CQY700Doc::ConvertIlToSfc, kEditorSfc, showComments ? &*showComments : nullptr);
}

void CMainFrameCore::OnShowAsIl() {
    if (m_pDoc == nullptr || HasEditorWindow(kEditorIl) || !CanShowAsIl()) {
        return;
    }
    const int32_t type = CurrentProgramType();
    const std::optional<int32_t> showComments = CurrentShowComments(*m_pDoc);
    // Stays false for a type that is neither ladder, SFC nor FBD, and the method then returns
    // without a message.
    bool compiled = false;
    if (type == kProgramLadder) {
        compiled = m_pDoc->ConvertLadderToIl() != 0;
    } else if (type == kProgramSfc || type == kProgramFbd) {
        compiled = m_pDoc->CompileCurrentProgram() != 0;
    }
    if (!compiled) {
        if (type == kProgramLadder) {
            ShowMessage(m_pDoc->m_strCompileError);
        } else if (type == kProgramFbd) {
            ShowFbdCompileFailure(*this, *m_pDoc);
        }
        return;
    }
    // Reached only after a successful compile, so a program that fails keeps its language and its
    // editor.
    m_pDoc->ConvertCurrentToIl();
    SetCurrentShowComments(*m_pDoc, showComments);
    ShowEditor(kEditorIl);
    m_pDoc->m_bSyncUpdate = 0;
    ShowEditingToolBars(false, false);
    SetModified();
}

bool CMainFrameCore::ShowCurrentThroughIl(int32_t (CQY700Doc::*convert)(), int32_t editor) {
    // The type is taken before compiling and decides on the ladder's error text. The method
    // expects a document; its callers test for one.
    const int32_t type = CurrentProgramType();
    const std::optional<int32_t> showComments = CurrentShowComments(*m_pDoc);
    if (m_pDoc->CompileCurrentProgram() == 0) {
        if (type == kProgramLadder) {
            ShowMessage(m_pDoc->m_strCompileError);
        }
        // Needs no test of the type, as it shows nothing unless the current program is an FBD
        // program.
        ShowFbdCompileFailure(*this, *m_pDoc);
        return false;
    }
    // The check stands left of the ||, so the conversion is tried only on a program that passed
    // it; both failures share one message.
    if (m_pDoc->CheckProgramConvertible() == 0 || m_pDoc->ConvertCurrentThroughIl(convert) == 0) {
        ShowMessageById(kMsgConversionFailed);
        return false;
    }
    ShowConvertedProgram(editor, showComments ? &*showComments : nullptr);
    return true;
}

void CMainFrameCore::OnShowAsLadder() {
    // Does nothing when a ladder window is already open, so a repeated command doesn't convert
    // again.
    if (m_pDoc == nullptr || HasEditorWindow(kEditorLadder) || !CanShowAsLadder()) {
        return;
    }
    if (ShowCurrentThroughIl(&CQY700Doc::ConvertIlToLadder, kEditorLadder)) {
        ShowEditingToolBars(false, true);
    }
}

void CMainFrameCore::OnShowAsSfc() {
    if (m_pDoc == nullptr || HasEditorWindow(kEditorSfc) || !CanShowAsSfc()) {
        return;
    }
    if (ShowCurrentThroughIl(&CQY700Doc::ConvertIlToSfc, kEditorSfc)) {
        m_pDoc->m_bSyncUpdate = 0;
        ShowEditingToolBars(true, true);
    }
}

void CMainFrameCore::OnShowAsFbd() {
    if (m_pDoc == nullptr || HasEditorWindow(kEditorFbd) || !CanShowAsFbd()) {
        return;
    }
    if (ShowCurrentThroughIl(&CQY700Doc::ConvertIlToFbd, kEditorFbd)) {
        // Fetched after the conversion, when the current program is the converted one; the pointer
        // is null if that is not an FBD program.
        if (CFBDProgram* fbd = m_pDoc->GetCurrentFbdProgram()) {
            fbd->RebuildElementUsage();
        }
        ShowEditingToolBars(false, true);
    }
}
