/*
 * Checks how operand texts such as D100, K4M0 or D10Z2 are turned into reads and writes of a PLC
 * memory image. A text goes through ParseOperand, and the result is handed to a reader or writer
 * built for that one access on the fixture's image. The tests then read values back by text or
 * look straight into the image's arrays. Within a test the image keeps what earlier lines wrote,
 * so the order of the statements matters, while each test starts on an image of its own.
 */
#include "simulator/ElementAccess.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>

namespace {

class ElementAccessTest : public ::testing::Test {
protected:
    bool Read(const char* text, int32_t width, int32_t& value) const
    {
        return CElementReader(*m_image, m_bJqx).Read(ParseOperand(text), width, value);
    }
    int32_t ReadOk(const char* text, int32_t width) const
    {
        // If the read fails, this odd number is returned, so the caller's comparison fails too and
        // does not pass on a chance zero.
        int32_t value = -12345;
        EXPECT_TRUE(Read(text, width, value)) << text << " at " << width;
        return value;
    }
    // True only when the read is refused and the output is still the preset number: a failed read
    // must not touch its target.
    bool Fails(const char* text, int32_t width) const
    {
        int32_t value = -12345;
        return !Read(text, width, value) && value == -12345;
    }
    bool Write(const char* text, int32_t value, int32_t width)
    {
        return CElementWriter(*m_image, m_bJqx).Write(ParseOperand(text), value, width);
    }

