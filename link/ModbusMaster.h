#pragma once
// The request object of the monitoring windows: the five standard Modbus
// functions they need, each one exchange (or several) over the link with
// its failure shown once: a read's in the modeless link window, a write's
// in a message box.

#include <cstddef>
#include <cstdint>
#include <vector>

class CMainFrameState;
class CPlcLink;

class CModbusMaster {
public:
    static constexpr int32_t kRegistersPerRequest = 125;
    static constexpr int32_t kRegistersPerRequestJqx = 60;
    // A coil reply holds at most 250 data bytes.
    static constexpr int32_t kCoilsPerRequest = 2000;

    // Takes the frame's link as it is now: a link not open then stays null
    // and every call does nothing. A null state takes the process-wide one.
    explicit CModbusMaster(CMainFrameState* state = nullptr);
    virtual ~CModbusMaster() = default;

    // 1 success, 0 failure. Station: 8 bits on the wire; addresses and
    // counts 16. A count of 0 sends nothing and succeeds.
    // The coil bytes (first coil in bit 0 of the first byte) are appended.
    int32_t ReadCoils(int32_t station, int32_t start, int32_t count, std::vector<uint8_t>& out);
    // The registers' bytes, high byte first, are appended.
    int32_t ReadHoldingRegisters(int32_t station, int32_t start, int32_t count, std::vector<uint8_t>& out);
    int32_t WriteSingleCoil(int32_t station, int32_t coil, int32_t on);
    int32_t WriteSingleRegister(int32_t station, int32_t address, int32_t value);
    int32_t WriteMultipleRegisters(int32_t station, int32_t start, int32_t count, const uint16_t* words);

    CPlcLink* Link() const { return m_pLink; }
    const uint8_t* LastReply() const { return m_abReply; }

private:
    // 1 when the result is 0 and the reply's function is the request's;
    // else shows the failure (the own text for a wrong function) and 0.
    int32_t Judge(int32_t result, const uint8_t* reply, std::size_t length, uint8_t function, int32_t ownText,
                  bool read);

    CMainFrameState* m_pState;
    CPlcLink* m_pLink;
    uint8_t m_abReply[256] = {};
};
