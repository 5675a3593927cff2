// Sync update against the fake PLC: the compare of the PLC's program with
// the project, the mode switched on and off, the in-place writes each
// followed by a compare, and the save to flash.

#include "TransferFixture.h"

#include "link/LinkTexts.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "link/SyncUpdate.h"

#include <algorithm>

namespace {

// Drives a project document, the frame and a fake PLC through sync update, then checks three
// things: the requests logged, the messages shown and the program read back. Most tests begin with
// Synced, which writes a program, compares it and leaves the mode on with an empty log. From there
// a test sends a hand-made Plan through SendSyncUpdate, or edits ladder cells and lets OnCompile
// work out the write. PlcStatements then reads the PLC back through the compare. That read logs
// requests of its own, so requests must be counted before it.
class SyncUpdateTest : public TransferTest {
protected:
    // A descriptor of the PLC's program table: flags and steps.
    void SetDescriptor(std::size_t block, uint8_t flags, uint16_t steps) {
        // A descriptor takes 16 words. The first holds the flags in its high byte and the upper
        // step byte in its low byte; the second holds the lower step byte in its high byte. For
        // flags 0x01 and 10000 steps (0x2710) the words are 0x0127 and 0x1000.
        const auto at = static_cast<uint16_t>(kWordBlockHeaders + 16 * block);
        plc.SetWord(at, static_cast<uint16_t>(flags << 8 | steps >> 8));
        plc.SetWord(static_cast<uint16_t>(at + 1), static_cast<uint16_t>((steps & 0xFF) << 8));
    }
    // The length comes from the parser the document code also uses, so expected sizes follow the
    // real encoding. The unit is code words, not bytes.
    static int32_t Steps(const char* statement) {
        uint8_t code[256];
        return CBooleanParser::GetInstance()->StatementToCode(statement, code, sizeof code);
    }
    // A project of one program written to the PLC, compared, sync update on.
    CQY700Doc& Synced(const std::vector<std::string>& statements, bool ascii = false) {
        // The order matters: the link must be up before the write, and the write must precede the
        // compare, which records the program length in m_anPlcProgramLengths. The fixture's docs
        // list owns the returned document until TearDown.
        CQY700Doc& doc = NewDocument();
        ConnectDirectly(ascii);
        AddProgram(doc, "main", IlUnit(statements));
        doc.SelectProgram(0);
        doc.m_programsToWrite = doc.m_programs;
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void. A failure here lets the test run on.
        EXPECT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
        IlLines lines;
        int32_t flag = 0;
        EXPECT_EQ(doc.CompareProgramWithPlc(lines, flag), 1) << Utf8(doc.m_strLinkStatus);
        doc.m_bSyncUpdate = 1;
        // With the setup's own requests gone, a test can count its writes from zero or require an
        // empty log.
        plc.ClearLog();
        return doc;
    }
    // What the PLC holds now, as the compare reads it.
    std::vector<std::string> PlcStatements(CQY700Doc& doc) {
        IlLines lines;
        int32_t flag = 0;
        EXPECT_EQ(doc.CompareProgramWithPlc(lines, flag), 1) << Utf8(doc.m_strLinkStatus);
        std::vector<std::string> texts;
        for (const IlLine& line : lines) {
            texts.push_back(line.text);
        }
        return texts;
    }
    // Every cell of the text gets the other, its row marked edited.
    static void EditCells(CLadderProgram& unit, const std::string& from, const std::string& to) {
        // FinishRowEdit is what marks the row for the next compile; changing the text alone would
        // leave m_compileRanges without it. A row with two matching cells is marked twice.
        for (const std::unique_ptr<CLadderRung>& rung : unit.m_rungs) {
            for (CLadderCell& cell : rung->m_cells) {
                if (cell.m_strText == from) {
                    cell.m_strText = to;
                    unit.FinishRowEdit(rung->m_nRow, CLadderProgram::kEditCellChanged);
                }
            }
        }
    }
    // The step counts from the start of program memory, so a plan fits the first program. The new
    // table size is the caller's sum: replacing 1 step of 5 by 3 gives 5 - 1 + 3 = 7. nSent is
    // added up from the encoded statements, and some tests overwrite it afterwards to make a plan
    // that contradicts itself.
    static PlcInPlaceWrite Plan(uint32_t step, int32_t replaced, std::vector<std::string> statements,
                               int32_t newSize) {
        PlcInPlaceWrite plan;
        plan.nAddress = kWordProgramMemory + step;
        plan.nReplaced = replaced;
        plan.statements = std::move(statements);
        for (const std::string& statement : plan.statements) {
            plan.nSent += Steps(statement.c_str());
        }
        plan.nNewTableSize = newSize;
        return plan;
    }
};

TEST_F(SyncUpdateTest, CompareReadsTheBlockCountAsThePlcMeansIt) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    struct Case {
        uint16_t word;
        int32_t blocks;  // descriptors read, or -1 refused
        int32_t text;
    };
    // From 16 to 23 the count is the word less 16, so 17 means one block and 23 means seven. The
    // values just outside, 15 and 24, are refused with different messages, and 9 shares the
    // message of 15.
    const Case cases[] = {{16, 0, 0}, {17, 1, 0}, {23, 7, 0}, {9, -1, 61502}, {15, -1, 61502}, {24, -1, 61496}};
    for (const Case& c : cases) {
        plc.SetWord(kWordBlockCount, c.word);
        plc.ClearLog();
        IlLines lines;
        int32_t flag = 0;
        const int32_t result = doc.CompareProgramWithPlc(lines, flag);
        const std::vector<FakePlcRequest> log = plc.Log();
        // Bytes 2 and 3 of a request are its address. The filter takes 0xF000 to 0xF07F, which is
        // 128 words or eight descriptors of 16, so other system reads are not counted.
        const std::size_t descriptors = std::count_if(log.begin(), log.end(), [](const FakePlcRequest& r) {
            return r.frame[1] == kFnReadSystem && r.frame[2] == 0xF0 && r.frame[3] < 0x80;
        });
        if (c.blocks < 0) {
            EXPECT_EQ(result, 0) << c.word;
            EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(c.text)) << c.word;
            // A refused count must be noticed before a session is opened, so there is none to
            // close either.
            EXPECT_TRUE(Requests(kFnSessionStart).empty()) << c.word;
        } else {
            EXPECT_EQ(result, 1) << c.word;
            EXPECT_EQ(descriptors, static_cast<std::size_t>(c.blocks)) << c.word;
            EXPECT_EQ(Requests(kFnSessionEnd).size(), 1u) << c.word;
            EXPECT_TRUE(lines.empty());
        }
    }
    EXPECT_FALSE(progress.shown);
}

