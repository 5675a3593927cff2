// The PLC memory dump: the version and model registers, the parameters, the
// program, the comments and the device-memory table as the PLC sends them,
// gathered in the frame's transfer buffer and written to "Mem.map" in the
// per-user temp folder. Nothing of the project changes.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/ProgramBlocks.h"
#include "link/TransferProgress.h"
#include "link/TransferSteps.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

#include <algorithm>
#include <functional>

namespace {

enum DumpStringId : int32_t {
    kStrReadingProgram = 61551,
    kStrReadingComments = 61552,
    kStrReadingParameters = 61553,
    kStrReadCommentsFailed = 61539,
    kStrReadModelFailed = 62731,
    kStrBadFileSize = 62715,
    kStrReadingDevices = 62815,
    kStrDumpNotWritten = 63770,
};

constexpr std::size_t kBufferSize = 65536;
// The last four bytes of the buffer stay clear.
constexpr std::size_t kBufferRoom = kBufferSize - 4;
// The program code starts at this fixed byte offset; what is appended before it must stay below.
constexpr std::size_t kCodeOffset = 10000;
// The dump reserves one byte for each of these modules, used or not.
constexpr std::size_t kMaxModules = 60;
constexpr std::size_t kModuleRegisters = 24;
constexpr std::size_t kCommentWords = 10;
// Twelve comments of 10 words make 240 data bytes, or 245 with the frame around them, which stays
// within the 256 bytes of a Modbus RTU frame. The JQX models get half as many per read.
constexpr std::size_t kCommentsPerRead = 12;
constexpr std::size_t kCommentsPerReadJqx = 6;
constexpr std::size_t kDeviceDescriptorWords = 8;
constexpr std::size_t kMaxDeviceBlocks = 4;
// The lowest versions from which the two I/O total registers are read, for JQX and for the other
// models.
constexpr uint16_t kJqxIoTotalsVersion = 14;
constexpr uint16_t kIoTotalsVersion = 17;

// The main frame must exist; the pointer is not tested.
CMainFrameState& Frame() { return *GetMainFrameState(); }
uint8_t Station() { return Frame().StationByte(); }
bool Jqx() { return Frame().m_bJQXModel.load() != 0; }

// The frame's transfer buffer: every append is bounded by its room.
class DumpBuffer {
public:
    // Holds no data of its own. Each dump step makes a new one over the same frame, and the
    // frame's m_nTransferLen carries the position from step to step.
    explicit DumpBuffer(CMainFrameState& frame) : m_frame(frame) {}

    bool Append(const uint8_t* data, std::size_t count) {
        return Place(static_cast<std::size_t>(m_frame.m_nTransferLen), data, count, true);
    }
    bool AppendWord(uint16_t word) {
        // High byte first, as the PLC sends its words: 0x0110 becomes 01 10.
        const uint8_t bytes[2] = {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
        return Append(bytes, 2);
    }
    // Leaves `count` bytes as they are (zero) and appends behind them.
    bool Skip(std::size_t count) {
        const std::size_t end = static_cast<std::size_t>(m_frame.m_nTransferLen) + count;
        if (end > kBufferRoom) {
            return false;
        }
        m_frame.m_nTransferLen = static_cast<int32_t>(end);
        return true;
    }
    // Bytes at a fixed offset; with `advance` the length moves behind them.
    bool Place(std::size_t offset, const uint8_t* data, std::size_t count, bool advance) {
        // The buffer must already have its full size, which OnDumpPlcMemory sees to, and the last
        // usable byte is 65531. A refused write changes neither the bytes nor the length.
        if (offset + count > kBufferRoom || m_frame.m_abTransferBuf.size() < kBufferSize) {
            return false;
        }
        std::copy(data, data + count, m_frame.m_abTransferBuf.begin() + static_cast<std::ptrdiff_t>(offset));
        if (advance) {
            m_frame.m_nTransferLen = static_cast<int32_t>(offset + count);
        }
        return true;
    }
    void SetLength(std::size_t length) { m_frame.m_nTransferLen = static_cast<int32_t>(std::min(length, kBufferRoom)); }

private:
    CMainFrameState& m_frame;
};

// One reading step's exchanges: each must be answered with its function;
// the first failure is shown once and ends the step.
class DumpReader {
public:
    using Show = std::function<void(const std::string&)>;
    // Keeps a reference to the caller's status string, so the text of the latest failure is also
    // left there.
    DumpReader(CPlcLink& link, std::string& status, Show show)
        : m_link(link), m_status(status), m_show(std::move(show)) {}

