// The program transfer against the fake PLC: written scrambled, stored
// plain, read back equal; the header, count word, END and capacity rules.

#include "TransferFixture.h"

#include "document/ProjectFile.h"
#include "fbd/FbdProgram.h"
#include "ladder/LadderProgram.h"
#include "link/LinkTexts.h"
#include "program/ByteStream.h"

#include <chrono>

namespace {

class ProgramTransferTest : public TransferTest, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Framing, ProgramTransferTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Ascii" : "Rtu"; });

TEST_P(ProgramTransferTest, ProgramsComeBackEqual) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly(GetParam());
    AddProgram(doc, "main", IlUnit({"* start", "LD X000", "OUT Y000"}));
    AddProgram(doc, "second", IlUnit({"LD X001", "MOV K5 D0", "OUT Y001", "END"}));
    doc.SelectProgram(1);
    ASSERT_EQ(doc.ConvertIlToLadder(), 1);
    doc.m_programs[1].pUnit->m_nPasswordState = 2;
    doc.m_programs[1].pUnit->m_strPassword = "00001a2b";
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);

    // The PLC holds the code plain; the wire carried it scrambled.
    const int session = 0x5B & 0x3C;
    const std::vector<std::vector<uint8_t>> writes = Requests(kFnWriteProgram);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(plc.Word(kWordProgramMemory) ^ (writes[0][7] << 8 | writes[0][8]), session << 8 | session);
    EXPECT_EQ(plc.Word(kWordBlockCount), 2 + 16);
    EXPECT_EQ(Requests(kFnSessionStart).size(), 1u);
    EXPECT_EQ(sleeper.Sleeper().Pauses(), (std::vector<int32_t>{3000, 400, 400, 400, 400, 400}));

    CQY700Doc& fresh = NewDocument();
    ASSERT_EQ(fresh.ReadProgramFromPlc(), 1) << Utf8(fresh.m_strLinkStatus);
    ASSERT_EQ(fresh.m_programs.size(), 2u);
    EXPECT_EQ(fresh.m_programs[0].strName, "main");
    EXPECT_EQ(fresh.m_programs[0].nType, kProgramIl);
    EXPECT_EQ(Statements(*fresh.m_programs[0].pUnit), (std::vector<std::string>{"LD X000", "OUT Y000"}));
    EXPECT_EQ(fresh.m_programs[1].strName, "second");
    EXPECT_EQ(fresh.m_programs[1].nType, kProgramLadder);
    EXPECT_EQ(Statements(*fresh.m_programs[1].pUnit), Statements(*doc.m_programs[1].pUnit));
    EXPECT_EQ(fresh.m_programs[1].pUnit->m_strPassword, "00001a2b");
    EXPECT_NE(fresh.m_programs[1].pUnit->m_nPasswordState, 0);
    EXPECT_EQ(fresh.m_programs[0].pUnit->m_nPasswordState, 0);
    EXPECT_EQ(fresh.m_nCurProgram, 1);
}

