#pragma once
// The chart view without its window on a new project whose current
// program is an SFC unit, its messages answered by a script.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcViewCore.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"

#include <gtest/gtest.h>

class SfcViewFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        SetMainFrameState(&frame);
        frame.SetPrompts(&prompts);
        frame.AttachNewDocument(std::make_unique<CQY700Doc>(&frame), kProgramSfc);
        chart = view.GetChart();
        ASSERT_NE(chart, nullptr);
        view.SetClientSize(800, 600);
    }
    void TearDown() override
    {
        frame.SetPrompts(nullptr);
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    // The view shown, its keys' commands routed back to it as the frame
    // does, the project unmodified.
    void StartEditing()
    {
        view.runCommands = true;
        view.OnInitialUpdate();
        frame.m_bModified = 0;
    }
    CSfcCell* Put(int32_t kind, const std::string& number, int32_t row, int32_t column)
    {
        return chart->PutCell(kind, kSfcBranchPiece, number, "", row, column);
    }
    // Logical point inside cell (row, column).
    static DrawPoint Inside(int32_t row, int32_t column) { return {30 + (column - 1) * 100 + 50, 16 + (row - 1) * 25 + 10}; }
    void Click(int32_t row, int32_t column)
    {
        const DrawPoint p = Inside(row, column);
        view.OnLButtonDown(p.x, p.y);
        view.OnLButtonUp();
    }

    platform::SharedLibrary m_lingvar;
    RecordingFrameCore frame;
    ScriptedPrompts prompts;
    RecordingChartView view{frame};
    CSfcChart* chart = nullptr;
};