    bool Read(const PlcFrame& request, std::size_t replyLength, uint8_t function, TransferReply& reply) {
        // Set beforehand so that there is a text to show even if the exchange fails without giving
        // one.
        m_status = LoadLinkString(kStrLinkError);
        if (ExchangeFor(m_link, request, replyLength, function, m_status, &reply)) {
            return true;
        }
        m_show(m_status);
        return false;
    }
    bool ReadSystem(uint16_t address, std::size_t words, TransferReply& reply) {
        // A reply is 3 leading bytes, two bytes per word and 2 CRC bytes: 10 words make 25.
        return Read(BuildReadSystemFrame(Station(), address, static_cast<uint16_t>(words)), 5 + 2 * words,
                    kFnReadSystem, reply);
    }
    bool ReadRegisters(uint16_t address, std::size_t count, TransferReply& reply) {
        return Read(BuildReadRegistersFrame(Station(), address, static_cast<uint16_t>(count)), 5 + 2 * count,
                    kFnReadRegisters, reply);
    }
    // Ends the step with a text of its own.
    bool Fail(int32_t textId) {
        m_show(LoadLinkString(textId));
        return false;
    }

private:
    CPlcLink& m_link;
    std::string& m_status;
    Show m_show;
};

// One system word read and appended as it came; its value, or nothing
// after the failure was shown.
std::optional<uint16_t> DumpWord(DumpReader& reader, DumpBuffer& buffer, uint16_t address) {
    TransferReply reply;
    // The data begin at byte 3, behind station, function and byte count.
    if (!reader.ReadSystem(address, 1, reply) || !buffer.Append(reply.data() + 3, 2)) {
        return std::nullopt;
    }
    return reply.Word(0);
}

bool IsAnalogModule(uint8_t kind) { return kind == 6 || kind == 8 || kind >= 30; }

} // namespace

// --- The reading steps --------------------------------------------------------------------------

CPlcLink* CQY700Doc::BeginDumpStep(UnlockRule rule, bool keepPassword) {
    // Gives a step its link, unlocked, or null once the reason has been shown.
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(rule, kStrReadFailed, keepPassword) == 0) {
        ShowMessage(m_strLinkStatus);
        return nullptr;
    }
    return link;
}

