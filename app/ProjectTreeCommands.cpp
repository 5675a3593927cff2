/*
 * Builds the main frame's project tree and turns selecting, right-clicking, double-clicking and
 * dragging its items into program, palette, dialog and device-memory commands. The 32-bit item
 * data links the two sides: handlers sort it by range, then subtract kTreeFirstProgram or
 * kTreeFirstBlock to get an index into the document's programs or m_deviceBlocks. The numbers of
 * the program items must therefore follow the order of m_pDoc->m_programs, which is why a move
 * renumbers them. Selecting a program sets m_bTreeDragging, and OnTreeDrop moves programs only
 * while it is set.
 */
#include "app/MainFrameCore.h"

#include "app/ProjectTree.h"
#include "document/QY700Doc.h"

using platform::CodePage;

// The programs node is left without children here; RefreshProgramBranch fills it once a document
// has programs.
void CMainFrameCore::BuildProjectTree() {
    m_projectTree.DeleteAllItems();
    TreeItem* project = m_projectTree.InsertItem(ProjectNodeText(), CodePage::Big5, kTreeProject);
    m_projectTree.InsertItem(ProgramsNodeText(), CodePage::Big5, kTreePrograms, project);
    m_projectTree.InsertItem(ParametersNodeText(), CodePage::Big5, kTreeParameters, project);
    m_projectTree.InsertItem(CommentsNodeText(), CodePage::Big5, kTreeComments, project);
    TreeItem* memory = m_projectTree.InsertItem(DeviceMemoryNodeText(), CodePage::Big5, kTreeDeviceMemory, project);
    int32_t data = kTreeFirstBlock;
    for (const DeviceMemoryBlock& block : m_deviceBlocks) {
        // Blocks are numbered in list order, so OnTreeDoubleClick can recover the index as data -
        // kTreeFirstBlock.
        m_projectTree.InsertItem(block.szName, platform::ProjectCodePage(), data++, memory);
    }
    InsertFbdPalette(m_projectTree, project);
    m_projectTree.Expand(project);
}

TreeItem* CMainFrameCore::FindProgramsNode() {
    // Passing the root as the start keeps the result independent of the current selection, where
    // FindItem would otherwise begin.
    return m_projectTree.FindItem(ProgramsNodeText(), false, true, true, m_projectTree.GetRootItem());
}

// Gives the children consecutive data in display order; this is right only while that order equals
// the order of m_programs.
void CMainFrameCore::RenumberProgramItems(TreeItem* programs) {
    int32_t data = kTreeFirstProgram;
    for (const auto& child : programs->children) {
        m_projectTree.SetItemData(child.get(), data++);
    }
}

// Appends one item per program behind whatever the node already holds, so it expects a freshly
// built branch.
void CMainFrameCore::RefreshProgramBranch() {
    if (m_pDoc == nullptr || m_pDoc->m_programs.empty()) {
        return;
    }
    TreeItem* programs = FindProgramsNode();
    if (programs == nullptr) {
        return;
    }
    int32_t data = kTreeFirstProgram;
    for (const ProgramEntry& entry : m_pDoc->m_programs) {
        m_projectTree.InsertItem(entry.strName, platform::ProjectCodePage(), data++, programs);
    }
    m_projectTree.SelectItem(m_projectTree.GetChildItem(programs));
    m_projectTree.Expand(programs);
}

void CMainFrameCore::SelectProgramTreeItem() {
    // A negative index would give data below the program range, which could match an unrelated
    // item.
    if (m_nCurProgram < 0) {
        return;
    }
    if (TreeItem* item = m_projectTree.FindItemByData(m_nCurProgram + kTreeFirstProgram)) {
        m_projectTree.SelectItem(item);
    }
}

void CMainFrameCore::ApplyPaletteItem(int32_t data, bool withCursor) {
    if (IsSimulating() || m_nEditorKind != kEditorFbd) {
        return;
    }
    const bool header = IsPaletteHeader(data);
    // Plain selection passes -1 as the cursor; only the context menu asks for the arrow on a
    // header or the placing cursor on a block.
    const int32_t cursor = !withCursor ? -1 : header ? kCursorArrow : kCursorPlaceBlock;
    SetFbdTool(header ? 0 : data, cursor);
}

void CMainFrameCore::OnTreeSelect() {
    const int32_t data = m_projectTree.GetItemData(m_projectTree.GetSelectedItem());
    // With nothing selected the data is -1, so this stops that case as well as the project node.
    if (data <= kTreeProject) {
        return;
    }
    if (IsProgramItemData(data)) {
        SelectProgram(data - kTreeFirstProgram);
        m_bTreeDragging = 1;
    } else if (data >= kTreeFbd) {
        ApplyPaletteItem(data, false);
    }
}

