// Sync update: the project's program proven equal to the PLC's by reading
// the PLC's program back, each compile then writing its edited steps in
// place, and the PLC's program saved to flash when the mode ends.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "link/LinkPrompts.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/ProgramBlocks.h"
#include "link/SyncUpdate.h"
#include "link/TransferProgress.h"
#include "link/TransferSteps.h"
#include "platform/Numbers.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

enum SyncStringId : int32_t {
    kStrDecodeFailed = 61493,
    kStrStop = 61500,
    kStrCannotStop = 61520,
    kStrReadProgramFailed = 61538,
    kStrWritingProgram = 61547,
    kStrCompareFirst = 61582,
    kStrProjectsDiffer = 61583,
    kStrSyncFailed = 61587,
    kStrOverCapacity = 61590,
    kStrWriteDone = 61689,
    kStrVersionPrefix = 62770,
    kStrInstructionUnavailable = 62772,
    kStrStopForFlash = 62803,
    kStrFlashFailed = 62804,
    kStrAsciiSyncTooLong = 63769,
};

constexpr int32_t kPaneRun = 3;
constexpr int32_t kPaneVersion = 4;
// The version register holds ten times the version shown, so 12 is 1.2. With a lower one,
// SaveProgramToFlash shows the version and goes no further.
constexpr uint16_t kFlashVersion = 12;
// Function 105 is carried whole in one ASCII exchange: 2 * (2n + 11) + 1
// characters at most 100.
constexpr int32_t kAsciiSyncMaxSteps = 19;

CMainFrameState& Frame() { return *GetMainFrameState(); }
uint8_t Station() { return Frame().StationByte(); }

} // namespace

bool SameProgramLines(const IlLines& plc, const IlLines& project) {
    // The sizes are compared first because this form of std::equal takes its length from plc alone
    // and would run past the end of a shorter project.
    return plc.size() == project.size() &&
           std::equal(plc.begin(), plc.end(), project.begin(), [](const IlLine& a, const IlLine& b) {
               return a.steps == b.steps && TrimWhiteSpace(a.text) == TrimWhiteSpace(b.text);
           });
}

// --- The compare ------------------------------------------------------------------------------

int32_t CQY700Doc::CompareProgramWithPlc(IlLines& lines, int32_t& blockFlag) {
    // Reads the PLC's blocks in order and appends their decoded lines to one list; OnSyncUpdate
    // does the comparing. The block sizes stay behind in m_anPlcProgramLengths, where
    // WriteProgramInPlace takes them as the sizes before its write.
    blockFlag = 0;
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr) {
        ShowMessage(m_strLinkStatus);
        return 0;
    }
    // Cleared before the read, so blocks that are not reached, or that the PLC does not have,
    // count as 0 steps and not as sizes from an earlier read.
    m_anPlcProgramLengths.fill(0);
    const ProgressHide hide;
    int32_t count = 0;
    const int32_t session = StartProgramRead(*link, count);
    if (session < 0) {
        return 0;
    }
    ITransferProgress& progress = FrameProgress();

    const std::size_t piece = Frame().m_bJQXModel.load() != 0 ? kReadPieceWordsJqx : kReadPieceWords;
    // The blocks lie back to back, so a block's offset is the sum of the sizes before it: after
    // blocks of 100 and 50 steps the third starts at 150.
    std::size_t offset = 0;
    std::vector<uint8_t> code;
    for (int32_t i = 0; i < count; ++i) {
        const std::optional<PlcBlockDescriptor> descriptor =
            ReadBlockDescriptor(*link, Station(), static_cast<std::size_t>(i), m_strLinkStatus);
        if (!descriptor) {
            return 0;
        }
        const std::size_t steps = descriptor->Steps();
        m_anPlcProgramLengths[static_cast<std::size_t>(i)] = static_cast<int32_t>(steps);
        // Both low flag bits must be set; one such block is enough, and later blocks do not clear
        // blockFlag again.
        if ((descriptor->Flags() & 3) == 3) {
            blockFlag = 1;
        }
        progress.SetPosition(1000 * i + 50);
        // All blocks together fit the PLC's 32 KiB program memory.
        if (offset + steps > kPlcImageWords) {
            m_strLinkStatus = LoadLinkString(kStrReadProgramFailed);
            return 0;
        }
        code.clear();
        const auto onPiece = [&](std::size_t done, std::size_t pieces) {
            // A block is worth 1000 units: 50 for its descriptor and 950 shared by the pieces of
            // its code. In the second block, one piece of two gives 1000 + 50 + 475 = 1525.
            progress.SetPosition(1000 * i + 50 + static_cast<int32_t>(done * 950 / pieces));
        };
        if (!ReadBlockCode(*link, Station(), offset, steps, piece, static_cast<uint8_t>(session), code,
                           m_strLinkStatus, onPiece)) {
            return 0;
        }
        if (!DecodeBlockCode(code.data(), steps, lines)) {
            m_strLinkStatus = LoadLinkString(kStrDecodeFailed);
            return 0;
        }
        // MATH blocks read back as their statements, as the project holds them.
        CBooleanProgram scratch;
        // The whole list, earlier blocks included, moves into scratch and back, which avoids
        // copying it once per block.
        scratch.m_lines = std::move(lines);
        scratch.FoldMathBlocks();
        lines = std::move(scratch.m_lines);
        offset += steps;
        progress.SetPosition(1000 * (i + 1));
    }
    // A full list is not yet success: if the PLC does not confirm the end of the session, the
    // result is 0 and the caller drops the lines.
    return ExchangeFor(*link, BuildSessionEndFrame(Station(), 0xFF00), 8, kFnSessionEnd, m_strLinkStatus) ? 1 : 0;
}

