/*
 * Adapts a CSerial to a record of plain function pointers. The record carries this object's
 * address as its context, and each static callback casts it back to reach the serial port. The
 * object must therefore stay in place and outlive the record's use, as must the CSerial it refers
 * to.
 */
#include "platform/KorribSerialPort.h"

namespace platform {

CKorribSerialPort::CKorribSerialPort(CSerial& serial, std::string device, int32_t replyTimeoutMs)
    : m_serial(serial), m_strDevice(std::move(device)), m_nReplyTimeoutMs(replyTimeoutMs),
      m_record{this, &IsOpen, &SetUp, &Exchange} {}

int CKorribSerialPort::IsOpen(void* context) { return static_cast<CKorribSerialPort*>(context)->m_serial.IsOpen() ? 1 : 0; }

int CKorribSerialPort::SetUp(void* context, const char* /*portName*/, int baud, int dataBits, int parity,
                             int stopBits, int inputBufferSize, int outputBufferSize) {
    auto* self = static_cast<CKorribSerialPort*>(context);
    // Checked before the cast to Parity; a value outside 0 to 2 reports failure without touching
    // the port.
    if (parity < 0 || parity > 2) {
        return 0;
    }
    const SerialFormat format{baud, dataBits, static_cast<Parity>(parity), stopBits};
    return self->m_serial.InitComm(self->m_strDevice, format, self->m_nReplyTimeoutMs, inputBufferSize,
                                   outputBufferSize)
               ? 1
               : 0;
}

int CKorribSerialPort::Exchange(void* context, const unsigned char* request, int requestLength,
                                unsigned char* reply, int replyLength) {
    auto* self = static_cast<CKorribSerialPort*>(context);
    // A negative length would become a huge size_t in the casts below, so it is refused here.
    if (request == nullptr || reply == nullptr || requestLength < 1 || replyLength < 1) {
        return kSerialPortError;
    }
    return self->m_serial.CommandSend(request, static_cast<std::size_t>(requestLength), reply,
                                      static_cast<std::size_t>(replyLength), ReplyFraming::Rtu);
}

} // namespace platform
