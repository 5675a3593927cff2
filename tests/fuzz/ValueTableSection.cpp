// The value tables of a project file, of any bytes, and what uses them once
// the project is open: a value-table window on every page while the
// simulator runs, its list, its refresh of every row's value, its row
// dialog on each row, the page switches and OK, and the row values of every
// width and format. The list holds a row for each page row and the empty
// one behind them, and the pages stay as many as the project has.

#include "monitor/ValueTableDlgModel.h"
#include "tests/fuzz/ProjectSections.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FrontFrame front;
    CMainFrameCore& frame = front.frame;
    if (fuzz::OpenWithSections(frame, fuzz::FirstSection::kValueTables, fuzz::Bytes(data, size)) == nullptr)
        return 0;
    frame.m_bSimulating = 1;
    const std::size_t pages = frame.m_valueTables.size();
    // One window a page, a few at most.
    std::vector<std::unique_ptr<CValueTableDlgModel>> windows;
    for (std::size_t w = 0; w < std::clamp<std::size_t>(pages, 1, 8); ++w) {
        windows.push_back(std::make_unique<CValueTableDlgModel>(frame));
        CValueTableDlgModel& window = *windows.back();
        const CValueTablePage& page = window.WorkingPage();
        FUZZ_CHECK(window.ListRows().size() == page.m_rows.size() + 1);
        FUZZ_CHECK(window.OnStart());
        window.OnTimer();
        for (const ValueTableRow& row : page.m_rows) {
            std::string text;
            for (int32_t width = 0; width < 3; ++width)
                for (int32_t format = 0; format < 4; ++format)
                    FUZZ_CHECK(CValueTableDlgModel::FormatValue(0x8000FFFFu, width, format, text));
            CValueTableRowDlgModel dialog(frame.m_bJQXModel != 0);
            dialog.m_strElement = row.element;
            dialog.m_nWidth = row.width;
            dialog.m_nFormat = row.format;
            dialog.OnInitDialog();
            if (dialog.OnOK())
                FUZZ_CHECK(!dialog.m_strElement.empty());
        }
        for (int32_t r = 0; r < static_cast<int32_t>(page.m_rows.size()); ++r)
            FUZZ_CHECK(window.IsPageRow(r));
        FUZZ_CHECK(!window.IsPageRow(static_cast<int32_t>(page.m_rows.size())));
    }
    // Every window tries every page, then the first takes its rows back.
    for (auto& window : windows)
        for (std::size_t p = 0; p < windows.size(); ++p)
            window->OnSelChangePage(p);
    windows.front()->OnOK();
    FUZZ_CHECK(frame.m_valueTables.size() == std::max<std::size_t>(pages, 1));
    windows.clear();
    return 0;
}
