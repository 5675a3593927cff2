/*
 * Carries request frames to the PLC and brings the replies back, in binary RTU form or as Modbus
 * ASCII text, as the program state says. Callers use RTU frames with a CRC in both modes: in ASCII
 * mode the CRC is taken off, the bytes are sent as hex digits with an LRC, and the decoded reply
 * gets a new CRC. CommandSend is the checked request and reply path, and in ASCII mode it splits
 * long reads and writes into several exchanges. WriteFrame, ReadFrame, AwaitFrame and RawExchange
 * handle one frame at a time, for replies that may take long.
 */
#include "link/PlcLink.h"

#include "app/MainFrameState.h"
#include "link/ModbusCrc.h"
#include "platform/Sleeper.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// ASCII request limits: one exchange carries this many characters.
constexpr std::size_t kAsciiLimit = 100;
// Used in place of kAsciiLimit when the state names a JQX model. The sizes of the parts in
// SplitRead and SplitWrite follow from the limit chosen.
constexpr std::size_t kAsciiLimitJqx = 128;
// The characters of an ASCII reply before its data (':', station, function,
// byte count) and around them (those, LRC, CR LF).
constexpr std::size_t kAsciiDataStart = 7;
// One colon, six head digits, two LRC digits, CR and LF make 11, so a reply with n data bytes has
// 2 * n + 11 characters.
constexpr std::size_t kAsciiReplyOverhead = 11;
// A split write's reply is the 8-byte echo, 17 characters.
constexpr std::size_t kAsciiEchoChars = 17;
// The most data bytes a reply's byte count can name.
constexpr std::size_t kMaxDataBytes = 255;

// These repeat enumerators of the same names in link/PlcFrames.h, and the values must stay equal
// to them, since CommandSend picks its path by them.
constexpr uint8_t kFnReadCoils = 1;
constexpr uint8_t kFnReadRegisters = 3;
constexpr uint8_t kFnWriteCoils = 15;
constexpr uint8_t kFnWriteRegisters = 16;
constexpr uint8_t kFnModemCheck = 58;
constexpr uint8_t kFnWriteProgram = 101;
constexpr uint8_t kFnReadProgram = 102;
constexpr uint8_t kFnWriteSystem = 106;
constexpr uint8_t kFnReadSystem = 107;

bool IsHexDigit(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

void AppendHexByte(std::string& text, uint8_t value) {
    text += kHexDigits[value >> 4];
    text += kHexDigits[value & 0x0F];
}

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

// The function character of an ASCII reply (its high digit) is '8' or above
// for an exception.
bool IsAsciiException(const std::string& reply) { return reply.size() > 3 && reply[3] >= '8'; }

} // namespace

// The CRC covers what the frame holds at the time of the call, so this must be the last step in
// building it. The low byte goes first, as in Modbus RTU.
void AppendCrc(std::vector<uint8_t>& frame) {
    const uint16_t crc = ComputeModbusCrc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

CPlcLink::CPlcLink(const CMainFrameState* state, std::unique_ptr<platform::ISerialDevice> device)
    : CSerial(std::move(device)), m_pState(state) {}

// A link made without a state of its own follows the main frame's. The mode is looked up at each
// call, so a change takes effect on a link that already exists.
const CMainFrameState* CPlcLink::State() const { return m_pState != nullptr ? m_pState : GetMainFrameState(); }

bool CPlcLink::IsAsciiMode() const {
    const CMainFrameState* state = State();
    // Without any state the link works in binary mode.
    return state != nullptr && state->m_bAsciiMode.load() != 0;
}

bool CPlcLink::IsJqxModel() const {
    const CMainFrameState* state = State();
    return state != nullptr && state->m_bJQXModel.load() != 0;
}

std::size_t CPlcLink::AsciiLimit() const { return IsJqxModel() ? kAsciiLimitJqx : kAsciiLimit; }

// --- ASCII framing --------------------------------------------------------------

int CPlcLink::HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // Any other character counts as 0, so this cannot tell a bad digit from a zero. Code that has
    // to know tests with IsHexDigit first.
    return 0;
}

