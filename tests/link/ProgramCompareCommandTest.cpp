// The program compare command against the fake PLC: the PLC's program read
// into a document of its own, the unlock step, and the lines compared.

#include "TransferFixture.h"

#include "document/ProgramCompare.h"
#include "link/LinkTexts.h"

namespace {

// Each compare runs between two documents: WritePlc fills the PLC from one and Project builds the
// other side, so equal programs never share a unit. WritePlc needs the link, so ConnectDirectly
// has to come first.
class ProgramCompareCommandTest : public TransferTest {
protected:
    // The PLC holds these programs, written by another project.
    void WritePlc(std::initializer_list<std::shared_ptr<CBooleanProgram>> units) {
        CQY700Doc& writer = NewDocument();
        for (const auto& unit : units) {
            // The name takes the count before the program is added, so the programs are called p0,
            // p1 and so on.
            AddProgram(writer, "p" + std::to_string(writer.m_programs.size()), unit);
        }
        writer.m_programsToWrite = writer.m_programs;
        // ASSERT leaves only this helper, not the calling test, which goes on with a PLC that was
        // not written; the first failure reported is the one that counts.
        ASSERT_EQ(writer.WriteProgramToPlc(), 1) << Utf8(writer.m_strLinkStatus);
    }
    CQY700Doc& Project(std::initializer_list<std::shared_ptr<CBooleanProgram>> units) {
        CQY700Doc& doc = NewDocument();
        for (const auto& unit : units) {
            AddProgram(doc, "p" + std::to_string(doc.m_programs.size()), unit);
        }
        doc.SelectProgram(0);
        return doc;
    }
    // Queues the agreement to the command's opening question, one for each run. Passwords have to
    // be queued by the test beforehand. An empty result means that the command ended without a
    // comparison.
    std::optional<CCompareResultDlgModel> Compare() {
        script.answers.push_back(PromptAnswer::Yes);
        return frame.RunProgramCompare();
    }
    static std::vector<int32_t> Flags(const IlLines& lines) {
        std::vector<int32_t> flags;
        for (const IlLine& line : lines) {
            flags.push_back(line.error);
        }
        return flags;
    }
};

TEST_F(ProgramCompareCommandTest, TheLongerPlcProgramIsFlaggedAtItsEnd) {
    ConnectDirectly();
    WritePlc({IlUnit({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "LD X002", "OUT Y002", "LD X003",
                      "OUT Y003", "LD X004", "OUT Y004", "LD X005", "OUT Y005"})});
    Project({IlUnit({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "LD X002", "OUT Y002", "LD X003", "OUT Y003",
                     "LD X004", "OUT Y004"})});
    const std::optional<CCompareResultDlgModel> result = Compare();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_bEqual, 0);
    EXPECT_EQ(result->ResultTextId(), kStrProgramsDiffer);
    // The first ten lines match, so only the two the project lacks are flagged, and on the PLC's
    // side alone. The END that a write adds behind the code does not show up as a thirteenth line.
    EXPECT_EQ(Flags(result->m_plcLines), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(Flags(result->m_projectLines), std::vector<int32_t>(10, 0));
}

TEST_F(ProgramCompareCommandTest, ADifferenceInALockedProgramIsNotCompared) {
    ConnectDirectly();
    WritePlc({IlUnit({"LD X000", "OUT Y000"}), IlUnit({"LD X007", "OUT Y007"})});
    CQY700Doc& doc = Project({IlUnit({"LD X000", "OUT Y000"}), IlUnit({"LD X001", "OUT Y001", "END"})});
    // The lock is set in the project only, after the PLC was written. The second programs differ
    // in their operands and in the END, yet the result is equal because a locked program is left
    // out.
    doc.m_programs[1].pUnit->m_nPasswordState = 1;
    const std::optional<CCompareResultDlgModel> result = Compare();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_bEqual, 1);
    EXPECT_EQ(result->ResultTextId(), kStrProgramsEqual);

    // Cancel of the first question reads nothing.
    plc.ClearLog();
    script.answers.push_back(PromptAnswer::Cancel);
    EXPECT_FALSE(frame.RunProgramCompare());
    EXPECT_TRUE(plc.Log().empty());
}

TEST_F(ProgramCompareCommandTest, ThePasswordIsAskedByTheState) {
    ConnectDirectly();
    WritePlc({IlUnit({"LD X000", "OUT Y000"})});
    CQY700Doc& doc = Project({IlUnit({"LD X000", "OUT Y000"})});
    plc.SetPassword("24681357", 1, 4);  // 0x401
    script.passwords.push_back(std::string("24681357"));
    ASSERT_TRUE(Compare());
    EXPECT_EQ(doc.m_bPlcUnlocked, 1);
    // No password is queued for this run, so it succeeds only if the unlock kept in the document
    // is used again.
    EXPECT_TRUE(Compare());  // not asked again
    EXPECT_TRUE(script.AllAnswered());

    // In this state the earlier unlock does not help: each of the three runs below takes a
    // password of its own. A cancelled prompt ends as a failed read, a wrong password with its own
    // text.
    plc.SetPassword("24681357", 1);  // state 1: every time
    script.passwords.push_back(std::string("24681357"));
    ASSERT_TRUE(Compare());
    script.passwords.push_back(std::nullopt);
    EXPECT_FALSE(Compare());
    EXPECT_EQ(script.messages.back(), Text(kStrReadFailed));
    script.passwords.push_back(std::string("11111111"));
    EXPECT_FALSE(Compare());
    EXPECT_EQ(script.messages.back(), Text(kStrWrongPassword));
}

TEST_F(ProgramCompareCommandTest, ItAsksWithOkAndCancelAndRefusesAPlcBlockWithBothFlagBits) {
    ConnectDirectly();
    WritePlc({IlUnit({"LD X000", "OUT Y000"})});
    Project({IlUnit({"LD X000", "OUT Y000"})});
    ASSERT_TRUE(Compare());
    // Comparing the whole list also proves that the question came only once.
    EXPECT_EQ(script.okCancelQuestions, std::vector<std::string>{"将编译所有程序! 是否继续?"});
    EXPECT_FALSE(progress.shown);

    // Both low bits of the first block's flags: the read is refused.
    plc.SetWord(kWordBlockHeaders, static_cast<uint16_t>(plc.Word(kWordBlockHeaders) | 0x0300));
    EXPECT_FALSE(Compare());
    ASSERT_FALSE(script.messages.empty());
    EXPECT_EQ(script.messages.back(), Text(kStrReadFailed));
    EXPECT_FALSE(progress.shown);
}

TEST_F(ProgramCompareCommandTest, ASilentPlcEndsTheCompare) {
    Project({IlUnit({"LD X000"})});
    EXPECT_FALSE(frame.OnUpdateProgramCompare());
    ConnectDirectly();
    EXPECT_TRUE(frame.OnUpdateProgramCompare());
    // The fault is set for 50 requests so that the PLC stays silent however often it is asked. The
    // message shows that the password state is the first thing whose reading fails.
    plc.InjectFault(FakePlcFault::NoAnswer, 50);
    EXPECT_FALSE(Compare());
    ASSERT_FALSE(script.messages.empty());
    EXPECT_EQ(script.messages.back(), Text(kStrReadPasswordStateFailed));
}

} // namespace
