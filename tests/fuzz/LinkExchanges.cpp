// A device on the serial line that answers every request from the fuzzer's
// bytes: a reply of the shape the request asks for (its fields echoed or
// taken from the input), an exception, silence, or a frame of any length,
// each with a right CRC (or LRC). Every exchange of the link and the
// monitor ends, after a bounded number of requests, pauses and random
// draws, whatever comes back.
//
// Input: [operation, ASCII and JQX bits] then the replies' bytes. Once the
// input is spent the device falls silent.

#include "app/LinkSettings.h"
#include "app/MainFrameCore.h"
#include "app/UserPrompts.h"
#include "document/ProjectRecords.h"
#include "document/QY700Doc.h"
#include "link/ConnectDialog.h"
#include "link/LinkPrompts.h"
#include "link/ModbusMaster.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"
#include "link/RtcDialog.h"
#include "link/SyncUpdate.h"
#include "link/TransferSelection.h"
#include "monitor/MonitorSession.h"
#include "monitor/MonitorWorker.h"
#include "platform/Sleeper.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingFrame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// No exchange of the program takes more; a PLC read of 16384 words in
// pieces of 60 takes about 300.
constexpr std::size_t kMostRequests = 4000;
// Counted by CountingSleeper across one whole input, so a wait loop that never gives up fails here
// although no real time passes.
constexpr std::size_t kMostPauses = 4000;
constexpr std::size_t kMostDraws = 64;

// The fuzzer's bytes, taken one by one; 0 once they are spent.
class Input {
public:
    Input(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Spent() const { return m_at >= m_size; }
    // A reply that runs out of input half way is completed with zeros, because Answer looks at
    // Spent only before it starts one.
    uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }

    // The counts live here because a new Input is made for each run, which starts them at zero.
    // The device, the sleeper and the frame's random source all add to them.
    std::size_t requests = 0;
    std::size_t pauses = 0;
    std::size_t draws = 0;

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// These requests hold a 16-bit count in bytes 4 and 5, and their replies carry a byte count in
// front of the data. ExpectedReplyLength and Answer must agree on this set, or the byte count and
// the length would not match.
bool IsCountedRead(uint8_t function) {
    return function == kFnReadCoils || function == kFnReadRegisters || function == kFnReadProgram ||
           function == kFnReadSystem;
}

// The length of the reply a request expects, its CRC included.
std::size_t ExpectedReplyLength(const std::vector<uint8_t>& request) {
    // The request must have at least two bytes; Write passes on none shorter than four.
    const uint8_t function = request[1];
    if (IsCountedRead(function) && request.size() >= 6) {
        const std::size_t count = static_cast<std::size_t>(request[4] << 8 | request[5]);
        // Coils are packed eight to a byte, rounded up, and the other reads take two bytes a word:
        // 300 coils give (300 + 7) / 8 = 38 bytes, 200 registers give 400.
        const std::size_t bytes = function == kFnReadCoils ? (count + 7) / 8 : 2 * count;
        // Five bytes surround the data: address, function, byte count and two of CRC. The cap of
        // 250 keeps the byte count within one byte and the frame within 255, so 300 coils make 43
        // bytes and 200 registers make 255.
        return 5 + std::min<std::size_t>(bytes, 250);
    }
    switch (function) {
    case kFnSessionStart: return 5;
    case kFnWriteInPlace: return 10;
    case kFnSlaveId: return 6;
    case kFnModemCheck:
    case kFnModemRelease: return 4;
    // The size is tested first because bytes 2 and 3 are read to tell the clock command from the
    // others.
    case kFnCommand: return request.size() >= 4 && request[2] == 0xFF && request[3] == kCommandSetClock ? 6 : 8;
    default: return 8;
    }
}

// The device works without threads or waiting: Write builds the whole answer at once into
// m_pending, and Read hands it out. The frame is kept by reference because its ASCII flag is
// looked up at each answer.
class FuzzDevice final : public platform::ISerialDevice {
public:
    FuzzDevice(Input& input, const CMainFrameState& frame) : m_input(input), m_frame(frame) {}

