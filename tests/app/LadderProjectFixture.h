#pragma once
// A running frame with a new ladder project open: its view and its unit.

#include "FrameFixture.h"

#include "ladder/LadderProgram.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"

class LadderProjectTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        NewProject(1);
        view = CLadderFrame::ViewOf(*frame);
        ASSERT_NE(view, nullptr);
        unit = frame->m_pDoc->GetCurrentLadderProgram();
        ASSERT_NE(unit, nullptr);
    }

    CLadderView* view = nullptr;
    CLadderProgram* unit = nullptr;
};