// The step counts are chosen around the largest piece of 120 steps: 240 divides into two full
// pieces with no empty third one, and 50 goes out as a single short piece. A new block starts a
// new piece, so the 50 are not joined to the block before.
TEST_F(SyncUpdateTest, CompareReadsWholePiecesAndTheRemainder) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    // NOP is the code word 0: 240 and 50 of them.
    plc.SetWord(kWordBlockCount, 2);
    SetDescriptor(0, 0x01, 240);
    SetDescriptor(1, 0x03, 50);
    IlLines lines;
    int32_t flag = 0;
    ASSERT_EQ(doc.CompareProgramWithPlc(lines, flag), 1) << Utf8(doc.m_strLinkStatus);
    std::vector<uint8_t> counts;
    for (const std::vector<uint8_t>& request : Requests(kFnReadProgram)) {
        // Byte 5 of a program read carries the number of steps asked for.
        counts.push_back(request[5]);
    }
    EXPECT_EQ(counts, (std::vector<uint8_t>{120, 120, 50}));
    // One line per NOP, from both blocks in one list: 240 + 50 = 290.
    EXPECT_EQ(lines.size(), 290u);
    EXPECT_EQ(lines.front(), (IlLine{1, kIlInstruction, "NOP", 0}));
    EXPECT_EQ(doc.m_anPlcProgramLengths[0], 240);
    EXPECT_EQ(doc.m_anPlcProgramLengths[1], 50);
    EXPECT_EQ(flag, 1);  // block 1's flags have both low bits

    // Blocks past the PLC's 32 KiB of program memory are refused.
    SetDescriptor(0, 0x01, 10000);
    // Either block fits alone, but together they are 17000 steps, or 34000 bytes, against a limit
    // of 32768. This shows that the check works on the sum.
    SetDescriptor(1, 0x01, 7000);
    plc.ClearLog();
    lines.clear();
    EXPECT_EQ(doc.CompareProgramWithPlc(lines, flag), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61538));
    EXPECT_TRUE(Requests(kFnSessionEnd).empty());

    // Code that decodes to nothing.
    plc.SetWord(kWordBlockCount, 1);
    SetDescriptor(0, 0x01, 2);
    plc.SetWord(kWordProgramMemory, 0xC000);
    lines.clear();
    EXPECT_EQ(doc.CompareProgramWithPlc(lines, flag), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61493));
}