// The LRC is the two's complement of the sum of the bytes that the digits spell: "010300000001"
// sums to 5 and gives "FB". An odd last digit is taken as a high digit with a 0 behind it.
std::array<char, 2> CPlcLink::ComputeLrc(std::size_t count, const char* hex) {
    uint8_t sum = 0;
    for (std::size_t i = 0; i < count; i += 2) {
        const char low = i + 1 < count ? hex[i + 1] : '0';
        sum = static_cast<uint8_t>(sum + HexDigitValue(hex[i]) * 16 + HexDigitValue(low));
    }
    const uint8_t lrc = static_cast<uint8_t>(0 - sum);
    return {kHexDigits[lrc >> 4], kHexDigits[lrc & 0x0F]};
}

// Takes the bytes without their CRC and gives 2 * count + 5 characters: 6 bytes become a colon, 12
// digits, the LRC and CR LF, 17 in all.
std::string CPlcLink::EncodeAsciiFrame(const uint8_t* bytes, std::size_t count) {
    std::string text = ":";
    text.reserve(2 * count + 5);
    for (std::size_t i = 0; i < count; ++i) {
        AppendHexByte(text, bytes[i]);
    }
    const std::array<char, 2> lrc = ComputeLrc(2 * count, text.c_str() + 1);
    text += lrc[0];
    text += lrc[1];
    text += "\r\n";
    return text;
}

bool CPlcLink::CheckAsciiReply(const uint8_t* data, std::size_t length) {
    // ':' + at least one byte and the LRC + CR LF, digits in pairs.
    if (length < 7 || data[0] != ':' || data[length - 2] != '\r' || data[length - 1] != '\n' ||
        (length - 3) % 2 != 0) {
        return false;
    }
    for (std::size_t i = 1; i < length - 2; ++i) {
        if (!IsHexDigit(data[i])) {
            return false;
        }
    }
    // The LRC covers the digits between the colon and itself, which is the length less 5. Both
    // sides are compared in upper case, so a reply in lower case passes too.
    const std::array<char, 2> lrc = ComputeLrc(length - 5, reinterpret_cast<const char*>(data) + 1);
    return lrc[0] == static_cast<char>(std::toupper(data[length - 4])) &&
           lrc[1] == static_cast<char>(std::toupper(data[length - 3]));
}

// Turns ASCII text into the RTU frame it stands for and returns its length, 0 when there is none.
// ":010300000001FB" has 14 digits, so 6 bytes are kept, and with the new CRC the result is 8. The
// LRC is dropped here without being compared; TakeAsciiFrame does that beforehand through
// CheckAsciiReply.
std::size_t CPlcLink::DecodeAsciiFrame(std::string_view text, uint8_t* out, std::size_t capacity) {
    if (text.empty() || text[0] != ':') {
        return 0;
    }
    std::size_t digits = 0;
    while (1 + digits < text.size() && IsHexDigit(static_cast<uint8_t>(text[1 + digits]))) {
        ++digits;
    }
    // At least one byte besides the LRC, whole pairs only.
    if (digits % 2 != 0 || digits < 4) {
        return 0;
    }
    const std::size_t kept = digits / 2 - 1;
    // The output needs room for the CRC too, and the test comes before the first byte is stored.
    if (kept + 2 > capacity) {
        return 0;
    }
    for (std::size_t i = 0; i < kept; ++i) {
        out[i] = static_cast<uint8_t>(HexDigitValue(text[1 + 2 * i]) * 16 + HexDigitValue(text[2 + 2 * i]));
    }
    const uint16_t crc = ComputeModbusCrc16(out, kept);
    out[kept] = static_cast<uint8_t>(crc & 0xFF);
    out[kept + 1] = static_cast<uint8_t>(crc >> 8);
    return kept + 2;
}

