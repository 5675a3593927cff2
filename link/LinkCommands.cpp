// The PLC menu's control commands on the main frame: connect, run, stop,
// clear, station number, clock, the memory-pack copies, monitor and the
// jump to the error step, with their enabling rules; and the modem hang-up.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "link/ConnectDialog.h"
#include "link/LinkPrompts.h"
#include "link/LinkTexts.h"
#include "link/ModemDialog.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"
#include "link/PlcDocumentDialog.h"
#include "link/PlcPassword.h"
#include "link/RtcDialog.h"
#include "link/TransferProgress.h"
#include "program/BooleanProgram.h"
#include "program/PlcProgram.h"
#include "program/TextHelpers.h"

namespace {

// The ids used only by these commands; texts shared with the other link code come from
// LinkTexts.h. The fixed int32_t base lets them mix with those ids in one int32_t argument or
// conditional.
enum ControlStringId : int32_t {
    kStrStop = 61500,
    kStrReadStateFailed = 61517,
    kStrCannotStop = 61520,
    kStrCannotRun = 61522,
    kStrAlreadyRunning = 61524,
    kStrAlreadyStopped = 61525,
    kStrWriteIdFailed = 61526,
    kStrPackWriteFailed = 61545,
    kStrPackReadFailed = 61546,
    kStrWriteDone = 61689,
    kStrRun = 62716,
    kStrClearQuestion = 62744,
    kStrClearCaption = 62745,
    kStrClearFailed = 62746,
    kStrClearDone = 62747,
    kStrClearWhileRunning = 62774,
    kStrIdChangesWithWrite = 62776,
    kStrReadFromPlcQuestion = 62810,
    kStrReadDone = 62822,
    kStrNoJqxFunction = 62827,
    kStrPlcTooOld = 62828,
    kStrPlcRunning = 62821,
    kStrCopyToPack = 62857,
    kStrCopyFromPack = 62858,
    kStrLinkStatePrefix = 61499,
};

// Pane 2 shows the state of the link and pane 3 the run state; OnPlcClear writes the first,
// RunOrStop the second.
constexpr int32_t kStatusPaneLink = 2;
constexpr int32_t kStatusPaneRun = 3;
constexpr int32_t kClearPauseMs = 5000;
constexpr int32_t kPackStepMs = 500;
// Each step count serves twice in CopyWithPack, as the range of the progress display and as the
// number of pauses given to RawExchange. Change it in one place only, or the display and the wait
// drift apart.
constexpr int32_t kPackToSteps = 30;
constexpr int32_t kPackFromSteps = 20;
// Used by OnPlcClear alone, to reopen the port after a clear.
constexpr platform::SerialFormat kClearedFormat{19200, 8, platform::Parity::None, 2};
// The lowest version register value the pack copy accepts: 16 passes, 15 is refused.
constexpr uint16_t kPackVersion = 16;

} // namespace

// Asks the PLC for its state letter and returns it, 'R' while running and 'S' while stopped. A
// return of 0 means the query failed, and only then is `text` set to the id of the message to
// show, so callers test for 0 before they use either.
char QueryRunState(CPlcLink& link, uint8_t station, int32_t& text) {
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link.CommandSend(BuildRunStateQueryFrame(station), reply, 8);
    if (result != kLinkOk) {
        text = TransferResultTextId(result);
        return 0;
    }
    // An answer that arrived but is not the echo of this query gets its own text id. OnPlcClear
    // relies on that to tell it from a failure of the line.
    if (reply[1] != kFnCommand || reply[2] != 0xFF || reply[3] != kCommandRunState) {
        text = kStrReadStateFailed;
        return 0;
    }
    return static_cast<char>(reply[4]);
}

