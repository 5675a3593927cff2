/*
 * Builds the check trees in which the user picks what to read from or write to the PLC, and turns
 * the checks into flags and lists on OK. Both dialogs hang their parts under one project item and
 * later find them again by their text, so a part left out for a JQX model is not found and its
 * flag is not taken from the tree. Read choices go to the frame's state, write choices to the
 * document. A choice of nothing is refused with a message.
 */
#include "link/TransferSelection.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"

namespace {

enum SelectionStringId : int32_t {
    kStrChooseOne = 62713,
    kStrJqxNeedsPrograms = 62767,
};

using platform::CodePage;

} // namespace

// The text is both the item's label and the key FindItem searches for, so building and searching
// must both get it from here, in the same Big5 bytes.
std::string TransferItemText(int32_t data) {
    const char* text = "";
    switch (data) {
    case kItemProject: text = "工程"; break;
    case kItemProgram: text = "程式"; break;
    case kItemParameters: text = "參數"; break;
    case kItemComments: text = "註解"; break;
    case kItemFileRegisters: text = "檔案暫存器"; break;
    case kItemDeviceMemory: text = "系統元件規劃"; break;
    default: break;
    }
    return platform::Utf8ToBig5(text);
}

// Gives the first match in tree order, or null for a part that was not added; callers rely on the
// null to skip it.
TreeItem* CTransferSelectDlg::FindItem(const std::string& big5Text) const {
    for (TreeItem* item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextTreeItem(item)) {
        if (item->strText == big5Text) {
            return item;
        }
    }
    return nullptr;
}

// The part goes under Root(), so the project item must be inserted before the first call.
TreeItem* CTransferSelectDlg::AddPart(int32_t data, bool checked) {
    TreeItem* item = m_tree.InsertItem(TransferItemText(data), CodePage::Big5, data, Root());
    m_tree.SetCheck(item, checked);
    return item;
}

// Reaches all levels below the item but leaves the item itself as it is.
void CTransferSelectDlg::SetChildrenChecked(TreeItem* item, bool checked) {
    for (const std::unique_ptr<TreeItem>& child : item->children) {
        m_tree.SetCheck(child.get(), checked);
        SetChildrenChecked(child.get(), checked);
    }
}

void CTransferSelectDlg::OnItemClicked(TreeItem* item) {
    bool* remembered = nullptr;
    switch (m_tree.GetItemData(item)) {
    case kItemProject: remembered = &m_bProjectChecked; break;
    case kItemProgram: remembered = &m_bProgramChecked; break;
    case kItemDeviceMemory: remembered = &m_bBlocksChecked; break;
    default: return;
    }
    const bool checked = m_tree.GetCheck(item);
    // A click that does not change the check, such as one on the label, stops here; otherwise it
    // would overwrite the choices made among the children.
    if (*remembered == checked) {
        return;
    }
    SetChildrenChecked(item, checked);
    *remembered = checked;
    // Clearing the project has also cleared the program item, so its remembered state must follow.
    // If it stayed true, checking the program again would look like no change and its children
    // would stay unchecked.
    if (item->nData == kItemProject && !checked) {
        m_bProgramChecked = false;
    }
}

// --- Read -----------------------------------------------------------------------------

void CReadSelectDlg::OnInitDialog() {
    const bool jqx = m_frame.m_bJQXModel.load() != 0;
    m_tree.DeleteAllItems();
    m_tree.InsertItem(TransferItemText(kItemProject), CodePage::Big5, kItemProject);
    AddPart(kItemProgram, true);
    if (!jqx) {
        AddPart(kItemParameters, true);
    }
    AddPart(kItemComments, true);
    if (!jqx) {
        AddPart(kItemFileRegisters, true);
    }
    AddPart(kItemDeviceMemory, true);
    m_tree.Expand(Root());
}

bool CReadSelectDlg::OnOK() {
    CMainFrameState& frame = m_frame;
    if (const TreeItem* program = FindItem(TransferItemText(kItemProgram))) {
        frame.m_bReadProgram = program->bChecked ? 1 : 0;
        // The JQX tree has no parameters item, so reading the program brings the parameters along.
        // The loop below finds no such item and leaves this 1 in place.
        if (program->bChecked && frame.m_bJQXModel.load() != 0) {
            frame.m_bReadParameters = 1;
        }
    }
    const std::pair<int32_t, int32_t*> parts[] = {{kItemComments, &frame.m_bReadComments},
                                                  {kItemParameters, &frame.m_bReadParameters},
                                                  {kItemFileRegisters, &frame.m_bReadDocumentTable},
                                                  {kItemDeviceMemory, &frame.m_bReadDeviceMemory}};
    for (const auto& [data, flag] : parts) {
        if (const TreeItem* item = FindItem(TransferItemText(data))) {
            *flag = item->bChecked ? 1 : 0;
        }
    }
    if (frame.m_bReadProgram == 0 && frame.m_bReadParameters == 0 && frame.m_bReadComments == 0 &&
        frame.m_bReadDocumentTable == 0 && frame.m_bReadDeviceMemory == 0) {
        m_frame.ShowMessageById(kStrChooseOne);
        return false;
    }
    return true;
}

