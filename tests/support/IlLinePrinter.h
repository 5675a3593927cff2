#pragma once
// Readable instruction-list lines in test failures.

#include <ostream>

#include "program/PlcProgram.h"

inline void PrintTo(const IlLine& line, std::ostream* out)
{
    *out << "{" << line.steps << ", " << line.kind << ", \"" << line.text << "\", " << line.error << "}";
}
