/*
 * Carries a program between a text file and a PLC over the host's port. Writing turns the lines
 * into one byte image through NormalizeTransferLine and ParseStatement, and only a complete image
 * leads to opening the port; reading fetches four words and decodes them into statements.
 * PortExchange sends the frames of both directions and holds the latest reply. Program bytes
 * travel XORed with the session byte from StartTransfer, so that call must come before them and
 * EndTransfer after them.
 */
#include "codec/PlcTransfer.h"

#include "codec/CodeText.h"
#include "codec/Decoder.h"
#include "codec/ModbusCrc.h"
#include "codec/StatementEncoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace korrib {
namespace {

// Every request goes to station 1.
constexpr uint8_t kStation = 1;
constexpr uint8_t kFnWriteProgram = 0x65;
constexpr uint8_t kFnReadProgram = 0x66;
constexpr uint8_t kFnTransferStart = 0x67;
constexpr uint8_t kFnTransferEnd = 0x68;
constexpr uint8_t kFnWriteBlock = 0x6A;
constexpr uint16_t kProgramMemory = 0x8000;
constexpr uint16_t kBlockHeader = 0xF000;
constexpr uint16_t kBlockCount = 0xF080;
// At 120 words a block has 240 data bytes, which fits the one-byte length in WordsFrame; from 128
// words on that byte would wrap.
constexpr std::size_t kBlockWords = 120;
constexpr std::size_t kReadWords = 4;
constexpr std::size_t kHeaderWords = 16;
// A source that never gives a session byte ends the transfer.
constexpr int kMaxDraws = 1000;

using Frame = std::vector<uint8_t>;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The casts to unsigned char matter: isspace is undefined for the negative values a plain char can
// hold.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The CRC covers everything already in the frame and goes on low byte first, while addresses and
// values go high byte first. Nothing may be appended afterwards.
Frame Finish(Frame frame) {
    const uint16_t crc = ComputeModbusCrc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

// data must hold 2 * words bytes, already high byte first. Writing the block count gives 01 6A F0
// 80 00 01 02 01 00 and then the CRC: station, function, address, word count, byte count, data.
Frame WordsFrame(uint8_t function, uint16_t address, const uint8_t* data, std::size_t words) {
    Frame frame = {kStation, function, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address), 0,
                   static_cast<uint8_t>(words), static_cast<uint8_t>(2 * words)};
    frame.insert(frame.end(), data, data + 2 * words);
    return Finish(std::move(frame));
}

// One exchange over the host's port: the reply must come whole with its CRC
// and answer the request's function.
class PortExchange {
public:
    // Only a reference is kept, so the port must outlive this object.
    explicit PortExchange(const KorribPort& port) : m_port(port) {}

    // replyLength is the exact length expected, CRC included, and must be at least 2 for the index
    // arithmetic below. The buffer is zeroed first, so bytes of an earlier reply cannot pass for
    // new ones.
    bool Send(const Frame& request, std::size_t replyLength) {
        m_reply.assign(replyLength, 0);
        if (m_port.exchange(m_port.context, request.data(), static_cast<int>(request.size()), m_reply.data(),
                            static_cast<int>(replyLength)) != 0) {
            return false;
        }
        const uint16_t crc = ComputeModbusCrc16(m_reply.data(), replyLength - 2);
        return m_reply[replyLength - 2] == static_cast<uint8_t>(crc) &&
               m_reply[replyLength - 1] == static_cast<uint8_t>(crc >> 8) && m_reply[1] == request[1];
    }
    // The next Send overwrites these bytes, so read what is needed before sending again.
    const std::vector<uint8_t>& Reply() const { return m_reply; }

    // The transfer start: a mask, a random byte, a second byte and their
    // mix; the session byte is random & mask, drawn again while it is 0.
    std::optional<uint8_t> StartTransfer(const TransferRandom& random) {
        // Starting from zero makes the loop condition true, so at least one draw takes place.
        uint8_t mask = 0;
        uint8_t value = 0;
        uint8_t second = 0;
        for (int draw = 0; (value & mask) == 0; ++draw) {
            if (draw == kMaxDraws) {
                return std::nullopt;
            }
            // The order of the three draws is part of the contract with a caller that supplies a
            // fixed byte sequence.
            mask = random();
            value = random();
            second = random();
        }
        // Bits set in the mask come from value, the others from second. Mask 0x0F, value 0x35 and
        // second 0xA2 give the mix 0xA5 and the session byte 0x05.
        const uint8_t mixed = static_cast<uint8_t>((value & mask) | (second & ~mask));
        if (!Send(Finish({kStation, kFnTransferStart, mask, value, second, mixed}), 5)) {
            return std::nullopt;
        }
        return static_cast<uint8_t>(value & mask);
    }
    // The value goes out high byte first. A write passes its word count here, a read the constant
    // 0xFF00.
    bool EndTransfer(uint16_t value) {
        return Send(Finish({kStation, kFnTransferEnd, 0xFF, 0, static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value)}),
                    8);
    }

private:
    const KorribPort& m_port;
    std::vector<uint8_t> m_reply;
};