// A block the PLC marks FBD comes back as an FBD program of the same
// lines, unless the checker or the converter refuses them: then it stays
// an instruction list.
TEST_F(ProgramTransferTest, FbdProgramsComeBackAsFbd) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    const std::vector<std::string> good = {"LD X000", "AND X001", "OUT Y000", "NOP", "LD X002", "SET M0", "NOP"};
    // Code 20: an output with no contact before it.
    const std::vector<std::string> blocked = {"OUT Y000", "NOP"};
    // The checker passes it; the stack has nothing to pop.
    const std::vector<std::string> refused = {"LD X000", "MPP", "OUT Y000", "NOP"};
    AddProgram(doc, "good", IlUnit(good));
    AddProgram(doc, "blocked", IlUnit(blocked));
    AddProgram(doc, "refused", IlUnit(refused));
    doc.SelectProgram(0);
    ASSERT_EQ(doc.ConvertIlToFbd(), 1);
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    // Lines no FBD program compiles to, in blocks another tool marked FBD:
    // the mark is the high byte of the last of a descriptor's 16 words.
    for (uint16_t block : {1, 2}) {
        const auto word = static_cast<uint16_t>(kWordBlockHeaders + 16 * block + 15);
        plc.SetWord(word, static_cast<uint16_t>(plc.Word(word) | 0x0100));
    }

    CQY700Doc& fresh = NewDocument();
    ASSERT_EQ(fresh.ReadProgramFromPlc(), 1) << Utf8(fresh.m_strLinkStatus);
    ASSERT_EQ(fresh.m_programs.size(), 3u);
    EXPECT_EQ(fresh.m_programs[0].nType, kProgramFbd);
    EXPECT_EQ(Statements(*fresh.m_programs[0].pUnit), good);
    const auto* fbd = dynamic_cast<const CFBDProgram*>(fresh.m_programs[0].pUnit.get());
    ASSERT_NE(fbd, nullptr);
    EXPECT_EQ(fbd->m_networks.size(), 2u);
    EXPECT_EQ(fbd->GetElementUsage(kUsageX, 1), 1);
    EXPECT_EQ(fresh.m_programs[1].nType, kProgramIl);
    EXPECT_EQ(Statements(*fresh.m_programs[1].pUnit), blocked);
    EXPECT_EQ(fresh.m_programs[2].nType, kProgramIl);
    EXPECT_EQ(Statements(*fresh.m_programs[2].pUnit), refused);
}

// Blocks the PLC marks FBD or ladder come back as that kind only when its
// compile gives their statements back (by its own rules); the others stay
// instruction lists. Code no write makes (an input reset, a step on an
// input) is put into the PLC's memory over a statement of its form.
TEST_F(ProgramTransferTest, MarkedBlocksComeBackInTheirKindOnlyWithTheirStatements) {
    const struct {
        int32_t marked;
        std::vector<std::string> written;
        int32_t type;
        std::vector<std::string> statements;
    } blocks[] = {
        {kProgramFbd, {"LD M0", "MPS", "AND M1", "OUT Y001"}, kProgramIl, {"LD M0", "MPS", "AND M1", "OUT Y001"}},
        {kProgramFbd, {"LD M8002", "SET S2", "LD S512", "ORB"}, kProgramIl, {"LD M8002", "SET S2", "LD S512", "ORB"}},
        {kProgramFbd, {"LD X000", "RST Y000"}, kProgramIl, {"LD X000", "RST X377"}},
        {kProgramFbd, {"STL S20", "OUT Y000"}, kProgramIl, {"STL X001", "OUT Y000"}},
        {kProgramFbd, {"LD M0", "LD M1", "ORB", "OUT Y000"}, kProgramFbd, {"LD M0", "OR M1", "OUT Y000", "NOP"}},
        {kProgramLadder, {"LD M0", "MPS", "AND M1", "OUT Y001"}, kProgramIl, {"LD M0", "MPS", "AND M1", "OUT Y001"}},
        {kProgramLadder, {"LD M8002", "SET S2", "LD S512", "ORB"}, kProgramIl, {"LD M8002", "SET S2", "LD S512", "ORB"}},
        {kProgramLadder, {"LD X000", "OUT Y000", "LD X001", "MOV K5 D0"}, kProgramLadder,
         {"LD X000", "OUT Y000", "LD X001", "MOV K5 D0"}},
    };
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    for (const auto& block : blocks) {
        AddProgram(doc, "block", IlUnit(block.written));
    }
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    // RST Y000 (bit address 256) becomes RST X377 (255); the step's
    // operand S20 (2068) becomes X001 (1).
    const auto patch = [&](uint16_t from, uint16_t to, bool operandAfter) {
        for (uint16_t word = kWordProgramMemory; word < kWordProgramMemory + 64; ++word) {
            if (plc.Word(word) == from) {
                const auto at = static_cast<uint16_t>(operandAfter ? word + 1 : word);
                plc.SetWord(at, static_cast<uint16_t>(operandAfter ? plc.Word(at) - 2067 : to));
                return;
            }
        }
        ADD_FAILURE() << "no word " << from;
    };
    patch(0x1900, 0x18FF, false);
    patch(0x9800, 0, true);
    // The marks another tool writes: FBD in the high byte of a descriptor's
    // last word, ladder in the low bits of its first byte.
    for (uint16_t block = 0; block < std::size(blocks); ++block) {
        const bool fbd = blocks[block].marked == kProgramFbd;
        const auto word = static_cast<uint16_t>(kWordBlockHeaders + 16 * block + (fbd ? 15 : 0));
        plc.SetWord(word, static_cast<uint16_t>(plc.Word(word) | 0x0100));
    }

    CQY700Doc& fresh = NewDocument();
    ASSERT_EQ(fresh.ReadProgramFromPlc(), 1) << Utf8(fresh.m_strLinkStatus);
    ASSERT_EQ(fresh.m_programs.size(), std::size(blocks));
    for (std::size_t i = 0; i < std::size(blocks); ++i) {
        EXPECT_EQ(fresh.m_programs[i].nType, blocks[i].type) << i;
        ASSERT_EQ(fresh.m_programs[i].pUnit->Compile(), 1) << i;
        EXPECT_EQ(Statements(*fresh.m_programs[i].pUnit), blocks[i].statements) << i;
    }
}