// Appends 136 bytes when every read succeeds: the comment capacity (2), the latch ranges (20), the
// module count (2), the module kinds (60), the module registers (48) and the I/O totals (4). A
// failed read ends the step where it stands, and the bytes appended so far remain.
void CQY700Doc::DumpPlcParameters() {
    CPlcLink* link = BeginDumpStep(UnlockRule::AnyLevel, true);
    if (link == nullptr) {
        return;
    }
    const ProgressHide hide;
    FrameProgress().Begin(3, kStrReadingParameters);
    DumpBuffer buffer(Frame());
    DumpReader reader(*link, m_strLinkStatus, [this](const std::string& text) { ShowMessage(text); });
    TransferReply reply;
    if (!DumpWord(reader, buffer, kWordCommentCapacity)) {
        return;
    }
    FrameProgress().SetPosition(1);
    if (!reader.ReadSystem(kWordLatchRanges, 10, reply) || !buffer.Append(reply.data() + 3, 20)) {
        return;
    }
    FrameProgress().SetPosition(2);
    // The 32 words hold the module count and, behind it, one kind byte per module. Only the count
    // is appended here; the kinds follow in a field of their own.
    if (!reader.ReadSystem(kWordModules, 32, reply) || !buffer.Append(reply.data() + 3, 2)) {
        return;
    }
    const std::size_t modules = reply.Word(0);
    uint8_t kinds[kMaxModules] = {};
    bool analog = false;
    // A count above 60 is taken as no modules at all: the kinds stay zero, while the count itself
    // is already in the buffer as the PLC sent it. The kinds start at byte 5, behind the 3 leading
    // bytes and the count word.
    if (modules <= kMaxModules) {
        std::copy(reply.bytes.begin() + 5, reply.bytes.begin() + 5 + static_cast<std::ptrdiff_t>(modules), kinds);
        analog = std::any_of(kinds, kinds + modules, IsAnalogModule);
    }
    // Written at full length whatever the count, so that the fields behind it keep their places.
    if (!buffer.Append(kinds, sizeof kinds)) {
        return;
    }
    FrameProgress().SetPosition(3);
    if (!reader.ReadRegisters(kRegModuleBlock, kModuleRegisters, reply)) {
        return;
    }
    // The first five registers go high byte first, the rest low byte first.
    uint8_t registers[2 * kModuleRegisters];
    for (std::size_t k = 0; k < kModuleRegisters; ++k) {
        const uint16_t word = reply.Word(k);
        // A word 0x1234 is stored as 12 34 for k = 4 and as 34 12 for k = 5.
        registers[2 * k] = static_cast<uint8_t>(k < 5 ? word >> 8 : word);
        registers[2 * k + 1] = static_cast<uint8_t>(k < 5 ? word : word >> 8);
    }
    if (!buffer.Append(registers, sizeof registers)) {
        return;
    }
    if (!analog && !reader.Read(BuildReadBitsFrame(Station(), kCoilAnalogFlags, 2), 6, kFnReadCoils, reply)) {
        return;
    }
    if (!reader.ReadRegisters(kRegVersion, 1, reply)) {
        return;
    }
    const uint16_t version = reply.Word(0);
    if (version < (Jqx() ? kJqxIoTotalsVersion : kIoTotalsVersion)) {
        // An older PLC is not asked for the totals. Four zero bytes hold their place, so the next
        // step starts at the same offset either way.
        buffer.Skip(4);
        return;
    }
    if (reader.ReadRegisters(kRegIoTotals, 2, reply)) {
        buffer.Append(reply.data() + 3, 4);
    }
}

// Dumps the program block by block inside a read session. Each block leaves 8 bytes in the running
// part of the buffer, 2 from its descriptor and a record of 6, while its code goes to the area
// from byte 10000 on.
void CQY700Doc::DumpPlcProgram() {
    CPlcLink* link = BeginDumpStep(UnlockRule::AnyLevel, false);
    if (link == nullptr) {
        return;
    }
    DumpBuffer buffer(Frame());
    DumpReader reader(*link, m_strLinkStatus, [this](const std::string& text) { ShowMessage(text); });
    const std::optional<uint16_t> countWord = DumpWord(reader, buffer, kWordBlockCount);
    if (!countWord) {
        return;
    }
    int32_t count = BlockCountOfWord(*countWord);
    if (const int32_t refusal = BlockCountRefusal(count); refusal != 0) {
        ShowMessage(LoadLinkString(refusal));
        // A refused count is reported, but the dump goes on with a single block.
        count = 1;
    }
    const ProgressHide hide;
    // Each block counts as 1000 units of progress.
    FrameProgress().Begin(1000 * count, kStrReadingProgram);
    PlcFrame start;
    const int32_t session = BuildSessionStart(start, true);
    if (session < 0) {
        ShowMessage(m_strLinkStatus);
        return;
    }
    TransferReply reply;
    if (!reader.Read(start, 5, kFnSessionStart, reply)) {
        return;
    }
    const std::size_t piece = Jqx() ? kReadPieceWordsJqx : kReadPieceWords;
    // Counts in words over all blocks: the place where the next block's code starts in the PLC's
    // program, and at twice the value in the code area.
    std::size_t offset = 0;
    std::vector<uint8_t> code;
    for (int32_t i = 0; i < count; ++i) {
        m_strLinkStatus = LoadLinkString(kStrLinkError);
        const std::optional<PlcBlockDescriptor> descriptor =
            ReadBlockDescriptor(*link, Station(), static_cast<std::size_t>(i), m_strLinkStatus);
        if (!descriptor) {
            ShowMessage(m_strLinkStatus);
            return;
        }
        const std::size_t steps = descriptor->Steps();
        if (!buffer.Append(descriptor->bytes.data() + 1, 2)) {
            return;
        }
        // Checked before any code of the block is read: it may not exceed the program capacity,
        // nor may the blocks together exceed the PLC image.
        if (static_cast<int64_t>(steps) > m_nProgramCapacity || offset + steps > kPlcImageWords) {
            ShowMessage(LoadLinkString(kStrBadFileSize));
            return;
        }
        // The record: the password marker, two flag bits, and no password.
        const uint8_t flags = descriptor->Flags();
        // Bit 0x40 marks a password and also decides which two bits are kept. Flags of 0x60 give
        // the bytes 1 and 2, taken from bits 4 and 5; flags of 0x02 give 0 and 2, from the lowest
        // two.
        const bool password = (flags & 0x40) != 0;
        const uint8_t record[6] = {static_cast<uint8_t>(password ? 1 : 0),
                                   static_cast<uint8_t>(password ? (flags >> 4) & 3 : flags & 3), 0, 0, 0, 0};
        if (!buffer.Append(record, sizeof record)) {
            return;
        }
        code.clear();
        // The code is placed without moving the length, so the next block's record still lands
        // right behind this one's. After a first block of 300 steps, the second one's code starts
        // at 10000 + 600 = 10600.
        if (!ReadBlockCode(*link, Station(), offset, steps, piece, static_cast<uint8_t>(session), code,
                           m_strLinkStatus) ||
            !buffer.Place(kCodeOffset + 2 * offset, code.data(), code.size(), false)) {
            ShowMessage(m_strLinkStatus);
            return;
        }
        offset += steps;
        FrameProgress().SetPosition(1000 * (i + 1));
    }
    // Moves the length behind the code, so that the next step appends there. Blocks of 300 and 200
    // steps give 10000 + 1000 = 11000.
    buffer.SetLength(kCodeOffset + 2 * offset);
    m_strLinkStatus = LoadLinkString(kStrLinkError);
    if (!ExchangeFor(*link, BuildSessionEndFrame(Station(), 0xFF00), 8, kFnSessionEnd, m_strLinkStatus)) {
        ShowMessage(LoadLinkString(kStrLinkError));
    }
}