// All three callbacks must be set. setUp runs only when isOpen returns 0, so a port the host has
// already opened is used as it stands.
bool OpenPort(const KorribPort* port) {
    if (port == nullptr || port->isOpen == nullptr || port->setUp == nullptr || port->exchange == nullptr) {
        return false;
    }
    return port->isOpen(port->context) != 0 || port->setUp(port->context, "COM1", 19200, 8, 0, 2, 2048, 2048) != 0;
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The file's bytes; nothing when it cannot be read or is longer than a
// program file can be.
std::optional<std::string> ReadTransferFile(const char* path) {
    const File file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (!file) {
        return std::nullopt;
    }
    // One byte more than the limit is requested: reading 65537 bytes shows the file is too long,
    // while one of exactly 65536 is accepted.
    std::string bytes(kTransferFileLimit + 1, '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()) != 0 || read > kTransferFileLimit) {
        return std::nullopt;
    }
    bytes.resize(read);
    return bytes;
}

// The code bytes of the file's statements, high byte first; 0 or -3 as the
// export gives them when a line cannot be written.
int EncodeTransferFile(std::string_view text, std::vector<uint8_t>& image) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A newline at the very end leaves an empty rest and ends the loop, so it does not count
        // as one more line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.size() > static_cast<std::size_t>(kTransferLineLimit) || line.find('\0') != std::string_view::npos) {
            return 0;
        }
        const std::optional<std::string> statement = NormalizeTransferLine(line);
        // No statement and an empty statement differ: "// note" leaves nothing before the slashes
        // and is skipped, while "  // note" leaves two blanks, which trim to an empty text and
        // stop the transfer with -3.
        if (!statement) {
            continue;
        }
        if (statement->empty()) {
            return kTransferEmptyLine;
        }
        CodeText words;
        if (ParseStatement(*statement, words) <= 0 || words.Overflowed()) {
            return 0;
        }
        const std::string_view hex = words.View();
        // The words arrive as hex digits and two digits make one byte, so "9802" adds 0x98 and
        // then 0x02.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            const char pair[3] = {hex[i], hex[i + 1], '\0'};
            image.push_back(static_cast<uint8_t>(std::strtoul(pair, nullptr, 16)));
        }
        // The limit of 32768 bytes is 16384 words, which keeps the last block address below 0xC000
        // and the word count within the two bytes the header gives it.
        if (image.size() > kTransferImageLimit) {
            return 0;
        }
    }
    return 1;
}

} // namespace

std::optional<std::string> NormalizeTransferLine(std::string_view line) {
    line = line.substr(0, line.find("//"));
    if (line.empty()) {
        return std::nullopt;
    }
    const std::string_view trimmed = Trim(line);
    if (Upper(trimmed.substr(0, 3)) == "ASC") {
        // ASC keeps its text as written, between the mnemonic and the operand.
        const std::size_t first = trimmed.find_first_of(" \t");
        // The first and last blanks separate mnemonic, text and operand, so the text may hold
        // blanks itself: "asc  ab cd  d10" becomes "ASC ab cd D10".
        const std::size_t last = trimmed.find_last_of(" \t");
        if (first == std::string_view::npos || last == first) {
            return Upper(trimmed);
        }
        std::size_t textStart = first;
        while (IsBlank(trimmed[textStart])) {
            ++textStart;
        }
        std::size_t textEnd = last;
        while (IsBlank(trimmed[textEnd - 1])) {
            --textEnd;
        }
        return Upper(trimmed.substr(0, first)) + " " + std::string(trimmed.substr(textStart, textEnd - textStart)) +
               " " + Upper(trimmed.substr(last + 1));
    }
    std::string statement;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (IsBlank(trimmed[i])) {
            // Only the first blank of a run adds a comma, so "out  t0 k10" becomes "OUT,T0,K10".
            // Looking back one character is in range because trimming leaves no blank at index 0.
            if (!IsBlank(trimmed[i - 1])) {
                statement += ',';
            }
            continue;
        }
        statement += static_cast<char>(std::toupper(static_cast<unsigned char>(trimmed[i])));
    }
    return statement;
}

