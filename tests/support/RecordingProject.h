#pragma once
// A test's start: Lingvar's texts loaded, the recording frame as the shared
// frame state, its messages answered by the prompts, and a new project whose
// current program is of the kind.

#include "app/UserPrompts.h"
#include "document/QY700Doc.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

inline testing::AssertionResult OpenRecordingProject(platform::SharedLibrary& lingvar, RecordingFrameCore& frame,
                                                     IUserPrompts* prompts, int32_t kind)
{
    if (!lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so"))
        return testing::AssertionFailure() << lingvar.LastError();
    SetResourceModule(&lingvar);
    SetMainFrameState(&frame);
    frame.SetPrompts(prompts);
    frame.AttachNewDocument(std::make_unique<CQY700Doc>(&frame), kind);
    return testing::AssertionSuccess();
}
