#pragma once
// The instruction-list checker: the structural faults of one program unit
// that checking statement by statement cannot see (pairing and nesting of
// blocks, routines, FEND and END, labels and jumps, the branch stack and the
// contact structure of every rung), as a list of (code, line) pairs.

#include "program/PlcProgram.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CBooleanProgram;

// One result of a check: an error code (10 to 29) and the 0-based index of
// the line in the unit's line list, comment lines counted; -1 only for an
// unallocated element used in no line of the unit.
struct IlError {
    int32_t code = 0;
    int32_t line = 0;

    bool operator==(const IlError&) const = default;
};

// The codes of a check; callers and the error texts know them by number.
enum IlErrorCode : int32_t {
    kIlCrossedBoundary = 10,    // a jump or block crosses what it may not
    kIlMasterControl = 11,
    kIlEndInJump = 12,          // END between a jump and its label
    kIlForNext = 13,
    kIlStepLadder = 14,
    kIlSubroutineBody = 15,
    kIlInterruptBody = 16,
    kIlStepOpenAtEnd = 17,      // STL open at END after FEND
    kIlFendPlacement = 18,
    kIlEndPlacement = 19,
    kIlContactStructure = 20,
    kIlLabel = 21,
    kIlBranchStack = 22,
    kIlReserved = 23,           // no rule reports it
    kIlSubroutineEnd = 24,
    kIlInterruptEnd = 25,
    kIlDoubleOutput = 26,
    kIlUnallocatedIo = 27,
    kIlInvalidStatement = 28,
    kIlHighSpeedResource = 29,
};

// Codes 26, 27 and 29 are warnings; every other code blocks a PLC write,
// the simulator and a project check.
bool IsWarningCode(int32_t code);
// A unit whose check holds code 20, 23 or 28 stays an instruction list: it is
// not converted to ladder or SFC.
bool BlocksConversion(int32_t code);
bool HoldsBlockingError(const std::vector<IlError>& errors);
bool HoldsConversionBlocker(const std::vector<IlError>& errors);

class CBooleanChecker {
public:
    CBooleanChecker() = default;
    virtual ~CBooleanChecker() = default;
    CBooleanChecker(const CBooleanChecker&) = delete;
    CBooleanChecker& operator=(const CBooleanChecker&) = delete;

    // Runs every rule over m_pLines and appends the results to m_errors.
    // A unit with a line that failed validation is answered with (28, that
    // line) alone.
    void CheckAll();

    // Appends (code, line) unless that pair is already in m_errors.
    void AddError(int32_t code, int32_t line);

    // Rebuild the label forms named by CALL/CALLP and by CJ/CJP, in order of
    // first appearance; true when the list is not empty.
    bool CollectCallTargets();
    bool CollectJumpTargets();
    bool IsCallTarget(std::string_view text) const;
    bool IsJumpTarget(std::string_view text) const;

    // Which of two mnemonics the instruction lines from `start` on meet
    // first: 0 for `first`, 1 for `second`, -1 when neither before the end.
    int32_t FindFirstOf(int32_t start, std::string_view first, std::string_view second) const;
    // Whether an instruction line from `from` to `to` (inclusive) has the
    // mnemonic; FindMnemonic also gives the first such line.
    bool ContainsMnemonic(int32_t from, int32_t to, std::string_view mnemonic) const;
    bool FindMnemonic(int32_t from, int32_t to, std::string_view mnemonic, int32_t& index) const;

    static bool IsControlMnemonic(std::string_view mnemonic);

    // The rules, in the order CheckAll runs them. Each reads the target
    // lists, so a caller running one alone collects them first.
    void CheckInterruptEnds();
    void CheckSubroutineEnds();
    void CheckForNext();
    void CheckBranchStack();
    void CheckMasterControl();
    void CheckLabels();
    void CheckJumpSpans();
    void CheckStepLadder();
    void CheckSubroutineBodies();
    void CheckInterruptBodies();
    void CheckFendPlacement();
    void CheckEndPlacement();
    void CheckContactStructure();
    // The output and hardware-resource rules: an output driven twice (26),
    // two users of a high-speed input or pulse output (29), and the first X
    // or Y element neither the main unit nor a module of the open project
    // provides (27).
    void CheckDoubleOutputs();
    void CheckHighSpeedResources();
    void CheckUnallocatedIo();
    // The first line of the unit that uses the element, directly or inside
    // a digit group (K2X010); -1 when none does.
    int32_t FindElementLine(const std::string& element) const;

