// Pairing of the statements that open and close blocks (FOR/NEXT, MC/MCR,
// STL/RET), labels, and what a jump may cross.

#include "program/BooleanChecker.h"

#include <algorithm>

namespace {

// Counts loops open at the same time, not loops in the whole program, since each NEXT frees a
// place.
constexpr size_t kMaxOpenLoops = 16;
constexpr int32_t kMaxNestingLevel = 7;     // MC N0 to MC N7
constexpr int32_t kMaxStepRun = 8;          // STL statements in a row
constexpr int32_t kMaxStepsClosedByRet = 8;
constexpr int32_t kEndOfProgramLabel = 63;  // CJ P63 jumps to END, no label needed

// CALL and CALLP are left out, so the crossing checks built on this leave calls alone; CheckLabels
// names them itself.
bool IsJump(std::string_view mnemonic)
{
    return mnemonic == "CJ" || mnemonic == "CJP";
}

// The first of the ascending lines from `from` to `to`, -1 when none.
int32_t FirstWithin(const std::vector<int32_t>& lines, int32_t from, int32_t to)
{
    const auto it = std::lower_bound(lines.begin(), lines.end(), from);
    return it != lines.end() && *it <= to ? *it : -1;
}

} // namespace

// Walks the program once with a stack of FOR lines, so each NEXT closes the innermost open loop.
// Whatever is still on the stack after the last line has no NEXT.
void CBooleanChecker::CheckForNext()
{
    std::vector<int32_t> open;
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        if (mnemonic == "FOR") {
            if (open.size() < kMaxOpenLoops)
                open.push_back(line);
            else
                AddError(kIlForNext, line);
        } else if (mnemonic == "NEXT") {
            if (open.empty())
                AddError(kIlForNext, line);
            else
                open.pop_back();
        } else if (IsOneOf(mnemonic, {"STL", "RET", "MC", "MCR", "IRET", "FEND", "END", "SRET"}) ||
                   IsInterruptLabel(line) || IsSubroutineLabel(line)) {
            // The loop stays on the stack after this report, so a FOR without a NEXT can be
            // reported at END and again at its own line.
            if (!open.empty())
                AddError(kIlForNext, line);
        } else if (IsJump(mnemonic)) {
            // Searching from the loop's FOR also catches a label before the
            // loop; a loop never closed is reported at its FOR below.
            if (!open.empty() && FindFirstOf(open.back(), "NEXT", Operand(line)) == 0)
                AddError(kIlCrossedBoundary, line);
        }
    }
    ReportOpenLines(open, kIlForNext);
}

// Keeps a stack of open MC blocks. An error in the nesting itself ends the check at once, because
// later levels could no longer be judged against the stack; a jump error lets the walk go on.
void CBooleanChecker::CheckMasterControl()
{
    struct OpenBlock {
        int32_t level;
        int32_t line;
    };
    // Levels on the stack run 0, 1, 2 and so on without gaps, because the first must be 0 and each
    // further one is one higher than the top. The stack therefore holds at most eight blocks.
    std::vector<OpenBlock> open;
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        if (mnemonic == "MC") {
            const int32_t level = NumberAfterLetter(Operand(line));
            if (open.empty() && level != 0) {
                AddError(kIlMasterControl, line);
                return;
            }
            // The upper limit needs its own test: after N7, N8 would still be the next level in
            // order.
            if (!open.empty() && (level > kMaxNestingLevel || level != open.back().level + 1)) {
                AddError(kIlCrossedBoundary, line);
                return;
            }
            open.push_back({level, line});
        } else if (mnemonic == "MCR") {
            const int32_t level = NumberAfterLetter(Operand(line));
            if (open.empty()) {
                AddError(kIlMasterControl, line);
                return;
            }
            if (level > open.back().level) {
                AddError(kIlCrossedBoundary, line);
                return;
            }
            // One MCR closes its own level and the deeper ones. With N0, N1 and N2 open, MCR N1
            // removes N2 and N1 and leaves N0, after which MC N1 may open again.
            while (!open.empty() && open.back().level >= level)
                open.pop_back();
        } else if (IsRoutineBoundary(line) || mnemonic == "FEND" || mnemonic == "END") {
            if (!open.empty()) {
                AddError(kIlMasterControl, line);
                return;
            }
        } else if (IsJump(mnemonic)) {
            if (!open.empty() && FindFirstOf(open.back().line, "MCR", Operand(line)) == 0)
                AddError(kIlCrossedBoundary, line);
        }
    }
    // Only the innermost open block is reported, even when several are left.
    if (!open.empty())
        AddError(kIlMasterControl, open.back().line);
}

// Collects labels and references first and compares them afterwards, because a jump or call may
// name a label further down.
void CBooleanChecker::CheckLabels()
{
    struct Reference {
        int32_t line;
        std::string_view label;
    };
    std::vector<std::string_view> defined;
    std::vector<Reference> references;
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        if (IsPLabelLine(line)) {
            // A repeated label is reported at its later line; the first definition stays in the
            // list and still satisfies references.
            if (std::find(defined.begin(), defined.end(), mnemonic) != defined.end())
                AddError(kIlLabel, line);
            else
                defined.push_back(mnemonic);
        } else if (IsOneOf(mnemonic, {"CJ", "CJP", "CALL", "CALLP"})) {
            const std::string_view label = LabelForm(Operand(line));
            if (NumberAfterLetter(label) != kEndOfProgramLabel)
                references.push_back({line, label});
        }
    }
    // Interrupt labels are not collected: a jump or call naming one fails.
    for (const Reference& reference : references) {
        if (std::find(defined.begin(), defined.end(), reference.label) == defined.end())
            AddError(kIlLabel, reference.line);
    }
}