namespace {

// One register; nothing, with the failure's text id, when the read failed.
std::optional<uint16_t> ReadRegister(CPlcLink& link, uint8_t station, uint16_t address, int32_t& text,
                                     int32_t badReplyText = kStrLinkError) {
    // The 7 expected bytes are station, function, byte count, two data bytes and two CRC bytes.
    // The caller picks the text for an answer with the wrong function, while line failures take
    // theirs from TransferResultTextId.
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link.CommandSend(BuildReadRegistersFrame(station, address, 1), reply, 7);
    if (result != kLinkOk) {
        text = TransferResultTextId(result);
        return std::nullopt;
    }
    if (reply[1] != kFnReadRegisters) {
        text = badReplyText;
        return std::nullopt;
    }
    return ReplyWord(reply, 0);
}

// Compares `count` bytes from byte 1 on; byte 0, the station, is left out. The request must hold
// at least count + 1 bytes. With a count of 5 and an 8-byte reply, bytes 1 to 5 are compared and
// the two CRC bytes at the end are not.
bool EchoMatches(const uint8_t* reply, const PlcFrame& request, std::size_t count) {
    return std::equal(request.begin() + 1, request.begin() + 1 + static_cast<std::ptrdiff_t>(count), reply + 1);
}

// Holds the link mutex for a raw sequence.
class LinkHold {
public:
    // The lock may fail, so the caller must ask Held() before using the line. The destructor
    // releases only what the constructor got.
    explicit LinkHold(CPlcLink& link) : m_link(link), m_bHeld(link.LockLink()) {}
    ~LinkHold() {
        if (m_bHeld) {
            m_link.UnlockLink();
        }
    }
    bool Held() const { return m_bHeld; }

private:
    CPlcLink& m_link;
    bool m_bHeld;
};

} // namespace

// --- Enabling rules ---------------------------------------------------------------------

bool CMainFrameCore::OnUpdatePlcRunStop() const { return m_bConnected != 0 || IsSimulating(); }
// A running simulation does not enable the clear as it does run and stop: there must be a real
// connection, and monitoring must be off.
bool CMainFrameCore::OnUpdatePlcClear() const { return m_bConnected != 0 && !IsMonitoring(); }
bool CMainFrameCore::OnUpdateConnectedOnly() const { return m_bConnected != 0; }
bool CMainFrameCore::OnUpdateConnectedNotJqx() const { return m_bConnected != 0 && m_bJQXModel.load() == 0; }
// Both window counts must be zero, so the connection cannot be changed under an open monitor or
// value table window.
bool CMainFrameCore::OnUpdatePlcConnect() const { return m_nMonitorWindows == 0 && m_nValueTableWindows == 0; }
bool CMainFrameCore::OnUpdatePlcDocuments() const {
    // The documents are the project's own texts: a locked project shows none.
    return m_pDoc != nullptr && !IsMonitoring() && m_bJQXModel.load() == 0 && !IsProjectLocked();
}

// Monitoring needs a real PLC, so a simulation rules it out before the editor is looked at. The IL
// editor also needs a current program without errors, the FBD editor just a document, and with no
// editor open the command stays off.
bool CMainFrameCore::OnUpdateMonitor() const {
    if (m_bConnected == 0 || IsSimulating()) {
        return false;
    }
    switch (m_nEditorKind) {
    case kEditorIl: {
        const CBooleanProgram* unit = m_pDoc != nullptr ? m_pDoc->GetCurrentIlProgram() : nullptr;
        return unit != nullptr && unit->m_bHasErrors == 0;
    }
    case kEditorLadder:
    case kEditorSfc: return true;
    case kEditorFbd: return m_pDoc != nullptr;
    default: return false;
    }
}

// --- Connect ----------------------------------------------------------------------------

void CMainFrameCore::OnPlcConnect() {
    CConnectDlg dialog(*this);
    // The port list is filled in before OnInitDialog, so that the dialog's setup already finds it.
    dialog.m_ports = platform::ListSerialPorts(m_strSerialRoot);
    dialog.OnInitDialog();
    if (m_pLinkPrompts != nullptr) {
        m_pLinkPrompts->RunConnectDialog(dialog);
    }
}

// Ends a modem connection after asking the user. It works without a PLC connection too: the link
// is made if there is none, and the port opened from the stored settings, because the hang-up
// needs an open line.
void CMainFrameCore::HangUpModem() {
    if (m_bModemConnected == 0) {
        return;
    }
    if (!m_pLink) {
        m_pLink = MakeLink();
    }
    // With no prompts there is nobody to ask, which counts as a refusal: the modem stays
    // connected.
    if (GetPrompts() == nullptr || GetPrompts()->AskYesNoCancel(LoadLinkString(62868), {}) != PromptAnswer::Yes) {
        return;
    }
    if (m_bConnected == 0 && !m_pLink->IsOpen()) {
        const std::string port = PortOfSettings(g_linkSettings, platform::ListSerialPorts(m_strSerialRoot));
        if (!m_pLink->InitComm(port, FormatOfSettings(g_linkSettings), CPlcLink::kDefaultReplyTimeoutMs,
                               CPlcLink::kBufferSize, CPlcLink::kBufferSize)) {
            // The modem flag is still set here, so the command can be tried again once the port
            // opens.
            return;
        }
    }
    HangUpModemLine(*m_pLink);
    m_bModemConnected = 0;
}

