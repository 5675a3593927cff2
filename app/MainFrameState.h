#pragma once
// The state every part of Vantor shares through the main frame, without the
// window: flags, the open document, the link, and the statement helpers.
// The Qt main frame derives from it; tests make their own.

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ErrorTexts.h"
#include "app/PrintLayout.h"
#include "app/PrintSettings.h"
#include "app/WorkerSlot.h"
#include "document/ProjectRecords.h"
#include "link/PlcLink.h"
#include "monitor/GraphMonitorEntry.h"
#include "monitor/MonitorResult.h"
#include "monitor/MonitorSession.h"
#include "monitor/MonitorWorker.h"
#include "monitor/ValueTable.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/TimedLock.h"
#include "program/BooleanChecker.h"
#include "program/PlcProgram.h"
#include "simulator/PlcDisplayImage.h"
#include "simulator/PlcMemoryImage.h"
#include "simulator/SimulatorClock.h"
#include "simulator/SimulatorDisplay.h"
#include "simulator/SimulatorState.h"

class CQY700Doc;
class IElementSetDialog;
class ILadderMonitorLists;
class ILinkPrompts;
class ISimulatorDisplay;
class ITransferProgress;
class IUserPrompts;

// Operand kinds of IsOperandOfKind; any other value behaves as 1.
enum : int32_t {
    kOperandKindAny = 0,      // element, label or constant
    kOperandKindElement = 1,  // element or label, no constant
    kOperandKindBit = 2,      // bit element only
    kOperandKindWord = 3,     // word element only
};

// Width codes of the operand checks.
enum : int32_t {
    kWidthCodeBit = 0,        // bit operand
    kWidthCodeBit32 = 2,      // bit operand of a 32-bit instruction
    kWidthCodeWord = 16,
    kWidthCodeBitOrWord = 18, // word operand of an instruction taking bit or word ranges
    kWidthCodeDword = 32,
};

class CMainFrameState {
public:
    CMainFrameState() = default;
    virtual ~CMainFrameState() = default;
    CMainFrameState(const CMainFrameState&) = delete;
    CMainFrameState& operator=(const CMainFrameState&) = delete;

    // Statement helpers. They keep no state and work on their own copies,
    // so worker threads (the simulator's scan, the monitor's poll pass) may
    // call them while the window's thread does.

    // Appends the mnemonic and operand pieces of a statement to tokens:
    // "MOV K4X000 D0" gives MOV, K4, X000, D0; "MOV H1FFV0 D0" gives MOV,
    // H1FF, V0, D0. Pieces that can name no element are dropped.
    static void TokenizeStatement(std::string statement, std::vector<std::string>& tokens);
    // Appends the pieces TokenizeStatement gives for one word of a statement
    // (the text between two blanks) that is upper case already, as views
    // into the word: no copy.
    static void TokenizeUpperWord(std::string_view word, std::vector<std::string_view>& tokens);
    // Whether TokenizeStatement gives the token. Only a statement whose text
    // holds the token (MayHoldToken) is cut into its pieces: the searches
    // ask this of every line and cell of a project.
    static bool StatementHasToken(const std::string& statement, std::string_view token);

    // True when the operand is an element within the ranges every model
    // has; an accepted X or Y operand is rewritten with three digits (X7
    // becomes X007).
    static bool ValidateElementOperand(std::string& operand);

    // Width class of the instruction's row: 32-bit (the mnemonic is
    // upper-cased first), and real (the mnemonic is taken as it stands).
    static bool IsDoubleWordInstruction(std::string mnemonic);
    static bool IsFloatInstruction(const std::string& mnemonic);

    // True when the statement's mnemonic is one of the ten real-number
    // instructions older PLC firmware lacks (DEMOV, DEXP, DLOGE, ...).
    static bool CheckFloatOperands(const std::string& statement);

    // One operand typed into an FBD block, against an operand kind, an
    // index allowance and a width code. Element ranges follow the model line.
    bool IsOperandOfKind(std::string operand, int32_t kind, bool indexAllowed, int32_t widthCode) const;
    bool CheckOperandSyntax(std::string operand, int32_t widthCode) const;
    // One element name within the ranges of the open project's model line.
    bool IsValidElementName(std::string name) const;

