// Compiling every program of the project to its instruction list, and
// checking the instruction lists as one program.

#include <algorithm>
#include <array>
#include <utility>

#include "app/MainFrameState.h"
#include "document/DocumentTexts.h"
#include "document/ProjectWindow.h"
#include "document/QY700Doc.h"
#include "document/UnitKinds.h"
#include "ladder/LadderProgram.h"
#include "platform/Numbers.h"
#include "program/BooleanChecker.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"

// Compiles the project's programs one after another, holds each against the PLC's step capacity,
// and runs the instruction-list checker over one unit or over all units joined. OnCompileAll
// drives CompileProgram, stops at the first failure and leaves its verdict in m_bAllCompiled,
// which CompileAll and OnErrorCheck read afterwards. The joined check works on the lines the units
// already hold, so OnErrorCheck compiles first, then picks up the findings through the frame's
// m_errors. A separate pass compares the X and Y elements in use with the ranges of the main unit
// and its modules.
int32_t g_bResetLadderTool = 0;

namespace {

// Summed in 64 bits so that a long program cannot wrap the total; lines that are no instructions
// add nothing, whatever their steps field holds.
int64_t StepTotal(const CPlcProgram& unit)
{
    int64_t steps = 0;
    for (const IlLine& line : unit.m_lines)
        if (line.IsInstruction())
            steps += line.steps;
    return steps;
}

// The index counts all lines, not just instructions, so it is a position in m_lines; -1 when no
// instruction is marked.
int32_t FirstErrorLine(const CPlcProgram& unit)
{
    for (std::size_t i = 0; i < unit.m_lines.size(); ++i)
        if (unit.m_lines[i].IsInstruction() && unit.m_lines[i].error)
            return static_cast<int32_t>(i);
    return -1;
}

// The checker's findings over these lines as one unit; the checker reads
// only the lines, so they are not copied into a unit of their own.
std::vector<IlError> CheckLines(const IlLines& lines)
{
    CBooleanChecker checker;
    // Borrowed, not owned: the lines must outlive the checker, which ends with this call.
    checker.m_pLines = &lines;
    checker.m_errors.clear();
    checker.CheckAll();
    // A member is not moved implicitly on return; without the move the findings would be copied.
    return std::move(checker.m_errors);
}

// The frame's batch flag, set while a compile-all runs and cleared at
// every end of it.
class BatchCompileScope {
public:
    explicit BatchCompileScope(CMainFrameState* frame) : m_frame(frame)
    {
        if (m_frame)
            m_frame->m_bBatchCompile = 1;
    }
    ~BatchCompileScope()
    {
        if (m_frame)
            m_frame->m_bBatchCompile = 0;
    }
    // A copy's destructor would clear the flag while the batch is still running.
    BatchCompileScope(const BatchCompileScope&) = delete;
    BatchCompileScope& operator=(const BatchCompileScope&) = delete;

private:
    CMainFrameState* m_frame;
};

} // namespace

// An entry without a unit counts as failed. The index is not checked here, so callers must pass
// one inside m_programs.
bool CQY700Doc::CompileProgram(int32_t index)
{
    const ProgramEntry& entry = m_programs[static_cast<std::size_t>(index)];
    if (!entry.pUnit)
        return false;
    // An instruction list is not compiled here; its answer is the error flag it already carries.
    if (entry.nType == kProgramIl)
        return static_cast<const CBooleanProgram&>(*entry.pUnit).m_bHasErrors == 0;
    if (entry.nType == kProgramLadder) {
        if (index == m_nCurProgram && m_pWindow)
            m_pWindow->CancelLadderSelection();
        // The compile leaves the ladder's comment display as it was.
        auto& ladder = static_cast<CLadderProgram&>(*entry.pUnit);
        const std::array<int32_t, 3> shown = {ladder.m_bShowElementComments, ladder.m_bShowOutputComments,
                                              ladder.m_bShowLineComments};
        // Kept in a variable so that the three flags are restored after a failed compile as well
        // as a good one.
        const bool compiled = CompileUnit(entry) != 0;
        ladder.m_bShowElementComments = shown[0];
        ladder.m_bShowOutputComments = shown[1];
        ladder.m_bShowLineComments = shown[2];
        return compiled;
    }
    return CompileUnit(entry) != 0;
}

