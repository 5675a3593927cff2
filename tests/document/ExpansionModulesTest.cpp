/*
 * Checks how the document numbers the points and analog channels of a chain of expansion modules,
 * and how channel modes and chain limits follow that chain. The tests build chains with
 * InsertModule and RemoveModule, or push modules straight into m_modules and call
 * AssignExpansionIo. Describe then turns each module into one string, so a whole chain is compared
 * at once: digital points as octal element names, analog channels as plain first..last numbers.
 */
#include "DocumentFixture.h"

#include "document/ExpansionCatalogue.h"
#include "platform/Numbers.h"

namespace {

// The 1-based first and last point of a sort shown as the element names
// of the 0-based numbers, in octal ("X20-X37"), or "-" for none.
std::string Points(char letter, int32_t first, int32_t last)
{
    // A sort without points has both ends on the last number given out, such as 8 and 8 behind 8
    // outputs, while a sort with points starts one past it.
    if (first == last)
        return "-";
    // Points 17 to 32 become 16 to 31, which octal shows as X20-X37.
    return platform::Format("%c%o-%c%o", letter, first - 1, letter, last - 1);
}

std::string Describe(const ExpansionModule& m)
{
    return Points('X', m.nInputFirst, m.nInputLast) + " " + Points('Y', m.nOutputFirst, m.nOutputLast) + " "
        + std::to_string(m.nAiFirst) + ".." + std::to_string(m.nAiLast) + " " + std::to_string(m.nAoFirst) + ".."
        + std::to_string(m.nAoLast);
}

std::vector<std::string> DescribeChain(const CQY700Doc& doc)
{
    std::vector<std::string> chain;
    for (const ExpansionModule& module : doc.m_modules)
        chain.push_back(Describe(module));
    return chain;
}

std::vector<int32_t> AdModes(const CQY700Doc& doc, int32_t count)
{
    std::vector<int32_t> modes;
    for (int32_t c = 1; c <= count; ++c)
        modes.push_back(doc.GetAdMode(c));
    return modes;
}

TEST(ModuleCatalogue, KindsAndTheirPoints)
{
    EXPECT_EQ(ModuleCatalogue().size(), 20u);
    const ModuleKind* mixed = FindModuleKind(40);
    ASSERT_NE(mixed, nullptr);
    EXPECT_STREQ(mixed->name, "NV2-4AI2AO");
    EXPECT_EQ(mixed->nAnalogInputs, 4);
    EXPECT_EQ(mixed->nAnalogOutputs, 2);
    EXPECT_EQ(mixed->nDialog, kModuleDialogAnalogInputOutput);
    EXPECT_TRUE(FindModuleKind(8)->IsOlder());
    EXPECT_FALSE(FindModuleKind(10)->IsOlder());
    // The kind numbers have gaps, so a lookup must answer null inside their range as well as
    // outside it.
    for (int32_t absent : {4, 7, 9, 16, 35, 41, 51, -1})
        EXPECT_EQ(FindModuleKind(absent), nullptr) << absent;
}

TEST_F(DocumentTest, ModulesContinueWhereTheMainUnitStops)
{
    auto doc = NewDocument(0);  // 12 inputs, 8 outputs
    ASSERT_TRUE(doc->InsertModule(0, 0));  // NV1-16I
    ASSERT_TRUE(doc->InsertModule(1, 3));  // NV1-8I8O
    EXPECT_EQ(DescribeChain(*doc), (std::vector<std::string>{"X20-X37 - 0..0 0..0", "X40-X47 Y10-Y17 0..0 0..0"}));
    // Modules start on a multiple of eight: 12 inputs round up to 16, so the first module input is
    // 17. The 8 outputs need no rounding.
    EXPECT_EQ(doc->m_modules[0].nInputFirst, 17);
    EXPECT_EQ(doc->m_modules[0].nInputLast, 32);
    EXPECT_EQ(doc->m_modules[0].nOutputFirst, 8);
    EXPECT_EQ(doc->m_modules[0].nOutputLast, 8);
    EXPECT_EQ(doc->m_nInputEnd, 40);
    EXPECT_EQ(doc->m_nOutputEnd, 16);
    EXPECT_EQ(m_frame.m_bModified, 1);

    // Inserting in front shifts the modules behind.
    ASSERT_TRUE(doc->InsertModule(0, 1));  // NV1-16O1
    EXPECT_EQ(DescribeChain(*doc), (std::vector<std::string>{"- Y10-Y27 0..0 0..0", "X20-X37 - 0..0 0..0",
                                                            "X40-X47 Y30-Y37 0..0 0..0"}));
    ASSERT_TRUE(doc->RemoveModule(0));
    EXPECT_EQ(DescribeChain(*doc), (std::vector<std::string>{"X20-X37 - 0..0 0..0", "X40-X47 Y10-Y17 0..0 0..0"}));
    ASSERT_TRUE(doc->RemoveModule(1));
    ASSERT_TRUE(doc->RemoveModule(0));
    // With the chain empty the ends fall back to the main unit's own counts, 12 and not the
    // rounded 16.
    EXPECT_EQ(doc->m_nInputEnd, 12);
    EXPECT_EQ(doc->m_nOutputEnd, 8);

    EXPECT_FALSE(doc->InsertModule(0, 4));  // no such kind
    EXPECT_FALSE(doc->InsertModule(1, 0));  // behind a chain that is empty
    EXPECT_FALSE(doc->RemoveModule(0));
}

TEST_F(DocumentTest, AnalogChannelsNumberAcrossGenerations)
{
    auto doc = NewDocument(0);
    doc->InsertModule(0, 30);  // NV2-8AI
    doc->InsertModule(1, 6);   // NV1-4AI
    EXPECT_EQ(DescribeChain(*doc), (std::vector<std::string>{"- - 1..8 0..0", "- - 9..12 0..0"}));
    // The values of AI1..AI8 and AI9..AI12 live in D8436..D8443 and D8444..D8447.
    EXPECT_EQ(8435 + doc->m_modules[1].nAiFirst, 8444);
    // These count modules, not channels: one each, although the two modules hold 8 and 4 channels.
    EXPECT_EQ(doc->m_nNewAdModules, 1);
    EXPECT_EQ(doc->m_nOldAdModules, 1);
}

TEST_F(DocumentTest, RenumberingGivesEveryKindTheNumbersOfItsCounts)
{
    auto doc = NewDocument(64);  // 16 inputs, 14 outputs: outputs start at 16
    // Pushed straight into the chain, the modules have no numbers until AssignExpansionIo runs.
    for (int32_t kind : {10, 11, 13, 14, 15, 32, 33, 34, 40})
        doc->m_modules.push_back(ExpansionModule{.nKind = kind});
    doc->m_modules.push_back(ExpansionModule{.nKind = 99, .nInputLast = 5, .nOutputLast = 6});
    doc->AssignExpansionIo();
    const std::vector<std::string> chain = DescribeChain(*doc);
    ASSERT_EQ(chain.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(chain.begin(), chain.begin() + 9),
              (std::vector<std::string>{"X20-X37 - 0..0 0..0", "- Y20-Y37 0..0 0..0", "- Y40-Y57 0..0 0..0",
                                        "X40-X47 Y60-Y67 0..0 0..0", "X50-X57 Y70-Y77 0..0 0..0", "- - 1..4 0..0",
                                        "- - 5..8 0..0", "- - 9..12 0..0", "- - 13..16 1..2"}));
    // A kind outside the catalogue takes the running positions as its first
    // points and keeps its last ones.
    const ExpansionModule& odd = doc->m_modules[9];
    // The running positions are the last numbers used: inputs 16 + 16 + 8 + 8 = 48, outputs 16 +
    // 16 + 16 + 8 + 8 = 64, analog inputs four times 4 = 16.
    EXPECT_EQ(odd.nInputFirst, 48);
    EXPECT_EQ(odd.nOutputFirst, 64);
    EXPECT_EQ(odd.nAiFirst, 16);
    EXPECT_EQ(odd.nInputLast, 5);
    EXPECT_EQ(odd.nOutputLast, 6);
}

TEST_F(DocumentTest, InsertingAnAnalogModuleMovesTheModesBehindIt)
{
    auto doc = NewDocument(0);
    doc->InsertModule(0, 30);  // NV2-8AI: AI1..AI8
    for (int32_t c = 1; c <= 8; ++c)
        doc->SetAdMode(c, c);
    doc->SetAdMode(64, 15);
    doc->InsertModule(0, 31);  // NV2-4AI1 in front
    EXPECT_EQ(AdModes(*doc, 13), (std::vector<int32_t>{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(doc->GetAdMode(64), 0);  // the top channels drop out
    // Two channels share a byte, so channel 5 is found in byte (5 - 1) / 2 = 2.
    EXPECT_EQ(doc->m_abAdModes[2], 0x21);  // channel 5 low nibble, 6 high

    doc->RemoveModule(0);
    EXPECT_EQ(AdModes(*doc, 9), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
}

TEST_F(DocumentTest, RemovingAnOutputModuleMovesTheModesDown)
{
    auto doc = NewDocument(0);
    doc->InsertModule(0, 50);
    doc->InsertModule(1, 50);
    for (int32_t c = 1; c <= 4; ++c)
        doc->SetDaMode(c, 10 + c);
    doc->SetDaMode(12, 9);
    EXPECT_EQ(doc->m_nNewDaChannels, 4);
    doc->RemoveModule(0);
    // Removing two channels moves the later modes down by two: 13 and 14 go from channels 3 and 4
    // to 1 and 2, and the 9 of channel 12 also appears in channel 10.
    EXPECT_EQ(doc->GetDaMode(1), 13);
    EXPECT_EQ(doc->GetDaMode(2), 14);
    EXPECT_EQ(doc->GetDaMode(3), 0);
    EXPECT_EQ(doc->GetDaMode(10), 9);
    EXPECT_EQ(doc->GetDaMode(12), 9);  // the last channels keep their former modes
    EXPECT_EQ(doc->m_nNewDaChannels, 2);
    EXPECT_EQ(DescribeChain(*doc), (std::vector<std::string>{"- - 0..0 1..2"}));
}

TEST_F(DocumentTest, ChainLimitsOfTheMainUnit)
{
    struct Case {
        int32_t model;
        std::vector<int32_t> kinds;
        int32_t fits;
    };
    // The sums add the input end and the output end and take off the main unit's rounded counts,
    // which leaves the points of the modules. For model 0 with two modules of kind 5 that is 16 +
    // 32 inputs and 8 + 32 outputs, less 16 + 8, so 64.
    const Case cases[] = {
        {0, {5, 5}, 0},          // 48 + 40 - 24 = 64 > 32
        {0, {5}, 1},             // 32 + 24 - 24 = 32
        {64, {5}, 1},            // 32 + 32 - 32
        {0, {30, 6}, 0},         // both generations on a small unit
        {0, {6, 6, 8}, 1},
        {0, {6, 6, 6}, 0},
        {0, {40}, 1},
        {0, {40, 31}, 0},        // two newer analog input modules
        {144, {30, 30, 30, 30, 30, 30, 30, 30}, 1},
        {144, {30, 30, 30, 30, 30, 30, 30, 30, 30}, 0},
        {144, {30, 6, 8}, 1},
        {144, {30, 6, 6}, 0},
        {144, {5, 5, 5, 5, 5, 5, 5}, 1},      // 136 + 128 - 40 = 224
        {144, {5, 5, 5, 5, 5, 5, 5, 5, 5}, 0},  // 168 + 160 - 40 = 288
        {208, {}, 1},
    };
    for (const Case& c : cases) {
        auto doc = NewDocument(c.model);
        // InsertModule has to take modules beyond the limits too, or the cases that expect 0 could
        // not get it; the verdict comes from CheckExpansionLimits.
        for (int32_t kind : c.kinds)
            doc->InsertModule(static_cast<int32_t>(doc->m_modules.size()), kind);
        EXPECT_EQ(doc->CheckExpansionLimits(), c.fits) << c.model << " with " << c.kinds.size() << " modules";
    }
}

} // namespace
