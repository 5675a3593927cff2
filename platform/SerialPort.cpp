/*
 * Talks to a serial line in two layers. TermiosDevice opens and sets up the terminal and does
 * non-blocking reads and writes, waiting in poll up to a deadline. CSerial puts size limits,
 * result codes and reply framing on top; CommandSend holds m_linkMutex over one whole exchange of
 * purge, write, read and check. Its plain Read, Write and ReadReply take no lock themselves, and
 * LockLink lets a caller hold the link over several of them. A reply that timed out sets
 * m_bLateReplyPossible, which makes the next CommandSend drain the line first.
 */
#include "platform/SerialPort.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

// Linux numbers the pseudo-terminal slaves with majors 136 to 143.
constexpr unsigned kFirstPtyMajor = 136;
constexpr unsigned kLastPtyMajor = 143;

// A quiet line for this long after a time-out means no late reply comes.
constexpr int32_t kMinQuietMs = 50;
constexpr int32_t kMaxQuietMs = 1000;

// B0 stands for a rate not in the list. On a terminal it means hang up, so Configure refuses it
// before it can be set.
speed_t SpeedOf(int32_t baud) {
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// The parts of a line setting a port may refuse.
bool SameLineSettings(const termios& a, const termios& b) {
    constexpr tcflag_t kLineFlags = CSIZE | PARENB | PARODD | CSTOPB;
    return cfgetospeed(&a) == cfgetospeed(&b) && cfgetispeed(&a) == cfgetispeed(&b) &&
           (a.c_cflag & kLineFlags) == (b.c_cflag & kLineFlags);
}

// Real time passes for the poll even where a test holds the process clock,
// so deadlines are measured on the steady clock.
std::uint64_t NowMs() {
    static const SteadyClock clock;
    return clock.NowMilliseconds();
}

int32_t RemainingSteadyMs(std::uint64_t deadlineMs) {
    const std::uint64_t now = NowMs();
    // The comparison comes first because the unsigned difference would wrap once the deadline has
    // passed. A deadline of 1500 gives 300 at 1200, and 0 from 1500 on. The cap keeps the value
    // within the int that poll takes.
    return now >= deadlineMs ? 0 : static_cast<int32_t>(std::min<std::uint64_t>(deadlineMs - now, INT32_MAX));
}

} // namespace

// --- TermiosDevice ---------------------------------------------------------

TermiosDevice::~TermiosDevice() { Close(); }

// Returns 0 or an errno value, which InitComm turns into a kind of failure. m_fd is set at the
// very end, so an open device has passed all the tests.
int TermiosDevice::Open(const std::string& path) {
    Close();
    // O_NOCTTY keeps the port from becoming the program's controlling terminal. O_NONBLOCK keeps
    // the open from waiting for a carrier signal and lets reads and writes return at once, so that
    // the waiting is done in poll with a time limit.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    termios settings {};
    if (!isatty(fd) || tcgetattr(fd, &settings) != 0) {
        ::close(fd);
        return ENOTTY;
    }
    // Exclusive use: a second open of the device fails with EBUSY.
    if (ioctl(fd, TIOCEXCL) != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(fd);
        return error;
    }
    struct stat info {};
    // Configure needs to know this, as a pseudo-terminal cannot carry every line setting.
    m_bPseudoTerminal = fstat(fd, &info) == 0 && major(info.st_rdev) >= kFirstPtyMajor &&
                        major(info.st_rdev) <= kLastPtyMajor;
    m_fd = fd;
    return 0;
}