int32_t CQY700Doc::CompileUnit(const ProgramEntry& entry)
{
    // A compile function in the kind's row takes precedence and gets the document too; the unit's
    // own Compile is the fallback.
    const UnitKind* kind = FindUnitKind(entry.nType);
    if (kind && kind->compile)
        return kind->compile(*entry.pUnit, *this);
    const int32_t compiled = entry.pUnit->Compile();
    // Set only when this fallback fails for a ladder; a successful compile leaves the earlier text
    // standing.
    if (!compiled && entry.nType == kProgramLadder)
        m_strCompileError = static_cast<const CLadderProgram&>(*entry.pUnit).GetErrorText();
    return compiled;
}

void CQY700Doc::ReportCompileFailure(int32_t index)
{
    // The frame switches from the program it shows, so it goes first.
    if (m_pWindow)
        m_pWindow->SelectProgram(index);
    SelectProgram(static_cast<uint32_t>(index));
    if (CMainFrameState* frame = GetMainFrameState())
        frame->m_nCurProgram = index;
    if (!m_pWindow)
        return;
    m_pWindow->SelectProgramTreeItem();
    const ProgramEntry& entry = m_programs[static_cast<std::size_t>(index)];
    if (entry.nType == kProgramIl) {
        // FirstErrorLine gives -1 when the failure has no marked line, and that value is passed
        // on.
        if (entry.pUnit)
            m_pWindow->SelectErrorLine(FirstErrorLine(*entry.pUnit));
    } else {
        m_pWindow->RunCompileCommand(entry.nType);
    }
}

void CQY700Doc::OnCompileAll()
{
    if (m_pWindow)
        m_pWindow->FocusMainFrame();
    BatchCompileScope batch(GetMainFrameState());
    // Assumed good until a program fails, so a project without programs also ends as compiled.
    m_bAllCompiled = 1;
    g_bResetLadderTool = 1;

    for (std::size_t i = 0; i < m_programs.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (!CompileProgram(index)) {
            m_bAllCompiled = 0;
            // The scope object would clear the flag only on return, after ReportCompileFailure;
            // cleared here, the compile command started there runs outside the batch. The second
            // clearing changes nothing.
            if (CMainFrameState* frame = GetMainFrameState())
                frame->m_bBatchCompile = 0;
            ReportCompileFailure(index);
            return;
        }
        // Each program on its own must fit the PLC's capacity.
        if (StepTotal(*m_programs[i].pUnit) > m_nProgramCapacity) {
            ShowMessage(LoadDocumentString(kStrOverCapacity));
            m_bAllCompiled = 0;
            return;
        }
    }
    // The current program's editor shows the rebuilt unit; an instruction
    // list is its own compiled form and stays as it is.
    if (!m_pWindow || m_nCurProgram < 0 || static_cast<std::size_t>(m_nCurProgram) >= m_programs.size())
        return;
    const int32_t kind = m_programs[static_cast<std::size_t>(m_nCurProgram)].nType;
    if (kind == kProgramIl)
        return;
    if (kind == kProgramLadder)
        m_pWindow->CancelLadderSelection();
    m_pWindow->RedrawCurrentEditor();
}

bool CQY700Doc::HasProgramOverCapacity() const
{
    return std::any_of(m_programs.begin(), m_programs.end(),
                       [this](const ProgramEntry& entry) { return StepTotal(*entry.pUnit) > m_nProgramCapacity; });
}

int32_t CQY700Doc::CompileAll()
{
    OnCompileAll();
    return m_bAllCompiled ? 1 : 0;
}

// Unlike CompileProgram, this does call Compile on an instruction list, and it neither saves the
// ladder's comment flags nor cancels its selection.
int32_t CQY700Doc::CompileCurrentProgram()
{
    if (m_nCurProgram < 0 || static_cast<std::size_t>(m_nCurProgram) >= m_programs.size())
        return 0;
    const ProgramEntry& entry = m_programs[static_cast<std::size_t>(m_nCurProgram)];
    if (!entry.pUnit)
        return 0;
    // An instruction-list unit's lines are its program.
    if (entry.nType == kProgramIl)
        return entry.pUnit->Compile();
    return CompileUnit(entry);
}

