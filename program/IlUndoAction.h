#pragma once
// One undo or redo record of the instruction-list editor, kept in the unit
// it changed.

#include <cstdint>
#include <string>

#include "program/PlcProgram.h"

struct IlUndoAction {
    int32_t type = 0;      // 0 insert, 1 delete, 2 cut, 3 paste, 4 modify, 5 replace, 6 replace all
    int32_t position = 0;  // first line touched, element-comment lines not counted
    IlLines lines;         // copies of the lines concerned
    IlLine savedLine;      // modify: the line before the change
    IlLine savedOutputComment;
    std::string findText;
    std::string replaceText;
};
