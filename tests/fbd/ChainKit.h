#pragma once
// Wiring blocks by hand and reading back the lines they emit, for the
// tests of the chain emitters and the block families.

#include "fbd/blocks/FBDBlock.h"
#include "program/ResourceTexts.h"

#include <string>
#include <vector>

// Links a block's output to a pin of another, as a wire does.
inline void Wire(CFBDBlock& from, CFBDBlock& to, int32_t pin = 0)
{
    (pin == 0 ? to.m_pInput : to.m_pInput2) = &from;
    from.m_outputs.push_back(&to);
}

inline std::vector<std::string> Texts(const IlLines& lines)
{
    std::vector<std::string> texts;
    for (const IlLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

inline std::string Message(int32_t id) { return CResourceTexts::GetInstance()->LoadString(id); }