    static bool IsOperandOfKind(std::string operand, int32_t kind, bool indexAllowed, int32_t widthCode,
                                bool jqxModel);
    static bool CheckOperandSyntax(std::string operand, int32_t widthCode, bool jqxModel);
    static bool IsValidElementName(std::string name, bool jqxModel);

    static bool CheckKConstant(int32_t widthCode, const std::string& text);
    static bool CheckEConstant(int32_t widthCode, const std::string& text);

    // 1 while the open project's model belongs to the JQX line. Written by
    // the window's thread when the model changes, read by worker threads.
    std::atomic<int32_t> m_bJQXModel{0};

    // --- The application shell: the project file, the editor, the frame's
    // own files and the activity that every command checks first.
    std::string m_strProgramDir;    // the program's folder, ending with '/'
    std::string m_strProjectPath;   // empty for a project never saved
    int32_t m_nEditorKind = -1;     // -1 none, 0 IL, 1 ladder, 2 SFC, 3 FBD
    int32_t m_bEditEnabled = 1;     // cleared while a password locks the program
    int32_t m_bTreeDragging = 0;    // a program item of the project tree is dragged
    int32_t m_bMonitoring = 0;
    int32_t m_bSimulating = 0;
    int32_t m_nPasswordFailures = 0;
    int32_t m_bPrintSetupDone = 0;
    int32_t m_bPrintTreeProject = 0;
    int32_t m_bPrintTreePrograms = 0;
    int32_t m_bPrintTreeComments = 0;
    std::vector<ErrorText> m_errorTexts;  // from "ERR.DAT", filled at start-up

    bool IsSimulating() const { return m_bSimulating != 0; }
    bool IsMonitoring() const { return m_bMonitoring != 0; }
    void SetMonitoring(bool monitoring) { m_bMonitoring = monitoring ? 1 : 0; }
    std::string FindErrorText(int32_t code) const { return ::FindErrorText(m_errorTexts, code); }
    // --- End of the application shell's members.

    // The project changed since it was saved, and no longer equals the
    // PLC's program.
    virtual void SetModified()
    {
        m_bModified = 1;
        m_bSyncedWithPlc = 0;
    }
    int32_t m_bModified = 0;
    int32_t m_bSyncedWithPlc = 0;

    // --- The open project: what the document, its file and its checks share.
    CQY700Doc* m_pDoc = nullptr;    // not owned; null when no project is open
    int32_t m_nModelCode = 0;       // model code of the main unit
    int32_t m_nStation = 1;         // station number; its low byte starts every request
    int32_t m_nCurProgram = -1;     // current program of the document, -1 none
    int32_t m_bBatchCompile = 0;    // a compile-all runs: editors keep their messages
    std::vector<IlError> m_errors;  // findings of the last program check
    std::vector<DeviceMemoryBlock> m_deviceBlocks;
    std::vector<ValueTableSlot> m_valueTables;
    SimulatorState m_sim;
    PrintSettings m_printSettings;
    // The project password: state 0 none, 1 set and locked, 2 set and
    // unlocked; the level is stored plus one; the flag is the password
    // dialogs' option.
    int32_t m_nProjectPasswordState = 0;
    int32_t m_nProjectPasswordLevel = 0;
    int32_t m_bProjectPasswordFlag = 1;
    std::string m_strProjectPassword = kUnsetProgramPassword;
    // What a password hides, asked by every reader of the project's content
    // (editors, lists, find, copy, export, print, the PLC write, the
    // simulator): a locked project yields none of its programs and none of
    // its own texts and values (comments, aliases, blocks, value tables,
    // title); a locked program none of its lines. The right password shows
    // everything again. The file keeps the content as it is.
    bool IsProjectLocked() const { return m_nProjectPasswordState == 1; }
    // The project is locked, or the unit (which may be null) is.
    bool IsProgramLocked(const CPlcProgram* unit) const;
    // The same for entry `index` of the open project.
    bool IsProgramLocked(int32_t index) const;
    // The project, or any program of it, is locked.
    bool IsAnyProgramLocked() const;
    // What a command that would need the hidden content says: "程序已加密!".
    static constexpr int32_t kMsgContentLocked = 62861;
    // --- End of the open project's members.

