#pragma once
// An FBD view without a window for the monitoring and printing tests: texts
// measured at 8 units a character, its window calls counted or dropped, and
// the document with one current FBD unit it shows.

#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "fbd/FbdViewCore.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

class CRecordingFbdView : public CFBDViewCore {
public:
    explicit CRecordingFbdView(CMainFrameCore& frame) : CFBDViewCore(frame, 96) { SetClientSize(900, 700); }
    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override
    {
        return {static_cast<int32_t>(8 * text.size()), std::abs(font.height)};
    }
    int32_t invalidated = 0;

protected:
    void InvalidateAll() override { ++invalidated; }
    void ScrollSizesChanged() override {}
    void ScrollPositionChanged() override {}
    void CursorChanged(FbdCursor) override {}
    void ShowContextMenu(const FbdContextMenu&) override {}
    void TakeFocus() override {}
};

// The frame, its document and prompts, the unit and the view, with the
// program's texts loaded.
class FbdViewFixture : public testing::Test {
protected:
    FbdViewFixture()
    {
        frame.m_pDoc = &doc;
        auto made = std::make_shared<CFBDProgram>();
        unit = made.get();
        doc.m_programs.push_back({kProgramFbd, made, "fbd", 0});
        doc.m_pCurFbd = unit;
        frame.SetPrompts(&script);
    }
    void SetUp() override
    {
        ASSERT_TRUE(lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << lingvar.LastError();
        SetResourceModule(&lingvar);
    }
    void TearDown() override
    {
        frame.SetPrompts(nullptr);
        SetResourceModule(nullptr);
    }

    platform::SharedLibrary lingvar;
    RecordingFrameCore frame;
    CQY700Doc doc;
    CFBDProgram* unit = nullptr;
    CRecordingFbdView view{frame};
    ScriptedPrompts script;
};
