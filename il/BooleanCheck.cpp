// The check of the unit on screen and the click through its error list.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "program/BooleanChecker.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"

namespace {

constexpr int32_t kMsgNoErrors = 61596;

} // namespace

// Checks the current unit and keeps two copies of the errors: m_checkErrors serves while the list
// is shown and is emptied once ShowErrorList returns, the frame's copy stays.
void CBooleanViewCore::OnCheckProgram()
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    CBooleanChecker checker;
    checker.m_pUnit = unit;
    checker.m_pLines = &unit->m_lines;
    checker.m_errors.clear();
    checker.CheckAll();
    m_checkErrors = checker.m_errors;
    m_frame.m_errors = checker.m_errors;
    if (m_checkErrors.empty()) {
        ShowMessageId(kMsgNoErrors);
        return;
    }
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    std::vector<std::string> list;
    // One string per error, empty when no texts are loaded, so list positions match those in
    // m_checkErrors.
    for (const IlError& error : m_checkErrors)
        list.push_back(texts != nullptr ? texts->FindBooleanErrStr(error.code) : std::string());
    ShowErrorList(list);
    m_checkErrors.clear();
}

void CBooleanViewCore::OnGoToLine(int32_t line)
{
    const int32_t row = LineToRow(line);
    // A line without a row leaves the selection as it was.
    if (row < 0)
        return;
    // The old selection is cleared first so that only the target row ends up selected, then saved
    // as the current line.
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
    SelectRow(row);
    SaveCurrentLine();
    ScrollRowToTop(row);
}