// Returns 0 or an errno value, EINVAL for a format that is not supported or that the port did not
// take.
int TermiosDevice::Configure(const SerialFormat& format) {
    if (m_fd < 0) {
        return EBADF;
    }
    const speed_t speed = SpeedOf(format.nBaud);
    if (speed == B0 || (format.nDataBits != 7 && format.nDataBits != 8) ||
        (format.nStopBits != 1 && format.nStopBits != 2)) {
        return EINVAL;
    }
    termios settings {};
    if (tcgetattr(m_fd, &settings) != 0) {
        return errno;
    }
    // Raw mode passes bytes through unchanged: no echo, no line editing, no signals from control
    // characters and no translation of CR and LF.
    cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem control lines, so a cable without them works; CREAD turns the
    // receiver on.
    settings.c_cflag |= CLOCAL | CREAD | (format.nDataBits == 7 ? CS7 : CS8);
    if (format.parity != Parity::None) {
        // PARENB alone means even parity; PARODD makes it odd. Seven data bits, even parity and
        // two stop bits thus become CS7, PARENB and CSTOPB.
        settings.c_cflag |= PARENB;
        if (format.parity == Parity::Odd) {
            settings.c_cflag |= PARODD;
        }
    }
    if (format.nStopBits == 2) {
        settings.c_cflag |= CSTOPB;
    }
    // With software flow control on, the bytes 0x11 and 0x13 would be taken as start and stop
    // signals and lost from binary data.
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With both at 0 a read returns at once with what is there, which Read relies on.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    if (tcsetattr(m_fd, TCSANOW, &settings) != 0) {
        const int error = errno;
        // The pty keeps what it can carry and reports the rest as invalid.
        return m_bPseudoTerminal && error == EINVAL ? 0 : error;
    }
    if (m_bPseudoTerminal) {
        return 0;
    }
    // tcsetattr reports success when it could make even one of the changes, so the settings are
    // read back and the ones that matter compared.
    termios taken {};
    if (tcgetattr(m_fd, &taken) != 0) {
        return errno;
    }
    return SameLineSettings(settings, taken) ? 0 : EINVAL;
}