// --- Run and stop -----------------------------------------------------------------------------

namespace {

// A null return has already been reported to the user; callers just leave.
CPlcLink* ConnectedLinkOrMessage(CMainFrameCore& frame) {
    CPlcLink* link = frame.ConnectedLink();
    if (link == nullptr) {
        frame.ShowMessageById(kStrNotConnected);
    }
    return link;
}

} // namespace

// Shared by the run and stop commands. With a simulation it only switches the simulator. With a
// PLC it asks for the state first and sends the command frame only when the PLC is in the opposite
// state; after that frame the status pane changes only if the PLC echoed it.
void CMainFrameCore::RunOrStop(bool run) {
    FocusMainFrame();
    const int32_t paneText = run ? kStrRun : kStrStop;
    // Tested before the link, since a simulation needs no connection and must not bring up the
    // "not connected" message.
    if (IsSimulating()) {
        m_sim.m_bRun = run ? 1 : 0;
        if (run) {
            PrepareSimulationRun();
        }
        SetStatusText(kStatusPaneRun, LoadLinkString(paneText));
        return;
    }
    CPlcLink* link = ConnectedLinkOrMessage(*this);
    if (link == nullptr) {
        return;
    }
    int32_t text = 0;
    const char state = QueryRunState(*link, StationByte(), text);
    // For run, 'R' is the state already reached and 'S' the one to leave; for stop the two swap.
    const char already = run ? 'R' : 'S';
    const char other = run ? 'S' : 'R';
    if (state == 0) {
        ShowMessageById(text);
    } else if (state == already) {
        ShowMessageById(run ? kStrAlreadyRunning : kStrAlreadyStopped);
    } else if (state == other) {
        const PlcFrame request = run ? BuildRunStopFrame(StationByte(), 'R', 'U') : BuildRunStopFrame(StationByte(), 'S', 'T');
        uint8_t reply[CPlcLink::kReplyBufferSize] = {};
        const int32_t result = link->CommandSend(request, reply, 8);
        // Both conditions are needed: the exchange may succeed and still bring an answer that
        // refuses the command. Bytes 1 to 5 are everything between the station and the CRC.
        if (result == kLinkOk && EchoMatches(reply, request, 5)) {
            SetStatusText(kStatusPaneRun, LoadLinkString(paneText));
        } else {
            // A failed exchange shows its own cause; an answer that differs from the request shows
            // that the PLC cannot run or cannot stop.
            ShowMessageById(result != kLinkOk ? TransferResultTextId(result) : run ? kStrCannotRun : kStrCannotStop);
        }
    } else {
        SetStatusText(kStatusPaneRun, LoadLinkString(paneText));
    }
}

void CMainFrameCore::OnPlcRun() { RunOrStop(true); }
void CMainFrameCore::OnPlcStop() { RunOrStop(false); }

// --- Clear ----------------------------------------------------------------------------------------

