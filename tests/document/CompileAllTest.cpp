/*
 * Compiles and checks whole projects through a document whose window records its calls. Ladders
 * compile through a small replacement function, so the text of a line decides whether one fails,
 * and Add appends programs with chosen step counts and refused lines. The tests then call the
 * document and compare the result, the order of the window calls and the state left in the main
 * frame. The globals outlive a test, so SetUp resets them before programs are added.
 */
#include "DocumentFixture.h"

#include "ladder/LadderProgram.h"

namespace {

// Ladder units of these tests compile unless a line reads "FAIL"; they
// note whether the batch flag was set while they compiled.
int32_t g_batchSeen = -1;

int32_t CompileLadder(CPlcProgram& unit, CQY700Doc& doc)
{
    // CompileAll has cleared the flag again when it returns, so its value must be taken here,
    // inside the compile. If no ladder compiles, the -1 from SetUp stays.
    g_batchSeen = GetMainFrameState()->m_bBatchCompile;
    // This gives the batch something to put back: StopsAtTheFirstProgramThatFails sets the flag to
    // 1 and expects 1 afterwards.
    static_cast<CLadderProgram&>(unit).m_bShowElementComments = 0;  // a compile may redraw with others
    for (const IlLine& line : unit.m_lines)
        if (line.text == "FAIL") {
            doc.SetErrorText("broken rung");
            return 0;
        }
    return 1;
}

std::unique_ptr<CPlcProgram> CreateLadder(CQY700Doc&) { return std::make_unique<CLadderProgram>(); }
void SaveNothing(const CPlcProgram&, CByteWriter&) {}
bool LoadNothing(CPlcProgram&, CByteReader&, CQY700Doc&) { return true; }

// The initialisers are positional and must follow the field order of UnitKind. The object is
// static, so the pointer given to OverrideUnitKind stays valid after SetUp.
constexpr UnitKind kLadderKind = {CreateLadder, SaveNothing, LoadNothing, CompileLadder};

class CompileAllTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        OverrideUnitKind(kProgramLadder, &kLadderKind);
        m_doc = NewDocument(0, &m_window);  // 12 inputs, 8 outputs, 8000 steps
        m_window.calls.clear();
        g_bResetLadderTool = 0;
        g_batchSeen = -1;
    }

    // Appends a program of the kind with these statements (each of `steps`
    // steps); "!" before a statement marks it as refused by validation.
    CPlcProgram& Add(int32_t kind, std::initializer_list<std::string> statements, int32_t steps = 1)
    {
        // Position 99 lies past the end, and back() fetches the new program below, so the insert
        // has to put it last.
        m_doc->InsertProgramAt(99, "p" + std::to_string(m_doc->m_programs.size()), kind);
        m_doc->RenumberPrograms();
        CPlcProgram& unit = *m_doc->m_programs.back().pUnit;
        for (std::string statement : statements) {
            const bool refused = statement.starts_with("!");
            unit.AppendLine(kIlInstruction, steps, refused ? statement.substr(1) : statement);
            if (refused) {
                unit.m_lines.back().error = 1;
                // The cast is unchecked, so "!" fits only kinds whose unit is a CBooleanProgram;
                // the tests use it with instruction lists.
                static_cast<CBooleanProgram&>(unit).m_bHasErrors = 1;
            }
        }
        return unit;
    }

    std::vector<IlError> Errors() const { return m_frame.m_errors; }

    RecordingWindow m_window;
    std::unique_ptr<CQY700Doc> m_doc;
};

TEST_F(CompileAllTest, CapacityCountsEachProgramOnItsOwn)
{
    // Two statements of 3000 steps make 6000 here and 12000 together with the next program. Only a
    // sum over both would exceed the 8000 steps, so the compile succeeds.
    Add(kProgramIl, {"LD X000", "OUT Y000"}, 3000);
    Add(kProgramIl, {"LD X001", "OUT Y001"}, 3000);
    m_doc->SelectProgram(1);
    EXPECT_EQ(m_doc->CompileAll(), 1);
    EXPECT_EQ(m_window.focuses, 1);
    EXPECT_TRUE(m_window.calls.empty());  // an instruction list is its own compiled form
    EXPECT_EQ(g_bResetLadderTool, 1);
    EXPECT_EQ(m_frame.m_bBatchCompile, 0);

    Add(kProgramIl, {"LD X002", "OUT Y002", "END"}, 2667);  // 8001 steps
    m_window.calls.clear();
    EXPECT_EQ(m_doc->CompileAll(), 0);
    EXPECT_EQ(m_window.calls, (std::vector<std::string>{"message 工程大于PLC容量!"}));
    EXPECT_EQ(m_frame.m_bBatchCompile, 0);
}

