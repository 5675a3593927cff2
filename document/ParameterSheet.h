#pragma once
// The PLC parameter sheet without its window: the tabs, the memory split
// between program and comments, the latched ranges of the model line's
// device map, the OK order and the restore of the defaults. The I/O page,
// the module dialogs and the ID/password page are in their own files.
// Every page but the latched ranges changes the document at once.

#include "app/ListCells.h"
#include "document/IoConfigPage.h"
#include "document/PasswordPage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMainFrameState;
class CQY700Doc;

enum ParameterSheetTextId : int32_t {
    kStrTabCapacity = 61647,
    kStrTabLatch = 61648,
    kStrTabIo = 61649,
    kStrTabPassword = 62775,
    kStrCommentCapacityLabel = 61540,   // "%s %d" with the capacity when the page opens
    kStrCommentCapacityApplied = 61535, // the same after an apply
    kMsgCommentTooLarge = 62714,
    kMsgLatchRangeError = 61591,
    kMsgRestoreDefaults = 62852,
    kMsgNotAnUnsignedNumber = 63400,
    kStrLatchColumnFirst = 61557,       // the nine column headings 61557 to 61565
    kStrLatchRowFirst = 61566,          // the six row labels 61566 to 61571
};

// A text of decimal digits only (at most 10) read into a 32-bit unsigned
// number; nothing for any other text.
std::optional<uint32_t> ParseUnsignedField(std::string_view text);

// Tab 0: comment capacity in units of 10 steps.
class CParamCapacityPageModel {
public:
    explicit CParamCapacityPageModel(CQY700Doc& doc);

    // The units typed into the field: 0 when applied (the project marked
    // modified), else the message to show. A text that is no unsigned
    // number is refused first with its own message; the previous units are
    // then applied.
    std::vector<int32_t> OnApply(std::string_view typed);
    // The page after the defaults were restored.
    void ShowRestored();

    uint32_t m_nCommentUnits = 0;
    std::string m_strProgramCapacity;
    std::string m_strProgramFree;
    std::string m_strCommentCapacity;

private:
    void Describe(int32_t labelId);

    CQY700Doc& m_doc;
};

// Tab 1: the device map and the ten latched-range cells.
class CParamLatchPageModel {
public:
    static constexpr int32_t kRows = 6;
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kStartColumn = 7;
    static constexpr int32_t kEndColumn = 8;

    CParamLatchPageModel(CQY700Doc& doc, bool jqxModel);

    // Fills the six rows; a document with fewer than ten texts gets the
    // ten defaults of its model line.
    void OnInitDialog();
    // Only the start and end columns of the latched rows take an editor.
    static bool IsEditableCell(int32_t row, int32_t column);
    // Validates the ten cells: 0 when they were stored as typed (the
    // project marked modified), else 61591 with nothing changed.
    int32_t OnOK();
    // The cells show these ten texts.
    void ShowRanges(const std::vector<std::string>& ranges);

    CEditListCore m_list;
    int32_t m_bRangeError = 0;

private:
    CQY700Doc& m_doc;
    bool m_bJqxModel;
};

// What the sheet's OK asks of the window.
struct ParamSheetOk {
    bool bClose = false;
    int32_t nMessage = 0;  // to show before closing or while staying open; 0 none
};

// The sheet: which tabs it has, which page is shown, OK and restore.
class CPlcParamDlgModel {
public:
    enum Tab : int32_t { kTabCapacity = 0, kTabLatch = 1, kTabIo = 2, kTabPassword = 3 };

    // The fourth tab exists only when the frame is connected to a JQX-line
    // PLC now.
    CPlcParamDlgModel(CQY700Doc& doc, CMainFrameState& frame);

    std::vector<int32_t> TabTextIds() const;
    bool HasPasswordTab() const { return m_bPasswordTab; }
    // A tab chosen: the page to show, or nothing for an index it lacks.
    void OnSelChangeTab(int32_t tab);
    int32_t ShownPage() const { return m_nShownPage; }
    bool IsModuleButtonShown() const { return m_nShownPage == kTabIo; }

    ParamSheetOk OnOK();
    // After the user said Yes to 62852. The project is marked modified.
    void OnRestoreDefaults();

    CParamCapacityPageModel m_capacityPage;
    CParamLatchPageModel m_latchPage;
    CParamIoConfigPageModel m_ioPage;
    CParamPasswordPageModel m_passwordPage;
    int32_t m_bIoPageShown = 0;

private:
    CQY700Doc& m_doc;
    CMainFrameState& m_frame;
    bool m_bPasswordTab;
    int32_t m_nShownPage = kTabCapacity;
};
