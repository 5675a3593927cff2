// The frame's link: making one, and the poll pass's check of the PLC's
// error state.

#include "app/MainFrameState.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"

namespace {

// Masks for the byte that brings eight coils from kCoilErrorState on. Modbus packs coils from the
// lowest bit up, so these are the coils at offsets 4 and 5.
constexpr uint8_t kErrorBitStep1 = 0x10;
constexpr uint8_t kErrorBitStep2 = 0x20;

// One register, or nothing when its read failed.
std::optional<uint16_t> ReadRegister(CPlcLink& link, uint8_t station, uint16_t address) {
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link.CommandSend(BuildReadRegistersFrame(station, address, 1), reply, 7);
    if (result != kLinkOk || ReplyFunction(reply, 7) != kFnReadRegisters) {
        return std::nullopt;
    }
    return ReplyWord(reply, 0);
}

} // namespace

std::unique_ptr<CPlcLink> CMainFrameState::MakeLink() {
    // Without a device factory the link is made with a null device.
    return std::make_unique<CPlcLink>(this, m_makeSerialDevice ? m_makeSerialDevice() : nullptr);
}

// Returns -1 when the PLC could not be asked, 0 for no error, and 1 or 2 for the kind of error,
// with its step in `errorStep`. In the first two cases `errorStep` is 0.
int32_t CMainFrameState::QueryPlcErrorState(int32_t& errorStep) {
    errorStep = 0;
    CPlcLink* link = m_pLink.get();
    if (link == nullptr) {
        return -1;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link->CommandSend(BuildReadBitsFrame(StationByte(), kCoilErrorState, 8), reply, 6);
    if (result != kLinkOk || ReplyFunction(reply, 6) != kFnReadCoils) {
        return -1;
    }
    const uint8_t status = reply[3];
    // The first bit wins when both are set: a status of 0x30 gives kind 1.
    const int32_t kind = (status & kErrorBitStep1) != 0 ? 1 : (status & kErrorBitStep2) != 0 ? 2 : 0;
    if (kind == 0) {
        return 0;
    }
    const std::optional<uint16_t> step = ReadRegister(*link, StationByte(), kind == 1 ? kRegErrorStep1 : kRegErrorStep2);
    if (!step) {
        return -1;
    }
    errorStep = *step;
    return kind;
}
