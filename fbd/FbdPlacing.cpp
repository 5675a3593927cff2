// Placing blocks from the palette: a click in a block tool hangs a new
// block of the tool's code on the pin under the click, when its pins and
// the wiring rule allow, or gives it a network of its own. Element boxes
// get the first free number of their letter.

#include "fbd/FbdViewCore.h"

#include "app/MainFrameCore.h"
#include "fbd/ElementNumbers.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"

#include <optional>

namespace {

// The letter whose next free number a new element box of a palette code takes.
std::optional<FbdUsageTable> AutoNumberedLetter(int32_t paletteCode)
{
    static constexpr std::pair<int32_t, FbdUsageTable> kLetters[] = {
        {6101, kUsageX}, {6102, kUsageY}, {6103, kUsageM}, {6104, kUsageS},
        {6105, kUsageT}, {6106, kUsageC}, {6123, kUsageP}, {6124, kUsageI},
    };
    for (const auto& [code, letter] : kLetters)
        if (code == paletteCode)
            return letter;
    return std::nullopt;
}

// Where a new block hangs: the wire from source into target's pin.
struct Attachment {
    CFBDBlock* source = nullptr;
    CFBDBlock* target = nullptr;
    int32_t pin = 0;
};

bool HasInputSide(FbdPinProfile profile) { return profile == FbdPinProfile::kInput || profile == FbdPinProfile::kBoth; }
bool HasOutputSide(FbdPinProfile profile) { return profile == FbdPinProfile::kOutput || profile == FbdPinProfile::kBoth; }

// The first block of the network with a pin under the point that the new
// block's pins and the wiring rule let it hang on: its first input, its
// output, then its second input.
std::optional<Attachment> FindAttachment(const CFBDViewCore& view, const CFBDNetwork& network, CFBDBlock& placed,
                                         FbdPinProfile profile, DrawPoint point)
{
    for (const auto& block : network.m_blocks) {
        CFBDBlock& existing = *block;
        if (existing.HitInputPin(point) && HasOutputSide(profile) && view.CanConnect(existing, placed, 0))
            return Attachment{&placed, &existing, 0};
        if (existing.HitOutputPin(point) && HasInputSide(profile) && view.CanConnect(placed, existing, 0))
            return Attachment{&existing, &placed, 0};
        if (existing.HitSecondInputPin(point) && HasOutputSide(profile) && view.CanConnect(existing, placed, 1))
            return Attachment{&placed, &existing, 1};
    }
    return std::nullopt;
}

} // namespace

int32_t CFBDViewCore::PlaceBlock(CFBDProgram& unit, DrawPoint point)
{
    std::unique_ptr<CFBDBlock> made = MakeBlockByPaletteCode(m_nToolMode);
    if (made == nullptr)
        return -1;  // an item whose block the editor does not know places nothing
    SaveUndoSnapshot();
    SetCursor(FbdCursor::Place);

    std::size_t insertAt = unit.m_networks.size();
    for (std::size_t i = 0; i < unit.m_networks.size(); ++i) {
        const CFBDNetwork& network = unit.m_networks[i];
        if (point.y >= network.GetTop() && point.y < network.GetTop() + network.GetHeight() + CFBDProgram::kNetworkGap) {
            insertAt = m_bInsertMode ? i : i + 1;
            break;
        }
    }
    CancelOperandEditor();

    if (const std::optional<FbdUsageTable> letter = AutoNumberedLetter(m_nToolMode))
        made->m_strName = TakeFreeElementName(unit, *letter, m_frame.m_bJQXModel != 0);
    made->m_bSelected = 1;
    CFBDBlock* placed = made.get();

    const FbdPinProfile profile = PinProfileOfPaletteCode(m_nToolMode);
    for (std::size_t n = 0; profile != FbdPinProfile::kNone && n < unit.m_networks.size(); ++n) {
        CFBDNetwork& network = unit.m_networks[n];
        if (!InDiagramBand(network, point.y))
            continue;
        const std::optional<Attachment> attach = FindAttachment(*this, network, *placed, profile, point);
        if (!attach)
            break;  // only the network whose band holds the click
        network.AddBlock(std::move(made));
        network.Connect(*attach->source, *attach->target, attach->pin);
        network.m_bSelected = 1;
        m_bPinMarker = 0;
        return static_cast<int32_t>(n);
    }
    CFBDNetwork network;
    network.AddBlock(std::move(made));
    unit.m_networks.insert(unit.m_networks.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(network));
    return static_cast<int32_t>(insertAt);
}

void CFBDViewCore::FinishPlacement(CFBDProgram& unit, int32_t network)
{
    CFBDNetwork& placed = unit.m_networks[static_cast<std::size_t>(network)];
    unit.m_nCurNetwork = network;
    unit.m_nCurBlock = static_cast<int32_t>(placed.m_blocks.size()) - 1;
    unit.m_nCurComment = -1;
    placed.m_bCompiled = 0;
    m_frame.SetModified();
}
