#pragma once
// A PLC on the far side of a pseudo-terminal. The host opens DevicePath()
// with the real serial port; the fake reads its requests from the master
// side in a thread of its own, answers them from its memory in RTU or
// ASCII framing and logs each one. Faults can be set for the next requests
// or for one function. A pty carries neither parity nor 7 data bits, so the
// host's port tells the fake the format it asked for (RecordingSerialDevice)
// and the fake answers only at its own format.

#include "platform/SerialPort.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct FakePlcRequest {
    std::vector<uint8_t> frame;  // RTU form, CRC included
    bool bAscii = false;
    std::size_t nWireLength = 0;  // bytes on the line
    std::optional<platform::SerialFormat> hostFormat;
};

enum class FakePlcFault {
    None,
    NoAnswer,
    BadCrc,         // the CRC (or LRC) of the reply is wrong
    Exception,      // an exception reply, code 4
    WrongFunction,  // the reply's function byte is another one, its CRC right
    Slow,           // the reply comes after the fault's delay
    CutShort,       // half the reply
    Raw,            // the fault's bytes in place of the reply
    Held,           // the reply waits for ReleaseHeldReply
    HangUp,         // the PLC's side of the line closes: no reply, ever
};

class FakePlc {
public:
    static constexpr uint8_t kDefaultStation = 1;

    FakePlc();
    ~FakePlc();
    FakePlc(const FakePlc&) = delete;
    FakePlc& operator=(const FakePlc&) = delete;

    // The pseudo-terminal's slave, for the host to open.
    const std::string& DevicePath() const { return m_strSlavePath; }

    // --- Line ----------------------------------------------------------------
    void SetAscii(bool ascii);
    bool IsAscii() const;
    // The format the PLC's port runs at, and the one the host's port asked
    // for (told by the host's device). A host at another format gets no
    // answer, or noise when SetNoiseAtWrongFormat is on.
    void SetFormat(const platform::SerialFormat& format);
    platform::SerialFormat Format() const;
    void SetHostFormat(const std::optional<platform::SerialFormat>& format);
    void SetNoiseAtWrongFormat(bool noise);
    // A Hayes modem in front of the PLC: AT commands answer "OK", ATDT
    // "CONNECT", and requests reach the PLC only while connected.
    void SetModem(bool modem);
    bool IsModemConnected() const;
    std::vector<std::string> ModemCommands() const;

    // --- The PLC ---------------------------------------------------------------
    void SetStation(uint8_t station);
    uint8_t Station() const;
    void SetModel(uint16_t model);     // register 0x6279
    void SetVersion(uint16_t version); // register 0x627A
    void SetRunState(char state);      // 'R' or 'S'
    char RunState() const;
    // The password, its level (1 to 3) and the state's high byte (0 or 4);
    // an empty password removes it.
    void SetPassword(const std::string& password, int level, int highByte = 0);
    bool HasPassword() const;
    bool IsUnlocked() const;
    // The session byte of the last session start, -1 while none is open.
    int SessionByte() const;

    // Coils, registers and the word space of the vendor functions (program
    // memory from 0x8000, the system area from 0xF000).
    bool Coil(uint16_t address) const;
    void SetCoil(uint16_t address, bool on);
    uint16_t Register(uint16_t address) const;
    void SetRegister(uint16_t address, uint16_t value);
    uint16_t Word(uint16_t address) const;
    void SetWord(uint16_t address, uint16_t value);
    std::vector<uint16_t> Words(uint16_t address, std::size_t count) const;

    // --- Faults ----------------------------------------------------------------
    // The next `count` requests (of `function` only, when not 0) get the
    // fault; Slow waits delayMs first.
    void InjectFault(FakePlcFault fault, int count = 1, uint8_t function = 0, int delayMs = 0);
    // The next request (of `function` only, when not 0) is answered with
    // exactly these bytes on the line.
    void InjectRawReply(std::vector<uint8_t> wire, uint8_t function = 0);
    void ClearFaults();
    // Sends the reply a Held fault kept back (on the caller's thread) and
    // waits until the host can read it; false when none was held.
    bool ReleaseHeldReply();
    bool IsHungUp() const;

    // Every coil, register and word at one value (the model and version
    // registers too), as a PLC whose memory holds nothing sensible.
    void FillMemory(uint16_t value);

    // --- Log -------------------------------------------------------------------
    std::vector<FakePlcRequest> Log() const;
    std::vector<uint8_t> Functions() const;  // the function byte of each logged request
    std::vector<std::vector<uint8_t>> Requests(uint8_t function) const;  // the logged frames of a function
    void ClearLog();
    // Waits until the log holds `count` requests; false after the time-out.
    bool WaitForRequests(std::size_t count, int timeoutMs = 5000) const;

    // Called (in the fake's thread, without its lock) after a request was
    // answered; tests react to writes such as the format register's. Once
    // this returns, the hook it replaced runs no more.
    void SetAfterRequest(std::function<void(const std::vector<uint8_t>&)> hook);

private:
    struct Fault {
        FakePlcFault kind = FakePlcFault::None;
        int nRemaining = 0;
        uint8_t nFunction = 0;
        int nDelayMs = 0;
        std::vector<uint8_t> raw;
    };

    void Run();
    // A whole request at the front of the input, consumed; nothing while it
    // is still incomplete. Noise that starts no request is dropped.
    std::optional<std::vector<uint8_t>> TakeRtuRequest(bool& ascii, std::size_t& wire);
    bool HandleModemInput();
    void Handle(const std::vector<uint8_t>& request, bool ascii, std::size_t wire);
    // The RTU reply (CRC included), or empty for none.
    std::vector<uint8_t> Answer(const std::vector<uint8_t>& request);
    std::vector<uint8_t> Exception(const std::vector<uint8_t>& request, uint8_t code) const;
    void Send(std::vector<uint8_t> reply, bool ascii, const Fault& fault);
    void WriteRaw(const uint8_t* data, std::size_t count);
    Fault TakeFault(uint8_t function);
    bool FormatMatches() const;

    std::atomic<int> m_nMaster{-1};
    int m_nSlaveHold = -1;  // keeps the pty alive while the host reopens it
    std::string m_strSlavePath;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_logged;
    std::vector<uint8_t> m_input;
    std::vector<FakePlcRequest> m_log;
    std::vector<Fault> m_faults;
    std::mutex m_hookMutex;  // held while the hook is set or runs
    std::function<void(const std::vector<uint8_t>&)> m_afterRequest;
    std::vector<uint8_t> m_held;  // the wire bytes of a held reply

    bool m_bAscii = false;
    platform::SerialFormat m_format;
    std::optional<platform::SerialFormat> m_hostFormat;
    bool m_bNoise = false;
    bool m_bModem = false;
    bool m_bModemConnected = false;
    std::vector<std::string> m_modemCommands;

    uint8_t m_nStation = kDefaultStation;
    char m_cRunState = 'S';
    std::vector<uint8_t> m_abPassword;  // packed; empty for none
    int m_nPasswordHighByte = 0;
    bool m_bUnlocked = false;
    int m_nSession = -1;
    std::vector<uint8_t> m_coils;
    std::vector<uint16_t> m_registers;
    std::vector<uint16_t> m_words;
};
