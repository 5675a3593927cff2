// The block pool: blocks of every size made and freed in any order keep
// what they hold and never share memory, a block freed on another thread
// goes back to the pool of the thread that made it, and a piece goes back
// to the heap with its own last block. Each case runs on a thread of
// its own, whose pool starts empty.

#include "fbd/blocks/BlockPool.h"
#include "fbd/blocks/FBDBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

template <class Body>
void OnThreadOfItsOwn(Body body)
{
    std::thread thread(body);
    thread.join();
}

// Element boxes, gates, instruction boxes, a comparison and a label: the
// sizes a conversion makes side by side.
std::unique_ptr<CFBDBlock> MakeNth(std::size_t n)
{
    switch (n % 5) {
    case 0: return CreateElementBox("M" + std::to_string(n));
    case 1: return MakeBlockByTypeId(kFbdTypeAnd);
    case 2: return CreateBlockForStatement("MOV K" + std::to_string(n % 100) + " D0");
    case 3: return CreateBlockForStatement("LD= D0 K1");
    default: return CreateBlockForStatement("P" + std::to_string(n % 60));
    }
}

std::string Mark(std::size_t n) { return "block number " + std::to_string(n); }

TEST(FbdBlockPool, BlocksOfEverySizeMadeAndFreedInAnyOrderKeepWhatTheyHold)
{
    OnThreadOfItsOwn([] {
        std::vector<std::unique_ptr<CFBDBlock>> blocks;
        for (std::size_t n = 0; n < 3000; ++n) {
            blocks.push_back(MakeNth(n));
            ASSERT_NE(blocks.back(), nullptr);
            blocks.back()->SetComment(Mark(n));
        }
        // Every third freed, then as many made again into the gaps.
        for (std::size_t n = 0; n < blocks.size(); n += 3)
            blocks[n].reset();
        for (std::size_t n = 0; n < blocks.size(); n += 3) {
            blocks[n] = MakeNth(n + 1);
            blocks[n]->SetComment(Mark(n));
        }
        std::set<const CFBDBlock*> places;
        for (std::size_t n = 0; n < blocks.size(); ++n) {
            EXPECT_EQ(blocks[n]->GetComment(), Mark(n));
            EXPECT_TRUE(places.insert(blocks[n].get()).second);
        }
        EXPECT_EQ(LiveBlockCount(), blocks.size());
        EXPECT_GT(HeldBlockPieces(), 0u);
        blocks.clear();
        EXPECT_EQ(LiveBlockCount(), 0u);
        EXPECT_EQ(HeldBlockPieces(), 0u);
    });
}

TEST(FbdBlockPool, ABlockFreedOnAnotherThreadGoesBackToItsMaker)
{
    OnThreadOfItsOwn([] {
        std::unique_ptr<CFBDBlock> kept = MakeBlockByTypeId(kFbdTypeOr);
        std::unique_ptr<CFBDBlock> handed = CreateElementBox("Y7");
        handed->SetComment(Mark(7));
        std::unique_ptr<CFBDBlock> madeThere;
        std::thread other([&] {
            EXPECT_EQ(handed->GetComment(), Mark(7));
            handed.reset();
            madeThere = CreateElementBox("X1");
            EXPECT_EQ(LiveBlockCount(), 1u);
        });
        other.join();
        // The other thread has ended with its block still out here.
        EXPECT_EQ(madeThere->m_strName, "X1");
        madeThere.reset();
        // The block freed there is taken back at the next block made here.
        std::unique_ptr<CFBDBlock> next = MakeBlockByTypeId(kFbdTypeOr);
        EXPECT_EQ(LiveBlockCount(), 2u);
        next.reset();
        kept.reset();
        EXPECT_EQ(LiveBlockCount(), 0u);
        EXPECT_EQ(HeldBlockPieces(), 0u);
    });
}

// The last block of a thread freed on the thread itself, after others of
// its blocks were freed on another thread, gives the pieces back too; no
// block is made afterwards to take the others back first.
TEST(FbdBlockPool, PiecesGoBackWhenTheLastBlockGoesAfterOthersWentElsewhere)
{
    OnThreadOfItsOwn([] {
        std::vector<std::unique_ptr<CFBDBlock>> handed;
        for (std::size_t n = 0; n < 1000; ++n)
            handed.push_back(MakeNth(n));
        std::unique_ptr<CFBDBlock> last = MakeBlockByTypeId(kFbdTypeOr);
        std::thread other([&] { handed.clear(); });
        other.join();
        last.reset();
        EXPECT_EQ(LiveBlockCount(), 0u);
        EXPECT_EQ(HeldBlockPieces(), 0u);
    });
}

// A large unit freed while one block of the thread lives on (another open
// unit, a copied block) gives its pieces back all the same: held, they
// would be out of reach of any other memory the program asks for.
TEST(FbdBlockPool, ALargeUnitFreedBesideOneLivingBlockGivesItsPiecesBack)
{
    OnThreadOfItsOwn([] {
        const std::unique_ptr<CFBDBlock> kept = MakeBlockByTypeId(kFbdTypeOr);
        const std::size_t before = HeldBlockPieces();
        {
            std::vector<std::unique_ptr<CFBDBlock>> unit;
            for (std::size_t n = 0; n < 50000; ++n)
                unit.push_back(MakeNth(n));
        }
        EXPECT_LE(HeldBlockPieces(), before + 4) << "64 KiB pieces still held";
    });
}

} // namespace