// Whitespace is forgiven at the ends of a text and nowhere else: a doubled blank inside makes the
// lines differ. The step counts must match even where the texts do, and a list that is merely the
// beginning of the other is not equal.
TEST_F(SyncUpdateTest, LinesAreEqualByStepsAndTrimmedText) {
    const IlLines plcLines = {{1, kIlInstruction, "LD X000", 0}, {1, kIlInstruction, "OUT Y000", 0}};
    EXPECT_TRUE(SameProgramLines(plcLines, {{1, kIlInstruction, " LD X000\t", 0}, {1, kIlInstruction, "OUT Y000", 0}}));
    EXPECT_FALSE(SameProgramLines(plcLines, {{1, kIlInstruction, "LD X000", 0}, {3, kIlInstruction, "OUT Y000", 0}}));
    EXPECT_FALSE(SameProgramLines(plcLines, {{1, kIlInstruction, "LD  X000", 0}, {1, kIlInstruction, "OUT Y000", 0}}));
    EXPECT_FALSE(SameProgramLines(plcLines, {plcLines[0]}));
}

TEST_F(SyncUpdateTest, SwitchingOnComparesAndAsksOnlyWhenTheProgramsDiffer) {
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "END"});
    // OnSyncUpdate toggles the mode. Synced leaves it on, so without this line the call would
    // switch it off and offer the flash copy.
    doc.m_bSyncUpdate = 0;
    script.answers = {PromptAnswer::Yes};
    frame.OnSyncUpdate();
    EXPECT_EQ(doc.m_bSyncUpdate, 1);
    // One question means that the compare found no difference; a second one, 61583, appears below
    // when it does.
    EXPECT_EQ(script.questions, (std::vector<std::string>{Text(61582)}));
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(linkScript.asked, (std::vector<std::string>{"app instructions"}));
    EXPECT_EQ(doc.m_anPlcProgramLengths[0], 3);

    // The PLC's program changed behind the project's back: Cancel ends it.
    plc.SetWord(kWordProgramMemory + 1, plc.Word(kWordProgramMemory));
    doc.m_bSyncUpdate = 0;
    script.questions.clear();
    // The first answer goes to the question that starts the switch, the second to the one about
    // the difference. Answers are used up in the order asked.
    script.answers = {PromptAnswer::Yes, PromptAnswer::Cancel};
    frame.OnSyncUpdate();
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    EXPECT_EQ(script.questions, (std::vector<std::string>{Text(61582), Text(61583)}));

    // OK reads the PLC's program into the project and keeps the mode on.
    linkScript.readSelection = [](CReadSelectDlg& dialog) {
        // Ticks the program part with its children and unticks the other parts, so the read brings
        // in programs and leaves the rest of the project out.
        for (const std::unique_ptr<TreeItem>& part : dialog.Root()->children) {
            dialog.m_tree.SetCheck(part.get(), part->nData == kItemProgram);
            for (const std::unique_ptr<TreeItem>& child : part->children) {
                dialog.m_tree.SetCheck(child.get(), part->nData == kItemProgram);
            }
        }
        return true;
    };
    script.questions.clear();
    script.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    frame.OnSyncUpdate();
    // The checks go through frame.m_pDoc from here on, so they hold for whichever document the
    // read leaves on the frame. The doc reference is not used again.
    ASSERT_NE(frame.m_pDoc, nullptr);
    EXPECT_EQ(frame.m_pDoc->m_bSyncUpdate, 1);
    // Word 1 of the PLC was overwritten with a copy of word 0, so OUT Y000 now reads back as a
    // second LD X000. The length is still 3 steps; the code alone gave the difference away.
    EXPECT_EQ(Statements(*frame.m_pDoc->m_programs[0].pUnit), (std::vector<std::string>{"LD X000", "LD X000", "END"}));
    EXPECT_EQ(frame.m_pDoc->m_anPlcProgramLengths[0], 3);

    // A cancelled instruction list leaves it off and asks nothing.
    frame.m_pDoc->m_bSyncUpdate = 0;
    linkScript.appInstructionListOk = false;
    script.questions.clear();
    frame.OnSyncUpdate();
    EXPECT_EQ(frame.m_pDoc->m_bSyncUpdate, 0);
    EXPECT_TRUE(script.questions.empty());
}