// Joins the replies of a split read into one. The first chunk is taken whole; each later one adds
// its data digits, and the byte count is rewritten. The LRC left at the end is the last chunk's
// and not that of the joined text, so the result suits DecodeAsciiFrame but would not pass
// CheckAsciiReply.
bool CPlcLink::AppendAsciiChunk(std::string& gathered, std::string_view chunk) {
    if (gathered.empty()) {
        gathered.assign(chunk);
        return gathered.size() >= kAsciiReplyOverhead;
    }
    const std::size_t chunkEnd = chunk.find('\r');
    if (gathered.size() < kAsciiReplyOverhead || chunkEnd == std::string_view::npos || chunkEnd < kAsciiDataStart + 2) {
        return false;
    }
    // The gathered data end where its LRC stands; the chunk brings its data
    // and its own LRC. Data of an odd number of digits are no bytes, and a
    // refused chunk leaves the gathered reply as it was.
    const std::size_t added = chunkEnd - kAsciiDataStart;
    // The old LRC and CR LF go, the chunk's data with its LRC and a new CR LF come. Two chunks of
    // one register each: 15 - 4 + 6 + 2 - 11 = 8 digits, so the joined byte count is 4.
    const std::size_t dataDigits = gathered.size() - 4 + added + 2 - kAsciiReplyOverhead;
    if (dataDigits % 2 != 0 || dataDigits / 2 > kMaxDataBytes) {
        return false;
    }
    const std::size_t dataBytes = dataDigits / 2;
    // Nothing is changed before this line, so the refusals above leave gathered intact.
    gathered.resize(gathered.size() - 4);
    gathered.append(chunk.substr(kAsciiDataStart, added));
    gathered += "\r\n";
    gathered[5] = kHexDigits[dataBytes >> 4];
    gathered[6] = kHexDigits[dataBytes & 0x0F];
    return true;
}

// --- Reply checks -----------------------------------------------------------------

bool CPlcLink::CheckRtuReply(const uint8_t* data, std::size_t length) {
    if (length < 4) {
        return false;
    }
    const uint16_t crc = ComputeModbusCrc16(data, length - 2);
    return data[length - 2] == (crc & 0xFF) && data[length - 1] == (crc >> 8) && data[1] <= 0x7F &&
           ByteCountFits(data, length);
}

bool CPlcLink::ByteCountFits(const uint8_t* data, std::size_t length) {
    const uint8_t function = data[1];
    const bool counted = function == kFnReadCoils || function == kFnReadRegisters || function == kFnReadProgram ||
                         function == kFnReadSystem;
    // Only the four read functions carry a byte count. It must account for the whole reply, 5
    // bytes more than the data: 20 data bytes need a length of 25. The caller makes sure that
    // data[1] exists.
    return !counted || (length >= 5 && static_cast<std::size_t>(data[2]) + 5 == length);
}

bool CPlcLink::IsExceptionReply(const uint8_t* data, std::size_t length) {
    if (data == nullptr || length < 5 || (data[1] & 0x80) == 0) {
        return false;
    }
    // An exception is 5 bytes long: station, function with the high bit, code and CRC. The CRC is
    // looked for right behind the code, even when the buffer is longer.
    const uint16_t crc = ComputeModbusCrc16(data, 3);
    return data[3] == (crc & 0xFF) && data[4] == (crc >> 8);
}

bool CPlcLink::CheckReply(const uint8_t* data, std::size_t length) {
    if (length < 2) {
        return false;
    }
    // In ASCII mode the function-58 probe's reply comes binary: its byte 1
    // is the function, ':' read as a character.
    if (!IsAsciiMode() || data[1] == kFnModemCheck) {
        return CheckRtuReply(data, length);
    }
    return CheckAsciiReply(data, length);
}

// --- Exchanges -----------------------------------------------------------------------

int32_t CPlcLink::CommandSend(const uint8_t* request, std::size_t requestLength, uint8_t* reply,
                              std::size_t replyLength) {
    // Four bytes are the least that make a request: station, function and CRC.
    if (request == nullptr || reply == nullptr || requestLength < 4 || requestLength > kMaxFrameLength ||
        replyLength == 0) {
        return kLinkError;
    }
    if (!IsAsciiMode() || (request[0] == 0x01 && request[1] == kFnModemCheck)) {
        return CSerial::CommandSend(request, requestLength, reply, replyLength, platform::ReplyFraming::Rtu);
    }
    // One caller's split exchanges stay together.
    if (!LockLink()) {
        return kLinkError;
    }
    int32_t result = kLinkError;
    const uint8_t function = request[1];
    const bool read = function == kFnReadCoils || function == kFnReadRegisters || function == kFnReadProgram ||
                      function == kFnReadSystem;
    const bool splitWrite = function == kFnWriteCoils || function == kFnWriteRegisters ||
                            function == kFnWriteProgram || function == kFnWriteSystem;
    if (read) {
        // In ASCII mode even a short read goes through SplitRead, which checks that each reply
        // holds just the data asked for. The 8 bytes make sure that address and count are there.
        result = requestLength >= 8 ? SplitRead(request, reply, replyLength) : kLinkError;
    } else if (2 * requestLength + 1 <= AsciiLimit()) {
        result = SingleAsciiExchange(request, requestLength, reply, replyLength);
    } else if (splitWrite) {
        result = SplitWrite(request, requestLength, reply, replyLength);
    }
    // Any other request too long for one exchange is not sent.
    UnlockLink();
    return result;
}