TEST_F(ProgramTransferTest, JqxLineWritesPlainInBlocksOfFifty) {
    CQY700Doc& doc = NewDocument(true);
    ConnectDirectly();
    std::vector<const char*> many(60, "LD X000");
    auto unit = std::make_shared<CBooleanProgram>();
    for (const char* statement : many) {
        unit->AppendLine(kIlInstruction, 1, statement);
    }
    AddProgram(doc, "main", unit);
    doc.SelectProgram(0);
    doc.m_programsToWrite = doc.m_programs;
    frame.m_strPlcPassword = "11223344";
    frame.m_nPlcPasswordLevel = 2;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    EXPECT_TRUE(Requests(kFnSessionStart).empty());
    const std::vector<std::vector<uint8_t>> writes = Requests(kFnWriteProgram);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][5], 50);
    EXPECT_EQ(writes[1][5], 11);
    // The count word written and read back, the password with its level.
    EXPECT_EQ(plc.Word(kWordBlockCount), 1);
    EXPECT_EQ(Requests(kFnReadSystem).size(), 2u);  // the password state, the count word
    const std::vector<std::vector<uint8_t>> passwords = Requests(kFnCommand);
    ASSERT_EQ(passwords.size(), 1u);
    EXPECT_EQ(passwords[0][5], 2);
    EXPECT_TRUE(plc.HasPassword());
    // No flash on the JQX line.
    EXPECT_EQ(sleeper.Sleeper().Pauses(), (std::vector<int32_t>{3000}));
}

TEST_F(ProgramTransferTest, OneEmptyProgramIsHeaderAndEnd) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    AddProgram(doc, "main", std::make_shared<CBooleanProgram>());
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    EXPECT_EQ(plc.Word(kWordBlockHeaders) & 0xFF, 0);  // size 0: bytes 1 and 2
    EXPECT_EQ(plc.Word(kWordBlockHeaders + 1) >> 8, 0);
    EXPECT_EQ(plc.Word(kWordProgramMemory), 0x9FFF);
    EXPECT_EQ(plc.Word(kWordBlockCount), 1);
    EXPECT_EQ(Requests(kFnSessionEnd)[0][5], 1);
}

