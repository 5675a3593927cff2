/*
 * Drives the check of one instruction-list unit and supplies the lookups its rules share. CheckAll
 * refuses a unit with a rejected line, cuts the other units into words, gathers the call and jump
 * targets and then runs the rules, whose results go through AddError. Mnemonic, Operand and
 * IsLabelLine read the cut words while CheckAll runs and cut the line themselves otherwise, so a
 * rule can also run alone once the targets are collected.
 */
#include "program/BooleanChecker.h"

#include "program/InstructionTables.h"

#include <algorithm>

namespace {

bool HoldsCode(const std::vector<IlError>& errors, bool (*test)(int32_t))
{
    return std::any_of(errors.begin(), errors.end(),
                       [test](const IlError& error) { return test(error.code); });
}

uint64_t PairKey(const IlError& error)
{
    // The code fills the high half and the line the low half. Line -1 goes through uint32_t first,
    // or its sign bits would overwrite the code: (27, -1) gives 0x1BFFFFFFFF.
    return (uint64_t{static_cast<uint32_t>(error.code)} << 32) | static_cast<uint32_t>(error.line);
}

bool IsBlockingCode(int32_t code)
{
    // Whatever is not one of the three warnings blocks, unknown codes included.
    return !IsWarningCode(code);
}

// Appends a label form to a target list unless it is there already.
void AddTarget(std::vector<std::string>& targets, std::string_view label)
{
    if (std::find(targets.begin(), targets.end(), label) == targets.end())
        targets.emplace_back(label);
}

} // namespace

bool IsWarningCode(int32_t code)
{
    return code == kIlDoubleOutput || code == kIlUnallocatedIo || code == kIlHighSpeedResource;
}

bool BlocksConversion(int32_t code)
{
    return code == kIlContactStructure || code == kIlReserved || code == kIlInvalidStatement;
}

bool HoldsBlockingError(const std::vector<IlError>& errors)
{
    return HoldsCode(errors, IsBlockingCode);
}

bool HoldsConversionBlocker(const std::vector<IlError>& errors)
{
    return HoldsCode(errors, BlocksConversion);
}

void CBooleanChecker::CheckAll()
{
    // SyncReported compares lengths only and would miss a list changed to other pairs of the same
    // number, so the set is emptied first.
    m_reported.clear();  // the caller may have changed m_errors since
    SyncReported();

    // The rules read statements that validation accepted; a unit with a
    // rejected line is answered with that line alone.
    for (int32_t line = 0; line < LineCount(); ++line) {
        if ((*m_pLines)[line].error != 0) {
            AddError(kIlInvalidStatement, line);
            return;
        }
    }

    CutWords();
    // The words point into the lines, which the caller may change after.
    struct WordsScope {
        // Clears the words on every way out, exceptions included. Mnemonic and Operand then cut
        // the lines afresh instead of reading views into text that may have changed.
        std::vector<LineWords>& words;
        ~WordsScope() { words.clear(); }
    } scope{m_words};

    // The targets must be in place before the rules run: IsSubroutineLabel and IsJumpLabel search
    // these lists, and with empty ones no P label would count as either.
    CollectCallTargets();
    CollectJumpTargets();

    // Results are appended, so the order of these calls is also the order in which the rules'
    // results stand in m_errors.
    CheckInterruptEnds();
    CheckSubroutineEnds();
    CheckForNext();
    CheckBranchStack();
    CheckMasterControl();
    CheckLabels();
    CheckJumpSpans();
    CheckStepLadder();
    CheckSubroutineBodies();
    CheckInterruptBodies();
    CheckFendPlacement();
    CheckEndPlacement();
    CheckContactStructure();
    CheckDoubleOutputs();
    CheckHighSpeedResources();
    CheckUnallocatedIo();
}

void CBooleanChecker::AddError(int32_t code, int32_t line)
{
    // Picks up pairs a caller put into or took out of m_errors directly, before the duplicate test
    // relies on the set.
    SyncReported();
    const IlError error{code, line};
    // Set and list grow together, which keeps their sizes equal for the next SyncReported.
    if (m_reported.insert(PairKey(error)).second)
        m_errors.push_back(error);
}

void CBooleanChecker::SyncReported()
{
    if (m_reported.size() == m_errors.size())
        return;
    m_reported.clear();
    for (const IlError& error : m_errors)
        m_reported.insert(PairKey(error));
}

void CBooleanChecker::CollectTargets(std::string_view mnemonic, std::string_view pulsed,
                                     std::vector<std::string>& targets) const
{
    targets.clear();
    for (int32_t line = 0; line < LineCount(); ++line) {
        const std::string_view word = Mnemonic(line);
        // Comment lines have an empty mnemonic and so never match. The operand is reduced to its
        // label, so CALL P10Z and CALL P10 give one target, P10.
        if (word == mnemonic || word == pulsed)
            AddTarget(targets, LabelForm(Operand(line)));
    }
}

bool CBooleanChecker::CollectCallTargets()
{
    CollectTargets("CALL", "CALLP", m_callTargets);
    return !m_callTargets.empty();
}

bool CBooleanChecker::CollectJumpTargets()
{
    CollectTargets("CJ", "CJP", m_jumpTargets);
    return !m_jumpTargets.empty();
}

bool CBooleanChecker::IsCallTarget(std::string_view text) const
{
    // The whole text is compared, so a caller passes the label form: P10 is found, P10Z is not.
    return std::find(m_callTargets.begin(), m_callTargets.end(), text) != m_callTargets.end();
}

