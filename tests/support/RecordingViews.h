#pragma once
// The ladder, instruction-list and SFC chart views without a window: each call a view
// makes to its window is counted or recorded, and every dialog answers
// Cancel. A test that needs a dialog's answer overrides that one call.

#include "il/BooleanViewCore.h"
#include "ladder/LadderViewCore.h"
#include "sfc/SfcSymbolDlgModel.h"
#include "sfc/SfcViewCore.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class RecordingLadderView : public CLadderViewCore {
public:
    using CLadderViewCore::CLadderViewCore;

    void RedrawNow() override { ++redraws; }

    int redraws = 0;
    int invalidations = 0;
    int toolChanges = 0;
    int compileRequests = 0;
    std::vector<LadderContextMenu> contextMenus;
    std::vector<std::string> listFinds;  // the list find's first texts
    // The wizard's dialog: the answer fills the wizard and says OK; none cancels.
    std::function<bool(CInstructionWizard&)> wizardAnswer;

protected:
    void ScrollSizesChanged(const DrawSize& /*total*/, const DrawSize& /*page*/) override {}
    void ScrollPositionChanged() override {}
    void InvalidateAll() override { ++invalidations; }
    void ToolChanged() override { ++toolChanges; }
    bool RunInputDialog(CLadderInputModel& /*model*/) override { return false; }
    bool RunCommentDialog(LadderCommentModel& /*model*/) override { return false; }
    bool RunWizardDialog(CInstructionWizard& wizard) override { return wizardAnswer && wizardAnswer(wizard); }
    void ShowContextMenu(const LadderContextMenu& menu) override { contextMenus.push_back(menu); }
    void RequestCompile() override { ++compileRequests; }
    void RunListFindDialog(const std::string& text) override { listFinds.push_back(text); }
    std::optional<int32_t> AskGoToStep() override { return std::nullopt; }
};

class RecordingBooleanView : public CBooleanViewCore {
public:
    using CBooleanViewCore::CBooleanViewCore;

    int rowChanges = 0;
    int selectionChanges = 0;
    std::vector<int32_t> scrolledTo;
    std::vector<IlContextMenu> contextMenus;
    std::vector<std::string> listFinds;  // the list find's preset elements
    std::vector<std::vector<std::string>> errorLists;
    std::vector<std::string> helps;
    int replaceDialogs = 0;
    std::vector<int32_t> posted;

protected:
    void RowsChanged(int32_t /*row*/) override { ++rowChanges; }
    void SelectionChanged() override { ++selectionChanges; }
    void ScrollToRow(int32_t row) override { scrolledTo.push_back(row); }
    bool RunInstrDialog(CIlInstrDlgModel& /*model*/) override { return false; }
    void ShowContextMenu(const IlContextMenu& menu) override { contextMenus.push_back(menu); }
    bool RunCommentDialog(CIlCommentDlgModel& /*model*/) override { return false; }
    void OpenListFind(const std::string& element) override { listFinds.push_back(element); }
    std::optional<int32_t> AskStep() override { return std::nullopt; }
    void ShowErrorList(const std::vector<std::string>& texts) override { errorLists.push_back(texts); }
    void OpenInstructionHelp(const std::string& mnemonic) override { helps.push_back(mnemonic); }
    void OpenReplaceDialog() override { ++replaceDialogs; }
    void PostFrameCommand(int32_t command) override { posted.push_back(command); }
    void CellsChanged(int32_t /*first*/, int32_t /*last*/) override {}
};

// The SFC chart view: its calls to the frame and the window as lines of
// `calls` ("pane 1 2 3" for a ladder pane with the record of a transition
// numbered 3), the scroll sizes it reported.
class RecordingChartView : public CQYPlcViewCore {
public:
    using CQYPlcViewCore::CQYPlcViewCore;

    std::vector<std::string> calls;
    std::vector<DrawSize> scrollSizes;
    int invalidations = 0;

protected:
    void InvalidateAll() override { ++invalidations; }
    void ScrollSizesChanged(const DrawSize& total) override { scrollSizes.push_back(total); }
    void ScrollPositionChanged() override {}
    void ShowDetailPane(int32_t kind, const SfcPaneRecord* record) override
    {
        std::string call = "pane " + std::to_string(kind);
        if (record != nullptr)
            call += " " + std::to_string(record->nKind) + " " + record->szNumber;
        calls.push_back(call);
    }
    void ActivatePane(int32_t pane) override { calls.push_back("activate " + std::to_string(pane)); }
    void CollectMonitorElementsAgain() override { calls.push_back("collect"); }
    CLadderViewCore* DetailLadderView() const override { return nullptr; }
    void RunCommand(int32_t command) override
    {
        calls.push_back("command " + std::to_string(command));
        if (runCommands)
            OnCommand(command);  // as the frame routes it back to the chart
    }
    void ShowContextMenu() override { calls.push_back("context menu"); }
    CBooleanViewCore* DetailIlView() const override { return nullptr; }
    void RedrawDetailPane() override { calls.push_back("redraw pane"); }
    std::optional<int32_t> AskGoToStep() override { return goToStep; }
    // The dialog answered by `answer` (the model as the dialog shows it);
    // its OK commits like the window's.
    void RunSymbolDialog(CSfcSymbolDlgModel& model) override
    {
        calls.push_back("symbol dialog");
        dialogs.push_back(model);
        if (answer && answer(model))
            commits.push_back(CommitSymbolDialog(model));
    }

public:
    std::vector<CSfcSymbolDlgModel> dialogs;
    std::vector<bool> commits;
    std::function<bool(CSfcSymbolDlgModel&)> answer;  // true: OK
    bool runCommands = false;
    std::optional<int32_t> goToStep;  // what the go-to dialog answers
};