// OnUpdateSyncUpdate has a side effect: where the mode may not be used it returns false and also
// clears m_bSyncUpdate. Three conditions are tested one at a time: a ladder program, a model
// outside the JQX line, and a connection.
TEST_F(SyncUpdateTest, TheRuleEndsTheModeWhereItDoesNotApply) {
    CQY700Doc& doc = NewDocument();
    AddProgram(doc, "main", IlUnit({"LD X000", "OUT Y000", "END"}));
    doc.SelectProgram(0);
    frame.m_nCurProgram = 0;
    ConnectDirectly();
    doc.m_bSyncUpdate = 1;
    EXPECT_FALSE(frame.OnUpdateSyncUpdate());  // an instruction-list program
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    ASSERT_EQ(doc.ConvertIlToLadder(), 1);
    // The result tells whether the command is available, not whether the mode is on: it is true
    // here although the call above cleared the mode.
    EXPECT_TRUE(frame.OnUpdateSyncUpdate());
    // Set again so that the next refusal has something to clear.
    doc.m_bSyncUpdate = 1;
    frame.m_bJQXModel = 1;
    EXPECT_FALSE(frame.OnUpdateSyncUpdate());
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    frame.m_bJQXModel = 0;
    frame.m_bConnected = 0;
    EXPECT_FALSE(frame.OnUpdateSyncUpdate());
}

TEST_F(SyncUpdateTest, AWriteOfEqualLengthLeavesTheTableAlone) {
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"});
    // One step out and one step in at step 2 keeps the size at 5, so the table entry is already
    // right.
    ASSERT_TRUE(frame.SendSyncUpdate(Plan(2, 1, {"LD X002"}, 5)));
    EXPECT_TRUE(Requests(kFnWriteSystem).empty());
    EXPECT_TRUE(Requests(kFnReadSystem).size() <= 2u);  // the password level and state only
    const std::vector<std::vector<uint8_t>> writes = Requests(kFnWriteInPlace);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0][5], 1);  // replaced
    EXPECT_EQ(writes[0][7], 1);  // sent
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61689)}));
    // Read last, because this compare adds system reads and would spoil the counts above.
    EXPECT_EQ(PlcStatements(doc), (std::vector<std::string>{"LD X000", "OUT Y000", "LD X002", "OUT Y001", "END"}));
    EXPECT_EQ(doc.m_bSyncUpdate, 1);
    EXPECT_FALSE(progress.shown);
}

TEST_F(SyncUpdateTest, AShorterSpanIsFilledWithNops) {
    // The length is asked of the parser instead of written down, so the test holds for whatever
    // number of steps the statement takes, as long as it is more than one.
    const int32_t mov = Steps("MOV K5 D0");
    ASSERT_GT(mov, 1);
    CQY700Doc& doc = Synced({"LD X000", "MOV K5 D0", "END"});
    std::vector<std::string> statements = {"OUT Y000"};
    statements.insert(statements.end(), static_cast<std::size_t>(mov - 1), "NOP");
    // The size stays 2 + mov: LD and END take one step each, and the NOPs fill what OUT Y000
    // leaves free of the old span.
    ASSERT_TRUE(frame.SendSyncUpdate(Plan(1, mov, statements, 2 + mov)));
    const std::vector<std::vector<uint8_t>> writes = Requests(kFnWriteInPlace);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0][5], mov);
    EXPECT_EQ(writes[0][7], mov);
    // NOP is the code word 0: the filled steps go as the bare session byte.
    const int session = 0x5B & 0x3C;
    // Step k lies in bytes 9 + 2k and 10 + 2k of the request. The loop begins at 1 because step 0
    // is OUT Y000, whose code is not zero. With the fixture's random byte 0x5B the session byte is
    // 0x5B & 0x3C = 0x18.
    for (int32_t k = 1; k < mov; ++k) {
        EXPECT_EQ(writes[0][9 + 2 * k], session);
        EXPECT_EQ(writes[0][10 + 2 * k], session);
    }
    std::vector<std::string> expected = {"LD X000", "OUT Y000"};
    expected.insert(expected.end(), static_cast<std::size_t>(mov - 1), "NOP");
    expected.push_back("END");
    EXPECT_EQ(PlcStatements(doc), expected);
}

