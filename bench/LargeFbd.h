#pragma once

// The FBD unit of the largest capacity: the 16000-step ladder unit's list
// converted to FBD, for the benchmarks that paint and print it.

#include "bench/LargeLadder.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"

#include <memory>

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
