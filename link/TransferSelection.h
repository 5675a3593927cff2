#pragma once
// The two check-tree dialogs of the PLC read and write without their
// windows: which parts (program, parameters, comments, the document table,
// device memory) move, and for the write which programs and blocks. The
// item texts are Big5 and are how the dialogs find their items again.

#include "app/TreeItems.h"

#include <cstdint>
#include <string>

class CMainFrameCore;

// Item data of the parts.
enum TransferItemData : int32_t {
    kItemProject = 0,
    kItemProgram = 1,
    kItemFirstProgram = 2,
    kItemParameters = 2000,
    kItemComments = 2100,
    kItemFileRegisters = 2200,
    kItemDeviceMemory = 2500,
    kItemFirstBlock = 2501,
};

// The Big5 texts of the part items: 程式, 參數, 註解, 檔案暫存器, 系統元件規劃, 工程.
std::string TransferItemText(int32_t data);

class CTransferSelectDlg {
public:
    explicit CTransferSelectDlg(CMainFrameCore& frame) : m_frame(frame) {}
    virtual ~CTransferSelectDlg() = default;
    CTransferSelectDlg(const CTransferSelectDlg&) = delete;
    CTransferSelectDlg& operator=(const CTransferSelectDlg&) = delete;

    // The item with exactly this text, in walking order; null when none.
    TreeItem* FindItem(const std::string& big5Text) const;
    // A click has toggled the item's box: the project item, the program
    // item and (writing) the block item pass their new state to their
    // children when it differs from the one remembered.
    void OnItemClicked(TreeItem* item);
    TreeItem* Root() const { return m_tree.GetRootItem(); }

    CTreeItems m_tree;
    bool m_bProjectChecked = false;
    bool m_bProgramChecked = false;
    bool m_bBlocksChecked = false;

protected:
    void SetChildrenChecked(TreeItem* item, bool checked);
    // A part item under the root, ticked or not.
    TreeItem* AddPart(int32_t data, bool checked);
    CMainFrameCore& m_frame;
};

class CReadSelectDlg : public CTransferSelectDlg {
public:
    using CTransferSelectDlg::CTransferSelectDlg;
    void OnInitDialog();
    // False (after 62713) while nothing is chosen: the dialog stays open.
    bool OnOK();
};

class CWriteSelectDlg : public CTransferSelectDlg {
public:
    using CTransferSelectDlg::CTransferSelectDlg;
    void OnInitDialog();
    bool OnOK();
};