TEST_F(SyncUpdateTest, AGrowthRaisesTheTableEntryAndReplacesLessThanItSends) {
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"});
    // LD X001 is sent again with the two new steps behind it, so 1 step is replaced by 3 and the
    // size goes from 5 to 7. OUT Y001 is not sent; the PLC has to move it up itself.
    ASSERT_TRUE(frame.SendSyncUpdate(Plan(2, 1, {"LD X001", "AND X002", "OR X003"}, 7)));
    const std::vector<std::vector<uint8_t>> writes = Requests(kFnWriteInPlace);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0][5], 1);
    EXPECT_EQ(writes[0][7], 3);
    ASSERT_EQ(Requests(kFnWriteSystem).size(), 1u);
    // The step count is split over two words: its upper byte, 0 here, is the low byte of the
    // first, and its lower byte, 7, is the high byte of the second.
    EXPECT_EQ(plc.Word(kWordBlockHeaders) & 0xFF, 0);
    EXPECT_EQ(plc.Word(kWordBlockHeaders + 1) >> 8, 7);
    // The table goes before the code.
    const std::vector<uint8_t> functions = plc.Functions();
    EXPECT_LT(std::find(functions.begin(), functions.end(), kFnWriteSystem) - functions.begin(),
              std::find(functions.begin(), functions.end(), kFnWriteInPlace) - functions.begin());
    EXPECT_EQ(doc.m_anPlcProgramLengths[0], 7);
    EXPECT_EQ(PlcStatements(doc),
              (std::vector<std::string>{"LD X000", "OUT Y000", "LD X001", "AND X002", "OR X003", "OUT Y001", "END"}));
}

TEST_F(SyncUpdateTest, AFailedCodeWriteKeepsTheSizeAndEndsTheMode) {
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "END"});
    // The fault is tied to the in-place write, so requests with other functions are still answered
    // and the failure falls exactly on the code.
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kFnWriteInPlace);
    EXPECT_FALSE(frame.SendSyncUpdate(Plan(1, 1, {"OUT Y000", "OUT Y001"}, 4)));
    // The recorded length may change only after the code has arrived. The plan asked for 4 steps,
    // but the project must go on counting 3.
    EXPECT_EQ(doc.m_anPlcProgramLengths[0], 3);
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    // The compile that sent it shows why.
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61459));
    EXPECT_TRUE(Requests(kFnSessionEnd).empty());
    EXPECT_FALSE(progress.shown);
}

// A plan is checked in full before anything goes out. The three bad ones are a step count that the
// statements do not encode to, a count one above the limit of 120, and a statement the parser does
// not know.
TEST_F(SyncUpdateTest, WritesThatCannotBeMadeSendNothing) {
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "END"});
    struct Case {
        PlcInPlaceWrite plan;
        int32_t text;
    };
    std::vector<Case> cases;
    cases.push_back({Plan(1, 1, {"OUT Y000"}, 3), 0});
    cases.back().plan.nSent = 2;  // the statements encode to one step
    cases.push_back({Plan(1, 1, {"OUT Y000"}, 3), 0});
    cases.back().plan.nSent = 121;
    cases.back().plan.nReplaced = 121;
    cases.push_back({Plan(1, 1, {"FOO X0"}, 3), 62772});
    // Set by hand, since a statement that does not parse gives no usable length. With 1 the plan
    // looks sound and the refusal comes from the statement itself.
    cases.back().plan.nSent = 1;
    for (Case& c : cases) {
        // A refused plan ends the mode, so it must be on again for the next case to show the same.
        doc.m_bSyncUpdate = 1;
        doc.m_strLinkStatus.clear();
        EXPECT_FALSE(frame.SendSyncUpdate(c.plan));
        EXPECT_EQ(doc.m_bSyncUpdate, 0);
        EXPECT_FALSE(doc.m_strLinkStatus.empty());
        // This message contains the rejected statement, so the test searches for that part. For
        // the cases with text 0 it is enough that some status is set.
        if (c.text == 62772) {
            EXPECT_NE(Utf8(doc.m_strLinkStatus).find("FOO X0"), std::string::npos);
        }
        // The log is not cleared between the cases, so it has to stay empty over the whole loop.
        EXPECT_TRUE(plc.Log().empty());
    }
}