int32_t CQY700Doc::CheckProgramList(const std::vector<ProgramEntry>& programs)
{
    // Counted first so that the joined list is allocated once.
    std::size_t count = 0;
    for (const ProgramEntry& entry : programs)
        if (entry.pUnit)
            count += entry.pUnit->m_lines.size();
    IlLines lines;
    lines.reserve(count);
    // Joined in project order, so the checker sees the programs as one continuous list.
    for (const ProgramEntry& entry : programs)
        if (entry.pUnit)
            lines.insert(lines.end(), entry.pUnit->m_lines.begin(), entry.pUnit->m_lines.end());
    const std::vector<IlError> errors = CheckLines(lines);

    CMainFrameState* frame = GetMainFrameState();
    // Stored before the verdict, since the loop below may return at the first error and
    // OnErrorCheck needs the whole list.
    if (frame)
        frame->m_errors = errors;
    const bool synced = frame && frame->m_bSyncedWithPlc;
    // 1 means nothing worse than warnings, 2 a double output while the frame is not marked as
    // synced with the PLC, 0 a real error. The loop goes on after setting 2, because a later error
    // must still turn the result into 0.
    int32_t result = 1;
    for (const IlError& error : errors) {
        if (!IsWarningCode(error.code))
            return 0;
        if (error.code == kIlDoubleOutput && !synced)
            result = 2;
    }
    return result;
}

void CQY700Doc::OnErrorCheck()
{
    OnCompileAll();
    if (!m_bAllCompiled)
        return;
    CheckProgramList(m_programs);
    const CMainFrameState* frame = GetMainFrameState();
    const std::vector<IlError> errors = frame ? frame->m_errors : std::vector<IlError>{};
    if (errors.empty()) {
        ShowMessage(LoadDocumentString(kStrNoErrorsFound));
        return;
    }
    std::vector<std::string> texts;
    const CResourceTexts* resources = CResourceTexts::GetInstance();
    for (const IlError& error : errors)
        texts.push_back(resources ? resources->FindBooleanErrStr(error.code) : std::string());
    if (m_pWindow)
        m_pWindow->ShowErrorList(texts);
}

// Without a current unit there is nothing to block a conversion, so the answer is 1.
int32_t CQY700Doc::CheckProgramConvertible()
{
    const CPlcProgram* unit = GetUnit(m_nCurProgram);
    if (!unit)
        return 1;
    return HoldsConversionBlocker(CheckLines(unit->m_lines)) ? 0 : 1;
}

// Names are appended to what the list already holds; the result, 0 when something is unallocated
// and 1 otherwise, reflects this call alone.
int32_t CQY700Doc::CollectUnallocatedIo(NameList& unallocated) const
{
    bool found = false;
    for (const std::string& name : CollectMergedUsedElements()) {
        if (name.size() < 2 || (name[0] != 'X' && name[0] != 'Y'))
            continue;
        // X and Y numbers are octal: X17 is 15 and X20 is 16. With a main input count of 16 and a
        // first input of 0, X17 is allocated and X20 needs a module.
        const std::optional<int64_t> number = platform::ParseInteger(std::string_view(name).substr(1), 8);
        if (!number)
            continue;
        const bool input = name[0] == 'X';
        const int64_t n = *number;
        const int64_t first = input ? MainFirstInput() : MainFirstOutput();
        const int64_t count = input ? MainInputCount() : MainOutputCount();
        bool allocated = false;
        // A number below the main unit's first is unallocated without the modules being asked.
        if (n >= first) {
            allocated = n <= count - 1;
            for (std::size_t m = 0; !allocated && m < m_modules.size(); ++m) {
                const ExpansionModule& module = m_modules[m];
                const int64_t from = input ? module.nInputFirst : module.nOutputFirst;
                const int64_t to = input ? module.nInputLast : module.nOutputLast;
                // Module ranges count from 1 while n counts from 0: a range 65 to 80 covers n from
                // 64 to 79, which is X100 to X117. Equal ends mean the module has no points of
                // this sort.
                allocated = from != to && from - 1 <= n && n <= to - 1;
            }
        }
        if (!allocated) {
            unallocated.push_back(name);
            found = true;
        }
    }
    return found ? 0 : 1;
}
