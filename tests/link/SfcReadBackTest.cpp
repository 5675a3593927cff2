// SFC programs written to the fake PLC come back as SFC programs whose
// compile gives the statements written; a block whose lines the checker
// refuses to convert comes back as instruction list.

#include "TransferFixture.h"

#include "program/BooleanChecker.h"
#include "sfc/SfcProgram.h"
#include "tests/sfc/StepLadderCorpus.h"

namespace {

class SfcReadBackTest : public TransferTest {
protected:
    // An SFC program converted from the instruction list, at the end.
    static void AddSfcProgram(CQY700Doc& doc, const std::string& name, const std::vector<std::string>& texts)
    {
        // The conversion works on the current program, so the new one, at index size minus one, is
        // selected first. A failed ASSERT leaves only this helper, not the test that called it.
        AddProgram(doc, name, IlUnit(texts));
        doc.SelectProgram(static_cast<uint32_t>(doc.m_programs.size() - 1));
        ASSERT_EQ(doc.ConvertIlToSfc(), 1);
    }
};

TEST_F(SfcReadBackTest, SfcProgramsComeBackAsSfc)
{
    std::vector<std::vector<std::string>> sources;
    for (const auto& program : sfccorpus::Corpus()) {
        // The written form carries no comments.
        std::vector<std::string> statements;
        // The first character tells the lines to leave out. They have to go before the write,
        // since the same list is later compared with what was read back.
        for (const std::string& text : program.lines)
            if (text[0] != '*' && text[0] != '<' && text[0] != ';')
                statements.push_back(text);
        sources.push_back(statements);
    }
    const auto generated = sfccorpus::GeneratedPrograms();
    sources.insert(sources.end(), generated.begin(), generated.begin() + 5);
    ConnectDirectly();
    // A project writes at most eight programs.
    for (std::size_t first = 0; first < sources.size(); first += 6) {
        // Batches hold six programs and the last one takes what is left: 14 sources would give 6,
        // 6 and 2. Index 1 is used in each batch, so the number of sources must never leave a last
        // batch of one.
        const std::size_t end = std::min(sources.size(), first + 6);
        CQY700Doc& doc = NewDocument();
        for (std::size_t i = first; i < end; ++i)
            AddSfcProgram(doc, "chart" + std::to_string(i), sources[i]);
        // Only the second program gets a password. The first stays open, so the checks at the end
        // can tell whether protection reaches the right program.
        doc.m_programs[1].pUnit->m_nPasswordState = 2;
        doc.m_programs[1].pUnit->m_strPassword = "00001a2b";
        doc.m_programsToWrite = doc.m_programs;
        ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);

        // The read goes into a new document, so nothing compared below can be left over from the
        // one that was written.
        CQY700Doc& fresh = NewDocument();
        ASSERT_EQ(fresh.ReadProgramFromPlc(), 1) << Utf8(fresh.m_strLinkStatus);
        ASSERT_EQ(fresh.m_programs.size(), end - first);
        for (std::size_t i = first; i < end; ++i) {
            SCOPED_TRACE(i);
            // Here i counts through all sources, while the document holds only this batch: in the
            // second batch, source 7 is program 1.
            const ProgramEntry& entry = fresh.m_programs[i - first];
            EXPECT_EQ(entry.strName, "chart" + std::to_string(i));
            ASSERT_EQ(entry.nType, kProgramSfc);
            auto& sfc = dynamic_cast<CSfcProgram&>(*entry.pUnit);
            // The converter must be the one of the document that did the reading.
            EXPECT_EQ(sfc.m_pIlToLadder, fresh.GetIlToLadderConverter());
            ASSERT_EQ(sfc.Compile(), 1);
            EXPECT_EQ(Statements(sfc), sources[i]);
        }
        EXPECT_EQ(fresh.m_programs[1].pUnit->m_strPassword, "00001a2b");
        // Only a state other than 0 is required; it need not be the 2 that was set before the
        // write.
        EXPECT_NE(fresh.m_programs[1].pUnit->m_nPasswordState, 0);
        EXPECT_EQ(fresh.m_programs[0].pUnit->m_nPasswordState, 0);
    }
}

TEST_F(SfcReadBackTest, ABlockTheCheckerRefusesComesBackAsInstructionList)
{
    // LD X001 starts a new contact block while the one from LD X000 is still open, and nothing
    // joins the two before SET S20.
    const std::vector<std::string> lines = {"STL S0", "LD X000", "LD X001", "SET S20", "STL S20",
                                            "LD X001", "OUT S0",  "RET"};
    {
        CBooleanProgram unit;
        unit.m_lines = IlUnit(lines)->m_lines;
        CBooleanChecker checker;
        checker.m_pUnit = &unit;
        checker.m_pLines = &unit.m_lines;
        checker.CheckAll();
        // Confirms first that the checker does report the contact structure error. Without it, the
        // fallback tested below could have some other cause.
        ASSERT_TRUE(std::any_of(checker.m_errors.begin(), checker.m_errors.end(),
                                [](const IlError& error) { return error.code == kIlContactStructure; }));
    }
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    // Marked SFC without being one, as another tool could have written it.
    AddProgram(doc, "marked", IlUnit(lines), kProgramSfc);
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);

    CQY700Doc& fresh = NewDocument();
    ASSERT_EQ(fresh.ReadProgramFromPlc(), 1) << Utf8(fresh.m_strLinkStatus);
    ASSERT_EQ(fresh.m_programs.size(), 1u);
    // The program was written with the SFC mark, so this type shows that the read itself fell
    // back, with every statement kept.
    EXPECT_EQ(fresh.m_programs[0].nType, kProgramIl);
    EXPECT_EQ(Statements(*fresh.m_programs[0].pUnit), lines);
}

} // namespace