// An ASCII exchange holds fewer steps than the 120 of a binary one. 19 steps pass and 20 are
// refused with nothing sent, so the write is not split over two exchanges.
TEST_F(SyncUpdateTest, AsciiCarriesNineteenStepsInOneExchange) {
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "END"}, true);
    const std::vector<std::string> nineteen(19, "NOP");
    PlcInPlaceWrite plan = Plan(1, 1, nineteen, 3 + 18);
    ASSERT_TRUE(frame.SendSyncUpdate(plan)) << testing::PrintToString(script.messages);
    EXPECT_EQ(Requests(kFnWriteInPlace).size(), 1u);

    plc.ClearLog();
    doc.m_bSyncUpdate = 1;
    script.messages.clear();
    // The size follows from the first write: 3 - 1 + 19 = 21 steps, then 21 - 1 + 20 = 40.
    plan = Plan(1, 1, std::vector<std::string>(20, "NOP"), 3 + 18 + 19);
    EXPECT_FALSE(frame.SendSyncUpdate(plan));
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(63769));
    EXPECT_TRUE(plc.Log().empty());
}

// F4 in sync mode: the ladder program's edited network goes straight into
// the PLC, filled with NOPs when it shrank and with the table entry raised
// when it grew; the PLC then holds what the project compiled.
TEST_F(SyncUpdateTest, CompilingAnEditedLadderNetworkWritesItIntoThePlc) {
    struct Case {
        const char* from;  // the text of the cell edited
        const char* to;
        std::vector<std::string> plc;  // what the PLC holds afterwards
    };
    // OUT T0 K10 takes 3 steps and OUT Y001 takes 1. The first case keeps the length of 7; the
    // second leaves 2 steps free, which become NOPs, so it stays at 7 too; the third needs 2 steps
    // more and ends at 9.
    const Case cases[] = {
        {"X001", "X002", {"LD X000", "OUT Y000", "LD X002", "OUT T0 K10", "END"}},
        {"T0 K10", "Y001", {"LD X000", "OUT Y000", "LD X001", "OUT Y001", "NOP", "NOP", "END"}},
        {"Y000", "T1 K20", {"LD X000", "OUT T1 K20", "LD X001", "OUT T0 K10", "END"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "LD X001", "OUT T0 K10", "END"});
        ASSERT_EQ(doc.ConvertIlToLadder(), 1) << Utf8(doc.m_strCompileError);
        // A full compile before the edit gives the baseline. The edit then marks just its own
        // network, which is what OnCompile can send in place.
        doc.OnCompileAll();
        CLadderProgram* unit = doc.GetCurrentLadderProgram();
        ASSERT_NE(unit, nullptr);
        CLadderCell* edited = nullptr;
        int32_t row = -1;
        for (const std::unique_ptr<CLadderRung>& rung : unit->m_rungs) {
            for (CLadderCell& cell : rung->m_cells) {
                // Stops at the first match, so one cell is edited. The pointer stays good because
                // no cell is added or removed before it is used.
                if (edited == nullptr && cell.m_strText == c.from) {
                    edited = &cell;
                    row = rung->m_nRow;
                }
            }
        }
        ASSERT_NE(edited, nullptr);
        edited->m_strText = c.to;
        unit->FinishRowEdit(row, CLadderProgram::kEditCellChanged);
        ASSERT_FALSE(unit->m_compileRanges.empty());
        const int32_t before = doc.m_anPlcProgramLengths[0];
        // OnCompile acts on the kind of editor in front, so the ladder has to be named before the
        // call.
        frame.m_nEditorKind = kEditorLadder;
        frame.OnCompile();
        EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61689)}));
        EXPECT_EQ(Requests(kFnWriteInPlace).size(), 1u);
        EXPECT_EQ(doc.m_bSyncUpdate, 1);
        EXPECT_EQ(PlcStatements(doc), c.plc);
        int32_t steps = 0;
        for (const std::string& statement : c.plc) {
            steps += Steps(statement.c_str());
        }
        EXPECT_EQ(doc.m_anPlcProgramLengths[0], steps);
        EXPECT_EQ(steps > before, c.to[0] == 'T') << "only the timer coil grows the program";
        // The script outlives the pass, and the next case again expects exactly one message.
        script.messages.clear();
    }
}