void TermiosDevice::Close() {
    if (m_fd >= 0) {
        // The exclusive mode outlives this descriptor while another holds
        // the device, and would lock out the next open.
        ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
    // Open calls Close first, so the mark of one device does not carry over to the next.
    m_bPseudoTerminal = false;
}

// True once the kernel has taken all the bytes, which may be before they have left the port. After
// a failure some of them may already have been sent.
bool TermiosDevice::Write(const uint8_t* data, std::size_t count, int32_t timeoutMs) {
    if (m_fd < 0) {
        return false;
    }
    const std::uint64_t deadline = NowMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t n = ::write(m_fd, data + sent, count - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        // EAGAIN means the output buffer is full; poll below then waits for room within the time
        // left.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        // Checked after a write was tried, so a time-out of 0 still sends what fits at once.
        const int32_t remaining = RemainingSteadyMs(deadline);
        if (remaining == 0) {
            return false;
        }
        pollfd entry {m_fd, POLLOUT, 0};
        if (::poll(&entry, 1, remaining) < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Returns the number of bytes from the first read that gives any, possibly fewer than count; 0
// when the time ran out, -1 when the line failed or is gone.
long TermiosDevice::Read(uint8_t* data, std::size_t count, int32_t timeoutMs) {
    if (m_fd < 0) {
        return -1;
    }
    // Without this, waiting input would keep poll ready while a read of no bytes gives 0, and the
    // loop would not end.
    if (count == 0) {
        return 0;
    }
    const std::uint64_t deadline = NowMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    for (;;) {
        // In raw mode without a minimum a read of nothing gives 0, so only
        // the poll tells a quiet line from one that has gone.
        const ssize_t n = ::read(m_fd, data, count);
        if (n > 0) {
            return static_cast<long>(n);
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return -1;
        }
        // Once the time is up the poll only looks: a hang-up still shows.
        pollfd entry {m_fd, POLLIN, 0};
        // The time left is worked out anew on each round, so interruptions do not lengthen the
        // wait.
        const int ready = ::poll(&entry, 1, RemainingSteadyMs(deadline));
        if (ready < 0) {
            if (errno != EINTR) {
                return -1;
            }
            continue;
        }
        if (ready == 0) {
            return 0;
        }
        if ((entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            // The other side hung up (a cable pulled, a pty closed): what it
            // sent before is still read, then no reply can come.
            const ssize_t last = ::read(m_fd, data, count);
            return last > 0 ? static_cast<long>(last) : -1;
        }
    }
}

long TermiosDevice::BytesWaiting() {
    if (m_fd < 0) {
        return -1;
    }
    int waiting = 0;
    return ioctl(m_fd, FIONREAD, &waiting) == 0 ? waiting : -1;
}

void TermiosDevice::PurgeInput() {
    if (m_fd >= 0) {
        tcflush(m_fd, TCIFLUSH);
    }
}

// --- CSerial -------------------------------------------------------------------

CSerial::CSerial(std::unique_ptr<ISerialDevice> device)
    : m_device(device ? std::move(device) : std::make_unique<TermiosDevice>()) {}

CSerial::~CSerial() { Close(); }

// Closes whatever was open, then opens, configures and purges. On failure the device is closed and
// m_failure tells the kind and the errno value; on success m_failure is blank.
bool CSerial::InitComm(const std::string& device, const SerialFormat& format, int32_t replyTimeoutMs,
                       int32_t inputBufferSize, int32_t outputBufferSize) {
    std::lock_guard lock(m_linkMutex);
    m_device->Close();
    m_failure = {};
    m_strDevice = device;
    m_nReplyTimeoutMs = replyTimeoutMs;
    // The sizes are limits that later calls check their counts against; at least 1, so that a zero
    // or negative setting still lets single bytes through.
    m_nInputBufferSize = static_cast<std::size_t>(std::max(inputBufferSize, 1));
    m_nOutputBufferSize = static_cast<std::size_t>(std::max(outputBufferSize, 1));
    m_bLateReplyPossible = false;
    const int opened = m_device->Open(device);
    if (opened != 0) {
        switch (opened) {
        case ENOENT:
        case ENODEV:
        case ENXIO: m_failure.kind = SerialOpenError::Missing; break;
        case ENOTTY: m_failure.kind = SerialOpenError::NotTerminal; break;
        case EBUSY: m_failure.kind = SerialOpenError::Busy; break;
        case EACCES:
        case EPERM:
            m_failure.kind = SerialOpenError::NoAccess;
            // The group that owns the device file, for telling the user whose membership may give
            // access.
            m_failure.strGroup = GroupOfFile(device);
            break;
        default: m_failure.kind = SerialOpenError::Other; break;
        }
        m_failure.nErrno = opened;
        return false;
    }
    const int configured = m_device->Configure(format);
    if (configured != 0) {
        m_device->Close();
        m_failure.kind = SerialOpenError::BadFormat;
        m_failure.nErrno = configured;
        return false;
    }
    // Kept as the format Setup goes back to when a new one is refused.
    m_format = format;
    // Drops what came in before the line had its format.
    m_device->PurgeInput();
    return true;
}

bool CSerial::Setup(const SerialFormat& format) {
    std::lock_guard lock(m_linkMutex);
    if (!m_device->IsOpen() || m_device->Configure(format) != 0) {
        if (m_device->IsOpen()) {
            // A refused format may have been applied in part, so the last one that worked is set
            // again.
            m_device->Configure(m_format);
        }
        return false;
    }
    m_format = format;
    return true;
}

void CSerial::Close() {
    std::lock_guard lock(m_linkMutex);
    m_device->Close();
    m_bLateReplyPossible = false;
}

bool CSerial::IsOpen() const { return m_device->IsOpen(); }

int32_t CSerial::Write(const uint8_t* data, std::size_t count, int32_t timeoutMs) {
    // A block over the limit is refused whole, before any byte is sent.
    if (!m_device->IsOpen() || count > m_nOutputBufferSize) {
        return kSerialPortError;
    }
    return m_device->Write(data, count, timeoutMs) ? kSerialOk : kSerialPortError;
}

// Sends the text without its terminating zero, which must be there to end the count.
int32_t CSerial::Write(const char* text, int32_t timeoutMs) {
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return Write(reinterpret_cast<const uint8_t*>(text), length, timeoutMs);
}

// Collects pieces until count bytes are there, all under one deadline. received is updated after
// each piece, so after a time-out or an error it tells how much of data is filled.
int32_t CSerial::Read(uint8_t* data, std::size_t count, std::size_t* received, int32_t timeoutMs) {
    std::size_t got = 0;
    if (received != nullptr) {
        *received = 0;
    }
    if (!m_device->IsOpen() || count > m_nInputBufferSize) {
        return kSerialPortError;
    }
    const std::uint64_t deadline = NowMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    while (got < count) {
        const long n = m_device->Read(data + got, count - got, RemainingSteadyMs(deadline));
        if (n < 0) {
            return kSerialPortError;
        }
        got += static_cast<std::size_t>(n);
        if (received != nullptr) {
            *received = got;
        }
        // Bytes already waiting are still taken after the deadline, as the loop ends on an empty
        // read and not on the time alone.
        if (n == 0 && RemainingSteadyMs(deadline) == 0) {
            return kSerialTimeout;
        }
    }
    return kSerialOk;
}

long CSerial::BytesWaiting() { return m_device->BytesWaiting(); }

void CSerial::PurgeInput() { m_device->PurgeInput(); }

// A time-out of 0 or less tries once without waiting. Each success needs one UnlockLink from the
// same thread.
bool CSerial::LockLink(int32_t timeoutMs) {
    return m_linkMutex.try_lock_for(std::chrono::milliseconds(std::max(timeoutMs, 0)));
}

void CSerial::UnlockLink() { m_linkMutex.unlock(); }

void CSerial::DrainLateReply() {
    // The reply time-out held within 50 to 1000 ms: 20 gives 50, 300 stays 300 and 5000 gives
    // 1000.
    const int32_t quietMs = std::clamp(m_nReplyTimeoutMs, kMinQuietMs, kMaxQuietMs);
    // A line that keeps sending is left after twice the quiet time, 600 ms for a time-out of 300,
    // so the drain always ends.
    const std::uint64_t giveUp = NowMs() + 2 * static_cast<std::uint64_t>(quietMs);
    uint8_t scratch[256];
    while (RemainingSteadyMs(giveUp) > 0) {
        const long n = m_device->Read(scratch, sizeof scratch, std::min(quietMs, RemainingSteadyMs(giveUp)));
        // 0 means the line stayed quiet for the whole wait, a negative value that it failed; in
        // both cases nothing more is to be thrown away.
        if (n <= 0) {
            break;
        }
    }
    m_bLateReplyPossible = false;
}

// One request and its reply. The lock is held from before the purge until the reply is checked, so
// no other CommandSend can mix its bytes in.
int32_t CSerial::CommandSend(const uint8_t* request, std::size_t requestLength, uint8_t* reply,
                             std::size_t replyLength, ReplyFraming framing, std::size_t* received) {
    if (received != nullptr) {
        *received = 0;
    }
    std::unique_lock lock(m_linkMutex, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::milliseconds(kLinkWaitMs))) {
        return kSerialPortError;
    }
    // A reply length of 0 would count as whole before anything was read, so it is refused.
    if (!m_device->IsOpen() || requestLength > m_nOutputBufferSize || replyLength > m_nInputBufferSize ||
        replyLength == 0) {
        return kSerialPortError;
    }
    // The answer to an earlier request may still be on its way; without the drain it would be
    // taken for the reply to this one.
    if (m_bLateReplyPossible) {
        DrainLateReply();
    }
    m_device->PurgeInput();
    if (!m_device->Write(request, requestLength, kWriteTimeoutMs)) {
        return kSerialPortError;
    }
    std::size_t got = 0;
    const int32_t result = ReadReply(reply, replyLength, framing, m_nReplyTimeoutMs, &got);
    // Set before the result is looked at, so the caller learns how many bytes came even on a
    // time-out.
    if (received != nullptr) {
        *received = got;
    }
    if (result != kSerialOk) {
        return result;
    }
    return CheckReply(reply, got) ? kSerialOk : kSerialCheckFailed;
}

int32_t CSerial::ReadReply(uint8_t* reply, std::size_t maxLength, ReplyFraming framing, int32_t timeoutMs,
                           std::size_t* received) {
    std::size_t got = 0;
    const int32_t result = ContinueReply(reply, maxLength, framing, timeoutMs, got);
    if (received != nullptr) {
        *received = got;
    }
    return result;
}

bool CSerial::IsWholeReply(const uint8_t* reply, std::size_t got, std::size_t maxLength, ReplyFraming framing) {
    // An RTU exception is shorter than the expected reply: address, function code with its high
    // bit set, exception code and two check bytes. A reply that begins 01 83 02 is therefore whole
    // at five bytes; waiting for maxLength would end in a time-out.
    const bool rtuException = framing == ReplyFraming::Rtu && got >= 5 && (reply[1] & 0x80) != 0;
    const bool asciiEnd = framing == ReplyFraming::Ascii && got >= 2 && reply[got - 2] == '\r' &&
                          reply[got - 1] == '\n';
    return got == maxLength || rtuException || asciiEnd;
}

// On entry received is the number of bytes already in reply, on return the new total. After a
// time-out a caller can therefore call again with the same buffer and count to go on with the same
// reply.
int32_t CSerial::ContinueReply(uint8_t* reply, std::size_t maxLength, ReplyFraming framing, int32_t timeoutMs,
                               std::size_t& received) {
    if (!m_device->IsOpen() || maxLength > m_nInputBufferSize || received > maxLength) {
        return kSerialPortError;
    }
    std::size_t got = received;
    const std::uint64_t deadline = NowMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    for (;;) {
        // Tested before each read, so a reply that is already whole returns without touching the
        // line.
        if (IsWholeReply(reply, got, maxLength, framing)) {
            break;
        }
        // Once the time is up, what has come is still taken.
        const long n = m_device->Read(reply + got, maxLength - got, RemainingSteadyMs(deadline));
        if (n < 0) {
            received = got;
            return kSerialPortError;
        }
        if (n == 0) {
            received = got;
            // The rest may still arrive; this makes the next CommandSend drain it first.
            m_bLateReplyPossible = true;
            return kSerialTimeout;
        }
        // An ASCII reply is taken up to its CR LF, an RTU exception up to its
        // fifth byte: what follows belongs to no reply.
        const std::size_t before = got;
        got += static_cast<std::size_t>(n);
        if (framing == ReplyFraming::Ascii) {
            // Starts at the first new byte but compares it with the one before, since CR and LF
            // may come in separate pieces: with 4 bytes held and a CR last, an LF as the fifth
            // matches at i = 4 and got becomes 5. The floor of 1 keeps i - 1 inside the buffer.
            for (std::size_t i = std::max<std::size_t>(before, 1); i < got; ++i) {
                if (reply[i - 1] == '\r' && reply[i] == '\n') {
                    got = i + 1;
                    break;
                }
            }
        } else if (got >= 5 && (reply[1] & 0x80) != 0) {
            got = 5;
        }
    }
    received = got;
    // A whole reply leaves nothing late to come.
    m_bLateReplyPossible = false;
    return kSerialOk;
}

std::string GroupOfFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return {};
    }
    std::string name;
    group entry {};
    group* found = nullptr;
    std::string buffer(4096, '\0');
    // An unknown group is no error here: the call gives 0 and leaves found null. The strings of
    // the entry lie in buffer, so the name is copied before the function returns.
    if (getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->gr_name != nullptr) {
        name = found->gr_name;
    } else {
        // Without a name the number stands in for it, so the result is empty just when the file
        // itself cannot be looked up.
        name = std::to_string(info.st_gid);
    }
    return name;
}

} // namespace platform