// --- The in-place write -------------------------------------------------------------------------

int32_t CQY700Doc::WriteProgramInPlace(const PlcInPlaceWrite& plan) {
    // Works in a fixed order: check the plan, encode it, enlarge the table entry if the program
    // grows, open a session, send the code, close the session. A step that fails ends the method
    // with 0, and the stored size stays as it was.
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr) {
        return 0;
    }
    m_strLinkStatus = LoadLinkString(kStrSyncFailed);
    const int32_t program = m_nCurProgram;
    // These limits keep the later casts exact and the write in its place: nReplaced travels as one
    // byte, so 255 is its top, and the span must end at or before the block headers.
    if (program < 0 || program >= static_cast<int32_t>(m_anPlcProgramLengths.size()) || plan.nSent < 1 ||
        plan.nSent > kSyncMaxSteps || plan.nReplaced < 0 || plan.nReplaced > 0xFF ||
        plan.nAddress < kWordProgramMemory || plan.nAddress + static_cast<uint32_t>(plan.nSent) > kWordBlockHeaders) {
        return 0;
    }
    const int32_t oldSize = m_anPlcProgramLengths[static_cast<std::size_t>(program)];
    const int32_t growth = plan.nNewTableSize - oldSize;
    // The steps sent must be the steps replaced plus the growth. If a program goes from 100 to 103
    // steps and 5 are replaced, exactly 8 must be sent. The old size comes from the last compare
    // or write, so one of them must have set it.
    if (plan.nReplaced + growth != plan.nSent) {
        return 0;
    }
    // A function-105 frame is never split: in ASCII one exchange must carry it.
    if (link->IsAsciiMode() && plan.nSent > kAsciiSyncMaxSteps) {
        m_strLinkStatus = LoadLinkString(kStrAsciiSyncTooLong);
        return 0;
    }

    // The code first, so that nothing goes out for a span that cannot be written.
    IlLines lines;
    for (const std::string& statement : plan.statements) {
        lines.push_back(IlLine{0, kIlInstruction, statement, 0});
    }
    std::vector<uint8_t> code;
    int32_t position = 0;
    const int32_t encoded = EncodeProgramToCode(lines, code, position);
    // What position means depends on the result: on 0 it is the index of the line that could not
    // be encoded, and on success it is the number of steps produced.
    if (encoded == 0) {
        m_strLinkStatus =
            platform::Format(LoadLinkString(kStrInstructionUnavailable).c_str(), lines[static_cast<std::size_t>(position)].text.c_str());
        return 0;
    }
    if (encoded < 0) {
        m_strLinkStatus = LoadLinkString(kStrOverCapacity);
        return 0;
    }
    // The write frame takes nSent steps from the code buffer, so the encoder must have produced
    // just that many.
    if (position != plan.nSent) {
        m_strLinkStatus = LoadLinkString(kStrSyncFailed);
        return 0;
    }

    ITransferProgress& progress = FrameProgress();
    const ProgressHide hide;
    progress.Begin(5, kStrWritingProgram);
    // The general text is set again before each exchange, so a failure that leaves the status
    // alone does not report a text from an earlier step.
    const auto exchange = [&](const PlcFrame& request, std::size_t replyLength, uint8_t function,
                              TransferReply* reply = nullptr) {
        m_strLinkStatus = LoadLinkString(kStrSyncFailed);
        return ExchangeFor(*link, request, replyLength, function, m_strLinkStatus, reply);
    };
    if (growth > 0) {
        // The program's table entry takes its new size.
        const uint16_t entry = static_cast<uint16_t>(kWordBlockHeaders + 16 * program);
        // A table entry is 16 words, so program 2 starts 32 words after the first. The entry is
        // read, changed and written back whole, which keeps its other fields.
        TransferReply reply;
        if (!exchange(BuildReadSystemFrame(Station(), entry, 16), 37, kFnReadSystem, &reply)) {
            return 0;
        }
        progress.SetPosition(1);
        // The reply is 37 bytes: 3 before the data, the entry's 32 bytes, and 2 after it.
        std::vector<uint8_t> bytes(reply.bytes.begin() + 3, reply.bytes.begin() + 35);
        // The size goes in high byte first: 300 steps are 0x012C, so bytes 1 and 2 become 0x01 and
        // 0x2C.
        bytes[1] = static_cast<uint8_t>(plan.nNewTableSize >> 8);
        bytes[2] = static_cast<uint8_t>(plan.nNewTableSize);
        if (!exchange(BuildWriteBlockFrame(Station(), entry, bytes.data(), 16), 8, kFnWriteSystem)) {
            return 0;
        }
        progress.SetPosition(2);
    }
    PlcFrame start;
    const int32_t session = BuildSessionStart(start, false);
    // A negative session number means that no start frame could be built, so it is tested before
    // anything is sent.
    if (session < 0 || !exchange(start, 5, kFnSessionStart)) {
        return 0;
    }
    progress.SetPosition(3);
    // The code goes out XORed with the low byte of the session number: with 0x0F, 0x12 becomes
    // 0x1D. This must happen once, after the number is known and before the frame copies the
    // bytes.
    for (uint8_t& byte : code) {
        byte ^= static_cast<uint8_t>(session);
    }
    const PlcFrame write = BuildWriteDocumentFrame(Station(), static_cast<uint16_t>(plan.nAddress),
                                                   static_cast<uint8_t>(plan.nReplaced), code.data(),
                                                   static_cast<std::size_t>(plan.nSent));
    if (!exchange(write, 10, kFnWriteInPlace)) {
        return 0;
    }
    progress.SetPosition(4);
    if (!exchange(BuildSessionEndFrame(Station(), 0xFF00), 8, kFnSessionEnd)) {
        return 0;
    }
    progress.SetPosition(5);
    // The program's size counts only once its code is in the PLC.
    m_anPlcProgramLengths[static_cast<std::size_t>(program)] = plan.nNewTableSize;
    return 1;
}

