/*
 * Turns the bytes that reach the master side of a pseudo-terminal into requests, carries them out
 * on in-memory coils, registers and words, and writes the replies back. Run appends what it reads
 * to one input buffer; HandleModemInput and TakeRtuRequest consume it from the front, Handle logs
 * each request and picks a fault, Answer builds the RTU reply and Send frames it. Test threads and
 * the fake's thread share this state under m_mutex, which is not recursive, so code that already
 * holds it must not call the public getters and setters. The lock is released before anything is
 * written to the line, before delays and before the hook runs.
 */
#include "tests/support/FakePlc.h"

#include "link/ModbusCrc.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

// One entry for each 16-bit address, so a uint16_t index needs no check; only an address plus a
// count has to be tested against this.
constexpr std::size_t kSpaceSize = 0x10000;
// A partial request older than this is noise and is dropped.
constexpr auto kStaleInput = std::chrono::milliseconds(300);

// High byte first: 0x12, 0x34 gives 0x1234. The caller makes sure that at + 1 is inside the
// vector.
uint16_t WordAt(const std::vector<uint8_t>& bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

void PutWord(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

// `length` counts the two CRC bytes, which come low byte first, the reverse of the data words. The
// early return also keeps length - 2 from wrapping.
bool CrcMatches(const uint8_t* frame, std::size_t length) {
    if (length < 3) {
        return false;
    }
    const uint16_t crc = ComputeModbusCrc16(frame, length - 2);
    return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

// The length of an RTU request from its first bytes: 0 when it cannot be
// told yet, SIZE_MAX for a function no request has.
std::size_t RtuRequestLength(const std::vector<uint8_t>& in) {
    if (in.size() < 2) {
        return 0;
    }
    switch (in[1]) {
    // Station, function, two words and the CRC: 1 + 1 + 2 + 2 + 2 = 8.
    case kFnReadCoils:
    case kFnReadRegisters:
    case kFnWriteCoil:
    case kFnWriteRegister:
    case kFnDiagnostics:
    case kFnReadProgram:
    case kFnSessionStart:
    case kFnSessionEnd:
    case kFnReadSystem: return 8;
    // Station, function and CRC, with no data.
    case kFnSlaveId:
    case kFnModemCheck:
    case kFnModemRelease: return 4;
    case kFnCommand:
        // The length of a command depends on its third and fourth bytes, so both must be in first.
        if (in.size() < 4) {
            return 0;
        }
        // Four leading bytes, a two-byte code, four bytes of packed password and the CRC make 12.
        if (in[2] == 'P' && in[3] == 'S') {
            return 12;
        }
        return in[2] == 0xFF && in[3] == kCommandSetClock ? 14 : 8;
    case kFnWriteCoils:
    case kFnWriteRegisters:
    case kFnWriteProgram:
    // Byte 6 counts the data bytes that follow it: two registers give 7 + 4 + 2 = 13.
    case kFnWriteSystem: return in.size() < 7 ? 0 : 7 + in[6] + 2;
    // Two more header bytes than the other block writes, so the byte count sits at 8: one word
    // gives 9 + 2 + 2 = 13.
    case kFnWriteInPlace: return in.size() < 9 ? 0 : 9 + in[8] + 2;
    // Kept apart from 0 because the caller acts differently: 0 makes it wait for more input, this
    // makes it drop a byte.
    default: return SIZE_MAX;
    }
}

// One decimal digit in each half of the byte: 0x59 gives 5 * 10 + 9 = 59.
int FromBcd(uint8_t value) { return (value >> 4) * 10 + (value & 0x0F); }

} // namespace

// The memory starts at zero. The thread is started last, because it uses the master descriptor and
// the memory at once; until then no lock is needed.
FakePlc::FakePlc() : m_coils(kSpaceSize), m_registers(kSpaceSize), m_words(kSpaceSize) {
    // Non-blocking, so that neither a read nor a full line can stall the fake's thread; WriteRaw
    // polls when a write would block.
    m_nMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_nMaster < 0 || grantpt(m_nMaster) != 0 || unlockpt(m_nMaster) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    m_strSlavePath = ptsname(m_nMaster);
    m_nSlaveHold = ::open(m_strSlavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw {};
    // Raw mode keeps the terminal layer from echoing bytes, translating CR and LF or acting on
    // control characters, any of which would spoil binary frames.
    if (m_nSlaveHold >= 0 && tcgetattr(m_nSlaveHold, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(m_nSlaveHold, TCSANOW, &raw);
    }
    m_registers[kRegModel] = 0x00;
    m_registers[kRegVersion] = 20;
    m_thread = std::thread([this] { Run(); });
}

// The thread is joined before the descriptors are closed, since it may still be using them. An
// idle Run sees the stop flag within its 10 ms poll. After a HangUp fault m_nMaster is -1 and is
// not closed twice.
FakePlc::~FakePlc() {
    m_bStop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_nSlaveHold >= 0) {
        ::close(m_nSlaveHold);
    }
    if (m_nMaster >= 0) {
        ::close(m_nMaster);
    }
}

// --- Settings --------------------------------------------------------------------

void FakePlc::SetAscii(bool ascii) {
    // Applies from the next TakeRtuRequest on, also to bytes already waiting in the input.
    std::lock_guard lock(m_mutex);
    m_bAscii = ascii;
}
bool FakePlc::IsAscii() const {
    std::lock_guard lock(m_mutex);
    return m_bAscii;
}
void FakePlc::SetFormat(const platform::SerialFormat& format) {
    std::lock_guard lock(m_mutex);
    m_format = format;
}
platform::SerialFormat FakePlc::Format() const {
    std::lock_guard lock(m_mutex);
    return m_format;
}
void FakePlc::SetHostFormat(const std::optional<platform::SerialFormat>& format) {
    std::lock_guard lock(m_mutex);
    m_hostFormat = format;
}
void FakePlc::SetNoiseAtWrongFormat(bool noise) {
    std::lock_guard lock(m_mutex);
    m_bNoise = noise;
}
void FakePlc::SetModem(bool modem) {
    std::lock_guard lock(m_mutex);
    m_bModem = modem;
    // Switching the modem either way drops the connection, so with a modem in place no request
    // gets through until the host dials.
    m_bModemConnected = false;
}
bool FakePlc::IsModemConnected() const {
    std::lock_guard lock(m_mutex);
    return m_bModemConnected;
}
std::vector<std::string> FakePlc::ModemCommands() const {
    std::lock_guard lock(m_mutex);
    return m_modemCommands;
}
void FakePlc::SetStation(uint8_t station) {
    std::lock_guard lock(m_mutex);
    m_nStation = station;
}
uint8_t FakePlc::Station() const {
    std::lock_guard lock(m_mutex);
    return m_nStation;
}
// The model and version are ordinary registers, so a register write from the host or FillMemory
// changes them too.
void FakePlc::SetModel(uint16_t model) { SetRegister(kRegModel, model); }
void FakePlc::SetVersion(uint16_t version) { SetRegister(kRegVersion, version); }
void FakePlc::SetRunState(char state) {
    std::lock_guard lock(m_mutex);
    m_cRunState = state;
}
char FakePlc::RunState() const {
    std::lock_guard lock(m_mutex);
    return m_cRunState;
}

// The state word the host can read holds the high byte and the level: high byte 4 and level 2 give
// 0x0402. The high byte is also kept for passwords the host sets later, and a new password starts
// out locked.
void FakePlc::SetPassword(const std::string& password, int level, int highByte) {
    std::lock_guard lock(m_mutex);
    const std::optional<std::array<uint8_t, 4>> packed = PackPasswordDigits(password);
    // A password that cannot be packed leaves the same state as none at all.
    m_abPassword = packed ? std::vector<uint8_t>(packed->begin(), packed->end()) : std::vector<uint8_t>();
    m_words[kWordPasswordState] = m_abPassword.empty() ? 0 : static_cast<uint16_t>(highByte << 8 | level);
    m_nPasswordHighByte = highByte;
    m_bUnlocked = false;
}
bool FakePlc::HasPassword() const {
    std::lock_guard lock(m_mutex);
    return !m_abPassword.empty();
}
bool FakePlc::IsUnlocked() const {
    std::lock_guard lock(m_mutex);
    return m_bUnlocked;
}
int FakePlc::SessionByte() const {
    std::lock_guard lock(m_mutex);
    return m_nSession;
}

bool FakePlc::Coil(uint16_t address) const {
    std::lock_guard lock(m_mutex);
    return m_coils[address] != 0;
}
void FakePlc::SetCoil(uint16_t address, bool on) {
    std::lock_guard lock(m_mutex);
    m_coils[address] = on ? 1 : 0;
}
uint16_t FakePlc::Register(uint16_t address) const {
    std::lock_guard lock(m_mutex);
    return m_registers[address];
}
void FakePlc::SetRegister(uint16_t address, uint16_t value) {
    std::lock_guard lock(m_mutex);
    m_registers[address] = value;
}
uint16_t FakePlc::Word(uint16_t address) const {
    std::lock_guard lock(m_mutex);
    return m_words[address];
}
void FakePlc::SetWord(uint16_t address, uint16_t value) {
    std::lock_guard lock(m_mutex);
    m_words[address] = value;
}
std::vector<uint16_t> FakePlc::Words(uint16_t address, std::size_t count) const {
    std::lock_guard lock(m_mutex);
    std::vector<uint16_t> words;
    // Stops at the end of the space instead of wrapping: five words from 0xFFFE give two.
    for (std::size_t i = 0; i < count && address + i < kSpaceSize; ++i) {
        words.push_back(m_words[address + i]);
    }
    return words;
}

void FakePlc::InjectFault(FakePlcFault fault, int count, uint8_t function, int delayMs) {
    std::lock_guard lock(m_mutex);
    // Queued behind the faults already set; TakeFault uses the first one that fits the request.
    m_faults.push_back({fault, count, function, delayMs, {}});
}
// The request itself is still carried out by Answer, so a write changes the memory although the
// host sees these bytes instead of the echo.
void FakePlc::InjectRawReply(std::vector<uint8_t> wire, uint8_t function) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back({FakePlcFault::Raw, 1, function, 0, std::move(wire)});
}
void FakePlc::ClearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}
bool FakePlc::ReleaseHeldReply() {
    std::vector<uint8_t> wire;
    {
        std::lock_guard lock(m_mutex);
        // The swap leaves m_held empty, so a second call finds nothing to send. The bytes go out
        // after the lock is released, as WriteRaw may have to wait for the line.
        wire.swap(m_held);
    }
    if (wire.empty()) {
        return false;
    }
    WriteRaw(wire.data(), wire.size());
    // The slave this fake holds open sees the host's input.
    pollfd entry {m_nSlaveHold, POLLIN, 0};
    ::poll(&entry, 1, 1000);
    return true;
}
// The descriptor turns to -1 only when Handle carries out a HangUp fault. It is atomic, so no lock
// is needed.
bool FakePlc::IsHungUp() const { return m_nMaster < 0; }

void FakePlc::FillMemory(uint16_t value) {
    std::lock_guard lock(m_mutex);
    // A coil takes the lowest bit: 0xFFFF sets them all, 0x5554 clears them all. The password
    // state word is overwritten below with the other words, but the password itself stays.
    std::fill(m_coils.begin(), m_coils.end(), static_cast<uint8_t>(value & 1));
    std::fill(m_registers.begin(), m_registers.end(), value);
    std::fill(m_words.begin(), m_words.end(), value);
}

std::vector<FakePlcRequest> FakePlc::Log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}
std::vector<std::vector<uint8_t>> FakePlc::Requests(uint8_t function) const {
    std::vector<std::vector<uint8_t>> frames;
    // Log takes the lock and returns a copy, so this method must not hold the lock itself.
    for (const FakePlcRequest& request : Log()) {
        if (request.frame.size() > 1 && request.frame[1] == function) {
            frames.push_back(request.frame);
        }
    }
    return frames;
}