void CQY700Doc::DumpPlcComments() {
    CPlcLink* link = BeginDumpStep(UnlockRule::AnyLevel, false);
    if (link == nullptr) {
        return;
    }
    DumpBuffer buffer(Frame());
    DumpReader reader(*link, m_strLinkStatus, [this](const std::string& text) { ShowMessage(text); });
    const std::optional<uint16_t> countWord = DumpWord(reader, buffer, kWordCommentCount);
    if (!countWord) {
        return;
    }
    // On a JQX model 0xFFFF stands for no comments. The buffer keeps the word as it was read.
    const std::size_t count = Jqx() && *countWord == 0xFFFF ? 0 : *countWord;
    const ProgressHide hide;
    FrameProgress().Begin(static_cast<int32_t>(count), kStrReadingComments);
    const std::optional<uint16_t> capacity = DumpWord(reader, buffer, kWordCommentCapacity);
    if (!capacity) {
        return;
    }
    // The comments take up the end of the program memory, so their first word is the program
    // capacity less the comment capacity: 8000 and 500 would give 7500.
    const std::size_t first = static_cast<uint16_t>(m_nProgramCapacity - *capacity);
    // The comments must fit the buffer and the PLC's word space.
    if (static_cast<std::size_t>(Frame().m_nTransferLen) + 2 * kCommentWords * count > kBufferRoom ||
        kWordProgramMemory + first + kCommentWords * count > 0x10000) {
        // Refused as a whole before the first read, rather than cut off in the middle. Each
        // comment needs 20 bytes of buffer.
        reader.Fail(kStrReadCommentsFailed);
        return;
    }
    const std::size_t perRead = Jqx() ? kCommentsPerReadJqx : kCommentsPerRead;
    TransferReply reply;
    for (std::size_t done = 0; done < count;) {
        // The last read takes what is left: 30 comments are read as 12, 12 and 6.
        const std::size_t comments = std::min(perRead, count - done);
        const auto address = static_cast<uint16_t>(kWordProgramMemory + first + kCommentWords * done);
        if (!reader.ReadSystem(address, kCommentWords * comments, reply) ||
            !buffer.Append(reply.data() + 3, 2 * kCommentWords * comments)) {
            return;
        }
        done += comments;
        FrameProgress().SetPosition(static_cast<int32_t>(done));
    }
}

