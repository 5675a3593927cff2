// Making blocks by type id, by statement and by palette code, through one
// registry: the standard boxes and the comparison contacts through their
// descriptor rows, the row families through theirs, every other family
// through a row of its own.

#include "fbd/blocks/FBDBlock.h"

#include "fbd/blocks/BareBlock.h"
#include "fbd/blocks/CompareContact.h"
#include "fbd/blocks/ControlBoxes.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/FlowBoxes.h"
#include "fbd/blocks/GateBlock.h"
#include "fbd/blocks/OperationBox.h"
#include "fbd/blocks/PointerBlock.h"
#include "fbd/blocks/TextBlock.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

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
    {76, 6907, kAscForms, &Make<CFBDASC>, kBoth},
};

} // namespace

// One entry of the registry: its maker takes the row it was made from.
struct FbdBlockMaker {
    int32_t typeId = 0;
    int32_t paletteCode = 0;
    std::vector<std::string_view> mnemonics;
    std::unique_ptr<CFBDBlock> (*make)(const void* row) = nullptr;
    const void* row = nullptr;
    FbdPinProfile pinProfile = FbdPinProfile::kBoth;
};

namespace {

template <class Block, class Row>
FbdBlockMaker RowMaker(const Row& row, int32_t typeId, int32_t paletteCode, std::vector<std::string_view> mnemonics,
                    FbdPinProfile pinProfile)
{
    const auto make = [](const void* from) -> std::unique_ptr<CFBDBlock> {
        return std::make_unique<Block>(*static_cast<const Row*>(from));
    };
    return {typeId, paletteCode, std::move(mnemonics), make, &row, pinProfile};
}

std::vector<std::string_view> VariantNames(const OperationBoxRow& row)
{
    std::vector<std::string_view> names;
    for (const OperationVariant& variant : row.variants) {
        names.push_back(variant.name);
    }
    return names;
}

const std::vector<FbdBlockMaker>& Registry()
{
    static const std::vector<FbdBlockMaker> makers = [] {
        std::vector<FbdBlockMaker> all;
        for (const OperationBoxRow& row : OperationBoxRows()) {
            all.push_back(RowMaker<COperationBox>(row, row.typeId, row.paletteCode, VariantNames(row), row.pinProfile));
        }
        // A comparison contact is made by its load, AND and OR forms, each
        // of which it loads as its load form.
        for (const CompareContactRow& row : CompareContactRows()) {
            std::vector<std::string_view> names = VariantNames(row.box);
            names.insert(names.end(), row.andForms.begin(), row.andForms.end());
            names.insert(names.end(), row.orForms.begin(), row.orForms.end());
            all.push_back(RowMaker<CFBDCompareContact>(row, row.box.typeId, row.box.paletteCode, std::move(names),
                                                       row.box.pinProfile));
        }
        for (const ControlBoxRow& row : ControlBoxRows()) {
            // The converter makes the inverter itself.
            std::vector<std::string_view> names = row.box.typeId == kFbdTypeInv ? std::vector<std::string_view>{}
                                                                                 : VariantNames(row.box);
            // A control box hangs on an output pin; the inverter also drives one.
            all.push_back(RowMaker<CFBDControlBox>(row, row.box.typeId, row.box.paletteCode, std::move(names),
                                                   row.outputPin ? kBoth : kInput));
        }
        for (const BareBlockRow& row : BareBlockRows()) {
            // A label box is made from the label, not from a mnemonic.
            std::vector<std::string_view> names;
            if (!row.label) {
                names.push_back(row.mnemonic);
            }
            all.push_back(RowMaker<CFBDBareBlock>(row, row.typeId, row.paletteCode, std::move(names), kNone));
        }
        for (const FlowBoxRow& row : FlowBoxRows()) {
            // A step's blocks hang on its output; a loop or master-control
            // end stands alone.
            all.push_back(RowMaker<CFBDFlowBox>(row, row.typeId, row.paletteCode, {row.mnemonic},
                                                row.chainsOutputs ? kOutput : kNone));
        }
        for (const FamilyRow& row : kFamilyRows) {
            const auto make = [](const void* from) { return static_cast<const FamilyRow*>(from)->make(); };
            all.push_back({row.typeId, row.paletteCode, {row.mnemonics.begin(), row.mnemonics.end()}, make, &row,
                           row.pinProfile});
        }
        return all;
    }();
    return makers;
}

// The first maker of the registry for each type id, palette code and
// mnemonic: a conversion makes a block for every statement, and walking
// the registry for each cost more than the block. The type ids of the
// instructions and of the system's own blocks are places in two tables.
class CMakerIndex {
public:
    CMakerIndex()
    {
        const std::vector<FbdBlockMaker>& makers = Registry();
        for (const FbdBlockMaker& maker : makers) {
            if (const int32_t slot = TypeSlot(maker.typeId); slot >= 0) {
                const FbdBlockMaker*& first = m_byTypeSlot[static_cast<std::size_t>(slot)];
                if (first == nullptr)
                    first = &maker;
            } else {
                m_byOtherTypeId.try_emplace(maker.typeId, &maker);
            }
            m_byPaletteCode.try_emplace(maker.paletteCode, &maker);
            for (const std::string_view mnemonic : maker.mnemonics)
                m_byMnemonic.try_emplace(mnemonic, &maker);
        }
    }

