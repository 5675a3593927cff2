// The expansion chain of the document: numbering of the modules' points,
// insertion and removal with their channel modes, and the limits of the
// main unit.

#include <span>

#include "app/MainFrameState.h"
#include "document/ExpansionCatalogue.h"
#include "document/QY700Doc.h"

namespace {

// Modes take four bits per channel, so 64 channels fill 32 bytes and 12 channels fill 6.
constexpr int32_t kAdChannels = 64;
constexpr int32_t kDaChannels = 12;

// The four sorts of points, each a first-point and a last-point field.
struct PointFields {
    int32_t ExpansionModule::*first;
    int32_t ExpansionModule::*last;
};
// The order inputs, outputs, analog inputs, analog outputs is shared with CountsOf, ChainStart and
// PositionsAfter. The arrays are matched by index, so a change in one place must be made in all of
// them.
constexpr PointFields kSorts[4] = {
    {&ExpansionModule::nInputFirst, &ExpansionModule::nInputLast},
    {&ExpansionModule::nOutputFirst, &ExpansionModule::nOutputLast},
    {&ExpansionModule::nAiFirst, &ExpansionModule::nAiLast},
    {&ExpansionModule::nAoFirst, &ExpansionModule::nAoLast},
};

std::array<int32_t, 4> CountsOf(const ModuleKind& kind)
{
    return {kind.nInputs, kind.nOutputs, kind.nAnalogInputs, kind.nAnalogOutputs};
}

// A count of 14 becomes 16, and 16 stays 16.
int32_t RoundUpTo8(int32_t count) { return (count + 7) / 8 * 8; }

// A module with n points of a sort reached at running position p holds
// p + 1 to p + n; without points both fields are p.
void Number(ExpansionModule& module, const std::array<int32_t, 4>& positions,
            const std::array<int32_t, 4>& counts)
{
    for (std::size_t s = 0; s < 4; ++s) {
        // Position 16 with 8 points gives 17 to 24; without points both fields are 16, so the next
        // module can still read where the chain stands.
        module.*kSorts[s].first = counts[s] > 0 ? positions[s] + 1 : positions[s];
        module.*kSorts[s].last = positions[s] + counts[s];
    }
}

void Shift(ExpansionModule& module, const std::array<int32_t, 4>& counts, int32_t sign)
{
    for (std::size_t s = 0; s < 4; ++s) {
        module.*kSorts[s].first += sign * counts[s];
        module.*kSorts[s].last += sign * counts[s];
    }
}

// Odd channels sit in the low half of a byte and even ones in the high half: channels 1 and 2
// share byte 0, channel 3 starts byte 1. The caller must have checked that the channel is at least
// 1 and inside the table.
int32_t GetNibble(std::span<const uint8_t> table, int32_t channel)
{
    const uint8_t byte = table[static_cast<std::size_t>((channel - 1) / 2)];
    return channel % 2 ? byte & 0x0F : byte >> 4;
}

void SetNibble(std::span<uint8_t> table, int32_t channel, int32_t mode)
{
    uint8_t& byte = table[static_cast<std::size_t>((channel - 1) / 2)];
    const auto value = static_cast<uint8_t>(mode & 0x0F);
    byte = channel % 2 ? static_cast<uint8_t>((byte & 0xF0) | value)
                       : static_cast<uint8_t>((byte & 0x0F) | (value << 4));
}

// A new module of `count` channels from `first` on: the modes from there
// move up by count (the top ones drop out) and its own channels get mode 0.
void OpenChannels(std::span<uint8_t> table, int32_t channels, int32_t first, int32_t count)
{
    if (count <= 0 || first < 1)
        return;
    // Runs from the top down so that each mode is read before it is overwritten. With first 5 and
    // count 4 in 64 channels, 64 takes 60, and so on until 9 takes 5; then 5 to 8 are cleared.
    for (int32_t c = channels; c >= first + count; --c)
        SetNibble(table, c, GetNibble(table, c - count));
    for (int32_t c = first; c < first + count && c <= channels; ++c)
        SetNibble(table, c, 0);
}

// A removed module's channels: the modes above move down by count; the top
// ones keep their former modes.
void CloseChannels(std::span<uint8_t> table, int32_t channels, int32_t first, int32_t count)
{
    if (count <= 0 || first < 1)
        return;
    // Runs upwards for the same reason: with first 5 and count 4, channel 5 takes 9 first and 60
    // takes 64 last.
    for (int32_t c = first; c + count <= channels; ++c)
        SetNibble(table, c, GetNibble(table, c + count));
}

void MarkModified()
{
    if (CMainFrameState* frame = GetMainFrameState())
        frame->SetModified();
}

bool IsChannel(int32_t channel, int32_t channels) { return channel >= 1 && channel <= channels; }

} // namespace

