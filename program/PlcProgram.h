#pragma once
// The base every program unit shares, whatever its language: the unit's
// instruction list, its password and lock state, and the small name helpers
// the units and the PLC link use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/PackedNames.h"

// Kinds of an instruction-list line.
enum : int32_t {
    kIlInstruction = 1,
    kIlElementComment = 2,
    kIlOutputComment = 3,
    kIlLineComment = 4,
};

// Steps of a comment line, which takes no room in the PLC.
inline constexpr int32_t kIlCommentSteps = -1;

// The step counts a line can hold: a refused statement keeps Korrib's 0,
// -1 or -2, and the longest statement, a MATH expression filling a whole
// line, expands to fewer than 500 instructions of at most 64 words.
inline constexpr int32_t kLeastLineSteps = -2;
inline constexpr int32_t kMostLineSteps = 500 * 64;
constexpr bool IsPlausibleLineSteps(int32_t steps) { return steps >= kLeastLineSteps && steps <= kMostLineSteps; }

// The steps a unit can hold at most, far past any PLC's capacity; the
// ladder's step numbers stay below it, so a unit that loads converts to a
// ladder that loads again.
inline constexpr int64_t kMostUnitSteps = (int64_t{1} << 24) - 1;

// A running step sum that cannot overflow, whatever the lines hold.
constexpr int32_t AddSteps(int32_t sum, int32_t steps)
{
    const int64_t total = int64_t{sum} + steps;
    return total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : static_cast<int32_t>(total);
}

struct IlLine {
    int32_t steps = kIlCommentSteps;  // PLC program steps of the statement
    int32_t kind = kIlInstruction;
    std::string text;                 // statement with single blanks, or the comment
    int32_t error = 0;                // non-zero when the checker marked the line

    bool IsInstruction() const { return kind == kIlInstruction; }
    bool operator==(const IlLine&) const = default;
};

using IlLines = std::vector<IlLine>;
using NameList = std::vector<std::string>;

// Where `name` belongs in a list sorted by byte order, -1 when it is there
// already. Comparison is byte by byte and case-sensitive ("D10" < "D2").
int32_t FindSortedInsertIndex(const NameList& list, const std::string& name);

// Inserts `name` at its sorted place unless the list holds it already.
void InsertSortedName(NameList& list, const std::string& name);

// Names for a sorted list without duplicates, gathered and merged into it
// at once when the gatherer goes: one insert at a time moves the list's
// tail every time. The list ends as InsertSortedName of each name leaves it.
// Element names are short: each is kept once as a packed number in a hash
// table, so a name added again costs no string and the sort sees each name
// once.
class CSortedNames {
public:
    explicit CSortedNames(NameList& list) : m_list(list) {}
    ~CSortedNames() { Merge(); }
    CSortedNames(const CSortedNames&) = delete;
    CSortedNames& operator=(const CSortedNames&) = delete;

    void Add(std::string_view name);
    // Adds the name when the element operand check accepts it, in the form
    // the check gives (X and Y with three digits); a name met again adds
    // nothing and costs no check.
    void AddElement(std::string_view name);
    void Merge();

private:
    // What the gatherer knows of a packed name: AddElement checked it (the
    // check's form went in as well), and it goes into the list.
    struct NameState {
        bool checked = false;
        bool added = false;
    };

    NameList& m_list;
    CPackedTable<NameState> m_names;
    NameList m_others;  // names that do not pack
};

// The name of element `number` of a letter: X and Y count in octal, written
// with three digits at least (X010 is the ninth input), the others in
// decimal (D100).
std::string FormatElementName(char letter, uint64_t number);

// A password no user chose: the mark of a unit without one.
inline constexpr const char* kUnsetProgramPassword = "52718364";

class CPlcProgram {
public:
    CPlcProgram() = default;
    virtual ~CPlcProgram() = default;
    CPlcProgram(const CPlcProgram&) = default;
    CPlcProgram& operator=(const CPlcProgram&) = default;

    // Adds the element names the unit names and the further ones its
    // operands cover to two sorted lists without duplicates.
    virtual void GetUsedElements(NameList& named, NameList& covered) const;
    // Rebuilds m_lines from the unit's own model; non-zero on success.
    virtual int32_t Compile();

    int32_t AppendLine(int32_t kind, int32_t steps, const std::string& text);

    static int32_t FindSortedInsertIndex(const NameList& list, const std::string& name)
    {
        return ::FindSortedInsertIndex(list, name);
    }
    // The element after `name`: the next bit, or the second word of a
    // 32-bit operand. X and Y count in octal.
    static std::string NextElementName(std::string_view name);
    // 1 for a jump or call label P0..P255 (not P63) or an interrupt
    // pointer I0..I899.
    static int32_t IsPointerLabel(const std::string& text);

    // Folds each NOP-framed run of arithmetic back into the MATH-family
    // statement it was expanded from (after a read from the PLC). A run is
    // folded only when expanding the folded statement with intermediate
    // registers from `registerTop` down gives back exactly its lines, so
    // hand-written arithmetic between two NOP lines stays as it is.
    void FoldMathBlocks(int32_t registerTop);
    // With the registers of the open project's model line.
    void FoldMathBlocks();

    int32_t m_nPasswordState = 0;     // 0 none, 1 locked, 2 unlocked
    int32_t m_nPasswordFailures = 0;
    std::string m_strPassword = kUnsetProgramPassword;
    // The file's password record as read: saved again unchanged while it
    // holds the same state and password, so an unedited project saves as
    // it was.
    std::vector<uint8_t> m_loadedPasswordRecord;
    IlLines m_lines;
    int32_t m_bHasPassword = 1;

private:
    struct MnemonicFlags {
        bool doubleWord = false;
        bool pulse = false;
        bool real = false;
        bool operator==(const MnemonicFlags&) const = default;
    };
    static MnemonicFlags ClassifyMnemonic(const std::string& mnemonic);
    static bool MathLineToExpression(const std::string& statement, std::string& destination,
                                     std::string& expression);
    bool LinesToMathStatement(size_t first, size_t last, std::string& statement) const;
    bool ExpandsToLines(const std::string& statement, size_t first, size_t last,
                        int32_t registerTop) const;
};