// --- Write ----------------------------------------------------------------------------

void CWriteSelectDlg::OnInitDialog() {
    const bool jqx = m_frame.m_bJQXModel.load() != 0;
    // Matches the check the program item gets below; otherwise the first click that clears it
    // could pass for no change and leave its children checked.
    m_bProgramChecked = true;
    m_tree.DeleteAllItems();
    m_tree.InsertItem(TransferItemText(kItemProject), CodePage::Big5, kItemProject);
    TreeItem* program = AddPart(kItemProgram, true);
    if (const CQY700Doc* doc = m_frame.m_pDoc) {
        // Children are added in the order of m_programs because OnOK pairs the two by index. Names
        // are GBK here, while the part labels are Big5.
        for (std::size_t i = 0; i < doc->m_programs.size(); ++i) {
            TreeItem* item = m_tree.InsertItem(doc->m_programs[i].strName, CodePage::Gbk,
                                               kItemFirstProgram + static_cast<int32_t>(i), program);
            m_tree.SetCheck(item, true);
        }
    }
    if (!jqx) {
        AddPart(kItemParameters, true);
    }
    AddPart(kItemComments, true);
    if (!jqx) {
        AddPart(kItemFileRegisters, true);
    }
    TreeItem* blocks = AddPart(kItemDeviceMemory, true);
    // The same pairing holds for the blocks: child j stands for m_deviceBlocks[j].
    for (std::size_t i = 0; i < m_frame.m_deviceBlocks.size(); ++i) {
        m_tree.InsertItem(m_frame.m_deviceBlocks[i].szName, CodePage::Gbk, kItemFirstBlock + static_cast<int32_t>(i),
                          blocks);
    }
    m_tree.Expand(program);
    m_tree.Expand(blocks);
    m_tree.Expand(Root());
}

bool CWriteSelectDlg::OnOK() {
    CQY700Doc* doc = m_frame.m_pDoc;
    if (doc == nullptr) {
        return true;
    }
    // The list is rebuilt on each OK, so a second try after a refusal does not add the same
    // programs twice.
    doc->m_programsToWrite.clear();
    if (const TreeItem* program = FindItem(TransferItemText(kItemProgram))) {
        for (std::size_t i = 0; i < program->children.size() && i < doc->m_programs.size(); ++i) {
            if (program->children[i]->bChecked) {
                doc->m_programsToWrite.push_back(doc->m_programs[i]);
            }
        }
    }
    // The children decide, not the program item's own check: with only the second of three
    // programs checked, the list holds one entry and the flag is 1.
    doc->m_bWritePrograms = doc->m_programsToWrite.empty() ? 0 : 1;
    // A JQX write without a program is refused before the other flags and the block list are
    // touched.
    if (doc->m_bWritePrograms == 0 && m_frame.m_bJQXModel.load() != 0) {
        m_frame.ShowMessageById(kStrJqxNeedsPrograms);
        return false;
    }
    const std::pair<int32_t, int32_t*> parts[] = {{kItemComments, &doc->m_bTransferComments},
                                                  {kItemParameters, &doc->m_bWriteParameters},
                                                  {kItemFileRegisters, &doc->m_bWriteFileRegisters}};
    for (const auto& [data, flag] : parts) {
        if (const TreeItem* item = FindItem(TransferItemText(data))) {
            *flag = item->bChecked ? 1 : 0;
        }
    }
    doc->m_blocksToWrite.clear();
    const TreeItem* blocks = FindItem(TransferItemText(kItemDeviceMemory));
    if (blocks != nullptr) {
        for (std::size_t j = 0; j < blocks->children.size() && j < m_frame.m_deviceBlocks.size(); ++j) {
            if (blocks->children[j]->bChecked) {
                doc->m_blocksToWrite.push_back(m_frame.m_deviceBlocks[j]);
            }
        }
    }
    if (!doc->m_blocksToWrite.empty()) {
        doc->m_bWriteDeviceMemory = 1;
    } else {
        // With no block chosen, the parent's own check counts only if it has no children. If
        // blocks are listed and none is checked, device memory is not written even though the
        // parent is checked.
        doc->m_bWriteDeviceMemory = blocks != nullptr && blocks->children.empty() && blocks->bChecked ? 1 : 0;
    }
    if (doc->m_bWritePrograms == 0 && doc->m_bTransferComments == 0 && doc->m_bWriteParameters == 0 &&
        doc->m_bWriteFileRegisters == 0 && doc->m_bWriteDeviceMemory == 0) {
        m_frame.ShowMessageById(kStrChooseOne);
        return false;
    }
    return true;
}
