/*
 * Checks the lookup tables and fixed-layout binary records behind a project document. The record
 * tests fill a struct, write it through CByteWriter, compare the bytes with literal offsets, then
 * read those bytes back through CByteReader, so a layout change fails even when reading and
 * writing still agree with each other. The table tests pin model codes, input and output counts,
 * and the device ranges that depend on the model line. No state is shared between tests.
 */
#include "document/ProjectRecords.h"

#include <gtest/gtest.h>

#include <set>

#include "program/ByteStream.h"
#include "program/TextHelpers.h"

namespace {

TEST(MainUnitModel, TableHoldsTheTwentySixModelsInOrder)
{
    const auto models = MainUnitModels();
    ASSERT_EQ(models.size(), 26u);
    EXPECT_EQ(models[0].nCode, 0);
    EXPECT_EQ(models[5].nCode, 208);
    EXPECT_EQ(models[5].nInputCount, 36);
    EXPECT_EQ(models[5].nCapacity, 16000);
    EXPECT_EQ(models[18].nCode, 81);
    EXPECT_EQ(models[25].nCode, 217);

    // A set drops duplicates, so 26 distinct codes from 26 rows proves that no code repeats and a
    // lookup by code is unambiguous.
    std::set<int32_t> codes, jqx;
    for (const MainUnitModel& model : models) {
        codes.insert(model.nCode);
        if (IsJQXModelCode(static_cast<uint32_t>(model.nCode))) {
            jqx.insert(model.nCode);
            EXPECT_EQ(model.nCapacity, 4000) << model.nCode;
        }
    }
    EXPECT_EQ(codes.size(), 26u);
    EXPECT_EQ(jqx, (std::set<int32_t>{1, 65, 81, 129, 193}));
}

TEST(MainUnitModel, LookUpByCode)
{
    struct Case { int32_t code; int32_t inputs; int32_t outputs; };
    for (const Case c : {Case{16, 12, 8}, Case{129, 16, 10}, Case{193, 20, 16}, Case{217, 36, 24}}) {
        const MainUnitModel* model = FindMainUnitModel(c.code);
        ASSERT_NE(model, nullptr) << c.code;
        EXPECT_EQ(model->nInputCount, c.inputs);
        EXPECT_EQ(model->nOutputCount, c.outputs);
    }
    // 128 sits just below the real code 129, so a nearest-match or masked lookup would be caught
    // here.
    for (int32_t absent : {2, 128, 255, -1})
        EXPECT_EQ(FindMainUnitModel(absent), nullptr) << absent;
}

TEST(ProjectFileHeader, WrittenLayout)
{
    CByteWriter out;
    ProjectFileHeader::Make(54, 3, -1).Write(out);
    // Seven little-endian 32-bit fields make 28 bytes; the program index -1 becomes four 0xFF
    // bytes.
    const std::vector<uint8_t> expected = {'Z', 'U', 'V', 'O', 0, 0, 0, 0, 1, 0, 0, 0, 54, 0, 0, 0,
                                           0,   0,   0,   0,   3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(out.Bytes(), expected);

    CByteReader in(expected);
    ProjectFileHeader header;
    ASSERT_TRUE(header.Read(in));
    EXPECT_EQ(header.nVersion, 54);
    EXPECT_EQ(header.nPrograms, 3);
    EXPECT_EQ(header.nCurProgram, -1);

    // One byte short of the 28 needed: Read must fail and leave the position at 0, not partway
    // through the record.
    CByteReader shortIn(std::span<const uint8_t>(expected).first(27));
    EXPECT_FALSE(ProjectFileHeader().Read(shortIn));
    EXPECT_EQ(shortIn.Position(), 0u);
}

TEST(ExpansionModule, RecordOfEightyEightBytes)
{
    ExpansionModule module;
    module.nKind = -1;
    module.nInputLast = 24;
    module.nOutputLast = 16;
    module.nAoFirst = 7;
    module.SetName("ZB05-40MR");
    module.nReserved = 9;
    CByteWriter out;
    module.Write(out);
    const std::vector<uint8_t>& bytes = out.Bytes();
    ASSERT_EQ(bytes.size(), ExpansionModule::kSize);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[4], 24);   // last input before first input
    EXPECT_EQ(bytes[12], 16);
    EXPECT_EQ(bytes[32], 7);
    // The name starts at offset 36 and has nine characters, so its terminating zero lands at 36 +
    // 9 = 45.
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 45), "ZB05-40MR");
    EXPECT_EQ(bytes[45], 0);
    EXPECT_EQ(bytes[84], 9);

    CByteReader in(bytes);
    ExpansionModule back;
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back, module);
    EXPECT_EQ(back.Name(), "ZB05-40MR");
}

TEST(DeviceMemoryBlock, RangesByModelLine)
{
    struct Case { int32_t kind; int32_t first; int32_t last; bool jqx; bool allowed; };
    // Both ends being valid is not enough: timers 39 and 196 each lie in an allowed jqx range, yet
    // 39..196 is refused because it spans the gap between them. An unknown kind (6) and a reversed
    // range (5..4) are refused too.
    for (const Case c : {Case{kDeviceData, 0, 511, true, true}, Case{kDeviceData, 500, 512, true, false},
                         Case{kDeviceData, 7000, 7999, false, true}, Case{kDeviceTimer, 30, 39, true, true},
                         Case{kDeviceTimer, 196, 255, true, true}, Case{kDeviceTimer, 39, 196, true, false},
                         Case{kDeviceCounter32, 200, 255, false, true}, Case{kDeviceCounter32, 200, 255, true, false},
                         Case{kDeviceStep, 0, 4095, false, true}, Case{6, 0, 0, false, false},
                         Case{kDeviceRelay, 5, 4, false, false}}) {
        EXPECT_EQ(IsDeviceRangeAllowed(c.kind, c.first, c.last, c.jqx), c.allowed)
            << c.kind << " " << c.first << ".." << c.last << (c.jqx ? " jqx" : "");
    }
    EXPECT_EQ(FindDeviceKind(kDeviceCounter16)->letter, 'C');
}

} // namespace