std::array<int32_t, 4> CQY700Doc::ChainStart() const
{
    // Digital points of the chain start behind the main unit's count rounded up to 8, while analog
    // positions start at 0, so the first analog channel is 1.
    return {RoundUpTo8(MainInputCount()), RoundUpTo8(MainOutputCount()), 0, 0};
}

std::array<int32_t, 4> CQY700Doc::PositionsAfter(int32_t slot) const
{
    // A slot below 0 stands for the main unit, so callers can pass index - 1 for the first module
    // too.
    if (slot < 0)
        return ChainStart();
    const ExpansionModule& module = m_modules[static_cast<std::size_t>(slot)];
    return {module.nInputLast, module.nOutputLast, module.nAiLast, module.nAoLast};
}

void CQY700Doc::AssignExpansionIo()
{
    // Goes front to back, because each module starts from the last fields its predecessor has just
    // been given.
    for (std::size_t i = 0; i < m_modules.size(); ++i) {
        const std::array<int32_t, 4> positions = PositionsAfter(static_cast<int32_t>(i) - 1);
        ExpansionModule& module = m_modules[i];
        if (const ModuleKind* kind = FindModuleKind(module.nKind)) {
            Number(module, positions, CountsOf(*kind));
        } else {
            // An unknown kind has no counts; its last fields stay as stored and the modules behind
            // it continue from them.
            for (std::size_t s = 0; s < 4; ++s)
                module.*kSorts[s].first = positions[s];
        }
    }
}

void CQY700Doc::SetEndPositionsFromChain()
{
    // An empty chain gives the main unit's counts without rounding.
    m_nInputEnd = m_modules.empty() ? MainInputCount() : m_modules.back().nInputLast;
    m_nOutputEnd = m_modules.empty() ? MainOutputCount() : m_modules.back().nOutputLast;
}

void CQY700Doc::RecountAnalogModules()
{
    // AD is counted in modules but DA in channels, so one module of kind 40 adds 1 to the AD count
    // and 2 to the DA count.
    m_nOldAdModules = m_nOldDaChannels = m_nNewAdModules = m_nNewDaChannels = 0;
    for (const ExpansionModule& module : m_modules) {
        switch (module.nKind) {
        case 6: ++m_nOldAdModules; break;
        case 8: m_nOldDaChannels += 2; break;
        case 30: case 31: case 32: case 33: case 34: ++m_nNewAdModules; break;
        case 40: ++m_nNewAdModules; m_nNewDaChannels += 2; break;
        case 50: m_nNewDaChannels += 2; break;
        default: break;
        }
    }
}

// Index j runs from 0 to the chain's size, where the size appends. The new module is numbered from
// its predecessor, the later ones are shifted by its counts, and the mode tables open a gap at its
// first analog channel.
bool CQY700Doc::InsertModule(int32_t j, int32_t kindCode)
{
    const ModuleKind* kind = FindModuleKind(kindCode);
    if (!kind || j < 0 || static_cast<std::size_t>(j) > m_modules.size())
        return false;
    const std::array<int32_t, 4> counts = CountsOf(*kind);
    ExpansionModule module;
    module.nKind = kindCode;
    Number(module, PositionsAfter(j - 1), counts);
    m_modules.insert(m_modules.begin() + j, module);
    for (std::size_t i = static_cast<std::size_t>(j) + 1; i < m_modules.size(); ++i)
        Shift(m_modules[i], counts, +1);

    OpenChannels(m_abAdModes, kAdChannels, module.nAiFirst, kind->nAnalogInputs);
    OpenChannels(m_abDaModes, kDaChannels, module.nAoFirst, kind->nAnalogOutputs);
    if (kind->nAnalogInputs > 0 || kind->nAnalogOutputs > 0)
        RecountAnalogModules();
    SetEndPositionsFromChain();
    MarkModified();
    return true;
}