int32_t CPlcLink::SendAscii(const uint8_t* frame, std::size_t countWithoutCrc, std::size_t replyChars,
                            std::string& reply) {
    const std::string text = EncodeAsciiFrame(frame, countWithoutCrc);
    // The buffer has the size of the reply expected. The text handed back holds only the
    // characters received, whatever the result, so the caller must check its length before
    // indexing it.
    std::vector<uint8_t> buffer(replyChars);
    std::size_t received = 0;
    const int32_t result =
        CSerial::CommandSend(reinterpret_cast<const uint8_t*>(text.data()), text.size(), buffer.data(),
                             buffer.size(), platform::ReplyFraming::Ascii, &received);
    reply.assign(reinterpret_cast<const char*>(buffer.data()), received);
    return result;
}

int32_t CPlcLink::SingleAsciiExchange(const uint8_t* request, std::size_t requestLength, uint8_t* reply,
                                      std::size_t replyLength) {
    std::string text;
    // The two CRC bytes are left out of the request. A reply of n bytes with its CRC takes 2 * n +
    // 1 characters, the same sum as for requests.
    const int32_t result = SendAscii(request, requestLength - 2, 2 * replyLength + 1, text);
    if (result != kLinkOk) {
        return result;
    }
    const std::size_t length = DecodeAsciiFrame(text, reply, replyLength);
    // An exception reply also counts as kLinkOk, without the byte count check, as it has no count.
    // The caller must look at the function byte to tell a refusal from data.
    return length != 0 && ((reply[1] & 0x80) != 0 || ByteCountFits(reply, length)) ? kLinkOk : kLinkCrcError;
}

// Reads a range in as many exchanges as the limit asks for and hands back one RTU reply, as if the
// PLC had answered the whole request at once.
int32_t CPlcLink::SplitRead(const uint8_t* request, uint8_t* reply, std::size_t replyLength) {
    const uint8_t station = request[0];
    const uint8_t function = request[1];
    uint32_t address = Word(request + 2);
    uint32_t remaining = Word(request + 4);
    const bool coils = function == kFnReadCoils;
    const std::size_t totalBytes = coils ? (remaining + 7) / 8 : 2 * static_cast<std::size_t>(remaining);
    // Nothing to read, or more than one reply can hold: nothing is sent.
    if (remaining == 0 || totalBytes > kMaxDataBytes || totalBytes + 5 > replyLength) {
        return kLinkError;
    }
    const std::size_t roomPerReply = AsciiLimit() - 13;
    std::string gathered;
    while (remaining > 0) {
        uint32_t asked = remaining;
        std::size_t bytes = 0;
        if (coils) {
            if (2 * (remaining / 8) > roomPerReply) {
                // Every part but the last is a multiple of 8 coils, so its data end on a full byte
                // and the next part's can follow directly. With the limit of 100, 400 coils are
                // read as 344 and 56.
                asked = 8 * static_cast<uint32_t>(roomPerReply / 2);
            }
            bytes = (asked + 7) / 8;
        } else {
            if (2 * remaining > roomPerReply) {
                asked = static_cast<uint32_t>(roomPerReply / 2);
            }
            bytes = 2 * static_cast<std::size_t>(asked);
        }
        const uint8_t head[6] = {station,
                                 function,
                                 static_cast<uint8_t>(address >> 8),
                                 static_cast<uint8_t>(address),
                                 static_cast<uint8_t>(asked >> 8),
                                 static_cast<uint8_t>(asked)};
        const std::size_t expected = 2 * bytes + kAsciiReplyOverhead;
        std::string chunk;
        const int32_t result = SendAscii(head, sizeof head, expected, chunk);
        if (result != kLinkOk) {
            return result;
        }
        // An exception at any part ends the read: it is handed over as the reply with kLinkOk, and
        // the data gathered so far are dropped.
        if (IsAsciiException(chunk)) {
            return DecodeAsciiFrame(chunk, reply, replyLength) != 0 ? kLinkOk : kLinkCrcError;
        }
        // A chunk must carry exactly the data asked for.
        const bool whole = chunk.size() == expected &&
                           static_cast<std::size_t>(HexDigitValue(chunk[5]) * 16 + HexDigitValue(chunk[6])) == bytes;
        if (!whole || !AppendAsciiChunk(gathered, chunk)) {
            return kLinkCrcError;
        }
        address += asked;
        remaining -= asked;
    }
    return DecodeAsciiFrame(gathered, reply, replyLength) != 0 ? kLinkOk : kLinkCrcError;
}