void CMainFrameCore::OnPlcClear() {
    // The clear goes through fixed stages: the PLC must not be running, the user must agree, the
    // PLC must still answer a register read, and only then is the clear frame sent. Afterwards the
    // port is reopened in the format a cleared PLC uses.
    CPlcLink* link = ConnectedLinkOrMessage(*this);
    if (link == nullptr) {
        return;
    }
    int32_t text = 0;
    const char state = QueryRunState(*link, StationByte(), text);
    if (state == 0) {
        // An unreadable state answer is reported as a failed clear, since that is what the user
        // asked for. Line failures such as a timeout keep their own text.
        ShowMessageById(text == kStrReadStateFailed ? kStrClearFailed : text);
        return;
    }
    if (state == 'R') {
        ShowMessageById(kStrClearWhileRunning);
        return;
    }
    if (GetPrompts() == nullptr ||
        GetPrompts()->AskYesNoCancel(LoadLinkString(kStrClearQuestion), LoadLinkString(kStrClearCaption)) !=
            PromptAnswer::Yes) {
        return;
    }
    // The model itself is not used. The read checks that the PLC still answers after the question,
    // which may have stood open for a long time, before anything is erased.
    if (!ReadRegister(*link, StationByte(), kRegModel, text, kStrClearFailed)) {
        ShowMessageById(kStrClearFailed);
        return;
    }
    uint8_t reply[8] = {};
    // The last argument has the same three fields as in CopyWithPack: here one pause of 5000 ms
    // and no callback, so no progress is shown.
    const int32_t cleared =
        link->RawExchange(BuildClearFrame(StationByte()), reply, sizeof reply, 1, {1, kClearPauseMs, {}});
    if (cleared != kLinkOk) {
        ShowMessage(FailureWithCause(kStrClearFailed, cleared));
        return;
    }
    ShowMessageById(kStrClearDone);
    // A cleared PLC talks at 19200 baud, 8 data bits, no parity, 2 stop
    // bits; the settings and the status bar keep the format that was chosen.
    const std::string port = link->DeviceName();
    // The device name was copied before this point because the same port is opened again just
    // below.
    link->Close();
    if (!link->InitComm(port, kClearedFormat, CPlcLink::kDefaultReplyTimeoutMs, CPlcLink::kBufferSize,
                        CPlcLink::kBufferSize)) {
        // The message is built first, because it reads the failure out of the link that is given
        // up on the next line. `link` must not be used after that.
        ShowMessage(DescribeOpenFailure(link->LastOpenFailure(), port));
        m_pLink.reset();
        // With no open port left, the flag drops as well, which turns off the commands whose
        // enabling rules ask for a connection.
        m_bConnected = 0;
        SetStatusText(kStatusPaneLink, LoadLinkString(61681));
    }
}

// --- Station number ---------------------------------------------------------------------------

void CMainFrameCore::OnStationId() {
    CPlcLink* link = ConnectedLinkOrMessage(*this);
    if (link == nullptr || m_pLinkPrompts == nullptr) {
        return;
    }
    const std::optional<int32_t> station = m_pLinkPrompts->AskStationId(m_nStation);
    // An empty answer means the dialog was cancelled. The range is checked again here although the
    // prompt promises it: the number must fit one byte, and 0 is the Modbus broadcast address.
    if (!station || *station < 1 || *station > 255) {
        return;
    }
    if (m_bJQXModel.load() != 0) {
        // The JQX line takes its station with the next parameter write.
        m_nFoundStation = *station;
        // m_nStation keeps the old number, to which the PLC still answers until that write. The
        // message appears only if the number really differs.
        if (*station != m_nStation) {
            ShowMessageById(kStrIdChangesWithWrite);
        }
        return;
    }
    // The frame is addressed to the old station and carries the new one as its value.
    const PlcFrame request = BuildSetStationFrame(StationByte(), static_cast<uint16_t>(*station));
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link->CommandSend(request, reply, 8);
    // m_nStation follows only once the PLC has echoed the request. After a failure the old number
    // stays in force for later frames.
    if (result == kLinkOk && EchoMatches(reply, request, 3)) {
        m_nStation = *station;
    } else {
        ShowMessageById(result != kLinkOk ? TransferResultTextId(result) : kStrWriteIdFailed);
    }
}

// --- Clock ---------------------------------------------------------------------------------------

void CMainFrameCore::OnRtcSettings() {
    // A missing connection is reported by the helper; missing prompts end the command silently.
    if (ConnectedLinkOrMessage(*this) == nullptr || m_pLinkPrompts == nullptr) {
        return;
    }
    CRtcDlg dialog(*this);
    dialog.OnInitDialog();
    m_pLinkPrompts->RunRtcDialog(dialog);
}

// --- The memory pack -------------------------------------------------------------------------------