bool CQY700Doc::RemoveModule(int32_t j)
{
    if (j < 0 || static_cast<std::size_t>(j) >= m_modules.size())
        return false;
    const ExpansionModule removed = m_modules[static_cast<std::size_t>(j)];
    const ModuleKind* kind = FindModuleKind(removed.nKind);
    // A module outside the catalogue takes away what its fields hold.
    const std::array<int32_t, 4> counts = kind ? CountsOf(*kind)
        : std::array<int32_t, 4>{removed.nInputLast - removed.nInputFirst, removed.nOutputLast - removed.nOutputFirst,
                                 removed.nAiLast - removed.nAiFirst, removed.nAoLast - removed.nAoFirst};

    CloseChannels(m_abAdModes, kAdChannels, removed.nAiFirst, counts[2]);
    CloseChannels(m_abDaModes, kDaChannels, removed.nAoFirst, counts[3]);
    m_modules.erase(m_modules.begin() + j);
    // After the erase, j is the index of the first later module, so the shift back starts there.
    for (std::size_t i = static_cast<std::size_t>(j); i < m_modules.size(); ++i)
        Shift(m_modules[i], counts, -1);
    if (counts[2] > 0 || counts[3] > 0)
        RecountAnalogModules();
    SetEndPositionsFromChain();
    MarkModified();
    return true;
}

int32_t CQY700Doc::GetAdMode(int32_t channel) const
{
    return IsChannel(channel, kAdChannels) ? GetNibble(m_abAdModes, channel) : 0;
}

void CQY700Doc::SetAdMode(int32_t channel, int32_t mode)
{
    if (IsChannel(channel, kAdChannels))
        SetNibble(m_abAdModes, channel, mode);
}

int32_t CQY700Doc::GetDaMode(int32_t channel) const
{
    return IsChannel(channel, kDaChannels) ? GetNibble(m_abDaModes, channel) : 0;
}

void CQY700Doc::SetDaMode(int32_t channel, int32_t mode)
{
    if (IsChannel(channel, kDaChannels))
        SetNibble(m_abDaModes, channel, mode);
}

int32_t CQY700Doc::CheckExpansionLimits() const
{
    const CMainFrameState* frame = GetMainFrameState();
    return CheckExpansionLimits(frame ? frame->m_nModelCode : 0);
}

// Gives 1 when the chain fits and 0 when it does not. The point totals are checked first, then the
// analog counters, which must match the chain by then.
int32_t CQY700Doc::CheckExpansionLimits(int32_t modelCode) const
{
    const int64_t A = m_nNewDaChannels, B = m_nNewAdModules, C = m_nOldDaChannels, D = m_nOldAdModules;
    const bool large = (modelCode & 0x80) != 0;
    const bool larger = (modelCode & 0x40) != 0;
    if (!m_modules.empty()) {
        const int64_t xl = m_modules.back().nInputLast;
        const int64_t yl = m_modules.back().nOutputLast;
        // With bit 0x40 clear, inputs and outputs together may reach 24 + 32 = 56; 57 is refused.
        if (!large && xl + yl - (larger ? 32 : 24) > 32)
            return 0;
        if (large && (xl > 256 || yl > 256 || xl + yl - (larger ? 64 : 40) > 256))
            return 0;
    }
    bool fits = false;
    // Without bit 0x80 a chain holds older or newer analog modules, not both. With it a mix is
    // allowed, but then at most 7 newer and 1 older AD modules instead of 8 or 2.
    if (!large)
        fits = A == 0 && B == 0 ? D <= 2 && C <= 2 : C == 0 && D == 0 && B <= 1 && A <= 2;
    else if (C == 0 && D == 0)
        fits = B <= 8 && A <= 8;
    else if (A == 0 && B == 0)
        fits = D <= 2 && C <= 2;
    else
        fits = B <= 7 && D <= 1 && A <= 8 && C <= 2;
    return fits ? 1 : 0;
}