    std::unique_ptr<PlcMemoryImage> m_image = std::make_unique<PlcMemoryImage>();
    // Taken anew at each Read and Write, so a test can switch the ranges halfway and keep the same
    // image.
    bool m_bJqx = false;
};

TEST_F(ElementAccessTest, BitCellsFollowTheAreaTable) {
    // The areas lie end to end: T at 0, C at 512, S at 768, M at 5768, Y at 14768, X at 15024. X
    // and Y numbers are octal, so X17 is the 16th cell, 15024 + 15. X256 is one past its area and
    // D has no bit cells, so both give -1.
    EXPECT_EQ(PlcMemoryImage::BitCellIndex('X', 017), 15024 + 15);
    EXPECT_EQ(PlcMemoryImage::BitCellIndex('Y', 017), 14768 + 15);
    EXPECT_EQ(PlcMemoryImage::BitCellIndex('T', 511), 511);
    EXPECT_EQ(PlcMemoryImage::BitCellIndex('C', 0), 512);
    EXPECT_EQ(PlcMemoryImage::BitCellIndex('S', 4999), 5767);
    EXPECT_EQ(PlcMemoryImage::BitCellIndex('M', 8999), 14767);
    EXPECT_EQ(PlcMemoryImage::BitCellIndex('X', 256), -1);
    EXPECT_EQ(PlcMemoryImage::BitCellIndex('D', 0), -1);
    // Previous-scan cells lie one area length after their current cells.
    EXPECT_EQ(offsetof(PlcMemoryImage, m_prevBits) - offsetof(PlcMemoryImage, m_bits), 15280 * sizeof(int32_t));
}

TEST_F(ElementAccessTest, PlainElementsAtTheirWidths) {
    ASSERT_TRUE(Write("X17", 1, kAccessBit));
    EXPECT_EQ(m_image->m_bits[15024 + 15], 1);
    EXPECT_TRUE(Fails("X18", kAccessBit));
    EXPECT_TRUE(Fails("X17", kAccess16));
    ASSERT_TRUE(Write("M100", 5, kAccessBit));
    EXPECT_EQ(ReadOk("M100", kAccessBit), 5);  // a bit write stores the value it is given

    // A 16-bit write keeps the low half and a 16-bit read does not extend the sign, so -1 comes
    // back as 65535. A 32-bit access also takes the next register, which makes D8510 the last
    // possible start.
    ASSERT_TRUE(Write("D100", -1, kAccess16));
    EXPECT_EQ(ReadOk("D100", kAccess16), 65535);
    ASSERT_TRUE(Write("D100", -1, kAccess32));
    EXPECT_EQ(ReadOk("D100", kAccess32), -1);
    EXPECT_TRUE(Fails("D100", kAccessBit));
    EXPECT_TRUE(Fails("D8511", kAccess32));
    EXPECT_EQ(ReadOk("D8510", kAccess32), 0);

    ASSERT_TRUE(Write("C10", -1, kAccess32));
    EXPECT_EQ(m_image->m_counterValues[10], -1);
    EXPECT_EQ(m_image->m_counterValues[11], 0);
    EXPECT_EQ(ReadOk("C10", kAccess32), -1);
    // Below C200 a 32-bit value is split over two slots by division: 200000 = 3 * 65536 + 3392.
    // Division rounds toward zero, which is why -1 above left -1 and 0. C200 holds 32 bits in its
    // single slot.
    ASSERT_TRUE(Write("C20", 200000, kAccess32));
    EXPECT_EQ(m_image->m_counterValues[20], 200000 % 65536);
    EXPECT_EQ(m_image->m_counterValues[21], 3);
    ASSERT_TRUE(Write("C200", -7, kAccess32));
    EXPECT_EQ(m_image->m_counterValues[200], -7);
    EXPECT_TRUE(Fails("C200", kAccess16));
    ASSERT_TRUE(Write("C5", -3, kAccess16));
    EXPECT_EQ(ReadOk("C5", kAccess16), -3);  // a 16-bit counter slot reads as stored

    // The pair keeps its low word in Z3 and its high word in V3, so a 32-bit access has to start
    // at Z.
    ASSERT_TRUE(Write("Z3", 0x12345678, kAccess32));
    EXPECT_EQ(ReadOk("Z3", kAccess16), 0x5678);
    EXPECT_EQ(ReadOk("V3", kAccess16), 0x1234);
    EXPECT_TRUE(Fails("V3", kAccess32));
    EXPECT_EQ(ReadOk("P10", kAccess16), 10);
    EXPECT_TRUE(Write("P10", 3, kAccess16));
    EXPECT_TRUE(Fails("P500", kAccess16));
    EXPECT_TRUE(Fails("D0", 8));
}

TEST_F(ElementAccessTest, Constants) {
    EXPECT_EQ(ReadOk("K100", kAccess16), 100);
    EXPECT_EQ(ReadOk("K-5", kAccess32), -5);
    EXPECT_EQ(ReadOk("H1F", kAccess16), 0x1F);
    EXPECT_EQ(ReadOk("HFFFFFFFF", kAccess32), -1);  // the pattern, not a clamped number
    EXPECT_EQ(ReadOk("K99999999999999999999999999999999999999", kAccess32), INT32_MAX);
    EXPECT_EQ(ReadOk("K-99999999999999999999999999999999999999", kAccess32), INT32_MIN);
    // A real constant yields its float bit pattern, and the whole pattern even at 16 bits.
    EXPECT_EQ(ReadOk("E1.5", kAccess16), 0x3FC00000);
    EXPECT_EQ(ReadOk("E-2.5E3", kAccess32), std::bit_cast<int32_t>(-2500.0f));
    EXPECT_TRUE(Fails("K5", kAccessBit));
    EXPECT_FALSE(Write("K5", 1, kAccess16));
    EXPECT_FALSE(Write("E1.5", 1, kAccess32));
    int32_t value = 0;
    // With the last argument false the reader refuses real constants.
    EXPECT_FALSE(CElementReader(*m_image, false).Read(ParseOperand("E1.5"), kAccess32, value, false));
}

TEST_F(ElementAccessTest, BitGroups) {
    Write("M0", 1, kAccessBit);
    Write("M3", 1, kAccessBit);
    // M0 gives bit 0 and M3 gives bit 3, so 1 + 8 = 9. K counts groups of four bits: K0 reads
    // none, and K9 would need 36.
    EXPECT_EQ(ReadOk("K4M0", kAccess16), 9);
    EXPECT_EQ(ReadOk("K0M0", kAccess16), 0);
    EXPECT_TRUE(Fails("K9M0", kAccess16));
    ASSERT_TRUE(Write("K2X10", 0xFF, kAccess16));
    for (int32_t x = 010; x <= 017; ++x) {
        EXPECT_EQ(m_image->m_bits[static_cast<size_t>(PlcMemoryImage::BitCellIndex('X', x))], 1) << x;
    }
    EXPECT_EQ(m_image->m_bits[static_cast<size_t>(PlcMemoryImage::BitCellIndex('X', 020))], 0);
    ASSERT_TRUE(Write("K8M100", -1, kAccess32));
    EXPECT_EQ(ReadOk("K8M100", kAccess32), -1);
    // A group that runs past its area keeps the bits written below the end.
    EXPECT_FALSE(Write("K4M7676", 0xF, kAccess16));
    // M7676 to M7679 took the four low bits before the write stopped and reported failure. The
    // read of the same group is refused as a whole.
    EXPECT_EQ(ReadOk("M7679", kAccessBit), 1);
    EXPECT_TRUE(Fails("K4M7676", kAccess16));
    EXPECT_TRUE(Fails("K4D0", kAccess16));
}

TEST_F(ElementAccessTest, IndexedOperands) {
    Write("D15", 77, kAccess16);
    Write("Z2", 5, kAccess16);
    EXPECT_EQ(ReadOk("D10Z2", kAccess16), 77);
    EXPECT_EQ(ReadOk("D10Z2", kAccessBit), 77);  // indexed operands are words
    // The index is added to a constant as well: 10 + 5 = 15, and in hexadecimal 0x10 + 5 = 0x15.
    EXPECT_EQ(ReadOk("K10Z2", kAccess16), 15);
    EXPECT_EQ(ReadOk("H10Z2", kAccess16), 0x15);
    ASSERT_TRUE(Write("D10Z2", 9, kAccess16));
    EXPECT_EQ(m_image->m_dataRegisters[15], 9);
    Write("Z2", 65535, kAccess16);
    EXPECT_TRUE(Fails("D10Z2", kAccess16));  // the index is unsigned: D65545
    EXPECT_TRUE(Fails("M10Z0", kAccessBit));

    // At 32 bits the index is the V:Z pair, so Z14 is written at that width to clear V14 too. D10
    // + 2 then leads to D12. V1 and Z15 are refused as 32-bit indexes, though Z15 works at 16
    // bits.
    Write("Z14", 2, kAccess32);
    Write("D12", 3, kAccess32);
    EXPECT_EQ(ReadOk("D10Z14", kAccess32), 3);
    EXPECT_TRUE(Fails("D10Z15", kAccess32));
    EXPECT_EQ(ReadOk("D10Z15", kAccess16), 0);
    EXPECT_TRUE(Fails("D10V1", kAccess32));
    EXPECT_TRUE(Fails("D10Z16", kAccess16));

    Write("M20", 1, kAccessBit);
    Write("Z1", 4, kAccess16);
    EXPECT_EQ(ReadOk("K4M16Z1", kAccess16), 1);
    Write("Z1", -16, kAccess32);
    EXPECT_EQ(ReadOk("K4M36Z1", kAccess32), 1);  // a negative V:Z pair moves back
}

TEST_F(ElementAccessTest, JqxRanges) {
    m_bJqx = true;
    // The JQX ranges have gaps: T40 is refused but T196 exists, and D600 is refused but D8000
    // exists.
    EXPECT_TRUE(Fails("T40", kAccess16));
    EXPECT_TRUE(Fails("T40", kAccessBit));
    EXPECT_EQ(ReadOk("T196", kAccess16), 0);
    EXPECT_TRUE(Fails("D600", kAccess16));
    EXPECT_EQ(ReadOk("D8000", kAccess16), 0);
    EXPECT_TRUE(Fails("M1536", kAccessBit));
    EXPECT_TRUE(Fails("C99", kAccess32));
    EXPECT_EQ(ReadOk("C220", kAccess32), 0);
    m_bJqx = false;
    EXPECT_EQ(ReadOk("T40", kAccess16), 0);
    EXPECT_EQ(ReadOk("D600", kAccess16), 0);
}

TEST_F(ElementAccessTest, MalformedTextsFailAndChangeNothing) {
    const char* texts[] = {
        "", "D", "D-5", "d10", " D10", "D10 ", "D10X", "D10Z", "D10Z2Z1", "X8", "Q10", "DZ0", "K", "K-", "K4",
        "K4M", "K4MZ1", "HG", "E", "Ex", "E1.5.5", "Z16", "D99999999999999999999999999999999999999",
        "K9M0", "K-4M0", "D1234567890123456789012345678901234567890123456789012345678901",
    };
    const PlcMemoryImage before = *m_image;
    for (const char* text : texts) {
        for (int32_t width : {kAccessBit, kAccess16, kAccess32}) {
            if (std::string_view(text) == "K4") {
                continue;  // a plain constant
            }
            EXPECT_TRUE(Fails(text, width)) << text << " at " << width;
            EXPECT_FALSE(Write(text, 1, width)) << text << " at " << width;
        }
    }
    // Comparing whole images also catches a refused write that stored part of its value or hit
    // another element.
    EXPECT_EQ(std::memcmp(&before, m_image.get(), sizeof(PlcMemoryImage)), 0);
}

TEST(Operand, TextsRoundTrip) {
    const char* texts[] = {"D100", "X17", "Y377", "K4M16", "K2X10", "D10Z2", "K4M0Z1", "K-5", "H1F", "P10", "T5V0"};
    for (const char* text : texts) {
        EXPECT_EQ(FormatOperand(ParseOperand(text)), text);
    }
    // Formatting works from the parsed number, so leading zeros are lost.
    EXPECT_EQ(FormatOperand(ParseOperand("D010")), "D10");
}

} // namespace