std::vector<uint8_t> FakePlc::Functions() const {
    std::lock_guard lock(m_mutex);
    std::vector<uint8_t> functions;
    for (const FakePlcRequest& request : m_log) {
        // A frame without a function byte counts as 0, so the result keeps the same indexes as the
        // log.
        functions.push_back(request.frame.size() > 1 ? request.frame[1] : 0);
    }
    return functions;
}
void FakePlc::ClearLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}
// Handle holds the lock from logging a request until Answer is done, so on true the memory changes
// of the counted requests are already visible. The last reply may still be on its way out.
bool FakePlc::WaitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    return m_logged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_log.size() >= count; });
}
void FakePlc::SetAfterRequest(std::function<void(const std::vector<uint8_t>&)> hook) {
    // Waits for a running hook to finish. The hook must not call this method, because Handle holds
    // the same non-recursive mutex while the hook runs.
    std::lock_guard lock(m_hookMutex);
    m_afterRequest = std::move(hook);
}

// --- The thread ----------------------------------------------------------------------

void FakePlc::Run() {
    auto lastByte = std::chrono::steady_clock::now();
    while (!m_bStop && m_nMaster >= 0) {
        pollfd entry {m_nMaster, POLLIN, 0};
        // The short time-out lets the loop notice the stop flag and age partial input even when
        // the line is silent.
        const int ready = ::poll(&entry, 1, 10);
        if (ready > 0 && (entry.revents & POLLIN) != 0) {
            uint8_t buffer[1024];
            const ssize_t n = ::read(m_nMaster, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                m_input.insert(m_input.end(), buffer, buffer + n);
                lastByte = std::chrono::steady_clock::now();
            }
        } else if (ready > 0) {
            // The host has closed its side: wait for it to open again.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One read can bring several requests, so the input is drained until nothing whole is
        // left. The modem looks first, because it decides whether the bytes are commands or
        // frames.
        for (;;) {
            bool ascii = false;
            std::size_t wire = 0;
            if (HandleModemInput()) {
                continue;
            }
            const std::optional<std::vector<uint8_t>> request = TakeRtuRequest(ascii, wire);
            if (!request) {
                break;
            }
            Handle(*request, ascii, wire);
        }
        std::lock_guard lock(m_mutex);
        // Whole requests are gone by now, so what is left is a fragment. The age counts from the
        // last read, so a request that comes in pieces less than 300 ms apart is kept.
        if (!m_input.empty() && std::chrono::steady_clock::now() - lastByte > kStaleInput) {
            m_input.clear();
        }
    }
}

// True means that a command was consumed and answered. False leaves the input untouched, either
// because it is incomplete or because it belongs to TakeRtuRequest.
bool FakePlc::HandleModemInput() {
    std::string reply;
    {
        std::lock_guard lock(m_mutex);
        if (!m_bModem || m_input.empty()) {
            return false;
        }
        if (m_bModemConnected) {
            // The escape back to the modem's command mode.
            if (m_input.size() >= 3 && std::equal(m_input.begin(), m_input.begin() + 3, "+++")) {
                m_input.erase(m_input.begin(), m_input.begin() + 3);
                m_modemCommands.push_back("+++");
                m_bModemConnected = false;
                reply = "OK\r\n";
            } else {
                // While connected, everything but the escape at the very front is request data.
                return false;
            }
        } else {
            if (m_input.size() >= 3 && std::equal(m_input.begin(), m_input.begin() + 3, "+++")) {
                m_input.erase(m_input.begin(), m_input.begin() + 3);
                m_modemCommands.push_back("+++");
                reply = "OK\r\n";
            } else {
                // A command ends at CR, and an LF right behind it is swallowed so that it does not
                // start the next command: "ATDT5" with CR and LF consumes 5 + 1 + 1 = 7 bytes.
                const auto end = std::find(m_input.begin(), m_input.end(), '\r');
                if (end == m_input.end()) {
                    return false;
                }
                std::string command(m_input.begin(), end);
                std::size_t consumed = static_cast<std::size_t>(end - m_input.begin()) + 1;
                if (consumed < m_input.size() && m_input[consumed] == '\n') {
                    ++consumed;
                }
                m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(consumed));
                m_modemCommands.push_back(command);
                // A search backwards from position 0 is a prefix test. The number dialled is
                // ignored, and every other command gets OK.
                if (command.rfind("ATDT", 0) == 0) {
                    m_bModemConnected = true;
                    reply = "\r\nCONNECT 19200\r\n";
                } else {
                    reply = "\r\nOK\r\n";
                }
            }
        }
    }
    WriteRaw(reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
    return true;
}

// The frame comes back in RTU form for both framings; `ascii` and `wire` are set only together
// with a frame and tell how it travelled.
std::optional<std::vector<uint8_t>> FakePlc::TakeRtuRequest(bool& ascii, std::size_t& wire) {
    std::lock_guard lock(m_mutex);
    // Until the modem is connected the bytes are its commands, and parsing them as frames would
    // throw them away.
    if (m_bModem && !m_bModemConnected) {
        return std::nullopt;
    }
    std::vector<uint8_t>& in = m_input;
    // The start of a modem escape waits for the rest of it.
    if (m_bModem && !in.empty() && in.size() < 3 && std::all_of(in.begin(), in.end(), [](uint8_t c) { return c == '+'; })) {
        return std::nullopt;
    }
    // Each pass either returns or removes bytes from the front, so the loop ends.
    while (!in.empty()) {
        // The modem line probe comes binary in both framings.
        if (in.size() >= 4 && in[0] == 0x01 && in[1] == kFnModemCheck && CrcMatches(in.data(), 4)) {
            std::vector<uint8_t> frame(in.begin(), in.begin() + 4);
            in.erase(in.begin(), in.begin() + 4);
            ascii = false;
            wire = 4;
            return frame;
        }
        if (m_bAscii) {
            // This may be the start of the binary probe above, which the search for a colon would
            // discard.
            if (in[0] == 0x01 && in.size() < 4) {
                return std::nullopt;
            }
            // Anything before the colon is noise; without a colon the whole input goes.
            const auto colon = std::find(in.begin(), in.end(), ':');
            in.erase(in.begin(), colon);
            if (in.empty()) {
                return std::nullopt;
            }
            std::size_t end = 0;
            for (std::size_t i = 1; i < in.size(); ++i) {
                if (in[i - 1] == '\r' && in[i] == '\n') {
                    end = i + 1;
                    break;
                }
            }
            if (end == 0) {
                return std::nullopt;
            }
            std::vector<uint8_t> text(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(end));
            in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(end));
            // The line is already out of the input, so a bad one is simply skipped and the search
            // goes on behind it.
            if (!CPlcLink::CheckAsciiReply(text.data(), text.size())) {
                continue;
            }
            // ASCII framing spends two characters on each byte, so the length of the text is room
            // enough; the resize below trims the frame to what was decoded.
            std::vector<uint8_t> frame(text.size());
            const std::size_t n = CPlcLink::DecodeAsciiFrame(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), frame.data(), frame.size());
            frame.resize(n);
            ascii = true;
            wire = text.size();
            return frame;
        }
        const std::size_t length = RtuRequestLength(in);
        if (length == SIZE_MAX) {
            // No request starts here, so move on by one byte and look again; a good frame behind
            // noise is found this way.
            in.erase(in.begin());
            continue;
        }
        if (length == 0 || in.size() < length) {
            return std::nullopt;
        }
        if (!CrcMatches(in.data(), length)) {
            // Only one byte is dropped, not the supposed length, because the real frame may start
            // inside this stretch.
            in.erase(in.begin());
            continue;
        }
        std::vector<uint8_t> frame(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length));
        in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length));
        ascii = false;
        wire = length;
        return frame;
    }
    return std::nullopt;
}

