// The device-memory transfer: the project's blocks of D, T, C, M and S
// values into the PLC's elements with a table of the blocks in its system
// area, and back.

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/TransferProgress.h"
#include "link/TransferSteps.h"

#include <algorithm>

namespace {

// Both directions cut a block into requests with the same PiecesOf, so what is written to an
// address is read back from it. Writing checks the whole list first, then sends the descriptors,
// then the values, and the block count last. Reading takes the count, then for each block its
// descriptor and its values, and replaces the stored blocks only when everything has arrived. A
// step that fails ends the transfer with 0 and leaves its text in m_strLinkStatus.
enum DeviceStringId : int32_t {
    kStrWritingDevices = 62814,
    kStrReadingDevices = 62815,
    kStrTooManyBlocks = 62816,
    kStrBadPlcData = 62817,
    kStrBadBlock = 63757,
};

// Limits both the list to be written and the count accepted from the PLC.
constexpr std::size_t kMaxBlocks = 4;
// Eight words are 16 bytes: one for the kind, four for the range, ten for the name, and a last one
// that stays zero.
constexpr std::size_t kDescriptorWords = 8;
constexpr std::size_t kNameBytes = 10;
// Equals the longest range CheckDeviceRange lets through, data registers 0 to 7999.
constexpr std::size_t kMaxValues = 8000;
// Counted in registers, so a request carries 50 16-bit values but only 25 32-bit counters.
constexpr std::size_t kRegistersPerPart = 50;
constexpr std::size_t kBitsPerPartJqx = 800;
// A multiple of 8, so each full piece fills whole bytes: 1960 bits are 245 bytes.
constexpr std::size_t kBitsPerPart = 1960;
// From these numbers on, relays and steps continue in a second address range that does not adjoin
// the first.
constexpr int32_t kFirstHighRelay = 1536;
constexpr int32_t kFirstHighStep = 1024;

bool Jqx() { return GetMainFrameState()->m_bJQXModel.load() != 0; }
uint8_t Station() { return GetMainFrameState()->StationByte(); }

// One request's worth of a block: its address, the elements' index in the
// block's values, and how many.
struct Piece {
    uint16_t address;
    std::size_t first;
    // Counts elements, not registers: 25 32-bit counters occupy 50 registers.
    std::size_t count;
};

bool IsBitKind(int32_t kind) { return kind == kDeviceRelay || kind == kDeviceStep; }

// The areas lie end to end: timer 511 is at 0x41FF, just before counter 0 at 0x4200. 32-bit
// counters start at number 200 and take two registers each, so counter 205 is at 0x42D2. Any other
// kind falls to the data registers, so bit kinds must not come here.
uint16_t RegisterAddress(int32_t kind, int32_t number) {
    switch (kind) {
    case kDeviceTimer: return static_cast<uint16_t>(0x4000 + number);
    case kDeviceCounter16: return static_cast<uint16_t>(0x4200 + number);
    case kDeviceCounter32: return static_cast<uint16_t>(0x42C8 + 2 * (number - 200));
    default: return static_cast<uint16_t>(0x4338 + number);
    }
}

// The requests a block travels in, by kind and model line.
std::vector<Piece> PiecesOf(const DeviceMemoryBlock& block) {
    std::vector<Piece> pieces;
    // Both ends belong to the block. The range must have passed CheckDeviceRange, as a reversed
    // one could turn into a huge unsigned count.
    const std::size_t count = static_cast<std::size_t>(block.nLast - block.nFirst + 1);
    // The stride is the number of addresses per element. Counters 200 to 255 are 56 values, 25 a
    // piece with stride 2: pieces of 25, 25 and 6 values at 0x42C8, 0x42FA and 0x432C.
    const auto split = [&pieces](uint16_t address, std::size_t first, std::size_t total, std::size_t per,
                                 std::size_t stride) {
        for (std::size_t done = 0; done < total; done += per) {
            pieces.push_back({static_cast<uint16_t>(address + stride * done), first + done, std::min(per, total - done)});
        }
    };
    if (!IsBitKind(block.nKind)) {
        const bool wide = block.nKind == kDeviceCounter32;
        split(RegisterAddress(block.nKind, block.nFirst), 0, count, wide ? kRegistersPerPart / 2 : kRegistersPerPart,
              wide ? 2 : 1);
        return pieces;
    }
    const bool relay = block.nKind == kDeviceRelay;
    const int32_t highStart = relay ? kFirstHighRelay : kFirstHighStep;
    const uint16_t lowBase = relay ? 0x0200 : 0x0800;
    const uint16_t highBase = relay ? 0x1D00 : 0x1100;
    const auto address = [&](int32_t number) {
        return static_cast<uint16_t>(number < highStart ? lowBase + number : highBase + (number - highStart));
    };
    // The JQX ranges end at relay 1535 and step 1023, so a checked block never reaches the second
    // address range here.
    if (Jqx()) {
        split(address(block.nFirst), 0, count, kBitsPerPartJqx, 1);
    } else if (block.nLast < highStart) {
        // One request is enough: the low range holds at most 1536 relays or 1024 steps, below
        // kBitsPerPart.
        pieces.push_back({address(block.nFirst), 0, count});
    } else if (block.nFirst >= highStart) {
        split(address(block.nFirst), 0, count, kBitsPerPart, 1);
    } else {
        // A block across the boundary is cut there, since one request needs consecutive addresses.
        // Relays 1530 to 1545 give 6 values at 0x07FA, then 10 at 0x1D00 whose first index is 6.
        const std::size_t low = static_cast<std::size_t>(highStart - block.nFirst);
        pieces.push_back({address(block.nFirst), 0, low});
        split(highBase, low, count - low, kBitsPerPart, 1);
    }
    return pieces;
}

PlcFrame WriteFrameOf(const DeviceMemoryBlock& block, const Piece& piece) {
    if (IsBitKind(block.nKind)) {
        // Rounded up to whole bytes: 10 values take 2 bytes, and the unused high bits stay zero.
        std::vector<uint8_t> bits((piece.count + 7) / 8, 0);
        for (std::size_t i = 0; i < piece.count; ++i) {
            // Only a value of exactly 1 sets the bit.
            if (block.values[piece.first + i] == 1) {
                // The lowest bit goes first: value 10 of the piece is bit 2 of byte 1.
                bits[i / 8] |= static_cast<uint8_t>(1 << (i % 8));
            }
        }
        return BuildWriteBitsFrame(Station(), piece.address, static_cast<uint16_t>(piece.count), bits.data());
    }
    std::vector<uint16_t> words;
    for (std::size_t i = 0; i < piece.count; ++i) {
        const uint32_t value = static_cast<uint32_t>(block.values[piece.first + i]);
        // Only the low 16 bits are kept, so 70000 in a 16-bit element is sent as 4464.
        words.push_back(static_cast<uint16_t>(value));
        // The low word goes first: 0x00012345 is sent as 0x2345, then 0x0001. The read joins the
        // words in the same order.
        if (block.nKind == kDeviceCounter32) {
            words.push_back(static_cast<uint16_t>(value >> 16));
        }
    }
    const std::vector<uint8_t> bytes = WordBytes(words);
    return BuildWriteRegistersFrame(Station(), piece.address, bytes.data(), bytes.size());
}

// The byte layout must match the decoding in ReadDeviceMemoryFromPlc: kind, first and last number
// with the high byte first, then the name.
std::array<uint16_t, kDescriptorWords> Descriptor(const DeviceMemoryBlock& block) {
    std::array<uint8_t, 2 * kDescriptorWords> bytes {};
    bytes[0] = static_cast<uint8_t>(block.nKind);
    bytes[1] = static_cast<uint8_t>(block.nFirst >> 8);
    bytes[2] = static_cast<uint8_t>(block.nFirst);
    bytes[3] = static_cast<uint8_t>(block.nLast >> 8);
    bytes[4] = static_cast<uint8_t>(block.nLast);
    const std::string& name = block.szName;
    // A longer name is cut at ten bytes; after a shorter one the zeros remain and mark its end for
    // the read.
    std::copy_n(name.begin(), std::min(name.size(), kNameBytes), bytes.begin() + 5);
    std::array<uint16_t, kDescriptorWords> words {};
    for (std::size_t i = 0; i < kDescriptorWords; ++i) {
        words[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    }
    return words;
}

} // namespace

// Returns nonzero when the whole range, both ends included, exists on the current model line.
// Because first <= last is settled up front, most kinds need only their upper limit checked.
int32_t CQY700Doc::CheckDeviceRange(int32_t kind, int32_t first, int32_t last) const {
    if (first < 0 || last < 0 || first > last) {
        return 0;
    }
    const bool jqx = Jqx();
    switch (kind) {
    case kDeviceData: return last <= (jqx ? 511 : 7999);
    case kDeviceTimer:
        if (!jqx) {
            return last <= 511;
        }
        // The JQX timers form two separate groups, 0 to 39 and 196 to 255. A block must lie within
        // one of them, so 30 to 200 is refused.
        return first <= 39 ? last <= 39 : first >= 196 && last <= 255;
    case kDeviceCounter16: return last <= (jqx ? 99 : 199);
    // 32-bit counters have a lower limit too; numbers below it belong to the 16-bit kind.
    case kDeviceCounter32: return first >= (jqx ? 220 : 200) && last <= 255;
    case kDeviceRelay: return last <= (jqx ? 1535 : 7679);
    case kDeviceStep: return last <= (jqx ? 1023 : 4095);
    default: return 0;
    }
}

int32_t CQY700Doc::WriteDeviceMemoryToPlc() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed) == 0) {
        return 0;
    }
    m_strLinkStatus = LoadLinkString(kStrLinkError);
    const std::vector<DeviceMemoryBlock>& blocks = m_blocksToWrite;
    ITransferProgress& progress = FrameProgress();
    // One step for the descriptors and ten for each block: two blocks make 21.
    progress.Begin(10 * static_cast<int32_t>(blocks.size()) + 1, kStrWritingDevices);
    if (blocks.size() > kMaxBlocks) {
        m_strLinkStatus = LoadLinkString(kStrTooManyBlocks);
        return 0;
    }
    // Every block is checked before anything is sent: a range past its
    // elements would overwrite the PLC's own registers.
    for (const DeviceMemoryBlock& block : blocks) {
        // A reversed range counts as 0 instead of wrapping to a huge unsigned number.
        const std::size_t count = static_cast<std::size_t>(std::max(block.nLast - block.nFirst + 1, 0));
        // The values must cover the range, because WriteFrameOf indexes them without a check of
        // its own.
        if (CheckDeviceRange(block.nKind, block.nFirst, block.nLast) == 0 || count > kMaxValues ||
            block.values.size() < count) {
            m_strLinkStatus = LoadLinkString(kStrBadBlock);
            return 0;
        }
    }
    // With the count at zero during the transfer, one that breaks off leaves no blocks announced,
    // and a later read finds none. The JQX line skips this step.
    if (!Jqx() && !WriteSystemWords(*link, Station(), kWordDeviceBlockCount, {0}, m_strLinkStatus)) {
        return 0;
    }
    // Descriptors sit eight words apart, so the third begins 16 words after kWordDeviceBlocks.
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const std::array<uint16_t, kDescriptorWords> descriptor = Descriptor(blocks[k]);
        if (!WriteSystemWords(*link, Station(), static_cast<uint16_t>(kWordDeviceBlocks + kDescriptorWords * k),
                              {descriptor.begin(), descriptor.end()}, m_strLinkStatus)) {
            return 0;
        }
    }
    progress.SetPosition(1);
    for (std::size_t j = 0; j < blocks.size(); ++j) {
        const std::vector<Piece> pieces = PiecesOf(blocks[j]);
        const uint8_t function = IsBitKind(blocks[j].nKind) ? kFnWriteCoils : kFnWriteRegisters;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            // The ten steps of a block are shared among its pieces: in the second block, the third
            // of four pieces shows 10 + 1 + 5 = 16.
            progress.SetPosition(static_cast<int32_t>(10 * j + 1 + 10 * p / pieces.size()));
            if (!ExchangeFor(*link, WriteFrameOf(blocks[j], pieces[p]), 8, function, m_strLinkStatus)) {
                return 0;
            }
        }
        progress.SetPosition(static_cast<int32_t>(10 * j + 11));
    }
    // The count goes last, so that it announces the blocks only once their descriptors and values
    // are in place. An empty list writes just the zero.
    return WriteSystemWords(*link, Station(), kWordDeviceBlockCount, {static_cast<uint16_t>(blocks.size())},
                            m_strLinkStatus)
               ? 1
               : 0;
}

