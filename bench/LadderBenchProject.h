#pragma once
// A new project whose ladder program holds the rungs of an instruction
// list, laid out as a loaded unit is: what the ladder benchmarks work on.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"

#include <memory>
#include <string>

inline CLadderProgram* MakeLadderBenchProject(CMainFrameCore& frame, platform::SharedLibrary& lingvar,
                                              const IlLines& lines)
{
    lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so");
    SetResourceModule(&lingvar);
    frame.AttachNewDocument(std::make_unique<CQY700Doc>(&frame), kProgramLadder);
    CLadderProgram* unit = frame.m_pDoc->GetCurrentLadderProgram();
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    converter.m_pTarget = unit;
    converter.Convert();
    unit->PadNarrowRungs();
    return unit;
}