    std::vector<IlError> m_errors;             // callers read and empty it between checks
    const CBooleanProgram* m_pUnit = nullptr;  // not owned
    const IlLines* m_pLines = nullptr;         // the unit's lines; not owned
    std::vector<std::string> m_callTargets;
    std::vector<std::string> m_jumpTargets;

private:
    // Words of a statement text: blanks separate them.
    static std::string_view FirstWord(std::string_view text);
    static std::string_view SecondWord(std::string_view text);
    // The label an operand names: its first character and what follows up
    // to the first character above '9' (P10Z names P10).
    static std::string_view LabelForm(std::string_view operand);
    // The decimal number after an operand's first character (N7 gives 7, a
    // text without digits 0).
    static int32_t NumberAfterLetter(std::string_view operand);
    static bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words);
    static bool IsPointerLabel(std::string_view mnemonic);

    int32_t LineCount() const { return m_pLines ? static_cast<int32_t>(m_pLines->size()) : 0; }
    bool IsInstructionLine(int32_t line) const
    {
        return line >= 0 && line < LineCount() && (*m_pLines)[static_cast<size_t>(line)].IsInstruction();
    }
    // The first word of an instruction line, empty for any other line.
    std::string_view Mnemonic(int32_t line) const
    {
        if (HoldsWords())
            return line >= 0 && line < LineCount() ? m_words[static_cast<size_t>(line)].mnemonic : std::string_view();
        return IsInstructionLine(line) ? FirstWord((*m_pLines)[static_cast<size_t>(line)].text) : std::string_view();
    }
    // The second word of an instruction line.
    std::string_view Operand(int32_t line) const
    {
        if (HoldsWords())
            return line >= 0 && line < LineCount() ? m_words[static_cast<size_t>(line)].operand : std::string_view();
        return IsInstructionLine(line) ? SecondWord((*m_pLines)[static_cast<size_t>(line)].text) : std::string_view();
    }
    // Whether the line's mnemonic is a pointer label (P0..P255, I0..I899).
    bool IsLabelLine(int32_t line) const
    {
        if (HoldsWords())
            return line >= 0 && line < LineCount() && m_words[static_cast<size_t>(line)].label;
        return IsPointerLabel(Mnemonic(line));
    }
    bool IsPLabelLine(int32_t line) const;
    bool IsInterruptLabel(int32_t line) const;
    bool IsSubroutineLabel(int32_t line) const;
    bool IsJumpLabel(int32_t line) const;
    // Whether the line opens or closes a subroutine or an interrupt routine.
    bool IsRoutineBoundary(int32_t line) const;

    // The last instruction line with the mnemonic, -1 when none.
    int32_t LastLineWith(std::string_view mnemonic) const;
    // What the routine from `label` to its first `end` may not contain.
    void CheckRoutineBody(int32_t label, std::string_view end, int32_t code);
    // Reports (code, line) for every open line, most recent first, and
    // empties the list.
    void ReportOpenLines(std::vector<int32_t>& open, int32_t code);

    // What the FEND and END placement rules keep while they walk the unit.
    struct SectionWalk {
        std::vector<int32_t> routines;  // routine labels, SRET and IRET met so far
        std::vector<int32_t> steps;     // STL lines not closed by a RET
        bool fendMet = false;
    };
    // Notes a routine boundary or an STL; a RET closes the steps and, after
    // FEND, is reported.
    void TrackSections(int32_t line, std::string_view mnemonic, SectionWalk& walk);
    // The label forms that statements of either mnemonic name, in order of
    // first appearance.
    void CollectTargets(std::string_view mnemonic, std::string_view pulsed, std::vector<std::string>& targets) const;

    // The words of every line, cut once while CheckAll runs, so that each
    // rule reads them without cutting the line again; empty otherwise, and
    // then a rule run alone cuts the lines it reads.
    struct LineWords {
        std::string_view mnemonic;  // empty for any line but an instruction
        std::string_view operand;
        bool label = false;         // the mnemonic is a pointer label
    };
    std::vector<LineWords> m_words;
    bool HoldsWords() const { return !m_words.empty(); }
    void CutWords();

    // The pairs of m_errors, so that a rule reporting many lines does not
    // search the list each time; rebuilt by CheckAll, and when the list's
    // length shows that a caller changed it.
    std::unordered_set<uint64_t> m_reported;
    void SyncReported();
};
