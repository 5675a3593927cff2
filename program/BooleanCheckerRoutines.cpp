// The layout of a program into its main part, which ends with FEND, and the
// subroutines (a called P label up to SRET) and interrupt routines (an I
// label up to IRET) between FEND and END.

#include "program/BooleanChecker.h"

#include <string_view>
#include <unordered_set>

void CBooleanChecker::CheckInterruptEnds()
{
    const int32_t lastEnd = LastLineWith("IRET");
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (IsInterruptLabel(line) && lastEnd < line)
            AddError(kIlInterruptEnd, line);
    }
}

void CBooleanChecker::CheckSubroutineEnds()
{
    const int32_t lastEnd = LastLineWith("SRET");
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (IsSubroutineLabel(line) && lastEnd < line)
            AddError(kIlSubroutineEnd, line);
    }
}

void CBooleanChecker::CheckSubroutineBodies()
{
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (IsSubroutineLabel(line))
            CheckRoutineBody(line, "SRET", kIlSubroutineBody);
    }
}

void CBooleanChecker::CheckInterruptBodies()
{
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (IsInterruptLabel(line))
            CheckRoutineBody(line, "IRET", kIlInterruptBody);
    }
}

void CBooleanChecker::CheckRoutineBody(int32_t label, std::string_view end, int32_t code)
{
    int32_t endLine = -1;
    if (!FindMnemonic(label + 1, LineCount() - 1, end, endLine))
        return;  // the missing end is reported on its own
    // What the routine's lines start with, so that a jump is placed at once.
    std::unordered_set<std::string_view> inside;
    for (int32_t line = label + 1; line < endLine; ++line) {
        if (IsInstructionLine(line))
            inside.insert(Mnemonic(line));
    }
    for (int32_t line = label + 1; line < endLine; ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        // SRET inside an interrupt routine is let pass; inside a subroutine
        // the first one is its end.
        if (IsOneOf(mnemonic, {"MC", "MCR", "STL", "RET", "IRET", "FEND", "END"}) ||
            IsInterruptLabel(line) || IsSubroutineLabel(line)) {
            AddError(code, line);
        } else if ((mnemonic == "CJ" || mnemonic == "CJP") && !inside.contains(Operand(line))) {
            AddError(kIlCrossedBoundary, line);
        }
    }
}

void CBooleanChecker::TrackSections(int32_t line, std::string_view mnemonic, SectionWalk& walk)
{
    if (IsRoutineBoundary(line))
        walk.routines.push_back(line);
    if (mnemonic == "STL")
        walk.steps.push_back(line);
    if (mnemonic == "RET") {
        if (walk.fendMet)
            AddError(kIlCrossedBoundary, line);
        walk.steps.clear();
    }
}

void CBooleanChecker::CheckFendPlacement()
{
    SectionWalk walk;
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        TrackSections(line, mnemonic, walk);
        if (mnemonic == "FEND") {
            ReportOpenLines(walk.routines, kIlFendPlacement);
            ReportOpenLines(walk.steps, kIlFendPlacement);
            walk.fendMet = true;
        }
    }
}

void CBooleanChecker::CheckEndPlacement()
{
    SectionWalk walk;
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        if (mnemonic == "FEND")
            walk.fendMet = true;
        TrackSections(line, mnemonic, walk);
        if (mnemonic == "END") {
            // After FEND the routines belong where they stand.
            if (!walk.fendMet)
                ReportOpenLines(walk.routines, kIlEndPlacement);
            ReportOpenLines(walk.steps, walk.fendMet ? kIlStepOpenAtEnd : kIlEndPlacement);
        }
    }
}