    const FbdBlockMaker* ByTypeId(int32_t typeId) const
    {
        const int32_t slot = TypeSlot(typeId);
        return slot >= 0 ? m_byTypeSlot[static_cast<std::size_t>(slot)] : Find(m_byOtherTypeId, typeId);
    }
    const FbdBlockMaker* ByPaletteCode(int32_t code) const { return Find(m_byPaletteCode, code); }
    const FbdBlockMaker* ByMnemonic(std::string_view mnemonic) const { return Find(m_byMnemonic, mnemonic); }
    std::vector<std::string_view> Mnemonics() const
    {
        std::vector<std::string_view> mnemonics;
        mnemonics.reserve(m_byMnemonic.size());
        for (const auto& [mnemonic, maker] : m_byMnemonic)
            mnemonics.push_back(mnemonic);
        return mnemonics;
    }

private:
    template <class Map, class Key>
    static const FbdBlockMaker* Find(const Map& map, const Key& key)
    {
        const auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }

    static constexpr int32_t kOwnTypeIds = 32;

    // The instructions' ids first, then the system's own; -1 for any other.
    static int32_t TypeSlot(int32_t typeId)
    {
        if (typeId >= 0 && typeId < kBlockVariantRows)
            return typeId;
        if (typeId >= kFbdFirstOwnTypeId && typeId < kFbdFirstOwnTypeId + kOwnTypeIds)
            return kBlockVariantRows + typeId - kFbdFirstOwnTypeId;
        return -1;
    }

    std::array<const FbdBlockMaker*, kBlockVariantRows + kOwnTypeIds> m_byTypeSlot{};
    std::unordered_map<int32_t, const FbdBlockMaker*> m_byOtherTypeId;
    std::unordered_map<int32_t, const FbdBlockMaker*> m_byPaletteCode;
    std::unordered_map<std::string_view, const FbdBlockMaker*> m_byMnemonic;
};

const CMakerIndex& MakerIndex()
{
    static const CMakerIndex index;
    return index;
}

std::unique_ptr<CFBDBlock> MakeBy(const FbdBlockMaker* maker) { return maker == nullptr ? nullptr : maker->make(maker->row); }

} // namespace

std::unique_ptr<CFBDBlock> MakeBlockByTypeId(int32_t typeId) { return MakeBy(MakerIndex().ByTypeId(typeId)); }

std::unique_ptr<CFBDBlock> MakeBlockByPaletteCode(int32_t paletteCode)
{
    return MakeBy(MakerIndex().ByPaletteCode(paletteCode));
}

int32_t PaletteCodeOfMnemonic(std::string_view mnemonic)
{
    const FbdBlockMaker* maker = MakerIndex().ByMnemonic(mnemonic);
    return maker == nullptr ? 0 : maker->paletteCode;
}

FbdPinProfile PinProfileOfPaletteCode(int32_t paletteCode)
{
    const FbdBlockMaker* maker = MakerIndex().ByPaletteCode(paletteCode);
    return maker == nullptr ? kNone : maker->pinProfile;
}

const FbdBlockMaker* FindBlockMaker(std::string_view mnemonic) { return MakerIndex().ByMnemonic(mnemonic); }

std::vector<std::string_view> BlockMnemonics() { return MakerIndex().Mnemonics(); }

std::unique_ptr<CFBDBlock> MakeBlockForStatement(const FbdBlockMaker& maker, const std::string& statement)
{
    std::unique_ptr<CFBDBlock> block = maker.make(maker.row);
    block->LoadFromStatement(statement);
    return block;
}

std::unique_ptr<CFBDBlock> CreateBlockForStatement(const std::string& statement)
{
    const std::string_view mnemonic = std::string_view(statement).substr(0, statement.find(' '));
    if (const FbdBlockMaker* maker = FindBlockMaker(mnemonic); maker != nullptr) {
        return MakeBlockForStatement(*maker, statement);
    }
    if (CPlcProgram::IsPointerLabel(statement) == 0) {
        return nullptr;
    }
    std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(statement.front() == 'P' ? kFbdTypePLabel : kFbdTypeILabel);
    block->m_strName = statement;
    return block;
}

std::unique_ptr<CFBDBlock> CreateElementBox(const std::string& element)
{
    // The element boxes' type ids follow their letters.
    constexpr std::string_view kLetters = "XYMSTC";
    const std::size_t letter = element.empty() ? std::string_view::npos : kLetters.find(element.front());
    if (letter == std::string_view::npos) {
        return nullptr;
    }
    std::unique_ptr<CFBDBlock> box = MakeBlockByTypeId(kFbdTypeX + static_cast<int32_t>(letter));
    if (box != nullptr) {
        box->m_strName = element;
    }
    return box;
}