// --- The frame's commands ----------------------------------------------------------------------

bool CMainFrameCore::OnUpdateSyncUpdate() const {
    // More than a query: when the command is not available, for example after the link drops or a
    // program that is not a ladder becomes current, it also ends sync mode, without going through
    // SaveProgramToFlash.
    const bool enabled = m_pDoc != nullptr && m_bConnected != 0 && m_bJQXModel.load() == 0 &&
                         CurrentProgramType() == kProgramLadder;
    if (!enabled && m_pDoc != nullptr) {
        m_pDoc->m_bSyncUpdate = 0;
    }
    return enabled;
}

// One command for both directions. With the mode on, it ends it through SaveProgramToFlash. With
// the mode off, it stays on only if the PLC's program equals the project's, or if the user lets
// the PLC's program be read in its place.
void CMainFrameCore::OnSyncUpdate() {
    if (m_pDoc == nullptr) {
        return;
    }
    CQY700Doc& doc = *m_pDoc;
    // Either way the PLC must take this project's password first.
    if (doc.UnlockPlc(UnlockRule::AnyLevel, kStrReadFailed) == 0) {
        doc.m_bSyncUpdate = 0;
        ShowMessage(doc.m_strLinkStatus);
        return;
    }
    if (doc.m_bSyncUpdate != 0) {
        SaveProgramToFlash();
        return;
    }
    if (m_pLinkPrompts != nullptr && !m_pLinkPrompts->ShowAppInstructionList()) {
        return;
    }
    doc.m_bSyncUpdate = 1;
    // Without prompts the answer counts as no; this also lets the later question use m_pPrompts
    // without testing it again.
    if (m_pPrompts == nullptr ||
        m_pPrompts->AskYesNoCancel(LoadLinkString(kStrCompareFirst), {}) != PromptAnswer::Yes) {
        doc.m_bSyncUpdate = 0;
        return;
    }
    IlLines plcLines;
    int32_t blockFlag = 0;
    if (doc.CompareProgramWithPlc(plcLines, blockFlag) == 0) {
        doc.m_bSyncUpdate = 0;
        ShowMessage(doc.m_strLinkStatus);
        return;
    }
    // The comparison below uses the units' instruction lines, so a project that does not compile
    // cannot enter the mode.
    doc.OnCompileAll();
    if (doc.m_bAllCompiled == 0) {
        doc.m_bSyncUpdate = 0;
        return;
    }
    IlLines projectLines;
    // The programs are joined in project order into one list, since the PLC's blocks were also
    // decoded into one. Entries without a unit add nothing, and lines of other kinds are left out
    // because they would upset the line count.
    for (const ProgramEntry& entry : doc.m_programs) {
        if (!entry.pUnit) {
            continue;
        }
        std::copy_if(entry.pUnit->m_lines.begin(), entry.pUnit->m_lines.end(), std::back_inserter(projectLines),
                     [](const IlLine& line) { return line.kind == kIlInstruction; });
    }
    // The mode flag is already 1 here, so returning leaves sync mode on.
    if (SameProgramLines(plcLines, projectLines)) {
        return;
    }
    if (m_pPrompts->AskYesNoCancel(LoadLinkString(kStrProjectsDiffer), {}) != PromptAnswer::Yes) {
        doc.m_bSyncUpdate = 0;
        return;
    }
    // The read may bring a new document; the block sizes the compare found
    // are the PLC's all the same.
    const std::array<int32_t, 8> lengths = doc.m_anPlcProgramLengths;
    // After this call doc may refer to a document that is gone, so the code below goes through
    // m_pDoc and tests it for null.
    if (ReadFromPlc() == 0 || m_pDoc == nullptr) {
        if (m_pDoc != nullptr) {
            m_pDoc->m_bSyncUpdate = 0;
        }
        return;
    }
    m_pDoc->m_anPlcProgramLengths = lengths;
    m_pDoc->m_bSyncUpdate = 1;
}

