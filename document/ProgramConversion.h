#pragma once
// What a program unit takes along when its program changes language: its
// password with its lock state and failure count; and what it must keep:
// its statements. The conversions themselves are operations of the
// document (ProgramConversion.cpp).

#include <string>
#include <vector>

#include "program/PlcProgram.h"

void CarryProgramPassword(const CPlcProgram& from, CPlcProgram& to);

// The lines of a program as two compiles of it compare: the statements in
// their comma form and the line comments, in order. "LD a / ORB" reads as
// "OR a" and "LD a / ANB" as "AND a" (the inverted and edge loads alike),
// the forms a compile may write for each other; NOP is left out
// `withoutNops` (an FBD compile puts one behind every network).
std::vector<std::string> KeptStatements(const IlLines& lines, bool withoutNops);
