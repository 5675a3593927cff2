// The main frame's side of the SFC editor: its window's maker and keys.
// While the SFC window is the editor, the commands it shares with the
// ladder and instruction-list editors run on the detail pane's editor when
// that pane is active (il/ui/IlCommandsUi.cpp and
// ladder/ui/LadderCommandsUi.cpp find it through CSFCFrame), and on the
// chart otherwise.

#include "app/ui/MainFrame.h"
#include "sfc/ui/QYPlcView.h"
#include "sfc/ui/SFCFrame.h"

void CMainFrame::DefineSfcCommands()
{
    // A maker put in before the frame (a test's) stays.
    if (CEditorFrame::Factory before = CEditorFrame::RegisterFactory(kEditorSfc, &CSFCFrame::Make);
        before != nullptr && before != &CSFCFrame::Make) {
        CEditorFrame::RegisterFactory(kEditorSfc, before);
    }
    m_editorKeys[kEditorSfc] = CSFCFrame::EditorKeys();
    // A number the ladder editor shares runs there unless the chart is the
    // active pane of the editor.
    for (int32_t command : CQYPlcViewCore::ViewCommands()) {
        const Command other = m_commands.count(command) != 0 ? m_commands[command] : Command{};
        const auto chart = [this] { return CSFCFrame::CommandChartView(*this); };
        const bool checkable = other.checked || command == kCmdSfcShowComments;
        const auto checked = [chart, other, command] {
            if (CQYPlcView* view = chart()) {
                return view->IsCommandChecked(command);
            }
            return other.checked && other.checked();
        };
        m_commands[command] = {[chart, other, command] {
                                   if (CQYPlcView* view = chart()) {
                                       view->OnCommand(command);
                                   } else if (other.run) {
                                       other.run();
                                   }
                               },
                               [chart, other, command] {
                                   if (CQYPlcView* view = chart()) {
                                       return view->IsCommandEnabled(command);
                                   }
                                   return other.run && (!other.enabled || other.enabled());
                               },
                               checkable ? std::function<bool()>(checked) : std::function<bool()>()};
    }
    // A key of the window that the chart has no command for (select all)
    // acts in the detail pane only: on the chart it stands disabled.
    for (const EditorKey& row : CSFCFrame::EditorKeys()) {
        if (CQYPlcViewCore::IsViewCommand(row.nCommand) || m_commands.count(row.nCommand) == 0) {
            continue;
        }
        const Command other = m_commands[row.nCommand];
        const auto chart = [this] { return CSFCFrame::CommandChartView(*this); };
        m_commands[row.nCommand] = {other.run,
                                    [chart, other] {
                                        return chart() == nullptr && (!other.enabled || other.enabled());
                                    },
                                    other.checked};
    }
    // The chart's own print (the File menu prints the project).
    constexpr int32_t kCmdPrintChart = 32881;
    m_commands[kCmdPrintChart] = {[this] {
                                      if (CSFCFrame* sfc = CSFCFrame::Of(*this)) {
                                          sfc->PrintChart();
                                      }
                                  },
                                  [this] { return m_nEditorKind == kEditorSfc && CSFCFrame::Of(*this) != nullptr; },
                                  nullptr};
}

CQYPlcViewCore* CMainFrame::SfcChartView() const
{
    const CSFCFrame* sfc = CSFCFrame::Of(*this);
    return sfc != nullptr ? sfc->GetChartView() : nullptr;
}

void CMainFrame::SelectSfcCell(int32_t row, int32_t column)
{
    CMainFrameCore::SelectSfcCell(row, column);
    if (CSFCFrame* sfc = CSFCFrame::Of(*this)) {
        sfc->SelectSfcCell(row, column);
    }
}
