#pragma once
// The record Korrib's transfer exports take as their port, filled from a
// CSerial: the host names the device the library's port name stands for.

#include "codec/Korrib.h"
#include "platform/SerialPort.h"

#include <string>

namespace platform {

class CKorribSerialPort {
public:
    // `device` is opened when the library sets the port up; the reply
    // time-out bounds every exchange.
    CKorribSerialPort(CSerial& serial, std::string device, int32_t replyTimeoutMs = 8000);
    CKorribSerialPort(const CKorribSerialPort&) = delete;
    CKorribSerialPort& operator=(const CKorribSerialPort&) = delete;

    // What the exports take as their `port` argument.
    void* Record() { return &m_record; }

private:
    static int IsOpen(void* context);
    static int SetUp(void* context, const char* portName, int baud, int dataBits, int parity, int stopBits,
                     int inputBufferSize, int outputBufferSize);
    static int Exchange(void* context, const unsigned char* request, int requestLength, unsigned char* reply,
                        int replyLength);

    CSerial& m_serial;
    std::string m_strDevice;
    int32_t m_nReplyTimeoutMs;
    KorribPort m_record;
};

} // namespace platform