// Gathers jumps, labels and block statements in one pass, then examines the lines between each
// jump and its label. The lists come out ascending, as the binary searches require.
void CBooleanChecker::CheckJumpSpans()
{
    struct Mark {
        int32_t line;
        std::string_view text;
    };
    std::vector<Mark> jumps;
    std::vector<Mark> labels;
    // Ascending line lists: what a span is examined at, and the closers.
    std::vector<int32_t> examined;
    std::vector<int32_t> nexts;
    std::vector<int32_t> mcrs;
    std::vector<int32_t> rets;
    for (int32_t line = 0; line < LineCount(); ++line) {
        const std::string_view mnemonic = Mnemonic(line);
        if (IsJump(mnemonic))
            jumps.push_back({line, Operand(line)});
        else if (IsPLabelLine(line))
            labels.push_back({line, mnemonic});
        // Not chained to the tests above, so a P label line that is also a routine boundary goes
        // into both lists.
        if (IsOneOf(mnemonic, {"END", "FOR", "MC", "STL"}) || IsRoutineBoundary(line))
            examined.push_back(line);
        else if (mnemonic == "NEXT")
            nexts.push_back(line);
        else if (mnemonic == "MCR")
            mcrs.push_back(line);
        else if (mnemonic == "RET")
            rets.push_back(line);
    }

    for (const Mark& jump : jumps) {
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&jump](const Mark& mark) { return mark.text == jump.text; });
        // A jump whose label is not found has no span to examine; CheckLabels deals with undefined
        // labels.
        if (label == labels.end())
            continue;
        // Taking the smaller and larger line lets backward jumps be handled like forward ones.
        const int32_t first = std::min(jump.line, label->line);
        const int32_t last = std::max(jump.line, label->line);

        // A loop or block inside a span must close inside it too. Within one
        // span the closers found so far are remembered, so that nested loops
        // take successive closers; each jump starts afresh, or a second jump
        // over the same loop would find its NEXT taken.
        int32_t lastNext = -1;
        int32_t lastMcr = -1;
        const auto closesInside = [last](int32_t opener, const std::vector<int32_t>& closers,
                                         int32_t& lastCloser) {
            const int32_t from = lastCloser > opener ? lastCloser + 1 : opener + 1;
            const int32_t closer = FirstWithin(closers, from, last);
            if (closer < 0)
                return false;
            lastCloser = closer;
            return true;
        };

        // Both ends of the span are excluded, so a label that is itself a routine boundary is not
        // counted as crossed by the jump to it.
        for (auto it = std::upper_bound(examined.begin(), examined.end(), first);
             it != examined.end() && *it < last; ++it) {
            const int32_t line = *it;
            const std::string_view mnemonic = Mnemonic(line);
            if (mnemonic == "END") {
                AddError(kIlEndInJump, line);
            } else if (mnemonic == "FOR") {
                if (!closesInside(line, nexts, lastNext))
                    AddError(kIlCrossedBoundary, line);
            } else if (mnemonic == "MC") {
                if (!closesInside(line, mcrs, lastMcr))
                    AddError(kIlCrossedBoundary, line);
            } else if (mnemonic == "STL") {
                // No RET is marked as taken, since a single RET closes several steps.
                if (FirstWithin(rets, line + 1, last) < 0)
                    AddError(kIlCrossedBoundary, line);
            } else {
                AddError(kIlCrossedBoundary, line);  // a routine boundary
            }
        }
    }
}

void CBooleanChecker::CheckStepLadder()
{
    std::vector<int32_t> open;
    int32_t run = 0;
    int32_t lastStep = -1;  // the last STL, until a RET follows
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        if (mnemonic != "STL") {
            // Lines that are not instructions were skipped above, so they do not break a run of
            // STL statements.
            run = 0;
        } else {
            open.push_back(line);
            lastStep = line;
            if (++run > kMaxStepRun)
                AddError(kIlStepLadder, line);
        }
        if (mnemonic != "RET")
            continue;

        lastStep = -1;
        if (open.empty())
            AddError(kIlStepLadder, line);
        // Steps are closed newest first. After ten open steps, one RET closes the tenth down to
        // the third, and the first two wait for the next RET.
        for (int32_t closed = 0; closed < kMaxStepsClosedByRet && !open.empty(); ++closed) {
            const int32_t step = open.back();
            open.pop_back();
            for (int32_t inside = step + 1; inside < line; ++inside) {
                if (!IsInstructionLine(inside))
                    continue;
                const std::string_view word = Mnemonic(inside);
                if (IsOneOf(word, {"MC", "MCR", "FEND", "END"}) || IsRoutineBoundary(inside))
                    AddError(kIlStepLadder, inside);
                else if (IsJump(word) || IsJumpLabel(inside))
                    AddError(kIlCrossedBoundary, inside);
            }
        }
    }
    if (lastStep >= 0)
        AddError(kIlCrossedBoundary, lastStep);
}