bool CMainFrameCore::CheckPackModel(CPlcLink& link) {
    int32_t text = 0;
    // Only the low byte of this register is taken as the model code: a value of 0x0123 would be
    // tested as 0x23.
    const std::optional<uint16_t> model = ReadRegister(link, StationByte(), kRegModel, text);
    if (!model) {
        ShowMessageById(kStrLinkError);
        return false;
    }
    if (IsJQXModelCode(*model & 0xFF) != 0) {
        ShowMessageById(kStrNoJqxFunction);
        return false;
    }
    // Read only after the JQX models are ruled out, since those are refused whatever their
    // version.
    const std::optional<uint16_t> version = ReadRegister(link, StationByte(), kRegVersion, text);
    if (!version) {
        ShowMessageById(kStrLinkError);
        return false;
    }
    if (*version < kPackVersion) {
        ShowMessageById(kStrPlcTooOld);
        return false;
    }
    return true;
}

// Refuses on a failed query and on 'R'; any other state letter lets the copy go on.
bool CMainFrameCore::CheckPackStopped(CPlcLink& link) {
    int32_t text = 0;
    const char state = QueryRunState(link, StationByte(), text);
    if (state == 0) {
        ShowMessageById(text);
        return false;
    }
    if (state == 'R') {
        ShowMessageById(kStrPlcRunning);
        return false;
    }
    return true;
}

// Copies between the PLC and its memory pack in either direction. The model and version are
// checked first, then the password for a copy to the pack, then the run state, and last the frame
// is sent under the link mutex. Each check shows its own message, so a failed one simply returns.
void CMainFrameCore::CopyWithPack(bool toPack) {
    CPlcLink* link = ConnectedLinkOrMessage(*this);
    if (link == nullptr || !CheckPackModel(*link)) {
        return;
    }
    if (toPack) {
        // The unlock works on a local copy of the document's flag, which is stored back only after
        // success. Without a document it starts from 0, as locked.
        int32_t unlockedHere = m_pDoc != nullptr ? m_pDoc->m_bPlcUnlocked : 0;
        std::string status;
        if (UnlockPlcOnLink(*this, UnlockRule::AnyLevel, unlockedHere, kStrReadFailed, status) == 0) {
            ShowMessage(status);
            return;
        }
        if (m_pDoc != nullptr) {
            m_pDoc->m_bPlcUnlocked = unlockedHere;
        }
    }
    // Tested after the password step, so that the state is fresh when the copy frame goes out.
    if (!CheckPackStopped(*link)) {
        return;
    }
    // The two directions differ only in the last argument, 0xFF to the pack and 0 from it.
    const PlcFrame copy = toPack ? BuildMemoryCopyFrame(StationByte(), 0, 0xFF) : BuildMemoryCopyFrame(StationByte(), 0, 0);
    const int32_t steps = toPack ? kPackToSteps : kPackFromSteps;
    uint8_t reply[8] = {};
    // Starts as a failure, so that a lock that could not be taken is not reported as a finished
    // copy. In that case nothing is sent and the message below gives the link error as the cause.
    int32_t result = kLinkError;
    {
        // A poll pass must not come between the frame and its late reply.
        LinkHold hold(*link);
        if (hold.Held()) {
            if (m_pProgress != nullptr) {
                m_pProgress->Begin(steps, toPack ? kStrCopyToPack : kStrCopyFromPack);
            }
            // Called with the number of the current pause, which moves the progress on while the
            // PLC is still copying.
            const auto onPause = [this](int32_t pause) {
                if (m_pProgress != nullptr) {
                    m_pProgress->SetPosition(pause);
                }
            };
            result = link->RawExchange(copy, reply, sizeof reply, 3, {steps, kPackStepMs, onPause});
            if (m_pProgress != nullptr) {
                m_pProgress->End();
            }
        }
    }
    // The hold ended with the block above, so the mutex is free while the message box stands open
    // and polling can go on.
    if (result == kLinkOk) {
        ShowMessageById(toPack ? kStrWriteDone : kStrReadDone);
    } else {
        ShowMessage(FailureWithCause(toPack ? kStrPackWriteFailed : kStrPackReadFailed, result));
    }
}

void CMainFrameCore::OnCopyPlcToPack() { CopyWithPack(true); }
void CMainFrameCore::OnCopyPackToPlc() { CopyWithPack(false); }

// --- Documents --------------------------------------------------------------------------------------

void CMainFrameCore::OnPlcDocuments() {
    // Repeats the lock rule of OnUpdatePlcDocuments, so a call that bypasses the menu's enabling
    // is stopped too. No connection is asked for here.
    if (m_pDoc == nullptr || m_pLinkPrompts == nullptr || IsProjectLocked()) {
        return;
    }
    CPlcDocumentDlg dialog(*this, *m_pDoc);
    dialog.OnInitDialog();
    m_pLinkPrompts->RunPlcDocumentDialog(dialog);
}

