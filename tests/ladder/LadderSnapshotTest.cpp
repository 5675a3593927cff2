// The ladder editor's undo steps against the body the project file holds:
// random units of every record the body has, each written as a step and
// read back, give the bytes of the body they were taken from.

#include <gtest/gtest.h>

#include "LadderTestKit.h"
#include "ladder/LadderSnapshot.h"
#include "ladder/LadderViewCore.h"
#include "program/ByteStream.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>
#include <random>

using namespace laddertest;

namespace {

class Random {
public:
    explicit Random(uint32_t seed) : m_engine(seed) {}
    int32_t Below(int32_t limit) { return std::uniform_int_distribution<int32_t>(0, limit - 1)(m_engine); }
    bool OneIn(int32_t n) { return Below(n) == 0; }

    // Operands as users write them, and texts at the edges of their field.
    std::string Text(std::size_t field)
    {
        static const std::vector<std::string> kTexts = {
            "", "X000", "x7", "D100V1", "k4m0", "H0FFZ2", "K-5", "DMOV K12345678 D0", "MATH D0=D1+D2*3",
            "LD= K5 D0", "\xb5\xe7\xbb\xfa", "MOV D1 D2 ;\xd7\xa2\xca\xcd", " D1 "};
        switch (Below(8)) {
        case 0: return std::string(field - 1, 'A');                            // fills the field
        case 1: return std::string(field - 2, 'B') + "\xb5\xe7";               // its last character cut
        case 2: return std::string(field + Below(50), 'C');                    // longer than the field
        default: return kTexts[static_cast<std::size_t>(Below(static_cast<int32_t>(kTexts.size())))];
        }
    }

private:
    std::mt19937 m_engine;
};

// A unit of comment rows and cell rungs of any width and content, its
// compiled networks, compile ranges, cursor and show flags.
std::unique_ptr<CLadderProgram> RandomUnit(Random& random)
{
    std::vector<RowSpec> rows;
    for (int32_t i = random.Below(16) + 1; i > 0; --i) {
        switch (random.Below(6)) {
        case 0: rows.push_back(LineComment(random.Text(kCommentRowTextSize))); break;
        case 1: rows.push_back(OutputComment(random.Text(kCommentRowTextSize))); break;
        default: rows.push_back(Cells(11 + (random.OneIn(4) ? random.Below(60) : 0))); break;
        }
    }
    auto unit = MakeUnit(rows, random.Below(2));
    for (const auto& rung : unit->m_rungs) {
        for (CLadderCell& cell : rung->m_cells) {
            if (random.OneIn(3))
                continue;
            cell.m_nKind = random.Below(kCellKindCount);
            cell.m_strText = random.Text(kCellTextSize);
            cell.m_nSpan = random.Below(5);
            cell.m_bEnd = random.Below(2);
            if (random.OneIn(4))
                cell.SetRecordComment(random.Text(kCellTextSize));
        }
        for (int32_t& flag : rung->m_linkFlags)
            flag = random.OneIn(5) ? 1 : 0;
    }
    std::vector<CompiledNetwork> networks;
    for (int32_t i = random.Below(8); i > 0; --i) {
        CompiledNetwork network = Net(random.Below(40), random.Below(40), random.Below(16000), random.Below(16000));
        network.reserved = random.Below(3);
        network.error = random.Below(3);
        for (int32_t t = random.Below(6); t > 0; --t)
            network.texts.push_back(random.Text(1000));
        networks.push_back(std::move(network));
    }
    unit->m_compiledNetworks = networks;  // in any order
    unit->m_compileRanges = {{random.Below(40), random.Below(40)}};
    unit->m_nCursorRow = random.Below(40);
    unit->m_nCursorColumn = random.Below(12) - 1;
    unit->m_nBodyReserved = random.Below(3);
    unit->m_nRungWidth = 11 + random.Below(3);
    unit->m_bShowAllComments = random.Below(2);
    unit->m_bShowLineComments = random.Below(2);
    unit->m_bShowElementComments = random.Below(2);
    unit->m_bShowOutputComments = random.Below(2);
    return unit;
}

// The unit as the project file gives it back: what an editor works on.
std::unique_ptr<CLadderProgram> Reloaded(const CLadderProgram& unit)
{
    const std::vector<uint8_t> body = fuzz::BodyOf(unit);
    auto loaded = std::make_unique<CLadderProgram>(unit.m_bSfcLadder);
    CByteReader in(body);
    EXPECT_TRUE(loaded->Load(in) && in.AtEnd());
    return loaded;
}

TEST(LadderSnapshot, EveryRandomUnitComesBackAsTheBodyItWasTakenFrom)
{
    MessageRecorder messages;  // texts too long for a compiled line are told
    Random random(48);
    for (int n = 0; n < 100; ++n) {
        const std::unique_ptr<CLadderProgram> unit = Reloaded(*RandomUnit(random));
        // Texts no file gives but an edit may leave: a zero byte inside,
        // and a whole field without its end, as another writer leaves it.
        if (CLadderCell* cell = unit->GetRung(0)->GetCell(0)) {
            cell->m_strText = n % 2 == 0 ? std::string("D1\0D2", 5) : std::string(kCellTextSize, 'F');
        }
        const std::vector<uint8_t> body = fuzz::BodyOf(*unit);

        const std::optional<std::string> path = CLadderViewCore::WriteSnapshotFile(*unit);
        ASSERT_TRUE(path);
        CLadderProgram back(unit->m_bSfcLadder);
        LadderBodyContent content;
        ASSERT_TRUE(ReadLadderSnapshot(*path, back, content)) << "unit " << n;
        back.TakeBody(std::move(content));
        CLadderViewCore::DeleteSnapshotFile(*path);
        ASSERT_EQ(fuzz::BodyOf(back), body) << "unit " << n;
        ASSERT_EQ(PackLadderBody(back), PackLadderBody(*unit)) << "unit " << n;
    }
}

} // namespace