    // --- Printing.
    int32_t m_bShowPrintDialog = 0;  // the next page print shows the printer dialog
    int32_t m_bPrintCancelled = 0;   // the user cancelled the printer dialog: a batch stops
    int32_t m_bPrintComments = 0;    // the next page print (or preview) prints the comment list
    int32_t m_bPrintParameters = 0;  // ... the parameter list
    int32_t m_bPrinting = 0;         // pages are being printed; the autosave waits
    int32_t m_bViewPrinting = 0;
    std::vector<CommentPrintLine> m_commentPrintLines;
    // --- End of printing's members.

    // --- The main frame's timers, worker slot, autosave and passwords.
    // The frame's timers by id; rule n of the simulation runs on timer
    // kTimerFirstRule + n.
    enum FrameTimerId : int32_t {
        kTimerMonitor = 1,     // 100 ms: the next poll pass
        kTimerAutosave = 2,    // five minutes: the autosave copy
        kTimerSimulator = 3,   // 200 ms: the next scan
        kTimerLinkCheck = 5,   // 15 s: the link check of a modem line
        kTimerFirstRule = 100,
    };
    static constexpr int32_t kMonitorPeriodMs = 100;
    static constexpr int32_t kAutosavePeriodMs = 300000;
    static constexpr int32_t kSimulatorPeriodMs = 200;
    static constexpr int32_t kLinkCheckPeriodMs = 15000;
    // Starts (or restarts) a timer of the window with its period, and kills
    // it; a rule timer fires once. Tests record them.
    virtual void SetFrameTimer(int32_t id, int32_t periodMs) = 0;
    virtual void KillFrameTimer(int32_t id) = 0;
    // The one background worker: a poll pass or a scan at a time.
    CWorkerSlot m_worker;
    // The pass each tick of the monitor timer starts; the monitor hands it
    // over when monitoring starts, the tick drops it when monitoring ended.
    WorkerPass m_pollPass;
    // Where the poll pass hands a link failure's text: the frame turns it
    // into a queued call that stops the editor's monitoring and shows it.
    std::function<void(std::string)> m_postMonitorError;
    // Autosave and recovery: the copy of a dead instance found at start-up,
    // to be offered by the next Open dialog.
    std::string m_strAutosavePath;
    int32_t m_bRecoveredCopy = 0;
    // --- End of the timers' members.

    // --- The PLC link.
    // The link to the PLC, made by the connection dialog; its port is open
    // while m_bConnected is set. Worker threads read the framing with each
    // exchange.
    std::unique_ptr<CPlcLink> m_pLink;
    int32_t m_bConnected = 0;
    std::atomic<int32_t> m_bAsciiMode{0};  // 0 RTU, 1 ASCII
    int32_t m_bModemConnected = 0;
    int32_t m_nFoundStation = 0;           // the station the connection found
    // JQX line: the PLC password to write with the next program write, and
    // its level plus one (0 none).
    std::string m_strPlcPassword;
    int32_t m_nPlcPasswordLevel = 0;
    // The link's dialogs and the progress window of long transfers; null
    // runs no dialog and shows no progress.
    ILinkPrompts* m_pLinkPrompts = nullptr;
    ITransferProgress* m_pProgress = nullptr;
    // Makes the serial device of every new link; null takes the termios
    // port. The port list is read under this root ("/" on the machine).
    std::function<std::unique_ptr<platform::ISerialDevice>()> m_makeSerialDevice;
    std::string m_strSerialRoot = "/";
    // The parts the last PLC read chose.
    int32_t m_bReadProgram = 0;
    int32_t m_bReadParameters = 0;
    int32_t m_bReadComments = 0;
    int32_t m_bReadDocumentTable = 0;
    int32_t m_bReadDeviceMemory = 0;
    // The memory dump gathers the PLC's replies here; m_nTransferLen is
    // where the next step appends.
    std::vector<uint8_t> m_abTransferBuf;
    int32_t m_nTransferLen = 0;
    // The random bytes of the transfer sessions; null draws its own.
    std::function<uint8_t()> m_randomByte;

