// The element set dialog's rules: the element checks by model line, the
// value checks, and the writes into the fake PLC on a pseudo-terminal or
// into the working memory while simulating.

#include "tests/link/LinkFixture.h"

#include "monitor/ElementSetDlgModel.h"
#include "platform/TimedLock.h"
#include "simulator/PlcSimulator.h"

#include <bit>
#include <thread>

namespace {

// The base fixture brings the fake PLC and `frame`, the state that the dialog model and the
// simulator both work on. A test picks the target of a write there: after Connect() it is the PLC,
// with m_bSimulating set it is the frame's memory image.
class ElementSetTest : public LinkTest {
protected:
    // Reads an operand back through the simulator instead of the dialog model, so a write is
    // checked by code that had no part in it. Width 0 reads a bit, 32 a register pair. No test
    // expects the start value -12345, so a read that leaves it untouched shows up.
    int32_t Image(const std::string& operand, int32_t width)
    {
        CPlcSimulator simulator;
        simulator.m_pFrame = &frame;
        int32_t value = -12345;
        simulator.ReadOperand(operand, &value, width);
        return value;
    }
};

TEST_F(ElementSetTest, ChecksElementsByModelLine)
{
    CElementSetDlgModel dialog(frame);
    struct Case {
        const char* element;
        bool jqx;
        bool valid;
    };
    // X numbers have octal digits: X7 passes, X8 and X18 do not. M1600, T100, D512 and C150 fail
    // on the JQX line, though C230 passes there. The long D number has to be refused as text, as
    // it fits no integer type.
    const Case cases[] = {
        {"M1600", true, false}, {"M1600", false, true}, {"T100", true, false}, {"T100", false, true},
        {"X8", false, false},   {"X18", false, false},  {"X7", false, true},   {"x7", false, true},
        {"D8511", false, true}, {"D512", true, false},  {"C230", true, true},  {"C150", true, false},
        {"V16", false, false},  {"Q1", false, false},   {"D", false, false},   {"D1A", false, false},
        {"D123456789012345678901234567890", false, false},
    };
    // The one dialog serves both model lines, so the check has to read the frame's flag at the
    // call and not keep it from construction.
    for (const Case& c : cases) {
        frame.m_bJQXModel = c.jqx ? 1 : 0;
        EXPECT_EQ(dialog.IsValidElement(c.element), c.valid) << c.element << (c.jqx ? " JQX" : "");
    }
    frame.m_bJQXModel = 0;
    int32_t address = -1;
    // Spaces around the element are dropped before the address is worked out.
    dialog.m_strBitElement = " X7 ";
    EXPECT_TRUE(dialog.GetCoilAddress(address));
    EXPECT_EQ(address, 7);
    dialog.m_strBitElement = "m10";  // upper case only at the address step
    EXPECT_FALSE(dialog.GetCoilAddress(address));
    dialog.m_strBitElement = "D10";
    EXPECT_FALSE(dialog.GetCoilAddress(address));
    // Z and V registers alternate in the address map: Z3 is 25726 and V3 is 25727. A 32-bit value
    // starts on the Z half, so V3 has an address at 16 bits but none at 32.
    dialog.m_strWordElement = "V3";
    EXPECT_TRUE(dialog.GetRegisterAddress(address));
    EXPECT_EQ(address, 25727);
    dialog.m_nWidth = CElementSetDlgModel::kWidth32;
    EXPECT_FALSE(dialog.GetRegisterAddress(address));
    // "1F" is 1 * 16 + 15 = 31. A character that is no hex digit spoils the whole text and gives
    // -1, not the part read so far.
    EXPECT_EQ(CElementSetDlgModel::ParseHex("1F"), 31);
    EXPECT_EQ(CElementSetDlgModel::ParseHex("1G"), -1);
}

TEST_F(ElementSetTest, RefusesBadElementsAndValuesBeforeSending)
{
    // Connected on purpose: a request let through by mistake would reach the fake PLC and appear
    // in the log read at the end.
    Connect();
    CElementSetDlgModel dialog(frame);
    frame.m_bJQXModel = 1;
    dialog.m_strBitElement = "M1600";
    EXPECT_EQ(dialog.OnSetBit(), kMsgInvalidElement);
    dialog.m_strWordElement = "T100";
    EXPECT_EQ(dialog.OnWriteValue(), kMsgInvalidElement);
    frame.m_bJQXModel = 0;

    struct Case {
        int32_t width;
        int32_t radix;
        const char* text;
        int32_t message;
    };
    // Several texts lie one past a limit: hex 10000 after FFFF, 32768 after 32767, 2147483648
    // after 2147483647. 4294967296 is 2^32 and would turn into 0 if cut to 32 bits, and 1e39 is
    // above the largest float, about 3.4e38. At 16 bits decimal, a number out of range and a text
    // that is no number get different messages.
    const Case cases[] = {
        {CElementSetDlgModel::kWidth16, CElementSetDlgModel::kHex, "10000", kMsgValueInvalid},
        {CElementSetDlgModel::kWidth16, CElementSetDlgModel::kHex, "FG", kMsgValueInvalid},
        {CElementSetDlgModel::kWidth16, CElementSetDlgModel::kDecimal, "32768", kMsgEnterIntegerInRange},
        {CElementSetDlgModel::kWidth16, CElementSetDlgModel::kDecimal, "123456789012345678901234567890",
         kMsgEnterIntegerInRange},
        {CElementSetDlgModel::kWidth16, CElementSetDlgModel::kDecimal, "1x", kMsgEnterAnInteger},
        {CElementSetDlgModel::kWidth32, CElementSetDlgModel::kDecimal, "4294967296", kMsgValueInvalid},
        {CElementSetDlgModel::kWidth32, CElementSetDlgModel::kDecimal, "2147483648", kMsgValueInvalid},
        {CElementSetDlgModel::kWidth32, CElementSetDlgModel::kDecimal, "123456789012345678901234567890",
         kMsgValueInvalid},
        {CElementSetDlgModel::kWidth32, CElementSetDlgModel::kHex, "100000000", kMsgValueInvalid},
        {CElementSetDlgModel::kWidthFloat, CElementSetDlgModel::kDecimal, "1e39", kMsgEnterNumberInRange},
        {CElementSetDlgModel::kWidthFloat, CElementSetDlgModel::kDecimal, "nan", kMsgEnterANumber},
        {CElementSetDlgModel::kWidthFloat, CElementSetDlgModel::kDecimal, "abc", kMsgEnterANumber},
    };
    dialog.m_strWordElement = "D0";
    for (const Case& c : cases) {
        dialog.m_nWidth = c.width;
        dialog.m_nRadix = c.radix;
        // Each width has its own text, and ValueText gives a reference to it. The width is set
        // directly here, as OnSelChangeWidth would also move texts about.
        dialog.ValueText(c.width) = c.text;
        EXPECT_EQ(dialog.OnWriteValue(), c.message) << c.text;
    }
    EXPECT_TRUE(plc.Log().empty());
}

TEST_F(ElementSetTest, WritesBitsAndWordsIntoThePlc)
{
    Connect();
    CElementSetDlgModel dialog(frame);
    dialog.m_strBitElement = "M10";
    EXPECT_EQ(dialog.OnSetBit(), 0);
    EXPECT_TRUE(plc.Coil(522));
    // Inverting reads the coil first and writes the opposite, so two calls in a row cover both
    // directions, on to off and off to on.
    EXPECT_EQ(dialog.OnInvertBit(), 0);
    EXPECT_FALSE(plc.Coil(522));
    EXPECT_EQ(dialog.OnInvertBit(), 0);
    EXPECT_TRUE(plc.Coil(522));
    EXPECT_EQ(dialog.OnResetBit(), 0);
    EXPECT_FALSE(plc.Coil(522));

    dialog.m_strWordElement = "D0";
    dialog.m_nRadix = CElementSetDlgModel::kHex;
    // Six digits, yet the value fits 16 bits: the limit is on the value, not on the length of the
    // text.
    dialog.m_strValue16 = "00FFFF";
    EXPECT_EQ(dialog.OnWriteValue(), 0);
    EXPECT_EQ(plc.Register(17208), 0xFFFF);

    dialog.m_strWordElement = "Z3";
    dialog.OnSelChangeWidth(CElementSetDlgModel::kWidth32);
    dialog.m_nRadix = CElementSetDlgModel::kDecimal;
    // The lowest 32-bit value, 0x80000000. The low word 0x0000 goes to Z3 and the high word 0x8000
    // to the next register, V3.
    dialog.m_strValue32 = "-2147483648";
    plc.ClearLog();
    EXPECT_EQ(dialog.OnWriteValue(), 0);
    EXPECT_EQ(plc.Register(25726), 0x0000);
    EXPECT_EQ(plc.Register(25727), 0x8000);
    // Both words travel in one request, so the PLC is not left with half a value between two
    // writes. Byte 1 of a frame is the function code.
    ASSERT_EQ(plc.Log().size(), 1u);
    EXPECT_EQ(plc.Log()[0].frame[1], kFnWriteRegisters);

    dialog.OnSelChangeWidth(CElementSetDlgModel::kWidthFloat);
    dialog.m_strFloat = "1.5";
    EXPECT_EQ(dialog.OnWriteValue(), 0);
    // The shift binds tighter than the OR, so this joins high and low word: 1.5 is 0x3FC00000,
    // that is 0x0000 in the first register and 0x3FC0 in the second.
    EXPECT_EQ(plc.Register(25726) | plc.Register(25727) << 16, std::bit_cast<uint32_t>(1.5f));
}

TEST_F(ElementSetTest, AFailedInvertReadWritesNothing)
{
    Connect();
    CElementSetDlgModel dialog(frame);
    dialog.m_strBitElement = "Y0";
    plc.InjectFault(FakePlcFault::Exception, 1, kFnReadCoils);
    // The result 0 means only that the dialog has no message of its own to show, not that the coil
    // changed. The log proves that no write followed the refused read.
    EXPECT_EQ(dialog.OnInvertBit(), 0);
    EXPECT_EQ(plc.Functions(), (std::vector<uint8_t>{kFnReadCoils}));
    EXPECT_FALSE(plc.Coil(256));
}

TEST_F(ElementSetTest, WritesTheWorkingMemoryWhileSimulating)
{
    frame.m_bSimulating = 1;
    CElementSetDlgModel dialog(frame);
    dialog.m_strBitElement = "Y7";
    EXPECT_EQ(dialog.OnSetBit(), 0);
    EXPECT_EQ(Image("Y7", 0), 1);
    EXPECT_EQ(dialog.OnInvertBit(), 0);
    EXPECT_EQ(Image("Y7", 0), 0);

    dialog.m_strWordElement = "D5";
    dialog.m_nRadix = CElementSetDlgModel::kHex;
    dialog.m_strValue16 = "00FFFF";
    EXPECT_EQ(dialog.OnWriteValue(), 0);
    // The image holds the word as a signed number, so FFFF is -1 here, while the PLC's register
    // gives 0xFFFF for the same text.
    EXPECT_EQ(frame.m_plcImage.m_dataRegisters[5], -1);

    dialog.OnSelChangeWidth(CElementSetDlgModel::kWidth32);
    dialog.m_nRadix = CElementSetDlgModel::kDecimal;
    // 100000 is 0x186A0, so the low word 0x86A0 has its top bit set. The read back comes out right
    // only if that sign is not carried into the high word.
    dialog.m_strValue32 = "100000";
    dialog.m_strWordElement = "D10";
    EXPECT_EQ(dialog.OnWriteValue(), 0);
    EXPECT_EQ(Image("D10", 32), 100000);

    // A hold not had within its wait writes nothing.
    dialog.m_holdWait = std::chrono::milliseconds(50);
    platform::MemoryHold().Lock();
    // This thread keeps the hold until the other has been joined. Unlocking before the join could
    // let the write get its turn within the 50 ms.
    std::thread other([&] {
        dialog.m_strBitElement = "M0";
        EXPECT_EQ(dialog.OnSetBit(), kMsgMemoryBusy);
    });
    other.join();
    platform::MemoryHold().Unlock();
    EXPECT_EQ(Image("M0", 0), 0);
    frame.m_bSimulating = 0;
}

TEST_F(ElementSetTest, MovesTheValueTextWithTheWidth)
{
    CElementSetDlgModel dialog(frame);
    EXPECT_EQ(dialog.InitialFocus(), CElementSetDlgModel::kFocusDefault);
    dialog.m_strWordElement = "D0";
    EXPECT_EQ(dialog.InitialFocus(), CElementSetDlgModel::kFocusValue);
    // With both elements filled in, the bit element wins the focus over the value.
    dialog.m_strBitElement = "M0";
    EXPECT_EQ(dialog.InitialFocus(), CElementSetDlgModel::kFocusBitElement);

    dialog.OnSelChangeWidth(CElementSetDlgModel::kWidthFloat);
    EXPECT_FALSE(dialog.IsRadixEnabled());
    dialog.m_strFloat = "1.5";
    // The text moves over unconverted and the field it left goes back to "0.0". So "1.5" arrives
    // in the integer field and is refused only on writing.
    dialog.OnSelChangeWidth(CElementSetDlgModel::kWidth32);
    EXPECT_EQ(dialog.m_strValue32, "1.5");
    EXPECT_EQ(dialog.m_strFloat, "0.0");
    EXPECT_EQ(dialog.OnWriteValue(), kMsgEnterAnInteger);
}

} // namespace
