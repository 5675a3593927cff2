#pragma once

// The FBD unit of the largest capacity: the 16000-step ladder unit's list
// converted to FBD, for the benchmarks that paint, print and edit it.

#include "bench/BenchHome.h"
#include "bench/LargeLadder.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"

#include <memory>
#include <string>

// Null when the list does not convert.
inline std::shared_ptr<CFBDProgram> LargeLadderFbdUnit()
{
    const IlLines lines = LargeLadderLines();
    auto unit = std::make_shared<CFBDProgram>();
    CIlToFbdConverter converter;
    converter.m_pLines = &lines;
    converter.m_pProgram = unit.get();
    if (lines.empty() || !converter.Convert())
        return nullptr;
    return unit;
}

// That unit current in a document of its own, which a recording frame
// holds, with the program's texts loaded and a data folder of the
// benchmark's own: what the benchmarks of the FBD window open.
class LargeFbdDocument {
public:
    LargeFbdDocument()
    {
        if (m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so"))
            SetResourceModule(&m_lingvar);
        m_frame.m_pDoc = &m_doc;
        m_unit = LargeLadderFbdUnit();
        if (m_unit == nullptr)
            return;
        m_doc.m_programs.push_back({kProgramFbd, m_unit, "fbd", 0});
        m_doc.m_pCurFbd = m_unit.get();
    }

    // Null when the list does not convert.
    CFBDProgram* Unit() const { return m_unit.get(); }
    RecordingFrameCore& Frame() { return m_frame; }
    static constexpr const char* kFailure = "the large ladder does not convert to FBD";

private:
    BenchHome m_home;
    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    CQY700Doc m_doc;
    std::shared_ptr<CFBDProgram> m_unit;
};
