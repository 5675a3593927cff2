// An SFC program written to the fake PLC: its header names the SFC editor
// and its code is the step ladder it compiles to.

#include "TransferFixture.h"

#include "tests/sfc/SfcTestKit.h"

TEST_F(TransferTest, AnSfcProgramIsWrittenAsItsStepLadder) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    std::shared_ptr<CSfcProgram> unit = MakeSfcUnit(doc);
    unit->RebuildChart();
    sfctest::PutSequence(*unit->GetChart());
    AddProgram(doc, "chart", unit, kProgramSfc);
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);

    EXPECT_EQ(Statements(*unit), (std::vector<std::string>{"STL S0", "OUT Y000", "LD X000", "SET S20", "STL S20",
                                                            "OUT Y001", "LD X001", "OUT S0", "RET"}));
    // The header's flags (its first byte): the editor type in the low bits.
    EXPECT_EQ((plc.Word(kWordBlockHeaders) >> 8) & 0x03, kProgramSfc);
    std::vector<uint8_t> code;
    int32_t position = 0;
    ASSERT_EQ(doc.EncodeProgramToCode(unit->m_lines, code, position), 1);
    ASSERT_EQ(code.size(), static_cast<std::size_t>(position) * 2);
    for (int32_t word = 0; word < position; ++word) {
        const auto at = static_cast<std::size_t>(word) * 2;
        EXPECT_EQ(plc.Word(static_cast<uint16_t>(kWordProgramMemory + word)), code[at] << 8 | code[at + 1]) << word;
    }
}
