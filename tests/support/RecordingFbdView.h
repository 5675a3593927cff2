#pragma once
// The FBD view without a window, for tests and benchmarks: texts measure
// 8 units a byte and a font's height, the window's calls do nothing, and
// the dialogs the view opens are recorded (the go-to dialog answers 5).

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
    void RunListFindDialog(const std::string& text) override { listFinds.push_back(text); }
    std::optional<int32_t> AskGoToStep() override
    {
        ++goToDialogs;
        return 5;
    }
};