// Until a host format is told, the line counts as matching. The caller holds m_mutex.
bool FakePlc::FormatMatches() const { return !m_hostFormat || *m_hostFormat == m_format; }

// The first queued fault that fits wins, so an earlier one for any function goes before a later
// one for this function. A count of 2 drops to 1 and stays, then to 0 and is erased. When none
// fits, the default None gives a normal reply. The caller holds m_mutex.
FakePlc::Fault FakePlc::TakeFault(uint8_t function) {
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->nFunction == 0 || it->nFunction == function) {
            // Copied, since the erase below destroys the entry.
            Fault fault = *it;
            if (--it->nRemaining <= 0) {
                m_faults.erase(it);
            }
            return fault;
        }
    }
    return {};
}

void FakePlc::Handle(const std::vector<uint8_t>& request, bool ascii, std::size_t wire) {
    std::vector<uint8_t> reply;
    Fault fault;
    bool noise = false;
    {
        std::lock_guard lock(m_mutex);
        // Logged before any test, so the log also holds requests that get no answer: those at the
        // wrong format, for another station or hit by a fault.
        m_log.push_back({request, ascii, wire, m_hostFormat});
        m_logged.notify_all();
        const uint8_t function = request[1];
        // These three are answered whatever station they name.
        const bool probe = function == kFnSlaveId || function == kFnModemCheck || function == kFnModemRelease;
        // A request at the wrong format or for another station takes no fault, so the fault stays
        // queued for the next one that fits.
        if (!FormatMatches()) {
            noise = m_bNoise;
        } else if (request[0] == m_nStation || probe) {
            fault = TakeFault(function);
            // An Exception fault skips Answer and leaves the memory alone. Under every other
            // fault, NoAnswer included, the request is carried out.
            reply = fault.kind == FakePlcFault::Exception ? Exception(request, 4) : Answer(request);
        }
    }
    // The exchange puts -1 in place before the close, so later writes and the destructor skip the
    // descriptor and Run ends at its next loop test.
    if (fault.kind == FakePlcFault::HangUp) {
        ::close(m_nMaster.exchange(-1));
    } else if (noise) {
        const uint8_t garbage[] = {0xF3, 0x00, 0x7E, 0xC1, 0x0F, 0x3A, 0x81};
        WriteRaw(garbage, sizeof garbage);
    } else if (!reply.empty() && fault.kind != FakePlcFault::NoAnswer) {
        // The modem check is answered in binary even on an ASCII line.
        Send(std::move(reply), ascii && request[1] != kFnModemCheck, fault);
    }
    // The reply is out, so the test may already be setting another hook:
    // the hook runs under its own lock, and once that is set the old one is done.
    std::lock_guard hookLock(m_hookMutex);
    if (m_afterRequest) {
        m_afterRequest(request);
    }
}