void CMainFrameCore::OnTreeContextMenu() {
    const int32_t data = m_projectTree.GetItemData(m_projectTree.GetSelectedItem());
    if (data <= kTreeProject) {
        return;
    }
    if (IsProgramItemData(data)) {
        SelectProgram(data - kTreeFirstProgram);
        if (!IsSimulating()) {
            ShowTreeMenu(kMenuProgramItem);
        }
    } else if (data >= kTreeDeviceMemory && data <= kTreeLastDeviceMemory) {
        // The palette test further down has no upper limit, so the bounded ranges are tried before
        // it.
        if (!IsSimulating()) {
            ShowTreeMenu(kMenuDeviceMemory);
        }
    } else if (data >= kTreeFbd) {
        ApplyPaletteItem(data, true);
    }
}

void CMainFrameCore::OnTreeDoubleClick(int32_t data) {
    if (data >= kTreeParameters && data <= kTreeLastParameters) {
        OpenParameterDialog();
    } else if (data == kTreeComments) {
        OpenUsedElementList();
    } else if (data >= kTreeFirstBlock && data <= kTreeLastDeviceMemory) {
        const auto index = static_cast<std::size_t>(data - kTreeFirstBlock);
        // The reserved data range may be wider than the list of blocks, so the index is checked as
        // well.
        if (index < m_deviceBlocks.size()) {
            OpenDeviceMemoryBlock(index);
        }
    }
}

void CMainFrameCore::OnTreeDrop(TreeItem* target) {
    TreeItem* dragged = m_projectTree.GetSelectedItem();
    const int32_t selectedData = m_projectTree.GetItemData(dragged);
    if (selectedData > kTreeFirstCategory && !IsPaletteCategory(selectedData) && !IsSimulating()) {
        SetTreeCursor(kCursorPlaceBlock);
    }
    if (m_bTreeDragging != 0 && m_pDoc != nullptr) {
        if (dragged == nullptr || target == nullptr) {
            return;
        }
        const int32_t from = dragged->nData;
        const int32_t onto = target->nData;
        // Only a program dropped on a different program is a move; other targets change nothing in
        // the list.
        if (IsProgramItemData(from) && IsProgramItemData(onto) && from != onto) {
            MoveProgram(dragged, target);
        }
    }
    m_bTreeDragging = 0;
}

void CMainFrameCore::MoveProgram(TreeItem* dragged, TreeItem* target) {
    auto& programs = m_pDoc->m_programs;
    const int32_t from = dragged->nData - kTreeFirstProgram;
    const int32_t onto = target->nData - kTreeFirstProgram;
    // A negative index turns into a huge size_t, so one comparison rejects both ends of the range.
    if (static_cast<std::size_t>(from) >= programs.size() || static_cast<std::size_t>(onto) >= programs.size()) {
        return;
    }
    // The moved program follows the one it was dropped on.
    const ProgramEntry moved = programs[static_cast<std::size_t>(from)];
    // The parent has to be read before DeleteItem destroys the dragged item.
    TreeItem* node = m_projectTree.GetParentItem(dragged);
    m_projectTree.DeleteItem(dragged);
    // Data 0 is a placeholder that RenumberProgramItems replaces below.
    TreeItem* item = m_projectTree.InsertItem(moved.strName, platform::ProjectCodePage(), 0, node, target);
    m_projectTree.SelectItem(item);
    // Erasing an entry in front of the target shifts the target down by one. In A B C D, moving 3
    // onto 1 gives position 2 (A B D C); moving 0 onto 2 also gives 2 (B C A D).
    const int32_t position = onto < from ? onto + 1 : onto;
    programs.erase(programs.begin() + from);
    programs.insert(programs.begin() + position, moved);
    m_pDoc->SetCurrentIndex(static_cast<uint32_t>(position));
    m_nCurProgram = position;
    if (node != nullptr) {
        RenumberProgramItems(node);
    }
    m_pDoc->RenumberPrograms();
    SetModified();
}

void CMainFrameCore::OnTreeMouseMove(bool leftButton, int32_t data) {
    if (leftButton) {
        if (IsProgramItemData(data)) {
            SetTreeCursor(kCursorDragProgram);
        }
        // With the button down the palette cursor below is skipped, so a drag shows only the
        // program cursor.
        return;
    }
    if (m_nEditorKind == kEditorFbd && GetFbdTool() >= kTreeFirstCategory + 1) {
        SetTreeCursor(kCursorPlaceBlock);
    }
}
