#pragma once
// The I/O page of the parameter sheet and the module setting dialogs
// without their windows. The page shows the main unit and its expansion
// chain as tree items whose data tells the record (100 the main unit,
// 101 + i module i); inserts and deletes go into the document at once.

#include "app/TreeItems.h"
#include "document/ProjectRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMainFrameState;
class CQY700Doc;

enum IoConfigTextId : int32_t {
    kStrMainUnitInfo = 61690,
    kStrInputModuleInfo = 61691,
    kStrOutputModuleInfo = 61692,
    kStrMixedModuleInfo = 61693,
    kStrAnalogInputInfo = 61695,
    kStrAnalogOutputInfo = 62696,
    kStrAnalogBothInfo = 62697,
    kMsgNewerBehindOlder = 62718,
    kMsgOlderBeforeNewer = 62719,
    kMsgCannotInsertModule = 62720,
    kStrAdChannelTitle = 62762,
    kStrDaChannelTitle = 62763,
    kMsgIntegerRange = 62851,      // "%d", the largest value
};

inline constexpr int32_t kIoRootData = 0;
inline constexpr int32_t kIoMainUnitData = 100;
inline constexpr int32_t kIoFirstModuleData = 101;
inline constexpr int32_t kIoModuleMenu = 171;
inline constexpr int32_t kCmdDeleteModule = 32902;

// The setting dialogs a double-click opens, in order.
struct ModuleSettingRun {
    int32_t nAdChannel = 0;  // the analog input dialog at this channel; 0 none
    int32_t nDaChannel = 0;  // then the analog output dialog; 0 none
    bool bOptions = false;   // the option dialog
};

class CParamIoConfigPageModel {
public:
    CParamIoConfigPageModel(CQY700Doc& doc, CMainFrameState& frame);

    // Builds the tree from the document, renumbering the chain; a chain
    // holding a kind outside the catalogue is dropped.
    void OnInitDialog();
    // The tree after the defaults were restored: root and main unit.
    void ShowRestored();

    // A right press on `item` (null: none) selects it; true when menu 171
    // is to be shown.
    bool OnContextMenu(TreeItem* item);
    // Insert command of the popup (one per catalogue kind): the message of
    // a refusal, 0 when inserted behind the selected item.
    int32_t OnInsertCommand(int32_t command);
    int32_t OnInsertModule(int32_t kind);
    // Delete (command 32902 and the Delete key): nothing on the root or the
    // main unit.
    void OnDeleteModule();
    // A left press on an item (null: none).
    void OnShowItemInfo(const TreeItem* item);
    // What a double-click on the selected item opens.
    ModuleSettingRun OnDblClkTree() const;

    // 0 allowed, else the message (62718 or 62719).
    int32_t CheckInsertPosition(bool newer) const;
    // Whether an analog kind fits beside the analog modules already there.
    bool CheckAnalogLimits(int32_t kind) const;
    void FormatModuleInfo(const ExpansionModule& module);
    void RecountAnalogModules();

    CTreeItems m_tree;
    std::string m_strInfo;
    int32_t m_nModelCode = 0;

private:
    void BuildRootAndMainUnit();
    TreeItem* MainUnitItem() const;
    // The kind of module item data, -1 for the root and the main unit.
    int32_t KindOfData(int32_t data) const;
    void InsertModule(int32_t kind);

    CQY700Doc& m_doc;
    CMainFrameState& m_frame;
};

// The eight mode buttons of the analog input dialog by mode (0 to 7), and
// the five of the analog output dialog.
struct ModeButton {
    bool bShown = true;
    bool bEnabled = true;
};

// Where analog channel n stands: the chain position of its module (0
// based), the channel within it and the module's kind; kind -1 when no
// module holds it.
struct ChannelPlace {
    int32_t nPosition = -1;
    int32_t nWithin = 0;
    int32_t nKind = -1;
};
ChannelPlace LocateAdChannel(const std::vector<ExpansionModule>& chain, int32_t channel);
ChannelPlace LocateDaChannel(const std::vector<ExpansionModule>& chain, int32_t channel);

class CAdChannelDlgModel {
public:
    static constexpr int32_t kModes = 8;

    CAdChannelDlgModel(CQY700Doc& doc, int32_t channel);

    void OnInitDialog();
    // The steps and OK, each with the button selected now (-1 none) and the
    // common choice; every one stores the channel's mode first.
    void OnNextChannel(int32_t selectedMode, int32_t commonChoice) { Step(selectedMode, commonChoice, +1); }
    void OnPrevChannel(int32_t selectedMode, int32_t commonChoice) { Step(selectedMode, commonChoice, -1); }
    void OnOK(int32_t selectedMode, int32_t commonChoice);

    int32_t m_nChannel;
    int32_t m_nMode = -1;
    int32_t m_nCommonChoice = -1;
    std::string m_strTitle;
    std::array<ModeButton, kModes> m_buttons{};

private:
    void ShowChannel();
    void StoreMode(int32_t selectedMode);
    void StoreCommonChoice(int32_t commonChoice);
    // Stores the mode, then moves by `step` channels when the chain has
    // the channel there.
    void Step(int32_t selectedMode, int32_t commonChoice, int32_t step);

    CQY700Doc& m_doc;
};

class CDaChannelDlgModel {
public:
    static constexpr int32_t kModes = 5;

    CDaChannelDlgModel(CQY700Doc& doc, int32_t channel);

    void OnInitDialog() { ShowChannel(); }
    void OnNextChannel(int32_t selectedMode) { Step(selectedMode, +1); }
    void OnPrevChannel(int32_t selectedMode) { Step(selectedMode, -1); }
    void OnOK(int32_t selectedMode) { StoreMode(selectedMode); }

    int32_t m_nChannel;
    int32_t m_nMode = -1;
    std::string m_strTitle;

private:
    void ShowChannel();
    void StoreMode(int32_t selectedMode);
    void Step(int32_t selectedMode, int32_t step);

    CQY700Doc& m_doc;
};

class CModuleOptionDlgModel {
public:
    static constexpr uint32_t kLargestValue = 60;

    CModuleOptionDlgModel(CQY700Doc& doc, bool jqxModel);

    void OnInitDialog();
    void OnUseValue() { m_bValueEnabled = true; }
    void OnNoValue() { m_bValueEnabled = false; }
    // The choices and the typed value: 0 when stored, else the message to
    // show while the dialog stays open (62851 with 60).
    int32_t OnOK(int32_t choice, int32_t mode, const std::string& value);

    int32_t m_nChoice = 0;
    int32_t m_nMode = 1;
    uint32_t m_nValue = 0;
    bool m_bChoiceEnabled = false;  // only on the JQX line
    bool m_bValueEnabled = false;

private:
    CQY700Doc& m_doc;
    bool m_bJqxModel;
};