bool CBooleanChecker::IsJumpTarget(std::string_view text) const
{
    return std::find(m_jumpTargets.begin(), m_jumpTargets.end(), text) != m_jumpTargets.end();
}

int32_t CBooleanChecker::FindFirstOf(int32_t start, std::string_view first,
                                     std::string_view second) const
{
    for (int32_t line = std::max(start, 0); line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        if (mnemonic == first)
            return 0;
        if (mnemonic == second)
            return 1;
    }
    return -1;
}

bool CBooleanChecker::ContainsMnemonic(int32_t from, int32_t to, std::string_view mnemonic) const
{
    int32_t index = -1;
    return FindMnemonic(from, to, mnemonic, index);
}

bool CBooleanChecker::FindMnemonic(int32_t from, int32_t to, std::string_view mnemonic,
                                   int32_t& index) const
{
    // Both ends are clamped to the unit, and a range whose end lies before its start finds
    // nothing. The index is left untouched when there is no match.
    const int32_t last = std::min(to, LineCount() - 1);
    for (int32_t line = std::max(from, 0); line <= last; ++line) {
        if (IsInstructionLine(line) && Mnemonic(line) == mnemonic) {
            index = line;
            return true;
        }
    }
    return false;
}

bool CBooleanChecker::IsControlMnemonic(std::string_view mnemonic)
{
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    return ::IsControlMnemonic(mnemonic);
}

std::string_view CBooleanChecker::FirstWord(std::string_view text)
{
    // Taking the minimum turns npos into the text's size, so a blank text gives an empty word
    // instead of making substr throw. In "  LD X0" the word runs from 2 to 4.
    const size_t begin = std::min(text.find_first_not_of(' '), text.size());
    const size_t end = std::min(text.find(' ', begin), text.size());
    return text.substr(begin, end - begin);
}

std::string_view CBooleanChecker::SecondWord(std::string_view text)
{
    const std::string_view first = FirstWord(text);
    // Offset just past the first word, leading blanks included: 4 for "  LD X0", which leaves "
    // X0" to cut.
    const size_t rest = static_cast<size_t>(first.data() + first.size() - text.data());
    return FirstWord(text.substr(rest));
}

std::string_view CBooleanChecker::LabelForm(std::string_view operand)
{
    // The first character is taken whatever it is. For P10Z the end moves from 1 to 3 and stops at
    // Z; characters that sort below '0' are kept too.
    size_t end = std::min<size_t>(operand.size(), 1);
    while (end < operand.size() && operand[end] <= '9')
        ++end;
    return operand.substr(0, end);
}

int32_t CBooleanChecker::NumberAfterLetter(std::string_view operand)
{
    constexpr int32_t kPastEveryRange = 100000;
    int32_t number = 0;
    for (size_t i = 1; i < operand.size() && operand[i] >= '0' && operand[i] <= '9'; ++i)
        number = std::min(number * 10 + (operand[i] - '0'), kPastEveryRange);
    return number;
}

bool CBooleanChecker::IsOneOf(std::string_view word, std::initializer_list<std::string_view> words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

void CBooleanChecker::CutWords()
{
    m_words.clear();
    // One entry for each line, so a line index serves both lists; lines that are no instructions
    // keep empty words.
    m_words.resize(static_cast<size_t>(LineCount()));
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view text = (*m_pLines)[static_cast<size_t>(line)].text;
        LineWords& words = m_words[static_cast<size_t>(line)];
        words.mnemonic = FirstWord(text);
        const size_t rest = static_cast<size_t>(words.mnemonic.data() + words.mnemonic.size() - text.data());
        words.operand = FirstWord(text.substr(rest));
        // Tested once here because IsPointerLabel builds a string on each call.
        words.label = IsPointerLabel(words.mnemonic);
    }
}

bool CBooleanChecker::IsPointerLabel(std::string_view mnemonic)
{
    return !mnemonic.empty() && CPlcProgram::IsPointerLabel(std::string(mnemonic)) != 0;
}

bool CBooleanChecker::IsPLabelLine(int32_t line) const
{
    return Mnemonic(line).starts_with('P') && IsLabelLine(line);
}

bool CBooleanChecker::IsInterruptLabel(int32_t line) const
{
    return Mnemonic(line).starts_with('I') && IsLabelLine(line);
}

bool CBooleanChecker::IsSubroutineLabel(int32_t line) const
{
    const std::string_view mnemonic = Mnemonic(line);
    // A P label opens a subroutine only when some CALL or CALLP names it, so the answer depends on
    // the collected targets.
    return mnemonic.starts_with('P') && IsCallTarget(mnemonic);
}

bool CBooleanChecker::IsJumpLabel(int32_t line) const
{
    const std::string_view mnemonic = Mnemonic(line);
    return mnemonic.starts_with('P') && IsJumpTarget(mnemonic);
}

bool CBooleanChecker::IsRoutineBoundary(int32_t line) const
{
    const std::string_view mnemonic = Mnemonic(line);
    // A P label that only CJ or CJP names is no boundary.
    return mnemonic == "IRET" || mnemonic == "SRET" || IsInterruptLabel(line) ||
           IsSubroutineLabel(line);
}

int32_t CBooleanChecker::LastLineWith(std::string_view mnemonic) const
{
    for (int32_t line = LineCount() - 1; line >= 0; --line) {
        if (Mnemonic(line) == mnemonic)
            return line;
    }
    return -1;
}

void CBooleanChecker::ReportOpenLines(std::vector<int32_t>& open, int32_t code)
{
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        AddError(code, *it);
    open.clear();
}
