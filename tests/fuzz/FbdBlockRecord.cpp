// One FBD block record and its operand flags of any bytes, read as the
// network reads them: the type id picks the class, which reads the rest. A
// record that reads never reads past its end, saves to bytes that read
// back to the same save, and its block checks, measures and draws its
// texts, whatever they hold; one that does not read leaves the block as the
// constructor made it.

#include "fbd/blocks/FBDBlock.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingDrawContext.h"

namespace {

std::vector<uint8_t> SavedRecord(const CFBDBlock& block)
{
    CByteWriter writer;
    block.Save(writer);
    block.SaveOperandFlags(writer);
    return writer.Bytes();
}

std::unique_ptr<CFBDBlock> ReadRecord(std::span<const uint8_t> bytes, std::size_t& used)
{
    CByteReader reader(bytes);
    int32_t typeId = 0;
    if (!reader.ReadInt32(typeId)) {
        return nullptr;
    }
    std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(typeId);
    if (block == nullptr) {
        return nullptr;
    }
    if (!block->Load(reader)) {
        // Whatever was read, the texts are the constructor's.
        const std::unique_ptr<CFBDBlock> fresh = MakeBlockByTypeId(typeId);
        FUZZ_CHECK(block->m_strName == fresh->m_strName);
        FUZZ_CHECK(block->m_strComment.empty());
        return nullptr;
    }
    if (!block->LoadOperandFlags(reader)) {
        return nullptr;
    }
    FUZZ_CHECK(reader.Position() <= bytes.size());
    used = reader.Position();
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::size_t used = 0;
    std::unique_ptr<CFBDBlock> block = ReadRecord(fuzz::Bytes(data, size), used);
    if (block == nullptr) {
        return 0;
    }
    const std::vector<uint8_t> saved = SavedRecord(*block);
    std::size_t again = 0;
    std::unique_ptr<CFBDBlock> back = ReadRecord(saved, again);
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(again == saved.size());
    FUZZ_CHECK(SavedRecord(*back) == saved);

    std::string statement;
    block->BuildStatement(statement);
    for (int32_t position : kFbdOperandPositions) {
        block->CheckOperand(block->GetOperand(position), position);
    }
    block->RecheckOperands();
    NameList named;
    NameList covered;
    block->GetUsedElements(named, covered);
    std::vector<OperandUsage> usage;
    block->CollectOperandUsage(usage);
    block->Matches(block->GetOperand(0), false);
    block->SetPosition(0, 0);
    block->SetHeight(false);
    CRecordingDrawContext dc;
    block->Draw(dc);
    return 0;
}
