// Making blocks by type id, by statement and by palette code: the standard
// boxes and the comparison contacts through their descriptor rows, every
// other family through a row of its own below.

#include "fbd/blocks/FBDBlock.h"

#include "fbd/blocks/BareBlock.h"
#include "fbd/blocks/CompareContact.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/GateBlock.h"
#include "fbd/blocks/OperationBox.h"
#include "fbd/blocks/PointerBlock.h"
#include "fbd/blocks/TextBlock.h"

#include <algorithm>

namespace {

// A block family with its own class: its type id, palette code, the
// mnemonics its statements begin with (none: the statement factory does
// not make it), its maker and the pins a placed block hangs on by.
struct FamilyRow {
    int32_t typeId;
    int32_t paletteCode;
    std::span<const std::string_view> mnemonics;
    std::unique_ptr<CFBDBlock> (*make)();
    FbdPinProfile pinProfile;
};

using enum FbdPinProfile;

template <class Block>
std::unique_ptr<CFBDBlock> Make()
{
    return std::make_unique<Block>();
}

constexpr std::string_view kCallForms[] = {"CALL", "CALLP"};
constexpr std::string_view kCjForms[] = {"CJ", "CJP"};
constexpr std::string_view kDiForms[] = {"DI"};
constexpr std::string_view kAscForms[] = {"ASC"};

// The families join here as they are built.
constexpr FamilyRow kFamilyRows[] = {
    {kFbdTypeX, 6101, {}, &Make<CFBDX000>, kOutput},
    {kFbdTypeY, 6102, {}, &Make<CFBDY000>, kBoth},
    {kFbdTypeM, 6103, {}, &Make<CFBDM0>, kBoth},
    {kFbdTypeS, 6104, {}, &Make<CFBDS0>, kBoth},
    {kFbdTypeT, 6105, {}, &Make<CFBDT0>, kBoth},
    {kFbdTypeC, 6106, {}, &Make<CFBDC0>, kBoth},
    {kFbdTypeAnd, 6107, {}, &Make<CFBDAND>, kBoth},
    {kFbdTypeOr, 6108, {}, &Make<CFBDOR>, kBoth},
    {1, 6202, kCallForms, &Make<CFBDCALL>, kInput},
    {0, 6201, kCjForms, &Make<CFBDCJ>, kInput},
    {5, 6206, kDiForms, &Make<CFBDDI>, kNone},
    {76, 6907, kAscForms, &Make<CFBDASC>, kBoth},
};
constexpr std::span<const FamilyRow> kFamilies = kFamilyRows;

template <class Match>
const FamilyRow* FindFamily(Match match)
{
    const auto found = std::find_if(kFamilies.begin(), kFamilies.end(), match);
    return found == kFamilies.end() ? nullptr : &*found;
}

} // namespace

std::unique_ptr<CFBDBlock> MakeBlockByTypeId(int32_t typeId)
{
    if (const OperationBoxRow* row = FindOperationRowByTypeId(typeId)) {
        return std::make_unique<COperationBox>(*row);
    }
    if (const CompareContactRow* row = FindCompareContactRowByTypeId(typeId)) {
        return std::make_unique<CFBDCompareContact>(*row);
    }
    if (const FamilyRow* family = FindFamily([&](const FamilyRow& f) { return f.typeId == typeId; })) {
        return family->make();
    }
    return nullptr;
}

std::unique_ptr<CFBDBlock> MakeBlockByPaletteCode(int32_t paletteCode)
{
    if (const OperationBoxRow* row = FindOperationRowByPaletteCode(paletteCode)) {
        return std::make_unique<COperationBox>(*row);
    }
    if (const CompareContactRow* row = FindCompareContactRowByPaletteCode(paletteCode)) {
        return std::make_unique<CFBDCompareContact>(*row);
    }
    if (const FamilyRow* family = FindFamily([&](const FamilyRow& f) { return f.paletteCode == paletteCode; })) {
        return family->make();
    }
    return nullptr;
}

FbdPinProfile PinProfileOfPaletteCode(int32_t paletteCode)
{
    if (const OperationBoxRow* row = FindOperationRowByPaletteCode(paletteCode))
        return row->pinProfile;
    if (const CompareContactRow* row = FindCompareContactRowByPaletteCode(paletteCode))
        return row->box.pinProfile;
    const FamilyRow* family = FindFamily([&](const FamilyRow& f) { return f.paletteCode == paletteCode; });
    return family != nullptr ? family->pinProfile : FbdPinProfile::kNone;
}

std::unique_ptr<CFBDBlock> CreateBlockForStatement(const std::string& statement)
{
    const std::string mnemonic = statement.substr(0, statement.find(' '));
    std::unique_ptr<CFBDBlock> block;
    if (const OperationBoxRow* row = FindOperationRowByMnemonic(mnemonic)) {
        block = std::make_unique<COperationBox>(*row);
    } else if (const CompareContactRow* contact = FindCompareContactRowByMnemonic(mnemonic)) {
        block = std::make_unique<CFBDCompareContact>(*contact);
    } else if (const FamilyRow* family = FindFamily([&](const FamilyRow& f) {
                   return std::find(f.mnemonics.begin(), f.mnemonics.end(), mnemonic) != f.mnemonics.end();
               })) {
        block = family->make();
    }
    if (block != nullptr) {
        block->LoadFromStatement(statement);
    }
    return block;
}
