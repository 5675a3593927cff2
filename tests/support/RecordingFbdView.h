#pragma once
// The FBD view without a window, for tests and benchmarks: texts measure
// 8 units a byte and a font's height, the window's calls do nothing, the
// property dialogs answer Cancel, and the list find and go-to dialogs are
// recorded (the go-to dialog answers 5).

#include "fbd/FbdViewCore.h"

#include <cstdlib>
#include <string>
#include <vector>

class RecordingFbdView : public CFBDViewCore {
public:
    explicit RecordingFbdView(CMainFrameCore& frame) : CFBDViewCore(frame, 96) { SetClientSize(800, 600); }

    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override
    {
        return {static_cast<int32_t>(8 * text.size()), std::abs(font.height)};
    }

    std::vector<std::string> listFinds;  // the list find's first texts
    int32_t goToDialogs = 0;

protected:
    void InvalidateAll() override {}
    void ScrollSizesChanged() override {}
    void ScrollPositionChanged() override {}
    void CursorChanged(FbdCursor) override {}
    void ShowContextMenu(const FbdContextMenu&) override {}
    void TakeFocus() override {}
    void RedrawNow() override {}
    void ShowOperandEditor(const OperandEditorPlacement&, const std::string&) override {}
    std::string OperandEditorText() const override { return {}; }
    void CloseOperandEditorWindow() override {}
    // The property and comment dialogs answer Cancel.
    bool RunElementDialog(CFbdElementDlgModel&) override { return false; }
    bool RunInstrPropDialog(CFbdInstrPropModel&) override { return false; }
    bool RunCommentDialog(LadderCommentModel&) override { return false; }
    void RunListFindDialog(const std::string& text) override { listFinds.push_back(text); }
    std::optional<int32_t> AskGoToStep() override
    {
        ++goToDialogs;
        return 5;
    }
};