void CQY700Doc::DumpPlcDocuments() {
    // Read as the document dialog reads them; the file keeps none of them.
    const std::vector<std::string> table = m_documentTable;
    // The project's own table, copied above, is put back below after a failure as well as after a
    // success.
    if (ReadDocumentFromPlc() == 0) {
        ShowMessage(m_strLinkStatus);
    }
    FrameProgress().End();
    m_documentTable = table;
}

void CQY700Doc::DumpPlcDeviceTable() {
    CPlcLink* link = BeginDumpStep(UnlockRule::AnyLevel, false);
    if (link == nullptr) {
        return;
    }
    DumpBuffer buffer(Frame());
    DumpReader reader(*link, m_strLinkStatus, [this](const std::string& text) { ShowMessage(text); });
    const std::optional<uint16_t> countWord = DumpWord(reader, buffer, kWordDeviceBlockCount);
    if (!countWord) {
        return;
    }
    // More than four blocks is taken as none, so that an implausible count leads to no reads.
    const std::size_t count = *countWord > kMaxDeviceBlocks ? 0 : *countWord;
    const ProgressHide hide;
    FrameProgress().Begin(static_cast<int32_t>(count), kStrReadingDevices);
    TransferReply reply;
    for (std::size_t k = 0; k < count; ++k) {
        const auto address = static_cast<uint16_t>(kWordDeviceBlocks + kDeviceDescriptorWords * k);
        // The whole descriptor of 8 words is read, but only its first 5 bytes are kept; four
        // blocks add 20 bytes.
        if (!reader.ReadSystem(address, kDeviceDescriptorWords, reply) || !buffer.Append(reply.data() + 3, 5)) {
            return;
        }
        FrameProgress().SetPosition(static_cast<int32_t>(k) + 1);
    }
}

// --- The command -----------------------------------------------------------------------------------

void CMainFrameCore::OnDumpPlcMemory() {
    // Reads the version and model first and gives up if either fails, since nothing has been
    // written yet. The steps then fill the buffer one after the other, and the result is written
    // in one go.
    CPlcLink* link = ConnectedLink();
    if (link == nullptr || m_pDoc == nullptr) {
        ShowMessageById(kStrNotConnected);
        return;
    }
    // Zeroed for each dump, because skipped bytes and the gap before the code are never written.
    // It must be done before the first append, which needs the full size.
    m_abTransferBuf.assign(kBufferSize, 0);
    m_nTransferLen = 0;
    DumpBuffer buffer(*this);
    std::string status;
    const std::optional<uint16_t> version = ReadRegisterWord(*link, StationByte(), kRegVersion, status);
    if (!version) {
        ShowMessage(status.empty() ? LoadLinkString(kStrLinkError) : status);
        return;
    }
    status.clear();
    const std::optional<uint16_t> model = ReadRegisterWord(*link, StationByte(), kRegModel, status);
    if (!model) {
        ShowMessage(status.empty() ? LoadLinkString(kStrReadModelFailed) : status);
        return;
    }
    // The file opens with these four bytes, the version and then the model.
    buffer.AppendWord(*version);
    buffer.AppendWord(*model);

    // A step that fails says so and the next one runs all the same.
    m_pDoc->DumpPlcParameters();
    // The order of the calls is the order in the file: each step appends from the length the one
    // before left.
    m_pDoc->DumpPlcProgram();
    m_pDoc->DumpPlcComments();
    m_pDoc->DumpPlcDocuments();
    m_pDoc->DumpPlcDeviceTable();

    const std::string folder = platform::UserSubfolder("temp");
    const std::string path = folder + "Mem.map";
    // A view of the frame's buffer, not a copy, so the buffer must stay unchanged until the file
    // is written. It covers the filled length only.
    const std::string_view bytes(reinterpret_cast<const char*>(m_abTransferBuf.data()),
                                 static_cast<std::size_t>(m_nTransferLen));
    // An empty folder name means there is no place to write; it is reported in the same way as a
    // failed write.
    if (folder.empty() || !platform::ReplaceFile(path, bytes)) {
        ShowMessage(platform::Format(LoadLinkString(kStrDumpNotWritten).c_str(), path.c_str()));
        return;
    }
    // Tells that the file was written. Steps that failed on the way have already shown their own
    // messages.
    ShowMessage("OK");
}