// --- Monitor ---------------------------------------------------------------------------------------

void CMainFrameCore::OnMonitor() {
    // The last known PLC error is forgotten on every call, both when monitoring starts and when it
    // ends, and even without a document.
    m_nPlcErrorState = 0;
    m_nPlcErrorCode = 0;
    if (m_pDoc == nullptr) {
        return;
    }
    // The question comes only when monitoring is about to start and the project is not in step
    // with the PLC. No or Cancel skips the read but does not stop the monitoring.
    if (!IsMonitoring() && m_bSyncedWithPlc == 0 && GetPrompts() != nullptr &&
        GetPrompts()->AskYesNoCancel(LoadLinkString(kStrReadFromPlcQuestion), {}) == PromptAnswer::Yes) {
        ReadFromPlc();
    }
    if (m_nEditorKind != kEditorNone) {
        ToggleEditorMonitoring();
    }
}

// --- Go to the error step ----------------------------------------------------------------------------

namespace {

// Maps a step number to a pair: the index of the program and the index of a line in its m_lines.
// Both passes skip the same entries, those without a unit and lines that are no instruction, so
// the count made in the first pass is valid in the second.
std::optional<std::pair<int32_t, int32_t>> FindErrorStepLine(const std::vector<ProgramEntry>& programs,
                                                             int32_t errorStep) {
    // The instruction line that holds the step: count the instruction lines
    // up to it, across the programs.
    int64_t total = 0;
    int32_t counted = 0;
    bool reached = false;
    for (const ProgramEntry& entry : programs) {
        if (!entry.pUnit) {
            continue;
        }
        for (const IlLine& line : entry.pUnit->m_lines) {
            if (line.kind != kIlInstruction) {
                continue;
            }
            // A negative step count is taken as 0, so that the total never falls. The 64-bit total
            // cannot overflow from summing 32-bit counts.
            total += std::max(line.steps, 0);
            ++counted;
            if (total >= errorStep) {
                reached = true;
                break;
            }
        }
        if (reached) {
            break;
        }
    }
    // The error step lies beyond the last step of all programs, for instance when the PLC holds a
    // longer program than the project.
    if (!reached) {
        return std::nullopt;
    }
    // Then find that instruction line again, by instruction lines only:
    // comment lines take no step.
    int32_t remaining = counted;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        if (!programs[p].pUnit) {
            continue;
        }
        const IlLines& lines = programs[p].pUnit->m_lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind != kIlInstruction) {
                continue;
            }
            if (remaining == 0) {
                return std::make_pair(static_cast<int32_t>(p), static_cast<int32_t>(i));
            }
            --remaining;
        }
    }
    return std::nullopt;
}

} // namespace

void CMainFrameCore::OnGotoErrorStep() {
    // ConnectedLink is asked directly, so a missing connection ends this command without a
    // message.
    CPlcLink* link = ConnectedLink();
    if (m_pDoc == nullptr || link == nullptr) {
        return;
    }
    // The PLC answers first: without an error step to go to, the project
    // stays as it was, not compiled.
    int32_t text = 0;
    const std::optional<uint16_t> step = ReadRegister(*link, StationByte(), kRegErrorStep, text);
    // The order of the tests matters: CompileAll runs only after a step other than 0 was read. A
    // failed compile ends the command here.
    if (!step || *step == 0 || m_pDoc->CompileAll() == 0) {
        return;
    }
    const std::optional<std::pair<int32_t, int32_t>> target = FindErrorStepLine(m_pDoc->m_programs, *step);
    if (!target) {
        return;
    }
    const auto [program, line] = *target;
    // The program is selected before the line, because the line index counts within that program's
    // own lines.
    SelectProgram(program);
    m_nCurProgram = program;
    SelectProgramTreeItem();
    const int32_t kind = m_pDoc->m_programs[static_cast<std::size_t>(program)].nType;
    // Only these three kinds are given a line to mark; for any other kind the jump ends at the
    // program.
    if (kind == kProgramIl || kind == kProgramLadder || kind == kProgramSfc) {
        SelectErrorLine(line);
    }
}