TEST_F(CompileAllTest, ACompiledLadderInViewIsDrawnAgainWithoutItsSelection)
{
    Add(kProgramIl, {"LD X000", "OUT Y000"});
    Add(kProgramLadder, {"LD X000"});
    m_doc->SelectProgram(1);
    EXPECT_EQ(m_doc->CompileAll(), 1);
    // Both cancels come before the redraw. When a later program fails, as in the next test, one
    // cancel is recorded and no redraw.
    EXPECT_EQ(m_window.calls,
              (std::vector<std::string>{"cancel ladder selection", "cancel ladder selection", "redraw"}));
}

TEST_F(CompileAllTest, StopsAtTheFirstProgramThatFails)
{
    Add(kProgramLadder, {"LD X000"});
    static_cast<CLadderProgram&>(*m_doc->GetUnit(0)).m_bShowElementComments = 1;
    Add(kProgramIl, {"LD X000", "!OUT Q9", "!OUT Q8"});
    m_doc->m_programs[1].pUnit->m_lines.insert(m_doc->m_programs[1].pUnit->m_lines.begin(),
                                               IlLine{-1, kIlLineComment, "*note", 0});
    m_doc->SelectProgram(0);
    EXPECT_EQ(m_doc->CompileAll(), 0);
    EXPECT_EQ(g_batchSeen, 1);  // the ladder before it compiled, in the batch
    EXPECT_EQ(static_cast<CLadderProgram&>(*m_doc->GetUnit(0)).m_bShowElementComments, 1);
    EXPECT_EQ(m_doc->m_nCurProgram, 1);
    EXPECT_EQ(m_frame.m_nCurProgram, 1);
    EXPECT_EQ(m_window.calls, (std::vector<std::string>{"cancel ladder selection", "select 1", "tree item", "line 2"}));
    EXPECT_EQ(m_frame.m_bBatchCompile, 0);
}

TEST_F(CompileAllTest, AFailedLadderIsShownByTheCompileCommand)
{
    Add(kProgramIl, {"LD X000", "OUT Y000"});
    Add(kProgramLadder, {"FAIL"});
    // If the batch went on after the failed ladder, this refused line would be reported too; the
    // expected calls end at program 1.
    Add(kProgramIl, {"!OUT Q9"});
    EXPECT_EQ(m_doc->CompileAll(), 0);
    EXPECT_EQ(m_window.calls, (std::vector<std::string>{"select 1", "tree item", "compile 1"}));
    EXPECT_EQ(m_doc->m_strCompileError, "broken rung");
    EXPECT_EQ(m_frame.m_bBatchCompile, 0);

    m_doc->SelectProgram(1);
    EXPECT_EQ(m_doc->CompileCurrentProgram(), 0);
    m_doc->SelectProgram(0);
    EXPECT_EQ(m_doc->CompileCurrentProgram(), 1);
}

TEST_F(CompileAllTest, ListCheckTellsWarningsFromErrors)
{
    struct Case {
        std::vector<std::string> statements;
        int32_t synced;
        int32_t result;
    };
    // Result 0 means an error, 2 a warning and 1 neither. The second and third rows differ only in
    // the synced flag, which silences the warning. MPP without an earlier MPS pops an empty branch
    // stack.
    const Case cases[] = {
        {{"LD X000", "OUT Y000", "END"}, 0, 1},                                   // nothing
        {{"LD X000", "OUT Y000", "LD X001", "OUT Y000", "END"}, 0, 2},           // double output
        {{"LD X000", "OUT Y000", "LD X001", "OUT Y000", "END"}, 1, 1},           // the same, as in the PLC
        {{"LD X000", "OUT C235 K100", "OUT C241 K100", "END"}, 0, 1},            // high-speed input twice
        {{"LD X000", "MPP", "OUT Y000", "END"}, 0, 0},                            // a branch-stack error
    };
    for (const Case& c : cases) {
        CPlcProgram unit;
        for (const std::string& statement : c.statements)
            unit.AppendLine(kIlInstruction, 1, statement);
        m_frame.m_bSyncedWithPlc = c.synced;
        const auto shared = std::make_shared<CPlcProgram>(unit);
        EXPECT_EQ(m_doc->CheckProgramList({ProgramEntry{kProgramIl, shared, "a", 0}}), c.result)
            << c.statements[1] << " synced " << c.synced;
    }
}

