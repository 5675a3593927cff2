#pragma once
// One undo or redo record of the instruction-list editor, kept in the unit
// it changed.

#include <cstdint>
#include <string>
#include <vector>

#include "program/PlcProgram.h"

// A line a replacement changed: where it stands (element-comment lines not
// counted) and its copies before and after.
struct IlReplacedLine {
    int32_t position = 0;
    IlLine before;
    IlLine after;
};

struct IlUndoAction {
    int32_t type = 0;      // 0 insert, 1 delete, 2 cut, 3 paste, 4 modify, 5 replace, 6 replace all
    int32_t position = 0;  // first line touched, element-comment lines not counted
    IlLines lines;         // copies of the lines concerned
    IlLine savedLine;      // modify: the line before the change
    IlLine savedOutputComment;
    int32_t outputCommentRemoved = 0;  // modify: the change deleted savedOutputComment
    std::string findText;
    std::string replaceText;
    std::vector<IlReplacedLine> replacedLines;  // replace, replace all
};
