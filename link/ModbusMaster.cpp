/*
 * Turns coil and register requests into Modbus frames, exchanges them over one link and lets Judge
 * turn the outcome into a shown message and the return value. Reads split a long range into
 * several exchanges and append each part to the caller's vector as it arrives. Writes are a single
 * exchange whose reply stays in m_abReply for LastReply(). The link is borrowed from the state,
 * which must keep it alive while this object sends.
 */
#include "link/ModbusMaster.h"

#include "app/MainFrameState.h"
#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"

#include <algorithm>

// The initialiser of m_pLink reads m_pState, so m_pState must stay declared before it in the
// class.
CModbusMaster::CModbusMaster(CMainFrameState* state)
    : m_pState(state != nullptr ? state : GetMainFrameState()),
      m_pLink(m_pState != nullptr && m_pState->m_pLink && m_pState->m_pLink->IsOpen() ? m_pState->m_pLink.get()
                                                                                        : nullptr) {}

int32_t CModbusMaster::Judge(int32_t result, const uint8_t* reply, std::size_t length, uint8_t function,
                             int32_t ownText, bool read) {
    int32_t text = 0;
    if (result != kLinkOk) {
        text = ModbusResultTextId(result);
    } else if (ReplyFunction(reply, length) != function) {
        // Modbus sets the top bit of the function in an exception reply, so 0x83 in answer to 0x03
        // does not match either.
        text = ownText;
    } else {
        return 1;
    }
    if (m_pState != nullptr) {
        const std::string message = LoadLinkString(text);
        if (read) {
            m_pState->ShowLinkMessage(message);
        } else {
            m_pState->ShowLinkError(message);
        }
    }
    return 0;
}

// Parts already appended stay in out when a later part fails.
int32_t CModbusMaster::ReadCoils(int32_t station, int32_t start, int32_t count, std::vector<uint8_t>& out) {
    if (m_pLink == nullptr) {
        return 0;
    }
    // Parts of whole bytes, so the bytes of later parts follow on.
    uint8_t reply[256];
    for (int32_t done = 0; done < count;) {
        const int32_t part = std::min(count - done, kCoilsPerRequest);
        const PlcFrame frame = BuildReadBitsFrame(static_cast<uint8_t>(station), static_cast<uint16_t>(start + done),
                                                  static_cast<uint16_t>(part));
        // Five bytes frame the data: station, function, byte count and two of CRC. Ten coils need
        // (10 + 7) / 8 = 2 data bytes, so 7 in all; a full part of 2000 needs 255 and fits reply.
        const std::size_t expected = static_cast<std::size_t>(part + 7) / 8 + 5;
        const int32_t result = m_pLink->CommandSend(frame, reply, expected);
        if (Judge(result, reply, expected, kFnReadCoils, kStrReadCoilsFailed, true) == 0) {
            return 0;
        }
        // The byte count comes from the device, so it is capped at the data asked for; a larger
        // one would copy the CRC and what lies beyond it.
        const std::size_t bytes = std::min<std::size_t>(reply[2], expected - 5);
        out.insert(out.end(), reply + 3, reply + 3 + bytes);
        done += part;
    }
    return 1;
}

int32_t CModbusMaster::ReadHoldingRegisters(int32_t station, int32_t start, int32_t count,
                                            std::vector<uint8_t>& out) {
    if (m_pLink == nullptr) {
        return 0;
    }
    // A non-null link implies a non-null state, since the constructor takes the link from it. 130
    // registers go out as 125 + 5, or as 60 + 60 + 10 on the JQX line.
    const int32_t group = m_pState->m_bJQXModel.load() != 0 ? kRegistersPerRequestJqx : kRegistersPerRequest;
    uint8_t reply[256];
    for (int32_t done = 0; done < count;) {
        const int32_t part = std::min(count - done, group);
        const PlcFrame frame = BuildReadRegistersFrame(static_cast<uint8_t>(station),
                                                       static_cast<uint16_t>(start + done), static_cast<uint16_t>(part));
        const std::size_t expected = 2 * static_cast<std::size_t>(part) + 5;
        const int32_t result = m_pLink->CommandSend(frame, reply, expected);
        if (Judge(result, reply, expected, kFnReadRegisters, kStrReadRegistersFailed, true) == 0) {
            return 0;
        }
        const std::size_t bytes = std::min<std::size_t>(reply[2], expected - 5);
        out.insert(out.end(), reply + 3, reply + 3 + bytes);
        done += part;
    }
    return 1;
}

int32_t CModbusMaster::WriteSingleCoil(int32_t station, int32_t coil, int32_t on) {
    if (m_pLink == nullptr) {
        return 0;
    }
    const PlcFrame frame = BuildWriteCoilFrame(static_cast<uint8_t>(station), static_cast<uint16_t>(coil), on != 0);
    // A normal write reply has 8 bytes: station, function, two of address, two of value, two of
    // CRC.
    const int32_t result = m_pLink->CommandSend(frame, m_abReply, 8);
    return Judge(result, m_abReply, 8, kFnWriteCoil, kStrWriteCoilFailed, false);
}

int32_t CModbusMaster::WriteSingleRegister(int32_t station, int32_t address, int32_t value) {
    if (m_pLink == nullptr) {
        return 0;
    }
    const PlcFrame frame = BuildWriteRegisterFrame(static_cast<uint8_t>(station), static_cast<uint16_t>(address),
                                                   static_cast<uint16_t>(value));
    const int32_t result = m_pLink->CommandSend(frame, m_abReply, 8);
    return Judge(result, m_abReply, 8, kFnWriteRegister, kStrWriteRegisterFailed, false);
}

int32_t CModbusMaster::WriteMultipleRegisters(int32_t station, int32_t start, int32_t count, const uint16_t* words) {
    if (m_pLink == nullptr) {
        return 0;
    }
    // Leaves before words is touched, so it may be null here.
    if (count <= 0) {
        return 1;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Modbus sends the high byte first: 0x1234 goes as 0x12, 0x34.
        bytes.push_back(static_cast<uint8_t>(words[i] >> 8));
        bytes.push_back(static_cast<uint8_t>(words[i]));
    }
    const PlcFrame frame = BuildWriteRegistersFrame(static_cast<uint8_t>(station), static_cast<uint16_t>(start),
                                                    bytes.data(), bytes.size());
    // More registers than one frame carries: nothing is sent.
    const int32_t result = frame.empty() ? kLinkError : m_pLink->CommandSend(frame, m_abReply, 8);
    // For an empty frame Judge gets kLinkError and does not look at m_abReply, which this call has
    // not filled.
    return Judge(result, m_abReply, 8, kFnWriteRegisters, kStrWriteRegistersFailed, false);
}
