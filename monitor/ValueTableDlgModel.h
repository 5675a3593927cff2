#pragma once
// The rules of a value-table window and of its row dialog, without the
// windows. A window shows one page of the project's value tables as a
// working copy: rows are added, edited and deleted, pages switched, added
// and deleted, and once started the rows' values are read once a second
// from the PLC through a request object on the frame's link of that moment,
// or from the simulator's display copy while it runs.

#include "monitor/ValueTable.h"

#include <cstdint>
#include <string>
#include <vector>

class CMainFrameState;

enum ValueTableStringId : int32_t {
    kStrValueTableElement = 61600,   // 元件
    kStrValueTableWidth = 62834,     // 位数
    kStrValueTableValue = 62753,     // 值
    kMsgPageShownElsewhere = 62882,  // "%d", the refused page
    kMsgPageShownCannotDelete = 62883,
    kMenuValueTable = 235,
};

// The width and format indexes of a row.
enum ValueTableWidth : int32_t { kValueWidthBit = 0, kValueWidth16 = 1, kValueWidth32 = 2 };
enum ValueTableFormat : int32_t { kValueHex = 0, kValueUnsigned = 1, kValueSigned = 2, kValueFloat = 3 };

class CValueTableDlgModel {
public:
    // The texts of one list row: element, width and value.
    struct ListRow {
        std::string element;
        std::string width;
        std::string value;
        bool operator==(const ListRow&) const = default;
    };

    // Takes the first page of the frame's value tables no window shows (a
    // new one when all are shown) and makes the working copy of it. The
    // page's in-use flag holds this window's own mark, so that a window
    // left open over a project that was replaced never writes into the new
    // project's pages.
    explicit CValueTableDlgModel(CMainFrameState& frame);

    std::size_t Page() const { return m_nPage; }
    const CValueTablePage& WorkingPage() const { return m_page; }
    // The page combo's entries: "0" to the last page number.
    std::vector<std::string> PageNumbers() const;
    // The list: one row per page row and an empty one behind them.
    std::vector<ListRow> ListRows() const;
    static std::string WidthText(int32_t width);

    // The combo chose another page. The working copy goes back to the
    // project (marked modified); a page another window shows is refused
    // with the text returned, else it becomes the window's. Empty for none.
    std::string OnSelChangePage(std::size_t index);
    // A new empty page behind the others; only the last page can be
    // deleted, and not while a window shows it (its text returned).
    void OnAddPage();
    std::string OnDeletePage();

    // The rows, by list row; the trailing empty row is no page row.
    bool IsPageRow(int32_t listRow) const;
    void AddRow(const ValueTableRow& row);
    bool DeleteRow(int32_t listRow);
    void SetRow(int32_t listRow, const ValueTableRow& row);

    // Start: the PLC's password first online (level 1, or 0x401 until this
    // project unlocked it); false when it did not start. Stop empties the
    // values (the list shows them at its next writing).
    bool OnStart();
    void OnStop();
    bool IsRunning() const { return m_bRunning; }
    // The set button: online the password for levels 1 and 3 (0x401 and
    // 0x403 until unlocked); false when the set dialog must not open.
    bool CheckSetPassword();
    // Which field of the set dialog a row's element goes to.
    static void ElementForSetDialog(const std::string& element, std::string& bitElement, std::string& wordElement);
    // While a modal dialog of the window is up no refresh runs.
    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }

    // The timer: every row read once unless paused; true when the list is
    // to be written. A failed coil read stops the table there (the request
    // object has shown why); a failed register read leaves its row without
    // a value. Rows naming no element of the model line are skipped.
    bool OnTimer();
    bool RefreshValues();
    // A row's value text from the 32 bits read; false leaves it unchanged.
    static bool FormatValue(uint32_t value, int32_t width, int32_t format, std::string& text);

    // OK stores the working copy (marked modified); OK and Cancel free the
    // page and stop. A window destroyed otherwise only stops.
    void OnOK();
    void OnCancel();
    void OnDestroy();

private:
    bool HasPage(std::size_t index) const;
    bool OwnsPage(std::size_t index) const;
    void ReleasePage();
    std::string PageText(int32_t id, std::size_t page) const;

    CMainFrameState& m_frame;
    int32_t m_nOwner;
    std::size_t m_nPage;
    CValueTablePage m_page;
    bool m_bRunning = false;
    bool m_bPaused = false;
};

// The row dialog: an element chosen by kind from the model line's list,
// its width and its number format.
class CValueTableRowDlgModel {
public:
    enum Kind : int32_t { kX, kY, kM, kS, kD, kT, kC, kZ, kV, kKindCount };

    explicit CValueTableRowDlgModel(bool jqx) : m_bJqx(jqx) {}

    // In and out.
    std::string m_strElement;
    int32_t m_nWidth = kValueWidthBit;
    int32_t m_nFormat = kValueHex;
    // The controls.
    int32_t m_nKind = kX;
    int32_t m_nElementIndex = -1;

    // Opening: the kind by the element's letter (X for none), its list,
    // the element's entry selected (none when the list lacks it).
    void OnInitDialog();
    // Another kind: its default width and format and its first element.
    void OnKindChange(int32_t kind);
    // OK: the chosen element; false, keeping the dialog, without one.
    bool OnOK();

    const std::vector<std::string>& Elements() const { return m_elements; }
    static std::vector<std::string> ElementsOfKind(int32_t kind, bool jqx);
    bool IsWidthEnabled(int32_t width) const;
    bool IsFormatEnabled(int32_t format) const;
    static const char* KindLetters() { return "XYMSDTCZV"; }

private:
    void FillElements();

    bool m_bJqx;
    std::vector<std::string> m_elements;
};