    int Open(const std::string&) override {
        m_bOpen = true;
        return 0;
    }
    int Configure(const platform::SerialFormat&) override { return 0; }
    void Close() override { m_bOpen = false; }
    bool IsOpen() const override { return m_bOpen; }
    bool Write(const uint8_t* data, std::size_t count, int32_t) override {
        // Counted before the frame is looked at, so requests that get no answer count too and an
        // endless retry against silence is caught.
        FUZZ_CHECK(++m_input.requests <= kMostRequests);
        std::vector<uint8_t> request(count + 2);
        // The leading ':' marks an ASCII frame, which is turned back into bytes so that Answer
        // sees one form of request in both modes. The buffer is then cut to the length the decoder
        // returns.
        if (count > 0 && data[0] == ':') {
            const std::string_view text(reinterpret_cast<const char*>(data), count);
            request.resize(CPlcLink::DecodeAsciiFrame(text, request.data(), request.size()));
        } else {
            request.assign(data, data + count);
        }
        // Answer reads the address and function and subtracts two from the size, so a shorter
        // frame is left without a reply.
        if (request.size() >= 4) {
            Answer(request);
        }
        // Sending succeeds even when no answer was queued; the link learns of silence only by
        // reading nothing.
        return true;
    }
    // Whatever has come; nothing is waited for.
    long Read(uint8_t* data, std::size_t count, int32_t) override {
        // A reply longer than the caller's buffer stays queued for the next call, and an empty
        // queue gives 0 at once, which is how silence looks.
        const std::size_t n = std::min(count, m_pending.size());
        std::copy(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n), data);
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<long>(n);
    }
    long BytesWaiting() override { return static_cast<long>(m_pending.size()); }
    void PurgeInput() override { m_pending.clear(); }

private:
    void Answer(const std::vector<uint8_t>& request) {
        // Without this test the zeros of a spent input would choose plan 0, a well-shaped reply,
        // for every further request, and the device would never fall silent.
        if (m_input.Spent()) {
            return;
        }
        // The remainder picks the behaviour: 0 to 2 a well-shaped reply, 3 an exception, 4
        // silence, 5 a frame of any length. A byte of 255 leaves 3, an exception.
        const uint8_t plan = m_input.Next();
        std::vector<uint8_t> reply = {request[0], request[1]};
        switch (plan % 6) {
        case 0:
        case 1:
        case 2: {
            // The shape asked for: a read's byte count right and its data
            // the input's; the other fields echoed (plan 0) or the input's.
            const std::size_t length = ExpectedReplyLength(request);
            const bool read = IsCountedRead(request[1]);
            if (read) {
                // Taking off the five surrounding bytes gives the data length again, so 300 coils
                // announce 43 - 5 = 38.
                reply.push_back(static_cast<uint8_t>(length - 5));
            }
            // Stops two bytes short, leaving room for the CRC: a length of 8 adds bytes 2 to 5,
            // and the CRC completes it. A length of 4 adds nothing.
            for (std::size_t at = reply.size(); at + 2 < length; ++at) {
                // The request's last two bytes are not echoed, since a binary frame has its own
                // CRC there; places beyond them are filled from the input.
                reply.push_back(plan % 6 == 0 && !read && at < request.size() - 2 ? request[at] : m_input.Next());
            }
            break;
        }
        // Modbus marks an exception by setting the function's high bit and follows it with one
        // code byte, here any value.
        case 3: reply = {request[0], static_cast<uint8_t>(request[1] | 0x80), m_input.Next()}; break;
        case 4: return;
        default: {
            // From 0 to 39 bytes before the check is added, so the link also meets replies without
            // even an address or function.
            const std::size_t length = m_input.Next() % 40;
            reply.clear();
            for (std::size_t i = 0; i < length; ++i) {
                reply.push_back(m_input.Next());
            }
            break;
        }
        }
        // The reply to the modem check stays binary with a CRC even in ASCII mode; the others are
        // encoded as text and return before the CRC is appended.
        if (m_frame.m_bAsciiMode.load() != 0 && request[1] != kFnModemCheck) {
            const std::string text = CPlcLink::EncodeAsciiFrame(reply.data(), reply.size());
            m_pending.insert(m_pending.end(), text.begin(), text.end());
            return;
        }
        AppendCrc(reply);
        m_pending.insert(m_pending.end(), reply.begin(), reply.end());
    }

    Input& m_input;
    const CMainFrameState& m_frame;
    bool m_bOpen = false;
    std::vector<uint8_t> m_pending;
};

class CountingSleeper final : public platform::Sleeper {
public:
    // Returns at once, so timeouts and retries cost no time. Between runs m_pInput is null and
    // nothing is counted.
    void SleepMilliseconds(int32_t) override { FUZZ_CHECK(m_pInput == nullptr || ++m_pInput->pauses <= kMostPauses); }
    Input* m_pInput = nullptr;
};