std::vector<uint8_t> FakePlc::Exception(const std::vector<uint8_t>& request, uint8_t code) const {
    // The high bit of the function byte marks an exception: function 0x03 comes back as 0x83.
    std::vector<uint8_t> reply = {request[0], static_cast<uint8_t>(request[1] | 0x80), code};
    AppendCrc(reply);
    return reply;
}

// Runs under the lock.
std::vector<uint8_t> FakePlc::Answer(const std::vector<uint8_t>& request) {
    const uint8_t station = request[0];
    const uint8_t function = request[1];
    // Most cases add to this start or replace it, then break to the shared AppendCrc at the end.
    // Exception adds its own CRC, so its result must be returned directly.
    std::vector<uint8_t> reply = {station, function};
    const auto echo = [&](std::size_t count) {
        reply.assign(request.begin(), request.begin() + static_cast<std::ptrdiff_t>(count));
    };
    // Probes are too short for these fields and get 0. `count` is just the second word: for the
    // single writes it is the value to store.
    const uint16_t address = request.size() >= 4 ? WordAt(request, 2) : 0;
    const uint16_t count = request.size() >= 6 ? WordAt(request, 4) : 0;
    switch (function) {
    case kFnReadCoils: {
        // At most 2000 coils, 250 bytes, so the byte count fits its one byte. The sum is computed
        // as int and cannot wrap: 0xFFFF with a count of 1 is still allowed.
        if (count == 0 || count > 2000 || address + count > kSpaceSize) {
            return Exception(request, 3);
        }
        // Rounded up: 10 coils take 17 / 8 = 2 bytes. The lowest address goes into the lowest bit,
        // and the six spare bits stay 0.
        const std::size_t bytes = (count + 7u) / 8u;
        reply.push_back(static_cast<uint8_t>(bytes));
        for (std::size_t b = 0; b < bytes; ++b) {
            uint8_t value = 0;
            for (std::size_t bit = 0; bit < 8 && 8 * b + bit < count; ++bit) {
                value |= static_cast<uint8_t>((m_coils[address + 8 * b + bit] != 0 ? 1 : 0) << bit);
            }
            reply.push_back(value);
        }
        break;
    }
    case kFnReadRegisters:
    case kFnReadProgram:
    case kFnReadSystem: {
        if (count == 0 || count > 125 || address + count > kSpaceSize) {
            return Exception(request, 3);
        }
        // Registers have their own space; program and system functions are two ways into the same
        // words.
        const std::vector<uint16_t>& space = function == kFnReadRegisters ? m_registers : m_words;
        reply.push_back(static_cast<uint8_t>(2 * count));
        for (std::size_t i = 0; i < count; ++i) {
            uint16_t value = space[address + i];
            // With a session open, program words travel XORed with the session byte in both
            // halves: byte 0x5A turns 0x1234 into 0x486E. The memory holds the plain value, and
            // system reads are not masked.
            if (function == kFnReadProgram && m_nSession >= 0) {
                const uint8_t mask = static_cast<uint8_t>(m_nSession);
                value ^= static_cast<uint16_t>(mask << 8 | mask);
            }
            PutWord(reply, value);
        }
        break;
    }
    case kFnWriteCoil:
        // The only two values for a single coil: 0xFF00 for on, 0 for off.
        if (count != 0xFF00 && count != 0x0000) {
            return Exception(request, 3);
        }
        m_coils[address] = count == 0xFF00 ? 1 : 0;
        echo(6);
        break;
    case kFnWriteRegister:
        m_registers[address] = count;
        echo(6);
        break;
    case kFnDiagnostics: echo(6); break;
    case kFnWriteCoils: {
        // The byte count has to agree with the number of coils: 10 coils need 2.
        if (count == 0 || request[6] != (count + 7) / 8 || address + count > kSpaceSize) {
            return Exception(request, 3);
        }
        for (std::size_t i = 0; i < count; ++i) {
            // The reverse of the packing in the read: coil 9 is bit 1 of request[8].
            m_coils[address + i] = (request[7 + i / 8] >> (i % 8)) & 1;
        }
        echo(6);
        break;
    }
    case kFnWriteRegisters:
    case kFnWriteProgram:
    case kFnWriteSystem: {
        if (count == 0 || request[6] != 2 * count || address + count > kSpaceSize) {
            return Exception(request, 3);
        }
        std::vector<uint16_t>& space = function == kFnWriteRegisters ? m_registers : m_words;
        for (std::size_t i = 0; i < count; ++i) {
            uint16_t value = WordAt(request, 7 + 2 * i);
            // Takes the session mask off again, so that the memory holds the plain word.
            if (function == kFnWriteProgram && m_nSession >= 0) {
                const uint8_t mask = static_cast<uint8_t>(m_nSession);
                value ^= static_cast<uint16_t>(mask << 8 | mask);
            }
            space[address + i] = value;
        }
        echo(6);
        break;
    }
    case kFnWriteInPlace: {
        // Replace `replaced` words at the address by the words sent; the
        // rest of program memory moves to follow them.
        const std::size_t replaced = request[5];
        const std::size_t sent = request[7];
        const std::size_t end = kWordBlockHeaders;
        // The block must lie between the start of program memory and the block headers, which
        // never move. Replacing zero words is allowed and is a pure insertion.
        if (sent == 0 || request[8] != 2 * sent || address < kWordProgramMemory || address + replaced > end ||
            address + sent > end) {
            return Exception(request, 3);
        }
        // Copied first, because longer new text would overwrite it. Replacing 1 word by 3 moves
        // the tail up by 2 and its last two words fall off the end; replacing 3 by 1 moves it down
        // by 2 and the gap at the end is zeroed.
        std::vector<uint16_t> tail(m_words.begin() + address + static_cast<std::ptrdiff_t>(replaced),
                                   m_words.begin() + static_cast<std::ptrdiff_t>(end));
        std::size_t at = address;
        // Without a session the mask is 0 and the XOR changes nothing.
        const uint16_t mask = m_nSession >= 0 ? static_cast<uint16_t>(m_nSession << 8 | m_nSession) : 0;
        for (std::size_t i = 0; i < sent; ++i) {
            m_words[at++] = static_cast<uint16_t>(WordAt(request, 9 + 2 * i) ^ mask);
        }
        for (std::size_t i = 0; i < tail.size() && at < end; ++i) {
            m_words[at++] = tail[i];
        }
        while (at < end) {
            m_words[at++] = 0;
        }
        echo(8);
        break;
    }
    case kFnSessionStart:
        // The session byte is the AND of two request bytes: 0xF0 and 0x3C give 0x30. A result of 0
        // is still an open session, only with a mask that changes nothing; closed is -1.
        m_nSession = request[5] & request[2];
        reply.push_back(static_cast<uint8_t>(m_nSession));
        break;
    case kFnSessionEnd:
        m_nSession = -1;
        echo(6);
        break;
    case kFnSlaveId:
        // The header always names station 1; the PLC's real station is the data byte, so a host
        // can learn it from here.
        reply = {1, kFnSlaveId, 1, m_nStation};
        break;
    case kFnModemCheck:
    case kFnModemRelease: reply = {1, function}; break;
    case kFnCommand: {
        if (request[2] == 'P' && request[3] == 'S') {
            const uint16_t code = WordAt(request, 4);
            // The same packed form that SetPassword stores, so the two compare byte by byte.
            const std::vector<uint8_t> packed(request.begin() + 6, request.begin() + 10);
            if (code == kPasswordUnlock) {
                // With no password set, any unlock succeeds.
                if (!m_abPassword.empty() && packed != m_abPassword) {
                    return Exception(request, 1);
                }
                m_bUnlocked = true;
            } else if (!m_abPassword.empty() && !m_bUnlocked) {
                return Exception(request, 1);
            } else if (code == kPasswordRemove) {
                m_abPassword.clear();
                m_words[kWordPasswordState] = 0;
            } else if (code <= 3) {
                // The code doubles as the level. The new password locks the PLC again, so the next
                // change needs another unlock.
                m_abPassword = packed;
                m_words[kWordPasswordState] = static_cast<uint16_t>(m_nPasswordHighByte << 8 | code);
                m_bUnlocked = false;
            } else {
                return Exception(request, 3);
            }
            echo(6);
        } else if (request[2] == 'C' && request[3] == 'l' && request[4] == 'e' && request[5] == 'a') {
            // Clears from program memory up to, but not including, the password state word, so the
            // password survives.
            std::fill(m_words.begin() + kWordProgramMemory, m_words.begin() + kWordPasswordState, 0);
            // The format check for this request is already done, so its reply still goes out;
            // after that a host known to use another format is no longer answered.
            m_format = platform::SerialFormat{19200, 8, platform::Parity::None, 2};
            echo(6);
        } else if (request[2] == 0xFF) {
            switch (request[3]) {
            case kCommandRunStop:
                if (request[4] == 'R' && request[5] == 'U') {
                    m_cRunState = 'R';
                } else if (request[4] == 'S' && request[5] == 'T') {
                    m_cRunState = 'S';
                } else {
                    return Exception(request, 3);
                }
                echo(6);
                break;
            case kCommandSetStation:
                echo(6);
                // The reply carries the old station; from the next request on the new one is
                // needed, except for the probes.
                m_nStation = request[5];
                break;
            case kCommandRunState:
                reply = {station, kFnCommand, 0xFF, kCommandRunState, static_cast<uint8_t>(m_cRunState), 0};
                break;
            case kCommandSetClock: {
                static constexpr uint16_t kClockFields = 7;
                // The first six fields come as BCD in bytes 4 to 9, so 0x23 is stored as 23; the
                // seventh, in byte 10, is stored as it is.
                for (uint16_t i = 0; i < kClockFields - 1; ++i) {
                    m_registers[kRegClock + i] = static_cast<uint16_t>(FromBcd(request[4 + i]));
                }
                m_registers[kRegClock + kClockFields - 1] = request[10];
                reply = {station, kFnCommand, 0xFF, kCommandSetClock};
                break;
            }
            // Acknowledged only; no memory changes.
            case kCommandMemoryCopy: echo(6); break;
            default: return Exception(request, 1);
            }
        } else {
            return Exception(request, 1);
        }
        break;
    }
    // RTU parsing drops unknown functions before they get here, so only an ASCII request can reach
    // this.
    default: return Exception(request, 1);
    }
    AppendCrc(reply);
    return reply;
}