// Returns 1 when all was sent and acknowledged, -3 for a line of white space only, and 0 for other
// failures.
int WriteProgramFile(const char* path, const KorribPort* port, const TransferRandom& random) {
    // Every line is checked before the first frame goes out.
    const std::optional<std::string> text = ReadTransferFile(path);
    if (!text) {
        return 0;
    }
    std::vector<uint8_t> image;
    if (const int encoded = EncodeTransferFile(*text, image); encoded != 1) {
        return encoded;
    }
    if (!OpenPort(port)) {
        return 0;
    }
    PortExchange line(*port);
    const std::size_t words = image.size() / 2;
    const uint8_t count[2] = {0x01, 0x00};
    // The word count follows the first byte, high byte first: 300 words give 01 2C. The bytes
    // after the name stay zero up to the 32 that are sent.
    std::array<uint8_t, 2 * kHeaderWords> header{0x80, static_cast<uint8_t>(words >> 8), static_cast<uint8_t>(words),
                                                 'm', 'a', 'i', 'n'};
    if (!line.Send(WordsFrame(kFnWriteBlock, kBlockCount, count, 1), 8) ||
        !line.Send(WordsFrame(kFnWriteBlock, kBlockHeader, header.data(), kHeaderWords), 8)) {
        return 0;
    }
    // A file without statements still sends the count and a header with zero words, but starts no
    // session.
    if (image.empty()) {
        return 1;
    }
    const std::optional<uint8_t> session = line.StartTransfer(random);
    if (!session) {
        return 0;
    }
    // The image is masked in place, after the header has gone out unmasked.
    for (uint8_t& byte : image) {
        byte ^= *session;
    }
    // Addresses count words while the image counts bytes, hence 2 * done. 300 words go as 120 at
    // 0x8000, 120 at 0x8078 and 60 at 0x80F0.
    for (std::size_t done = 0; done < words; done += kBlockWords) {
        const std::size_t block = std::min(kBlockWords, words - done);
        const Frame frame =
            WordsFrame(kFnWriteProgram, static_cast<uint16_t>(kProgramMemory + done), image.data() + 2 * done, block);
        // Byte 5 of the reply is compared with the number of words just sent; a different count
        // fails the transfer.
        if (!line.Send(frame, 8) || line.Reply()[5] != block) {
            return 0;
        }
    }
    return line.EndTransfer(static_cast<uint16_t>(words)) ? 1 : 0;
}

// Opening with "wb" empties an existing file at once, so its old content is gone even when the
// port or the session then fails.
int ReadProgramFile(const char* path, const KorribPort* port, const TransferRandom& random) {
    // The file first: nothing goes out for a read that has nowhere to go.
    const File file(path != nullptr ? std::fopen(path, "wb") : nullptr);
    if (!file || !OpenPort(port)) {
        return 0;
    }
    PortExchange line(*port);
    const std::optional<uint8_t> session = line.StartTransfer(random);
    if (!session) {
        return 0;
    }
    const Frame request = Finish({kStation, kFnReadProgram, static_cast<uint8_t>(kProgramMemory >> 8),
                                  static_cast<uint8_t>(kProgramMemory), 0, static_cast<uint8_t>(kReadWords)});
    // The reply has 13 bytes: three before the data, eight of data and two of CRC.
    if (!line.Send(request, 5 + 2 * kReadWords)) {
        return 0;
    }
    std::array<uint16_t, kReadWords> code{};
    for (std::size_t i = 0; i < kReadWords; ++i) {
        // Each byte is unmasked before the two are joined. With session byte 0x05, the bytes 9D 07
        // become 98 02, the word 0x9802.
        code[i] = static_cast<uint16_t>((line.Reply()[3 + 2 * i] ^ *session) << 8 | (line.Reply()[4 + 2 * i] ^ *session));
    }
    for (std::size_t at = 0; at < kReadWords;) {
        const int length = InstructionLength(std::span<const uint16_t>(code.data() + at, kReadWords - at));
        // Here and at a failed decode the listing just ends: the statements already written stay,
        // and the read can still succeed.
        if (length < 1) {
            break;
        }
        // One nibble a byte, four a word, as the decoder reads them.
        std::array<unsigned char, 4 * kMaxInstructionWords> nibbles{};
        for (int w = 0; w < length; ++w) {
            for (int k = 0; k < 4; ++k) {
                // The highest nibble comes first: 0x9802 is stored as 9, 8, 0, 2.
                nibbles[static_cast<std::size_t>(4 * w + k)] =
                    static_cast<unsigned char>(code[at + static_cast<std::size_t>(w)] >> (12 - 4 * k) & 0x0F);
            }
        }
        char statement[kStatementBufferSize] = {};
        if (DecodeNibbleRecord(nibbles.data(), length, statement) != kDecodeOk) {
            break;
        }
        std::fputs(statement, file.get());
        std::fputs("\r\n", file.get());
        at += static_cast<std::size_t>(length);
    }
    // Flushing here brings out write errors while they can still change the result, since
    // FileCloser ignores what fclose returns.
    if (std::fflush(file.get()) != 0) {
        return 0;
    }
    return line.EndTransfer(0xFF00) ? 1 : 0;
}

} // namespace korrib
