#pragma once
// What a program unit takes along when its program changes language: its
// password with its lock state and failure count. The conversions
// themselves are operations of the document (ProgramConversion.cpp).

class CPlcProgram;

void CarryProgramPassword(const CPlcProgram& from, CPlcProgram& to);
