// The unit a program read makes of one block the PLC sends: the first byte
// names the editor the block's header gives (its low two bits), the rest is
// the block's code words, high byte first. A block that decodes gives a
// unit of that kind or an instruction list; it belongs to the document that
// read it, and its body saves, opens and saves again to the same bytes.

#include "document/QY700Doc.h"
#include "document/UnitKinds.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"
#include "sfc/SfcProgram.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

namespace {

std::vector<uint8_t> BodyOf(const CPlcProgram& unit, const UnitKind& kind)
{
    CByteWriter out;
    kind.save(unit, out);
    return out.TakeBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int32_t type = data[0] & 3;
    // At most a few thousand words: the largest block the read takes whole.
    const std::size_t words = std::min<std::size_t>((size - 1) / 2, 4096);
    CQY700Doc doc;
    ProgramEntry entry;
    if (!doc.MakeUnitFromCode(data + 1, words, type, entry))
        return 0;
    FUZZ_CHECK(entry.nType == type || entry.nType == kProgramIl);
    if (const auto* sfc = dynamic_cast<const CSfcProgram*>(entry.pUnit.get()))
        FUZZ_CHECK(sfc->GetDocument() == &doc && sfc->m_pIlToLadder == doc.GetIlToLadderConverter());

    const UnitKind* kind = FindUnitKind(entry.nType);
    FUZZ_CHECK(kind != nullptr);
    const std::vector<uint8_t> saved = BodyOf(*entry.pUnit, *kind);
    std::unique_ptr<CPlcProgram> opened = kind->create(doc);
    CByteReader in(saved);
    FUZZ_CHECK(kind->load(*opened, in, doc) && in.AtEnd());
    FUZZ_CHECK(BodyOf(*opened, *kind) == saved);
    return 0;
}