TEST_F(ProgramTransferTest, CapacityEndAndCountRules) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    doc.m_nProgramCapacity = 10;
    auto unit = std::make_shared<CBooleanProgram>();
    for (int i = 0; i < 10; ++i) {
        unit->AppendLine(kIlInstruction, 1, "LD X000");
    }
    AddProgram(doc, "main", unit);
    doc.m_programsToWrite = doc.m_programs;
    EXPECT_EQ(doc.WriteProgramToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(62773));
    unit->m_lines.pop_back();
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    EXPECT_EQ(plc.Word(kWordProgramMemory + 9), 0x9FFF);
    unit->AppendLine(kIlInstruction, 1, "LD X000");
    unit->AppendLine(kIlInstruction, 1, "LD X000");
    EXPECT_EQ(doc.WriteProgramToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61590));

    doc.m_programsToWrite.assign(9, doc.m_programs[0]);
    EXPECT_EQ(doc.WriteProgramToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61496));
    doc.m_programsToWrite.clear();
    EXPECT_EQ(doc.WriteProgramToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61515));
}

TEST_F(ProgramTransferTest, ReadRefusesBadCountsAndHeaders) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    AddProgram(doc, "kept", IlUnit({"LD X000"}));
    struct Case {
        uint16_t count;
        int32_t text;
    };
    const Case cases[] = {{9, 61502}, {24, 61496}, {0x101, 63754}, {0x8001, 61502}};
    for (const Case& c : cases) {
        plc.SetWord(kWordBlockCount, c.count);
        EXPECT_EQ(doc.ReadProgramFromPlc(), 0) << c.count;
        EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(c.text)) << c.count;
        // The project keeps its programs.
        EXPECT_EQ(doc.m_programs.size(), 1u);
    }
    // A block larger than the capacity, and a count word of 17: one block.
    plc.SetWord(kWordBlockCount, 17);
    plc.SetWord(kWordBlockHeaders, 0x4F7F);
    EXPECT_EQ(doc.ReadProgramFromPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(62715));
    // Code words that decode to nothing.
    plc.SetWord(kWordBlockHeaders, 0x0000);
    plc.SetWord(kWordBlockHeaders + 1, 0x0100);
    plc.SetWord(kWordProgramMemory, 0xFFFF);
    EXPECT_EQ(doc.ReadProgramFromPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61493));
    EXPECT_EQ(doc.m_programs[0].strName, "kept");
}

TEST_F(ProgramTransferTest, FailureMidWriteIsReportedWithItsText) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    std::vector<std::string> statements(300, "LD X000");
    auto unit = std::make_shared<CBooleanProgram>();
    for (const std::string& statement : statements) {
        unit->AppendLine(kIlInstruction, 1, statement);
    }
    AddProgram(doc, "main", unit);
    doc.m_programsToWrite = doc.m_programs;
    plc.InjectFault(FakePlcFault::None, 2, kFnWriteProgram);
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kFnWriteProgram);
    EXPECT_EQ(doc.WriteProgramToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(kStrTimeout));
    EXPECT_EQ(Requests(kFnWriteProgram).size(), 3u);
}

} // namespace

namespace {

using Clock = std::chrono::steady_clock;

TEST_F(ProgramTransferTest, JqxLineTellsAPlcWithoutPasswordThatItHasNone) {
    CQY700Doc& doc = NewDocument(true);
    ConnectDirectly();
    AddProgram(doc, "main", IlUnit({"LD X000", "END"}));
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    const std::vector<std::vector<uint8_t>> passwords = Requests(kFnCommand);
    ASSERT_EQ(passwords.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(passwords[0].begin() + 2, passwords[0].begin() + 10),
              (std::vector<uint8_t>{'P', 'S', 0x00, 0x00, 0x52, 0x71, 0x83, 0x64}));
    EXPECT_FALSE(plc.HasPassword());

    // A PLC that refuses it fails the write with the password's text.
    plc.InjectFault(FakePlcFault::Exception, 1, kFnCommand);
    EXPECT_EQ(doc.WriteProgramToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(kStrSetPasswordFailed));
}

// The session end's reply comes when the PLC has taken the code: a PLC
// slower than the pause is waited for as long again; past that the write
// fails as timed out.
TEST_F(ProgramTransferTest, TheSessionEndIsAwaitedAsLongAsThePlcNeeds) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    AddProgram(doc, "main", IlUnit({"LD X000", "OUT Y000", "END"}));
    doc.m_programsToWrite = doc.m_programs;
    plc.InjectFault(FakePlcFault::Held, 1, kFnSessionEnd);
    int pauses = 0;
    sleeper.Sleeper().SetHook([&] {
        if (++pauses == 2) {
            plc.ReleaseHeldReply();
        }
    });
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    EXPECT_EQ(sleeper.Sleeper().Pauses(), (std::vector<int32_t>{3000, 3000, 400, 400, 400, 400, 400}));