void FakePlc::Send(std::vector<uint8_t> reply, bool ascii, const Fault& fault) {
    if (fault.kind == FakePlcFault::Raw) {
        WriteRaw(fault.raw.data(), fault.raw.size());
        return;
    }
    if (fault.kind == FakePlcFault::WrongFunction) {
        reply[1] = static_cast<uint8_t>(reply[1] == kFnCommand ? kFnWriteRegister : kFnCommand);
        // The old CRC is cut off and a new one computed, so the function byte is the only thing
        // wrong with the reply.
        reply.resize(reply.size() - 2);
        AppendCrc(reply);
    }
    std::vector<uint8_t> wire;
    if (ascii) {
        // The two CRC bytes are left out, as ASCII framing has an LRC instead.
        const std::string text = CPlcLink::EncodeAsciiFrame(reply.data(), reply.size() - 2);
        wire.assign(text.begin(), text.end());
        if (fault.kind == FakePlcFault::BadCrc) {
            // One digit of the LRC changed.
            uint8_t& digit = wire[wire.size() - 3];
            // The digit sits just before CR and LF. It always changes but stays a hex digit, so
            // only the checksum fails.
            digit = digit == '0' ? '1' : '0';
        }
    } else {
        wire = reply;
        if (fault.kind == FakePlcFault::BadCrc) {
            // XOR with a value other than zero always changes the byte.
            wire.back() ^= 0x5A;
        }
    }
    if (fault.kind == FakePlcFault::CutShort) {
        // Rounded down: a reply of 7 bytes sends 3.
        wire.resize(wire.size() / 2);
    }
    if (fault.kind == FakePlcFault::Slow) {
        // Sleeps on the fake's thread without m_mutex, so tests can still use the setters, but no
        // further request is handled meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.nDelayMs));
    }
    if (fault.kind == FakePlcFault::Held) {
        std::lock_guard lock(m_mutex);
        // One reply is kept at a time; a newer held one replaces it.
        m_held = std::move(wire);
        return;
    }
    WriteRaw(wire.data(), wire.size());
}

// Must be called without m_mutex, since it can take up to two seconds when the host does not read.
// Partial writes go on from where they stopped, and what is left at the deadline is dropped.
void FakePlc::WriteRaw(const uint8_t* data, std::size_t count) {
    const int master = m_nMaster;
    if (master < 0) {
        return;
    }
    std::size_t sent = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (sent < count && std::chrono::steady_clock::now() < giveUp) {
        const ssize_t n = ::write(master, data + sent, count - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            // The line is full or the call was interrupted: wait briefly for room, then try again.
            pollfd entry {master, POLLOUT, 0};
            ::poll(&entry, 1, 10);
        }
    }
}
