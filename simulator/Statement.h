#pragma once
// One instruction-list statement as the simulator runs it: its text, its
// mnemonic, its operand texts and their parsed forms, and the executor row
// of its mnemonic. A prepared program holds one per line, made once, so a
// scan parses nothing.

#include "simulator/Operand.h"

#include <string>
#include <vector>

struct DispatchRow;

struct CStatement {
    std::string text;
    std::string mnemonic;               // the text before its first blank
    std::vector<std::string> operands;  // operand texts: the blank-separated tokens after the mnemonic
    std::vector<OperandRef> refs;       // each operand parsed (the LD family: its tokenized element)
    const DispatchRow* row = nullptr;   // null for mnemonics without an executor

    // Takes a statement apart and finds its executor.
    static CStatement Make(std::string text);
};
