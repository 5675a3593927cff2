#pragma once
// The serial port the PLC link runs on: a termios device opened for one
// process only, in raw mode, read with poll under a time-out. CSerial adds
// the request and reply exchange with a reply check its owner supplies, and
// the link mutex that keeps two threads' exchanges apart. The device itself
// sits behind a small interface, so tests can decorate the real port.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// Parity as the serial library numbers it.
enum class Parity : int32_t { None = 0, Odd = 1, Even = 2 };

struct SerialFormat {
    int32_t nBaud = 19200;
    int32_t nDataBits = 8;  // 7 or 8
    Parity parity = Parity::None;
    int32_t nStopBits = 1;  // 1 or 2

    bool operator==(const SerialFormat&) const = default;
};

// What an exchange gives: 0 a good reply, 1 a reply that failed its check,
// 2 no whole reply within the time-out, 3 the port failed.
enum ErrType : int32_t {
    kSerialOk = 0,
    kSerialCheckFailed = 1,
    kSerialTimeout = 2,
    kSerialPortError = 3,
};

// How a reply ends before its full length: an RTU exception is 5 bytes, an
// ASCII reply ends with CR LF.
enum class ReplyFraming { Rtu, Ascii };

// Why a port did not open or take its format.
enum class SerialOpenError { None, Missing, NotTerminal, Busy, NoAccess, BadFormat, Other };

struct SerialOpenFailure {
    SerialOpenError kind = SerialOpenError::None;
    int nErrno = 0;
    std::string strGroup;  // for NoAccess: the group owning the device
};

// One serial device. Every call returns at once or within its time-out.
class ISerialDevice {
public:
    virtual ~ISerialDevice() = default;
    // 0, or the errno value of the failure.
    virtual int Open(const std::string& path) = 0;
    virtual int Configure(const SerialFormat& format) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Writes all bytes within the time-out; false when it could not.
    virtual bool Write(const uint8_t* data, std::size_t count, int32_t timeoutMs) = 0;
    // Waits up to the time-out for input, then reads what is there, at most
    // count bytes: the number read, 0 after the time-out, -1 on a failure or
    // once the line has hung up.
    virtual long Read(uint8_t* data, std::size_t count, int32_t timeoutMs) = 0;
    // Bytes received and not yet read; -1 on a failure.
    virtual long BytesWaiting() = 0;
    virtual void PurgeInput() = 0;
};

// The real device over termios: O_NOCTTY, TIOCEXCL, raw, poll.
class TermiosDevice final : public ISerialDevice {
public:
    TermiosDevice() = default;
    ~TermiosDevice() override;
    TermiosDevice(const TermiosDevice&) = delete;
    TermiosDevice& operator=(const TermiosDevice&) = delete;

    int Open(const std::string& path) override;
    int Configure(const SerialFormat& format) override;
    void Close() override;
    bool IsOpen() const override { return m_fd >= 0; }
    bool Write(const uint8_t* data, std::size_t count, int32_t timeoutMs) override;
    long Read(uint8_t* data, std::size_t count, int32_t timeoutMs) override;
    long BytesWaiting() override;
    void PurgeInput() override;

    // A pseudo-terminal carries neither parity nor 7 data bits; it refuses
    // a change it cannot make with EINVAL, which then counts as done.
    bool IsPseudoTerminal() const { return m_bPseudoTerminal; }

private:
    int m_fd = -1;
    bool m_bPseudoTerminal = false;
};

class CSerial {
public:
    // Time-outs of the parts of an exchange that have none of their own.
    static constexpr int32_t kWriteTimeoutMs = 800;
    static constexpr int32_t kLinkWaitMs = 60000;

    // A null device takes the real termios port.
    explicit CSerial(std::unique_ptr<ISerialDevice> device = nullptr);
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens the device with the format; every reply must arrive within the
    // time-out. The buffer sizes bound one exchange's reply and request.
    // False when the port did not open (LastOpenFailure says why).
    bool InitComm(const std::string& device, const SerialFormat& format, int32_t replyTimeoutMs,
                  int32_t inputBufferSize, int32_t outputBufferSize);
    // A new format on the open port; false (and the port keeps its old
    // format) when refused.
    bool Setup(const SerialFormat& format);
    void Close();
    bool IsOpen() const;

    const SerialOpenFailure& LastOpenFailure() const { return m_failure; }
    const std::string& DeviceName() const { return m_strDevice; }
    SerialFormat Format() const { return m_format; }
    int32_t ReplyTimeout() const { return m_nReplyTimeoutMs; }
    void SetReplyTimeout(int32_t ms) { m_nReplyTimeoutMs = ms; }

    // 0 when every byte went out, else kSerialPortError.
    int32_t Write(const uint8_t* data, std::size_t count, int32_t timeoutMs = kWriteTimeoutMs);
    int32_t Write(const char* text, int32_t timeoutMs = kWriteTimeoutMs);
    // Reads exactly count bytes: 0, kSerialTimeout when fewer came within
    // the time-out (received tells how many), kSerialPortError.
    int32_t Read(uint8_t* data, std::size_t count, std::size_t* received, int32_t timeoutMs);
    long BytesWaiting();
    void PurgeInput();

    // The link mutex: recursive, so an exchange inside a held sequence
    // passes; a wait that runs out gives false.
    bool LockLink(int32_t timeoutMs = kLinkWaitMs);
    void UnlockLink();

    // One exchange under the link mutex: discards stale input, writes the
    // request and reads the reply of up to replyLength bytes within the
    // reply time-out, then hands it to CheckReply. `received` (optional)
    // tells how many bytes came.
    int32_t CommandSend(const uint8_t* request, std::size_t requestLength, uint8_t* reply,
                        std::size_t replyLength, ReplyFraming framing, std::size_t* received = nullptr);
    // Reads one reply of at most maxLength bytes within the time-out: it
    // ends at its full length, after an RTU exception's fifth byte or at an
    // ASCII reply's CR LF. 0, kSerialTimeout or kSerialPortError.
    int32_t ReadReply(uint8_t* reply, std::size_t maxLength, ReplyFraming framing, int32_t timeoutMs,
                      std::size_t* received);
    // Goes on with a reply of which `received` bytes are in, as ReadReply
    // reads one, and moves `received` on; a time-out of 0 takes only what
    // has come. A port that fails or hangs up ends it at once.
    int32_t ContinueReply(uint8_t* reply, std::size_t maxLength, ReplyFraming framing, int32_t timeoutMs,
                          std::size_t& received);

protected:
    // The owner's reply check; true passes.
    virtual bool CheckReply(const uint8_t* /*data*/, std::size_t /*length*/) { return true; }

private:
    // After a time-out a late reply may still come: it is read away until
    // the line has been quiet for a while.
    void DrainLateReply();
    static bool IsWholeReply(const uint8_t* reply, std::size_t got, std::size_t maxLength, ReplyFraming framing);

    std::unique_ptr<ISerialDevice> m_device;
    std::recursive_timed_mutex m_linkMutex;
    std::string m_strDevice;
    SerialFormat m_format;
    SerialOpenFailure m_failure;
    int32_t m_nReplyTimeoutMs = 8000;
    std::size_t m_nInputBufferSize = 2048;
    std::size_t m_nOutputBufferSize = 2048;
    std::atomic<bool> m_bLateReplyPossible{false};
};

// The group that owns a file, by name (its number when it has no name);
// empty when the file cannot be read.
std::string GroupOfFile(const std::string& path);

} // namespace platform