// Writes a long block in parts, each a complete request with its own address and count. The parts
// take effect one by one, so a failure midway leaves the earlier ones written.
int32_t CPlcLink::SplitWrite(const uint8_t* request, std::size_t requestLength, uint8_t* reply,
                             std::size_t replyLength) {
    if (requestLength < 9 || replyLength < 8) {
        return kLinkError;
    }
    const uint8_t station = request[0];
    const uint8_t function = request[1];
    uint32_t address = Word(request + 2);
    uint32_t remaining = Word(request + 4);
    const bool coils = function == kFnWriteCoils;
    const std::size_t dataBytes = request[6];
    const std::size_t needed = coils ? (remaining + 7) / 8 : 2 * static_cast<std::size_t>(remaining);
    // Count, byte count and frame length must agree before anything is sent, because the loop
    // below walks through data by the count alone.
    if (remaining == 0 || dataBytes != needed || requestLength != 7 + dataBytes + 2) {
        return kLinkError;
    }
    const uint8_t* data = request + 7;
    const std::size_t limit = AsciiLimit();
    // Coils go 8 to a byte, words 2 bytes each.
    const uint32_t perPart = coils ? 8 * static_cast<uint32_t>((limit - 19) / 2) : static_cast<uint32_t>((limit - 19) / 4);
    while (remaining > 0) {
        const uint32_t count = std::min(remaining, perPart);
        const std::size_t bytes = coils ? (count + 7) / 8 : 2 * static_cast<std::size_t>(count);
        std::vector<uint8_t> part = {station,
                                     function,
                                     static_cast<uint8_t>(address >> 8),
                                     static_cast<uint8_t>(address),
                                     static_cast<uint8_t>(count >> 8),
                                     static_cast<uint8_t>(count),
                                     static_cast<uint8_t>(bytes)};
        part.insert(part.end(), data, data + bytes);
        std::string answer;
        const int32_t result = SendAscii(part.data(), part.size(), kAsciiEchoChars, answer);
        if (result != kLinkOk) {
            return result;
        }
        if (IsAsciiException(answer)) {
            return DecodeAsciiFrame(answer, reply, replyLength) != 0 ? kLinkOk : kLinkCrcError;
        }
        address += count;
        data += bytes;
        remaining -= count;
    }
    // The caller expects the answer to its whole request, so that is made here from the request's
    // own station, function, address and count with a new CRC. These are the 8 bytes of room asked
    // for at the start.
    std::vector<uint8_t> echo(request, request + 6);
    AppendCrc(echo);
    std::copy(echo.begin(), echo.end(), reply);
    return kLinkOk;
}

// --- Raw frames ------------------------------------------------------------------------

int32_t CPlcLink::WriteFrame(const uint8_t* frame, std::size_t length, int32_t timeoutMs) {
    if (frame == nullptr || length < 2) {
        return kLinkError;
    }
    if (!IsAsciiMode()) {
        return Write(frame, length, timeoutMs);
    }
    // The frame arrives with its CRC, which ASCII mode leaves out; the length test above keeps
    // this subtraction from wrapping.
    const std::string text = EncodeAsciiFrame(frame, length - 2);
    return Write(reinterpret_cast<const uint8_t*>(text.data()), text.size(), timeoutMs);
}

// The LRC has to be compared before decoding, since DecodeAsciiFrame throws it away.
int32_t CPlcLink::TakeAsciiFrame(const uint8_t* text, std::size_t received, uint8_t* buffer, std::size_t length) {
    if (!CheckAsciiReply(text, received)) {
        return kLinkCrcError;
    }
    const std::string_view view(reinterpret_cast<const char*>(text), received);
    return DecodeAsciiFrame(view, buffer, length) != 0 ? kLinkOk : kLinkCrcError;
}