// A write the PLC does not answer: the compile's message comes before the
// ladder is redrawn.
TEST_F(SyncUpdateTest, AFailedWriteShowsItsMessageBeforeTheLadderIsRedrawn) {
    class OrderedPrompts : public ScriptedPrompts {
    public:
        explicit OrderedPrompts(std::vector<std::string>& calls) : m_calls(calls) {}
        void ShowMessage(const std::string& text, const std::string& caption) override {
            // The base class runs first, so that messages.back() is the message just shown. The
            // entry goes into the list where the frame notes its redraws, which puts both kinds of
            // event in one order.
            ScriptedPrompts::ShowMessage(text, caption);
            m_calls.push_back("message " + messages.back());
        }

    private:
        std::vector<std::string>& m_calls;
    };
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"});
    ASSERT_EQ(doc.ConvertIlToLadder(), 1) << Utf8(doc.m_strCompileError);
    doc.OnCompileAll();
    CLadderProgram* unit = doc.GetCurrentLadderProgram();
    ASSERT_NE(unit, nullptr);
    EditCells(*unit, "X001", "X002");
    ASSERT_FALSE(unit->m_compileRanges.empty());
    OrderedPrompts ordered(frame.calls);
    frame.SetPrompts(&ordered);
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kFnWriteInPlace);
    frame.m_nEditorKind = kEditorLadder;
    // Drops the redraws of the setup, which would otherwise come before the message and fail the
    // comparison.
    frame.calls.clear();
    frame.OnCompile();
    // The local prompts object is destroyed at the end of the test, before TearDown runs, so the
    // frame must not keep pointing to it.
    frame.SetPrompts(&script);
    const std::vector<std::string>& calls = frame.calls;
    const auto message = std::find(calls.begin(), calls.end(), "message " + Text(61459));
    ASSERT_NE(message, calls.end()) << testing::PrintToString(calls);
    EXPECT_LT(message - calls.begin(), std::find(calls.begin(), calls.end(), "redraw") - calls.begin())
        << testing::PrintToString(calls);
    // Needed besides the check above: without any redraw the search there would return the end of
    // the list, and the message would still count as earlier.
    EXPECT_NE(std::find(message, calls.end(), "redraw"), calls.end());
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
}

// More changed steps than one write carries: the mode ends with its
// message and nothing more, no question, no stop and no flash copy.
TEST_F(SyncUpdateTest, ACompileOfMoreThan120ChangedStepsOnlyEndsTheMode) {
    std::vector<std::string> statements;
    // 61 pairs make 122 steps. Editing X000 touches all the pairs, so the changed span is just
    // over the 120 one write can carry.
    for (int i = 0; i < 61; ++i) {
        statements.insert(statements.end(), {"LD X000", "OUT Y000"});
    }
    statements.push_back("END");
    CQY700Doc& doc = Synced(statements);
    plc.SetVersion(20);
    // The PLC runs, and its version is above the 12 that can save to flash. An unwanted flash
    // offer would therefore show up as a question or a stop.
    plc.SetRunState('R');
    ASSERT_EQ(doc.ConvertIlToLadder(), 1) << Utf8(doc.m_strCompileError);
    doc.OnCompileAll();
    CLadderProgram* unit = doc.GetCurrentLadderProgram();
    ASSERT_NE(unit, nullptr);
    EditCells(*unit, "X000", "X001");
    plc.ClearLog();
    frame.m_nEditorKind = kEditorLadder;
    frame.OnCompile();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61588)}));
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    EXPECT_TRUE(script.questions.empty());
    EXPECT_TRUE(plc.Log().empty());
    EXPECT_EQ(plc.RunState(), 'R');
}

