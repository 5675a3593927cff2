#pragma once
// The FBD view without a window over a document with one current FBD
// unit, for the monitoring and printing tests.

#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "fbd/FbdViewCore.h"
#include "fbd/blocks/FBDBlock.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/RecordingFbdView.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <memory>

// An element box of the type for the element.
inline std::unique_ptr<CFBDBlock> MakeElementBox(int32_t type, const std::string& element)
{
    std::unique_ptr<CFBDBlock> box = MakeBlockByTypeId(type);
    box->m_strName = element;
    return box;
}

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
    RecordingFbdView view{frame};
    ScriptedPrompts script;
};