    sleeper.Sleeper().SetHook(nullptr);
    sleeper.Sleeper().Clear();
    plc.InjectFault(FakePlcFault::Held, 1, kFnSessionEnd);
    EXPECT_EQ(doc.WriteProgramToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(kStrTimeout));
    EXPECT_EQ(sleeper.Sleeper().Pauses(), (std::vector<int32_t>{3000, 3000}));
}

// A port that hangs up in the middle of a transfer is noticed at once, not
// after the reply time-out, and the project keeps what it held.
TEST_F(ProgramTransferTest, APortThatHangsUpMidWriteEndsItAtOnce) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    frame.m_pLink->SetReplyTimeout(8000);
    AddProgram(doc, "main", IlUnit(std::vector<std::string>(300, "LD X000")));
    doc.m_programsToWrite = doc.m_programs;
    plc.InjectFault(FakePlcFault::None, 1, kFnWriteProgram);
    plc.InjectFault(FakePlcFault::HangUp, 1, kFnWriteProgram);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(doc.WriteProgramToPlc(), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(kStrLinkError));
    EXPECT_EQ(Statements(*doc.m_programs[0].pUnit), std::vector<std::string>(300, "LD X000"));
    // The PLC was told it holds no program before any code went.
    EXPECT_EQ(plc.Word(kWordBlockCount), 0);
}

TEST_F(ProgramTransferTest, APortThatHangsUpMidReadEndsItAtOnce) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    AddProgram(doc, "main", IlUnit(std::vector<std::string>(300, "LD X000")));
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    CQY700Doc& other = NewDocument();
    AddProgram(other, "kept", IlUnit({"LD X001"}));
    frame.m_pLink->SetReplyTimeout(8000);
    plc.InjectFault(FakePlcFault::None, 1, kFnReadProgram);
    plc.InjectFault(FakePlcFault::HangUp, 1, kFnReadProgram);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(other.ReadProgramFromPlc(), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(Utf8(other.m_strLinkStatus), Text(kStrLinkError));
    ASSERT_EQ(other.m_programs.size(), 1u);
    EXPECT_EQ(other.m_programs[0].strName, "kept");
}

// A PLC without a program reads as a project without programs, none of
// them current, as the file holds it.
TEST_F(ProgramTransferTest, AnEmptyPlcReadsAsAProjectTheFileHolds) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    doc.OnNewDocument();
    ASSERT_EQ(doc.m_nCurProgram, 0);
    plc.SetWord(kWordBlockCount, 0);
    ASSERT_EQ(doc.ReadProgramFromPlc(), 1) << Utf8(doc.m_strLinkStatus);
    EXPECT_TRUE(doc.m_programs.empty());
    EXPECT_EQ(doc.m_nCurProgram, -1);

    ProjectSettings settings;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(doc.WriteProject(settings, saved));
    CQY700Doc reloaded(&frame);
    CByteReader in(saved);
    ProjectSettings again;
    ASSERT_NE(reloaded.ReadProject(in, again), 0);
    EXPECT_TRUE(reloaded.m_programs.empty());
    EXPECT_EQ(reloaded.m_nCurProgram, doc.m_nCurProgram);
}

} // namespace