// A write that fails ends the update there: the compile says why, once,
// and sends nothing more.
TEST_F(SyncUpdateTest, ACompileWhoseWriteFailsReportsItOnce) {
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"});
    ASSERT_EQ(doc.ConvertIlToLadder(), 1) << Utf8(doc.m_strCompileError);
    doc.OnCompileAll();
    CLadderProgram* unit = doc.GetCurrentLadderProgram();
    ASSERT_NE(unit, nullptr);
    EditCells(*unit, "X001", "X002");
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kFnWriteInPlace);
    plc.ClearLog();
    frame.m_nEditorKind = kEditorLadder;
    frame.OnCompile();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61459)}));
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    // One request means that the write is not tried again after the missing answer.
    EXPECT_EQ(Requests(kFnWriteInPlace).size(), 1u);
    EXPECT_TRUE(Requests(kFnSessionEnd).empty());
    EXPECT_FALSE(progress.shown);
}

TEST_F(SyncUpdateTest, SwitchingOffOffersTheFlashByVersion) {
    CQY700Doc& doc = Synced({"LD X000", "OUT Y000", "END"});
    // Version 11 cannot save to flash: nothing asked, nothing stopped.
    plc.SetVersion(11);
    plc.SetRunState('R');
    frame.OnSyncUpdate();
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    // The version is shown as a decimal: 11 becomes 1.1.
    EXPECT_EQ(frame.panes[4], Text(62770) + "1.1");
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(plc.RunState(), 'R');

    // Version 12: asked, stopped, the copy written under the link mutex
    // while a poll waits.
    plc.SetVersion(12);
    doc.m_bSyncUpdate = 1;
    script.answers = {PromptAnswer::Yes};
    plc.ClearLog();
    {
        // Starts a register poll from another side during the pause of the switch-off. The block
        // ends the poll before the log is examined, so its request is certain to be there.
        PollDuringPause poll(sleeper.Sleeper(), *frame.m_pLink);
        frame.OnSyncUpdate();
        EXPECT_TRUE(poll.Finish());
    }
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    EXPECT_EQ(script.questions, (std::vector<std::string>{Text(62803)}));
    EXPECT_EQ(plc.RunState(), 'S');
    EXPECT_EQ(frame.panes[3], Text(61500));
    const std::vector<std::vector<uint8_t>> commands = Requests(kFnCommand);
    // Two commands are expected: the stop comes first and the copy second, so commands[1] is the
    // one examined.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(commands[1].begin() + 2, commands[1].begin() + 6),
              (std::vector<uint8_t>{0xFF, kCommandMemoryCopy, 0xFF, 0x00}));
    EXPECT_EQ(plc.Functions().back(), kFnReadRegisters);  // the poll came after the copy
    EXPECT_TRUE(script.messages.empty());

    // A bad reply to the copy.
    doc.m_bSyncUpdate = 1;
    script.questions.clear();
    script.answers = {PromptAnswer::Yes};
    int commandsSeen = 0;
    plc.SetAfterRequest([&](const std::vector<uint8_t>& request) {
        // The counter arms the fault once, at the first command, so later commands do not bring a
        // new one.
        if (request[1] == kFnCommand && ++commandsSeen == 1) {
            plc.InjectFault(FakePlcFault::BadCrc, 1, kFnCommand);
        }
    });
    frame.OnSyncUpdate();
    // The hook refers to a local counter and must be gone before that counter is.
    plc.SetAfterRequest(nullptr);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62804)}));
    // A failed copy does not keep the mode on; the user gets a message and the mode ends all the
    // same.
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
}

TEST_F(SyncUpdateTest, SwitchingOffAProtectedPlcAsksThePasswordFirst) {
    CQY700Doc& doc = Synced({"LD X000", "END"});
    plc.SetPassword("12345678", 2);
    // An empty entry stands for a password prompt that was cancelled. The flash offer is then
    // skipped, yet the mode still ends.
    script.passwords = {std::nullopt};
    frame.OnSyncUpdate();
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62730)}));
    EXPECT_TRUE(script.questions.empty());
}

TEST_F(SyncUpdateTest, ClosingTheProjectEndsTheModeThroughTheFlashOffer) {
    CQY700Doc& doc = Synced({"LD X000", "END"});
    // Version 11 has no flash offer, so the close needs no answer; the version text in the pane
    // proves that it went through the switch-off.
    plc.SetVersion(11);
    EXPECT_TRUE(frame.OnClose());
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    EXPECT_EQ(frame.panes[4], Text(62770) + "1.1");
}

} // namespace