CountingSleeper g_sleeper;

// Every question answered so that the exchange goes on.
class GoingOnPrompts final : public IUserPrompts {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    PromptAnswer AskYesNoCancel(const std::string&, const std::string&) override { return PromptAnswer::Yes; }
    bool AskOkCancel(const std::string&) override { return true; }
    // Path, name and new-project questions get no value; AskPassword and the two PLC password
    // questions further down do, so the password exchanges reach the line.
    std::optional<std::string> AskOpenPath(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> AskSavePath(const std::string&) override { return std::nullopt; }
    std::optional<NewProjectChoice> AskNewProject(const std::string&) override { return std::nullopt; }
    std::optional<NewProgramChoice> AskNewProgram(const std::vector<std::string>&) override { return std::nullopt; }
    std::optional<std::string> AskProgramName(const std::vector<std::string>&) override { return std::nullopt; }
    std::optional<std::string> AskPassword() override { return std::string("12345678"); }
    std::optional<std::string> AskOpenFile(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> AskSaveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<DeviceMemoryBlock> AskNewDeviceMemory(const std::vector<DeviceMemoryBlock>&, bool) override {
        return std::nullopt;
    }
    std::optional<std::string> AskDeviceMemoryName(const std::vector<DeviceMemoryBlock>&) override {
        return std::nullopt;
    }
    bool EditDeviceMemory(DeviceMemoryBlock&, bool) override { return false; }
    std::optional<NewPasswordAnswer> AskSetPlcPassword(const PasswordContext&) override {
        return NewPasswordAnswer{"1234ABCD", 1, 1};
    }
    std::optional<ChangedPasswordAnswer> AskChangePlcPassword(const PasswordContext&) override {
        return ChangedPasswordAnswer{"12345678", "1234ABCD", 2, 1};
    }
    std::optional<ChangedPasswordAnswer> AskProgramPassword(const PasswordContext&) override { return std::nullopt; }
    std::optional<NewPasswordAnswer> AskSetProjectPassword(const PasswordContext&) override { return std::nullopt; }
    std::optional<ChangedPasswordAnswer> AskChangeProjectPassword(const PasswordContext&) override {
        return std::nullopt;
    }
    bool AskSelectModel(CMainFrameState&) override { return false; }
    bool AskPrintSetup(CPrintSetupModel&) override { return false; }
    bool AskPreviewChoice(CPrintPreviewModel&) override { return false; }
};

class GoingOnLinkPrompts final : public ILinkPrompts {
public:
    void RunConnectDialog(CConnectDlg&) override {}
    void RunFormatSearch(CFormatSearchDlg& search) override {
        // There is no event loop to fire the dialog's timer, so the ticks are given here. Two for
        // each format must be enough; a search still running after them fails the check.
        for (std::size_t trial = 0; trial < 2 * kSearchFormats.size() && !search.m_bDone; ++trial) {
            search.OnTimer();
        }
        FUZZ_CHECK(search.m_bDone);
    }
    void RunModemDialog(CModemDlg&) override {}
    void RunRtcDialog(CRtcDlg&) override {}
    bool RunReadSelection(CReadSelectDlg& dialog) override { return dialog.OnOK(); }
    bool RunWriteSelection(CWriteSelectDlg& dialog) override { return dialog.OnOK(); }
    void RunPlcDocumentDialog(CPlcDocumentDlg&) override {}
    std::optional<int32_t> AskStationId(int32_t) override { return 2; }
    bool ShowAppInstructionList() override { return true; }
};

class Frame final : public RecordingFrameCore {
public:
    void SetStatusText(int32_t, const std::string&) override {}
};

// Gives the write and compare exchanges something to send. The document must already hold a
// program, as the first one's unit is replaced.
void FillProgram(CQY700Doc& doc) {
    auto unit = std::make_shared<CBooleanProgram>();
    for (const char* statement : {"LD X000", "OUT Y000", "MOV K5 D0", "END"}) {
        // The code bytes are thrown away; only the return value is used, as the line's step count.
        uint8_t code[256];
        unit->AppendLine(kIlInstruction, CBooleanParser::GetInstance()->StatementToCode(statement, code, sizeof code),
                         statement);
    }
    doc.m_programs.front().pUnit = unit;
    doc.ReselectProgram(0);
    // Copied after the unit is replaced, so that the list to write holds the new program and not
    // the one the document was made with.
    doc.m_programsToWrite = doc.m_programs;
    doc.m_documentTable.assign(doc.m_documentTable.size(), "doc");
    DeviceMemoryBlock block;
    block.nKind = kDeviceData;
    block.nFirst = 0;
    // The range includes both ends, so 0 to 9 needs the ten values assigned below.
    block.nLast = 9;
    block.values.assign(10, 7);
    doc.m_blocksToWrite = {block};
}

using Exchange = std::function<void(Frame&, CQY700Doc&)>;

// The first input byte indexes this list, so inserting, removing or reordering entries changes
// what stored inputs exercise. Five bits select: entries past the 32nd would never run, and with
// the present 25 the values 25 to 31 wrap to the first seven.
const std::vector<Exchange>& Exchanges() {
    // Built once and reused by every run, so the functions capture nothing and work only on the
    // frame and document they are given.
    static const std::vector<Exchange> exchanges = {
        [](Frame&, CQY700Doc& doc) { doc.ReadProgramFromPlc(); },
        [](Frame&, CQY700Doc& doc) { doc.WriteProgramToPlc(); },
        [](Frame&, CQY700Doc& doc) {
            IlLines lines;
            int32_t flag = 0;
            doc.CompareProgramWithPlc(lines, flag);
        },
        [](Frame&, CQY700Doc& doc) {
            // One word is replaced by one word sent, so the new table size is simply the present
            // program length.
            PlcInPlaceWrite plan;
            plan.nAddress = kWordProgramMemory + 1;
            plan.nReplaced = 1;
            plan.nSent = 1;
            plan.statements = {"OUT Y001"};
            plan.nNewTableSize = doc.m_anPlcProgramLengths[0];
            doc.WriteProgramInPlace(plan);
        },
        [](Frame&, CQY700Doc& doc) { doc.ReadPlcComments(); },
        [](Frame&, CQY700Doc& doc) { doc.WritePlcComments(); },
        [](Frame&, CQY700Doc& doc) { doc.ReadParametersFromPlc(); },
        [](Frame&, CQY700Doc& doc) { doc.WriteParametersToPlc(); },
        [](Frame&, CQY700Doc& doc) { doc.ReadDeviceMemoryFromPlc(); },
        [](Frame&, CQY700Doc& doc) { doc.WriteDeviceMemoryToPlc(); },
        [](Frame&, CQY700Doc& doc) { doc.ReadDocumentFromPlc(); },
        [](Frame&, CQY700Doc& doc) { doc.WriteDocumentToPlc(); },
        [](Frame&, CQY700Doc& doc) {
            doc.OnPlcPasswordSet();
            doc.OnPlcPasswordUnlock();
            doc.OnPlcPasswordDelete();
        },
        [](Frame& frame, CQY700Doc&) {
            frame.OnPlcRun();
            frame.OnPlcStop();
            frame.OnStationId();
        },
        [](Frame& frame, CQY700Doc&) { frame.OnPlcClear(); },
        [](Frame& frame, CQY700Doc&) {
            frame.OnCopyPlcToPack();
            frame.OnCopyPackToPlc();
        },
        [](Frame& frame, CQY700Doc&) { frame.OnGotoErrorStep(); },
        [](Frame& frame, CQY700Doc&) { frame.OnDumpPlcMemory(); },
        [](Frame& frame, CQY700Doc& doc) {
            frame.OnSyncUpdate();
            // The second call runs with the flag on, whatever the first one left it at.
            doc.m_bSyncUpdate = 1;
            frame.OnSyncUpdate();
        },
        [](Frame& frame, CQY700Doc&) { frame.ReadFromPlc(); },
        [](Frame& frame, CQY700Doc&) { frame.WriteToPlc(); },
        [](Frame& frame, CQY700Doc&) {
            CRtcDlg clock(frame);
            clock.OnInitDialog();
            clock.OnTimer();
            clock.SetPlcClock();
        },
        [](Frame& frame, CQY700Doc&) {
            if (CheckMonitorStart(frame) == 0) {
                return;
            }
            CMonitorWorker worker(frame);
            worker.SetMonitorElements({"X000", "Y010", "M5", "S3", "T2", ";T5", "C3", "D0", "#D100", "V1", "Z2"});
            worker.SetMonitorStatements({"K4M0", "D100V1", "#D200"});
            // The second pass polls with whatever state the first left behind, including that of
            // failed replies.
            worker.RunPollPass();
            worker.RunPollPass();
        },
        [](Frame& frame, CQY700Doc&) {
            CModbusMaster modbus(&frame);
            std::vector<uint8_t> out;
            const uint16_t words[3] = {1, 2, 3};
            modbus.ReadCoils(1, 0, 300, out);
            // These are 400 bytes of data, more than the 250 the device puts into one reply.
            modbus.ReadHoldingRegisters(1, 0, 200, out);
            modbus.WriteSingleCoil(1, 5, 1);
            modbus.WriteSingleRegister(1, 7, 9);
            modbus.WriteMultipleRegisters(1, 0, 3, words);
        },
        [](Frame& frame, CQY700Doc&) {
            // Undoes the connection made by the set-up, so that the dialog starts from an
            // unconnected frame.
            frame.m_pLink.reset();
            frame.m_bConnected = 0;
            CConnectDlg dialog(frame);
            dialog.m_ports = {{"fuzz", "fuzz"}};
            dialog.OnInitDialog();
            dialog.OnOK();
        },
    };
    return exchanges;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The memory dump and the link settings write into the user's folder:
    // a temporary one here.
    static std::string home = (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so home then holds the real path. If it
    // fails, the environment is left as it was.
    if (mkdtemp(home.data()) != nullptr) {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        // The handler can use home without capturing it because home is static, and it runs before
        // home is destroyed because it is registered after home was constructed. The error code
        // keeps a failed removal from throwing during exit.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        });
    }
    platform::SetProcessSleeper(&g_sleeper);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::vector<Exchange>& exchanges = Exchanges();
    // The low five bits choose the exchange, 0x20 ASCII mode and 0x40 the JQX model. So 0x63 is
    // entry 3, the in-place write, with both modes on.
    const Exchange& exchange = exchanges[(data[0] & 0x1F) % exchanges.size()];
    Input input(data + 1, size - 1);
    g_sleeper.m_pInput = &input;
    // The settings are global and an exchange may change them; restoring them afterwards makes
    // each input start from the same state, so a failure can be repeated from its input alone.
    const LinkSettings savedSettings = g_linkSettings;
    {
        Frame frame;
        SetMainFrameState(&frame);
        GoingOnPrompts prompts;
        GoingOnLinkPrompts linkPrompts;
        frame.SetPrompts(&prompts);
        frame.m_pLinkPrompts = &linkPrompts;
        frame.m_bAsciiMode = (data[0] & 0x20) != 0 ? 1 : 0;
        frame.m_bJQXModel = (data[0] & 0x40) != 0 ? 1 : 0;
        frame.m_randomByte = [&input] {
            // Code that draws again until a byte suits it would see zeros for ever once the input
            // is spent; the bound turns that into a failure.
            FUZZ_CHECK(++input.draws <= kMostDraws);
            return input.Next();
        };
        // The device refers to this run's input and frame, so the link that owns it must be gone
        // before either is.
        frame.m_makeSerialDevice = [&input, &frame] { return std::make_unique<FuzzDevice>(input, frame); };
        for (const MainUnitModel& model : MainUnitModels()) {
            // Takes the first model of the family chosen by the JQX bit, so that model code and
            // flag agree before the document is made.
            if ((IsJQXModelCode(static_cast<uint32_t>(model.nCode)) != 0) == (frame.m_bJQXModel.load() != 0)) {
                frame.m_nModelCode = model.nCode;
                break;
            }
        }
        frame.AttachNewDocument(std::make_unique<CQY700Doc>(&frame), kProgramIl);
        CQY700Doc& doc = *frame.m_pDoc;
        if (const MainUnitModel* model = FindMainUnitModel(frame.m_nModelCode)) {
            doc.SetMainUnit(*model, "fuzz");
        }
        FillProgram(doc);
        frame.m_pLink = frame.MakeLink();
        FUZZ_CHECK(frame.m_pLink->InitComm("fuzz", {}, 100, CPlcLink::kBufferSize, CPlcLink::kBufferSize));
        frame.m_bConnected = 1;

        exchange(frame, doc);

        // Closed while the device's input and frame still exist. This also covers a link that the
        // exchange itself put in place of the first.
        frame.m_pLink.reset();
        // The prompts are declared after the frame and so destroyed before it; the frame must not
        // keep a pointer to them.
        frame.SetPrompts(nullptr);
        SetMainFrameState(nullptr);
    }
    g_linkSettings = savedSettings;
    g_sleeper.m_pInput = nullptr;
    return 0;
}