bool CMainFrameCore::SendSyncUpdate(const PlcInPlaceWrite& plan) {
    if (m_pDoc == nullptr) {
        return false;
    }
    if (m_pDoc->WriteProgramInPlace(plan) == 0) {
        // The PLC's program is no longer known to be the project's; the
        // caller shows why.
        m_pDoc->m_bSyncUpdate = 0;
        return false;
    }
    ShowMessageById(kStrWriteDone);
    return true;
}

void CMainFrameCore::SaveProgramToFlash() {
    if (m_pDoc == nullptr) {
        return;
    }
    // Cleared first, so the mode ends even if the link is gone, the version is too low or the user
    // declines to stop the PLC.
    m_pDoc->m_bSyncUpdate = 0;
    CPlcLink* link = ConnectedLink();
    if (link == nullptr) {
        return;
    }
    std::string status;
    const std::optional<uint16_t> version = ReadRegisterWord(*link, StationByte(), kRegVersion, status);
    if (!version) {
        ShowMessage(status.empty() ? LoadLinkString(kStrLinkError) : status);
        return;
    }
    SetStatusText(kPaneVersion, LoadLinkString(kStrVersionPrefix) + std::to_string(*version / 10) + "." +
                                    std::to_string(*version % 10));
    if (*version < kFlashVersion || m_pPrompts == nullptr ||
        m_pPrompts->AskYesNoCancel(LoadLinkString(kStrStopForFlash), {}) != PromptAnswer::Yes) {
        return;
    }
    const PlcFrame stop = BuildRunStopFrame(StationByte(), 'S', 'T');
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link->CommandSend(stop, reply, 8);
    if (result != kLinkOk) {
        ShowMessage(LoadLinkString(TransferResultTextId(result)));
        return;
    }
    // A confirmed stop repeats bytes 1 to 5 of the request; the first byte and those after the
    // fifth are not compared. The copy to flash starts only once this matches.
    if (!std::equal(stop.begin() + 1, stop.begin() + 6, reply + 1)) {
        ShowMessage(LoadLinkString(kStrCannotStop));
        return;
    }
    SetStatusText(kPaneRun, LoadLinkString(kStrStop));
    if (const int32_t copied = CopyProgramToFlash(*link, StationByte()); copied != kLinkOk) {
        ShowMessage(FailureWithCause(kStrFlashFailed, copied));
    }
}