int32_t CPlcLink::ReadFrame(uint8_t* buffer, std::size_t length, int32_t timeoutMs) {
    if (buffer == nullptr || length == 0) {
        return kLinkError;
    }
    std::size_t received = 0;
    if (!IsAsciiMode()) {
        return ReadReply(buffer, length, platform::ReplyFraming::Rtu, timeoutMs, &received);
    }
    // Length counts the bytes of the decoded reply with its CRC, so the text needs 2 * length + 1
    // characters.
    std::vector<uint8_t> text(2 * length + 1);
    const int32_t result = ReadReply(text.data(), text.size(), platform::ReplyFraming::Ascii, timeoutMs, &received);
    return result != kLinkOk ? result : TakeAsciiFrame(text.data(), received, buffer, length);
}

// Waits for the reply to a command that keeps the PLC busy. It sleeps nPauses times and collects
// what has come after each, then waits one normal reply timeout, then up to nPauses pauses more.
// With 3 pauses of 1000 ms that is 3 s, the timeout and up to 3 s again.
int32_t CPlcLink::AwaitFrame(uint8_t* buffer, std::size_t length, const RawReplyWait& wait) {
    if (buffer == nullptr || length == 0) {
        return kLinkError;
    }
    // The mode is read once, so the buffer size, the framing and the decoding agree even if the
    // state changes during the wait.
    const bool ascii = IsAsciiMode();
    const platform::ReplyFraming framing = ascii ? platform::ReplyFraming::Ascii : platform::ReplyFraming::Rtu;
    std::vector<uint8_t> raw(ascii ? 2 * length + 1 : length);
    std::size_t received = 0;
    // All calls share raw and received, so a reply that arrives in pieces is continued and not
    // started anew.
    const auto take = [&](int32_t timeoutMs) { return ContinueReply(raw.data(), raw.size(), framing, timeoutMs, received); };
    platform::Sleeper& sleeper = platform::ProcessSleeper();
    // With no pauses the first loop does not run, and this starting value leads straight to the
    // normal timeout below.
    int32_t result = kLinkTimeout;
    // The work's own steps are waited out whatever comes; a line that hangs
    // up meanwhile ends the wait.
    for (int32_t pause = 1; pause <= wait.nPauses; ++pause) {
        sleeper.SleepMilliseconds(wait.nPauseMs);
        if (wait.onPause) {
            wait.onPause(pause);
        }
        result = take(0);
        // Only kLinkError ends the pauses early. Other results are kept, and the one from the last
        // pause decides how it goes on.
        if (result == kLinkError) {
            return result;
        }
    }
    if (result == kLinkTimeout) {
        result = take(ReplyTimeout());
    }
    // A slow PLC gets as long again.
    for (int32_t pause = 1; pause <= wait.nPauses && result == kLinkTimeout; ++pause) {
        sleeper.SleepMilliseconds(wait.nPauseMs);
        result = take(0);
    }
    if (result != kLinkOk) {
        return result;
    }
    if (ascii) {
        return TakeAsciiFrame(raw.data(), received, buffer, length);
    }
    std::copy(raw.begin(), raw.end(), buffer);
    return kLinkOk;
}

// Sends one frame, waits for the answer and checks it. The caller says how many bytes behind the
// station the PLC repeats from the request; these are compared one by one.
int32_t CPlcLink::RawExchange(const std::vector<uint8_t>& frame, uint8_t* reply, std::size_t replyLength,
                              std::size_t echoed, const RawReplyWait& wait) {
    // Both frames must be long enough for the comparison below, which reads echoed bytes from
    // index 1 of each.
    if (frame.size() <= echoed || replyLength <= echoed + 2) {
        return kLinkError;
    }
    const int32_t written = WriteFrame(frame.data(), frame.size());
    if (written != kLinkOk) {
        return written;
    }
    const int32_t result = AwaitFrame(reply, replyLength, wait);
    if (result != kLinkOk) {
        return result;
    }
    const bool echoes = std::equal(frame.begin() + 1, frame.begin() + 1 + static_cast<std::ptrdiff_t>(echoed), reply + 1);
    // The RTU check fits both modes, because a decoded ASCII reply carries a new CRC. It also
    // turns an exception reply into kLinkCrcError, unlike CommandSend, which passes one on.
    return echoes && CheckRtuReply(reply, replyLength) ? kLinkOk : kLinkCrcError;
}