int32_t CQY700Doc::ReadDeviceMemoryFromPlc() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(UnlockRule::AnyLevel, kStrReadFailed) == 0) {
        return 0;
    }
    m_strLinkStatus = LoadLinkString(kStrLinkError);
    const std::optional<uint16_t> count = ReadSystemWord(*link, Station(), kWordDeviceBlockCount, m_strLinkStatus);
    if (!count) {
        return 0;
    }
    // A larger count cannot come from a table of this layout, so nothing is read by it.
    if (*count > kMaxBlocks) {
        m_strLinkStatus = LoadLinkString(kStrBadPlcData);
        return 0;
    }
    std::vector<DeviceMemoryBlock> read;
    ITransferProgress& progress = FrameProgress();
    progress.Begin(*count, kStrReadingDevices);
    for (std::size_t k = 0; k < *count; ++k) {
        TransferReply descriptor;
        const PlcFrame frame = BuildReadSystemFrame(
            Station(), static_cast<uint16_t>(kWordDeviceBlocks + kDescriptorWords * k), kDescriptorWords);
        // The reply is 21 bytes: three ahead of the data, 16 of descriptor and two after it.
        if (!ExchangeFor(*link, frame, 5 + 2 * kDescriptorWords, kFnReadSystem, m_strLinkStatus, &descriptor)) {
            return 0;
        }
        const uint8_t* bytes = descriptor.data() + 3;
        DeviceMemoryBlock block;
        block.nKind = bytes[0];
        block.nFirst = bytes[1] << 8 | bytes[2];
        block.nLast = bytes[3] << 8 | bytes[4];
        // The descriptor comes from the PLC and may hold anything. This check keeps PiecesOf from
        // computing with a reversed range or an unknown kind.
        if (block.nKind > kDeviceStep || CheckDeviceRange(block.nKind, block.nFirst, block.nLast) == 0) {
            m_strLinkStatus = LoadLinkString(kStrBadPlcData);
            return 0;
        }
        std::string name;
        for (std::size_t i = 0; i < kNameBytes && bytes[5 + i] != 0; ++i) {
            name.push_back(static_cast<char>(bytes[5 + i]));
        }
        block.szName = name;
        // The descriptor holds neither width nor format, so both start at 0.
        block.nWidth = 0;
        block.nFormat = 0;
        const bool bits = IsBitKind(block.nKind);
        const bool wide = block.nKind == kDeviceCounter32;
        for (const Piece& piece : PiecesOf(block)) {
            TransferReply reply;
            const std::size_t registers = wide ? 2 * piece.count : piece.count;
            const PlcFrame request = bits ? BuildReadBitsFrame(Station(), piece.address, static_cast<uint16_t>(piece.count))
                                          : BuildReadRegistersFrame(Station(), piece.address,
                                                                    static_cast<uint16_t>(registers));
            // Five bytes surround the data: 10 bits need 2 + 5 = 7 bytes, 50 registers 100 + 5 =
            // 105.
            const std::size_t length = bits ? (piece.count + 7) / 8 + 5 : 2 * registers + 5;
            if (!ExchangeFor(*link, request, length, bits ? kFnReadCoils : kFnReadRegisters, m_strLinkStatus, &reply)) {
                return 0;
            }
            for (std::size_t i = 0; i < piece.count; ++i) {
                if (bits) {
                    block.values.push_back((reply[3 + i / 8] >> (i % 8)) & 1);
                } else if (wide) {
                    block.values.push_back(static_cast<int32_t>(reply.Word(2 * i) | uint32_t{reply.Word(2 * i + 1)} << 16));
                } else {
                    // 16-bit values come back unsigned: -1 written is read as 65535.
                    block.values.push_back(reply.Word(i));
                }
            }
        }
        read.push_back(std::move(block));
        progress.SetPosition(static_cast<int32_t>(k));
    }
    // Reached only after each block was read in full, so a failed read leaves the old blocks in
    // both places. The copy has to come before the move that empties the local list.
    m_deviceMemoryBlocks = read;
    GetMainFrameState()->m_deviceBlocks = std::move(read);
    return 1;
}
