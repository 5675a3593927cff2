#pragma once
// The serial link to the PLC. Callers build and read RTU frames (station,
// function, fields, CRC low byte first); in ASCII mode the link carries
// them as ':' + hexadecimal text + LRC + CR LF, splitting long reads and
// writes into several exchanges and joining the replies, so no caller sees
// the ASCII form. The framing and the model line are read from the main
// frame's state on every call.

#include "platform/SerialPort.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CMainFrameState;

// Results of CommandSend, as every caller tests them.
enum PlcLinkResult : int32_t {
    kLinkOk = platform::kSerialOk,
    kLinkCrcError = platform::kSerialCheckFailed,
    kLinkTimeout = platform::kSerialTimeout,
    kLinkError = platform::kSerialPortError,
};

class CPlcLink : public platform::CSerial {
public:
    // Every caller's reply buffer holds this many bytes unless it says.
    static constexpr std::size_t kReplyBufferSize = 256;
    // The longest RTU frame one CRC covers, the CRC included.
    static constexpr std::size_t kMaxFrameLength = 255 + 2;
    // Settings of InitComm the link opens with.
    static constexpr int32_t kDefaultReplyTimeoutMs = 8000;
    static constexpr int32_t kBufferSize = 2048;

    // A null state reads the process-wide one on every call; a null device
    // takes the real termios port.
    explicit CPlcLink(const CMainFrameState* state = nullptr, std::unique_ptr<platform::ISerialDevice> device = nullptr);

    // One PLC transaction: the request is an RTU frame with its CRC, the
    // reply length the RTU reply expected (CRC included). The reply buffer
    // then holds the RTU reply, in both framings. 0 success, 1 CRC or LRC
    // error (in RTU also an exception reply), 2 time-out, 3 a port failure
    // or a request the link cannot carry.
    int32_t CommandSend(const uint8_t* request, std::size_t requestLength, uint8_t* reply, std::size_t replyLength);
    int32_t CommandSend(const std::vector<uint8_t>& request, uint8_t* reply, std::size_t replyLength) {
        return CommandSend(request.data(), request.size(), reply, replyLength);
    }

    // Raw frames for the sequences that pause between request and reply.
    // WriteFrame writes an RTU frame (its ASCII form in ASCII mode);
    // ReadFrame reads one reply of `length` RTU bytes within the time-out
    // and leaves it in RTU form with its CRC as received, or in ASCII mode
    // with a CRC made only for a reply whose LRC was right. Both give 0 or
    // the failure.
    int32_t WriteFrame(const uint8_t* frame, std::size_t length, int32_t timeoutMs = kWriteTimeoutMs);
    int32_t ReadFrame(uint8_t* buffer, std::size_t length, int32_t timeoutMs);

    // How the reply to a long piece of work (the session end, the flash
    // copy, the memory pack, the clear) is waited for: the PLC works
    // `nPauses` steps of `nPauseMs`, each heard by onPause (1, 2, ...);
    // its reply may come within the reply time-out after them, or later by
    // as many steps again. The steps are the process sleeper's.
    struct RawReplyWait {
        int32_t nPauses = 1;
        int32_t nPauseMs = 0;
        std::function<void(int32_t)> onPause;
    };
    // Reads that reply as ReadFrame does. 0, kLinkTimeout once the wait is
    // spent, kLinkError at once when the port fails or hangs up.
    int32_t AwaitFrame(uint8_t* buffer, std::size_t length, const RawReplyWait& wait);
    // The frame of such a piece of work written raw and its reply awaited:
    // 0 when the reply came whole with a right CRC and echoes the frame's
    // bytes 1 to `echoed`; kLinkCrcError for any other reply; else the
    // failure of the line.
    int32_t RawExchange(const std::vector<uint8_t>& frame, uint8_t* reply, std::size_t replyLength,
                        std::size_t echoed, const RawReplyWait& wait);

    // The RTU reply check: CRC right, no exception bit, and a read's byte
    // count that agrees with the reply's length.
    static bool CheckRtuReply(const uint8_t* data, std::size_t length);
    static bool ByteCountFits(const uint8_t* data, std::size_t length);
    // A whole exception reply: [station][function | 0x80][code][CRC]. The
    // PLC refuses a request this way; in RTU the link reports it as a failed
    // check, and a caller that must tell a refusal from a fault looks here.
    static bool IsExceptionReply(const uint8_t* data, std::size_t length);

    // --- ASCII framing --------------------------------------------------------
    // ':' + two upper-case digits a byte + LRC + CR LF.
    static std::string EncodeAsciiFrame(const uint8_t* bytes, std::size_t count);
    // The bytes of an ASCII frame with its LRC dropped and a CRC appended
    // (an RTU reply); at most `capacity` bytes are written. The length
    // written, 0 for a text that is no frame.
    static std::size_t DecodeAsciiFrame(std::string_view text, uint8_t* out, std::size_t capacity);
    // Appends a later chunk reply's data to a gathered reply and sets its
    // byte count; false when the chunk is no reply or the total would pass
    // 255 data bytes.
    static bool AppendAsciiChunk(std::string& gathered, std::string_view chunk);
    // Two's complement of the 8-bit sum of the digit pairs of the first
    // `count` characters.
    static std::array<char, 2> ComputeLrc(std::size_t count, const char* hex);
    static int HexDigitValue(char c);
    // The ASCII reply check: ':', hexadecimal digit pairs, LRC, CR LF.
    static bool CheckAsciiReply(const uint8_t* data, std::size_t length);

    // The longest ASCII request one exchange carries.
    std::size_t AsciiLimit() const;
    bool IsAsciiMode() const;
    bool IsJqxModel() const;

protected:
    bool CheckReply(const uint8_t* data, std::size_t length) override;

private:
    const CMainFrameState* State() const;
    // One exchange of an ASCII request, its reply (expected `replyChars`
    // characters) left in `reply` as text.
    int32_t SendAscii(const uint8_t* frame, std::size_t countWithoutCrc, std::size_t replyChars, std::string& reply);
    int32_t SplitRead(const uint8_t* request, uint8_t* reply, std::size_t replyLength);
    int32_t SplitWrite(const uint8_t* request, std::size_t requestLength, uint8_t* reply, std::size_t replyLength);
    int32_t SingleAsciiExchange(const uint8_t* request, std::size_t requestLength, uint8_t* reply,
                                std::size_t replyLength);
    // A raw ASCII reply of `received` characters as `length` RTU bytes.
    static int32_t TakeAsciiFrame(const uint8_t* text, std::size_t received, uint8_t* buffer, std::size_t length);

    const CMainFrameState* m_pState;
};

// Appends the CRC of the bytes so far, low byte first.
void AppendCrc(std::vector<uint8_t>& frame);
