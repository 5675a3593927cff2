#pragma once
// The largest ladder project: one ladder program of about 16000 steps
// (LargeLadder.h), compiled as a program of that size is, so that its
// lines are saved too; current in a frame of its own.

#include "app/MainFrameCore.h"
#include "bench/LargeLadder.h"
#include "document/QY700Doc.h"
#include "tests/support/RecordingFrame.h"

#include <memory>

struct LargeLadderProject {
    explicit LargeLadderProject(int steps = kLargeLadderSteps)
    {
        frame.m_nModelCode = 144;  // 16000 steps
        SetMainFrameState(&frame);
        doc = std::make_unique<CQY700Doc>(&frame);
        frame.m_pDoc = doc.get();
        doc->InsertProgramAt(0, "main", kProgramLadder);
        doc->m_programs[0].pUnit = LargeLadderUnit(steps);
        doc->SelectProgram(0);
        doc->CompileCurrentProgram();
    }
    ~LargeLadderProject()
    {
        frame.m_pDoc = nullptr;
        SetMainFrameState(nullptr);
    }
    LargeLadderProject(const LargeLadderProject&) = delete;
    LargeLadderProject& operator=(const LargeLadderProject&) = delete;

    CLadderProgram& Unit() const { return *doc->GetCurrentLadderProgram(); }

    RecordingFrameCore frame;
    std::unique_ptr<CQY700Doc> doc;
};