    // The low byte of the station number, which starts every request.
    uint8_t StationByte() const { return static_cast<uint8_t>(m_nStation & 0xFF); }
    // The open link, or null while not connected.
    CPlcLink* ConnectedLink() const { return m_bConnected != 0 ? m_pLink.get() : nullptr; }
    // The poll pass's error check: reads the PLC's error coils and the step
    // of the error found. -1 unreadable, 0 none, 1 or 2 the error kind.
    int32_t QueryPlcErrorState(int32_t& errorStep);
    // A link failure met while polling, into the modeless link window; and
    // one a command reports in a message box. Both may come from any thread.
    virtual void ShowLinkMessage(const std::string& text) = 0;
    virtual void ShowLinkError(const std::string& text) = 0;
    // A new link over the frame's device; it reads the framing from here.
    std::unique_ptr<CPlcLink> MakeLink();
    // Timer 5: the 15 s link check of a line through a modem.
    virtual void StartLinkCheckTimer(bool run) = 0;
    // The shell's prompts, for the password the document's transfers ask.
    virtual IUserPrompts* FramePrompts() const = 0;
    // --- End of the link's members.

    // --- Monitoring.
    // The worker while online monitoring runs; its passes run in the
    // frame's worker slot. The editors that monitor, by editor kind (each
    // set by its window; not owned); the current editor's is the one that
    // monitors. A failed pass's text goes to m_postMonitorError.
    std::unique_ptr<CMonitorWorker> m_pMonitorWorker;
    std::array<IMonitorClient*, 4> m_monitorClients{};
    // The graph monitor's curves, kept from one window to the next while
    // the program runs; new and loaded projects keep them, files never hold them.
    std::vector<GraphMonitorEntry> m_graphEntries;
    // The SFC window's client when the asking view is its detail pane: the
    // current editor is the SFC window, or the view shows an SFC cell's
    // ladder; null otherwise.
    IMonitorClient* SfcPaneMonitorClient(bool sfcLadder) const
    {
        return sfcLadder || m_nEditorKind == 2 ? m_monitorClients[2] : nullptr;
    }
    IMonitorClient* MonitorClient() const
    {
        return m_nEditorKind >= 0 && m_nEditorKind < 4 ? m_monitorClients[static_cast<std::size_t>(m_nEditorKind)]
                                                       : nullptr;
    }
    // The value-table windows open. A new window takes the first page no
    // window shows (a new page when every one is shown), marking it in use
    // with its own mark, and gets its index; a window stores its page's rows
    // back, leaving the flag (throws std::out_of_range beyond the pages).
    int32_t m_nValueTableWindows = 0;
    // The element monitor windows open; the connect command waits for both counts to be 0.
    int32_t m_nMonitorWindows = 0;
    std::size_t TakeValueTablePage(int32_t owner = 1);
    void StoreValueTablePage(std::size_t index, const CValueTablePage& page);
    // --- End of monitoring's members.

    // --- The simulator.
    // The working element memory: the scan, the rule actions, the element
    // set dialog and the poll pass write it, each under the memory hold
    // (platform::MemoryHold()).
    PlcMemoryImage m_plcImage;
    // What the value displays read while the simulator runs; the scan
    // publishes it at the end of every scan.
    CPlcDisplayImage m_plcDisplay;
    // Where the scan and the poll pass hand their results; the frame sets
    // it to a queued call that relays them to the active editor.
    MonitorResultSink m_postMonitorResults;
    std::vector<MonitorResult> m_monitorResults;
    // The PLC state the status pane shows (0 no error, 1 error, 2 warning)
    // and its code; in simulation the scan keeps them, online the poll pass.
    // Written by the worker, read by the window's thread.
    std::atomic<int32_t> m_nPlcErrorState{0};
    std::atomic<int32_t> m_nPlcErrorCode{0};
    // The clock of the scan's guard, the timers and the annunciators, and
    // the local time of the clock registers; null: the process's.
    platform::MonotonicClock* m_pSimClock = nullptr;
    platform::LocalTimeSource* m_pSimLocalTime = nullptr;