TEST_F(CompileAllTest, ListCheckPositionsCountAcrossPrograms)
{
    Add(kProgramIl, {"LD X000", "OUT Y000"});
    Add(kProgramIl, {"LD X001", "OUT Y000", "END"});
    EXPECT_EQ(m_doc->CheckProgramList(m_doc->m_programs), 2);
    // The first program holds positions 0 and 1 and the second starts at 2, so its OUT Y000 is 3.
    // The later of the two outputs is reported.
    EXPECT_EQ(Errors(), (std::vector<IlError>{{kIlDoubleOutput, 3}}));

    // The error check lists the texts; a clean project says so.
    m_window.calls.clear();
    m_doc->OnErrorCheck();
    EXPECT_EQ(m_window.calls, (std::vector<std::string>{"errors [双线圈输出!]"}));
    m_doc->m_programs[1].pUnit->m_lines[1].text = "OUT Y001";
    m_window.calls.clear();
    m_doc->OnErrorCheck();
    EXPECT_EQ(m_window.calls, (std::vector<std::string>{"message 未发现错误!"}));
}

TEST_F(CompileAllTest, UnallocatedInputsAndOutputs)
{
    struct Case {
        std::vector<int32_t> modules;
        std::string statement;
        std::vector<std::string> unallocated;
    };
    // Device numbers are octal: 12 inputs are X000 to X013, so X014 is the first one missing.
    // K4X000 covers four groups of four bits, X000 to X017, and the last four of them are missing.
    const Case cases[] = {
        {{}, "LD X013", {}},
        {{}, "LD X014", {"X014"}},
        {{}, "MOV K4X000 D0", {"X014", "X015", "X016", "X017"}},  // through the covered list
        {{0}, "LD X020", {}},
        {{0}, "LD X040", {"X040"}},
        {{0}, "OUT Y010", {"Y010"}},
        {{3}, "OUT Y017", {}},
        {{3, 1}, "OUT Y037", {}},
        {{3, 1}, "OUT Y040", {"Y040"}},
    };
    for (const Case& c : cases) {
        auto doc = NewDocument(0);
        for (int32_t kind : c.modules)
            doc->InsertModule(static_cast<int32_t>(doc->m_modules.size()), kind);
        doc->InsertProgramAt(0, "main", kProgramIl);
        doc->GetUnit(0)->AppendLine(kIlInstruction, 1, c.statement);
        NameList unallocated;
        EXPECT_EQ(doc->CollectUnallocatedIo(unallocated), c.unallocated.empty() ? 1 : 0) << c.statement;
        EXPECT_EQ(unallocated, c.unallocated) << c.statement;
    }
}

TEST_F(CompileAllTest, CommandsEnabledOutsideSyncUpdate)
{
    EXPECT_FALSE(m_doc->OnUpdateCmdCompileAll());  // no program yet
    Add(kProgramIl, {"LD X000"});
    EXPECT_TRUE(m_doc->OnUpdateCmdCompileAll());
    EXPECT_TRUE(m_doc->OnUpdateErrorCheck(false));
    EXPECT_FALSE(m_doc->OnUpdateErrorCheck(true));
    m_doc->m_bSyncUpdate = 1;
    EXPECT_FALSE(m_doc->OnUpdateCmdCompileAll());
    EXPECT_FALSE(m_doc->OnUpdateErrorCheck(false));
}

TEST_F(CompileAllTest, ConvertibleUnlessTheCheckFindsBlockers)
{
    Add(kProgramIl, {"LD X000", "OUT Y000", "END"});
    Add(kProgramIl, {"LD X000", "!OUT Q1", "END"});
    // The refused line stands in program 1, yet program 0 passes: the check looks at the selected
    // program, not at the whole project.
    m_doc->SelectProgram(0);
    EXPECT_EQ(m_doc->CheckProgramConvertible(), 1);
    m_doc->SelectProgram(1);
    EXPECT_EQ(m_doc->CheckProgramConvertible(), 0);
}

} // namespace