    platform::MonotonicClock& SimClock() const { return m_pSimClock ? *m_pSimClock : platform::ProcessClock(); }
    platform::LocalTimeSource& SimLocalTime() const
    {
        return m_pSimLocalTime ? *m_pSimLocalTime : platform::ProcessLocalTime();
    }

    // One scan: the prepared lines in RUN, then the special relays and
    // registers, the display copy and the results; holds the memory hold
    // throughout.
    void RunScan();
    // Runs one statement on the working memory: its condition, its executor,
    // the condition recorded for the line, the result applied. `line` is the
    // index of the line it stands on; jumps move it.
    int32_t ExecuteInstruction(const std::string& statement, int32_t* line);
    int32_t ExecuteStatement(const CStatement& statement, int32_t* line);
    // An executor's result as the PLC takes it: error relays and registers,
    // and the end of the run and the scan for every result that stops it.
    void ApplyExecResult(int32_t result, int32_t* line);
    static bool IsStoppingResult(int32_t result);
    // The rung condition the next statement runs with.
    int32_t CurrentCondition() const;
    // Operands and elements read from the display copy (no E form). A bit
    // group (width 1) is named by its text, "#" in front for 32 bits, and
    // number is added to its first element.
    int32_t ReadOperandValue(const std::string& operand, int32_t* value, int32_t width) const;
    int32_t ReadElementValue(const std::string& kind, int32_t number, int32_t* value, int32_t width) const;
    // Builds the prepared lines from the instruction lines of every program
    // (MATH statements expanded), their previous conditions and the label
    // and step tables.
    void PrepareSimulationLines(const std::vector<IlLine>& programLines);
    // A new run: the memory cleared outside the latched ranges (unless
    // M8033 holds it), the stacks and error relays reset, the lines of the
    // open project's programs prepared.
    void PrepareSimulation();
    void ClearUnlatchedMemory();
    // One 5 ms tick of the clock relays M8011 to M8014; any thread. The
    // scan copies them into the working memory when it starts.
    void SimulatorTickProc();
    void CopyClockRelays();
    // The simulation rules after a scan: each rule whose condition just came
    // true starts its timer through m_startRuleTimer.
    bool IsRuleDue(const SimRule& rule) const;
    void EvaluateRules();
    // Rule `rule`'s action when its timer fires: its element written under
    // the memory hold; false, writing nothing, for a rule that is gone or a
    // hold not had within `wait`.
    bool RunRuleAction(int32_t rule, std::chrono::milliseconds wait = platform::kMemoryHoldTimeout);
    // Starts (or restarts) the timer of rule `rule` with a delay. The scan
    // calls it on its own thread: the frame turns it into a queued start.
    std::function<void(int32_t rule, int32_t delayMs)> m_startRuleTimer;
    // While the simulator is on: the 5 ms clock of M8011 to M8014.
    CSimulatorClock m_simulatorTick;
    // The display copy as the ladder painter reads it.
    CSimulatorDisplay m_simulatorDisplay{*this};
    // --- End of the simulator's members.

    // --- The editors (ladder, instruction list).
    int32_t m_bHexDisplay = 0;  // watched values show in hexadecimal
    // What the ladder painter reads while monitoring and simulating: the
    // active ladder view's polled lists (set by the ladder window) and the
    // simulator's display image (set by the simulator). Not owned; null
    // while there is none.
    const ILadderMonitorLists* m_pActiveLadderLists = nullptr;
    const ISimulatorDisplay* m_pSimulatorDisplay = nullptr;
    // The monitor's element setting, opened from the ladder (set by the
    // monitor; null while there is none).
    IElementSetDialog* m_pElementSetDialog = nullptr;
    // --- End of the editors' members.
};

// The process-wide main frame state, set at start-up (and by tests); null
// when there is none.
CMainFrameState* GetMainFrameState();
void SetMainFrameState(CMainFrameState* state);
