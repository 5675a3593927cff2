/*
 * Turns the editor's request texts into PLC reads and the replies into named values. The setters
 * sort the texts into lists, and RunPollPass works on a copy of them, so the memory hold is not
 * kept during the slow exchanges. ReadPass gathers coils, registers, 32-bit values and then
 * statements in m_results; statements come last because they look up their index values there. The
 * element reads go through Transact, which checks the reply and reports a failure. Values reach
 * the memory image and the sink after a complete pass that was not stopped.
 */
#include "monitor/MonitorWorker.h"

#include "app/MainFrameState.h"
#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"
#include "platform/TimedLock.h"
#include "simulator/PlcSimulator.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

using namespace pollmap;

namespace {

// Eight groups of four coils fill the 32 bits of a result value.
constexpr int32_t kMaxBitGroups = 8;

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// The number of an operand's digits: hexadecimal after H, octal after X
// and Y, decimal otherwise; -1 when they are not such digits.
int32_t OperandNumber(const std::string& token)
{
    // The token must hold at least its letter. H1F gives 31, X17 gives 15 and D17 gives 17.
    const std::string_view digits = std::string_view(token).substr(1);
    if (token[0] == 'H') {
        int64_t value = 0;
        for (const char c : digits) {
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            // The sum is kept in 64 bits and tested after each digit, so it leaves the loop before
            // it could overflow itself.
            if (d < 0 || (value = value * 16 + d) > std::numeric_limits<int32_t>::max()) {
                return -1;
            }
        }
        return digits.empty() ? -1 : static_cast<int32_t>(value);
    }
    if (token[0] == 'X' || token[0] == 'Y') {
        const bool octal = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; });
        return octal ? ParseOctal(digits) : -1;
    }
    return ParseDecimal(digits);
}

int32_t TextIdOfResult(int32_t result)
{
    // Results other than these three give 0, which Transact takes as no link failure before it
    // checks the reply's header.
    switch (result) {
    case kLinkCrcError: return kStrModbusCrcError;
    case kLinkTimeout: return kStrTimeout;
    case kLinkError: return kStrModbusLinkError;
    default: return 0;
    }
}

std::size_t ExpectedDataBytes(uint8_t function, int32_t count)
{
    // Coils are packed eight to a byte and rounded up, registers take two bytes: 12 coils fill 2
    // bytes, 12 registers 24.
    return function == kFnReadCoils ? static_cast<std::size_t>(count + 7) / 8 : 2 * static_cast<std::size_t>(count);
}

} // namespace

// The raw pointer does not keep the link alive, so the frame's link must outlast the passes of
// this worker. It may be null; Transact tests it before each exchange.
CMonitorWorker::CMonitorWorker(CMainFrameState& frame) : m_frame(frame), m_pLink(frame.m_pLink.get()) {}

MonitorRequestList* CMonitorWorker::ListOf(char letter)
{
    // Any letter without a case of its own ends at the Z list, so a caller has to filter letters
    // first, as SetMonitorElements does.
    switch (letter) {
    case 'X': return &m_xList;
    case 'Y': return &m_yList;
    case 'M': return &m_mList;
    case 'S': return &m_sList;
    case 'T': return &m_tList;
    case 'C': return &m_cList;
    case 'D': return &m_dList;
    case 'V': return &m_vList;
    default: return &m_zList;
    }
}

const MonitorRequestList& CMonitorWorker::List(char letter) const
{
    // ListOf changes nothing itself; the cast just lets both forms share one switch.
    return *const_cast<CMonitorWorker*>(this)->ListOf(letter);
}

int32_t CMonitorWorker::ParseNumber(std::string_view digits)
{
    int64_t value = 0;
    for (const char c : digits) {
        // Digits are read as decimal even for X and Y: X017 is kept as 17, and PlanCoilGroups
        // later turns that into octal 17, which is 15.
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max()) {
            return -1;
        }
    }
    return static_cast<int32_t>(value);
}

std::size_t CMonitorWorker::FindInsertPosition(const MonitorRequestList& list, int32_t number)
{
    // For a number already in the list this stops at its entry, which is how InsertNumber
    // recognises a repeat.
    std::size_t position = 0;
    while (position < list.size() && list[position].number < number) {
        ++position;
    }
    return position;
}

void CMonitorWorker::InsertNumber(MonitorRequestList& list, int32_t number)
{
    const std::size_t position = FindInsertPosition(list, number);
    if (position < list.size() && list[position].number == number) {
        list[position].mark = 3;
        return;
    }
    // Inserting 5 into 3, 8 puts it at index 1. The ascending order matters later: MergePollGroups
    // joins a group just with the one before it.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), MonitorRequestEntry{0, number});
}

void CMonitorWorker::SetMonitorElements(std::vector<std::string> texts)
{
    // Clearing and refilling share one hold, the one CopyRequests takes, so that a pass does not
    // copy half-filled lists.
    platform::TimedLockGuard hold(platform::MemoryHold());
    for (MonitorRequestList* list : {&m_xList, &m_yList, &m_mList, &m_sList, &m_tList, &m_cList, &m_dList, &m_vList,
                                     &m_zList, &m_cValueList, &m_tValueList}) {
        list->clear();
    }
    m_wideTexts.clear();
    for (const std::string& text : texts) {
        if (text.empty()) {
            continue;
        }
        if (text[0] == '#') {
            // 32-bit requests stay texts in the order given, since ReadWideValues resolves each
            // one by name. A lone "#" is dropped.
            if (text.size() > 1) {
                m_wideTexts.push_back(text.substr(1));
            }
            continue;
        }
        if (text[0] == ';') {
            if (text.size() > 1) {
                // The letter stands at index 1 and the digits start at 2. ";C200" puts 200 into
                // the counter values; a letter other than C leads to the timer values.
                const int32_t number = ParseNumber(std::string_view(text).substr(2));
                if (number >= 0) {
                    InsertNumber(text[1] == 'C' ? m_cValueList : m_tValueList, number);
                }
            }
            continue;
        }
        // This test has to come before ListOf, which would put an unknown letter into the Z list.
        if (!IsOneOf(text[0], "CDMSTVXYZ")) {
            continue;
        }
        const int32_t number = ParseNumber(std::string_view(text).substr(1));
        if (number >= 0) {
            InsertNumber(*ListOf(text[0]), number);
        }
    }
}

void CMonitorWorker::SetMonitorStatements(std::vector<std::string> statements)
{
    platform::TimedLockGuard hold(platform::MemoryHold());
    m_statements = std::move(statements);
}

CMonitorWorker::Requests CMonitorWorker::CopyRequests() const
{
    platform::TimedLockGuard hold(platform::MemoryHold());
    Requests requests;
    // The order is fixed: ReadPass pairs the first six lists with kCoilKinds by index and takes D,
    // V and Z from 6, 7 and 8.
    requests.bits = {m_xList, m_yList, m_mList, m_sList, m_tList, m_cList, m_dList, m_vList, m_zList};
    requests.tValues = m_tValueList;
    requests.cValues = m_cValueList;
    requests.wide = m_wideTexts;
    requests.statements = m_statements;
    return requests;
}

void CMonitorWorker::RunPollPass()
{
    if (IsStopped()) {
        return;
    }
    const Requests requests = CopyRequests();
    m_results.clear();
    // A pass that failed or was stopped midway may leave part of its values in m_results, but they
    // are neither written to the image nor posted.
    if (!ReadPass(requests) || IsStopped()) {
        return;
    }
    WriteResultsToImage();
    if (m_postResults) {
        m_postResults(m_results);
    }
}

bool CMonitorWorker::ReadPass(const Requests& requests)
{
    int32_t errorStep = 0;
    // The PLC's state is asked before any element. A negative answer means the link failed and
    // ends the pass, leaving the frame's last state as it was.
    const int32_t state = m_frame.QueryPlcErrorState(errorStep);
    if (state < 0) {
        Report(kStrModbusLinkError);
        return false;
    }
    m_frame.m_nPlcErrorState = state;
    m_frame.m_nPlcErrorCode = errorStep;

    const bool jqx = m_frame.m_bJQXModel.load() != 0;
    static constexpr char kCoilKinds[] = {'X', 'Y', 'M', 'S', 'T', 'C'};
    for (std::size_t kind = 0; kind < std::size(kCoilKinds); ++kind) {
        // The stop flag is tested again between exchanges, so Stop takes effect once the running
        // exchange is over.
        if (IsStopped() || !ReadCoilGroups(PlanCoilGroups(kCoilKinds[kind], requests.bits[kind], jqx))) {
            return false;
        }
    }
    std::vector<PollGroup> registers = PlanTimerValueGroups(requests.tValues, jqx);
    // Timers and data registers are merged separately, before the lists are joined.
    // DecodeRegisterGroup names a whole group after the area of its first register, so a group
    // must not run across two areas.
    MergePollGroups(registers, kRegistersPerRead);
    for (const MonitorRequestEntry& counter : requests.cValues) {
        if (counter.number >= 0 && counter.number <= 199) {
            registers.push_back({kRegC + counter.number, 1});
        } else if (counter.number >= 200 && counter.number <= 255) {
            // Counters from C200 take two registers each: C201 starts at kRegWideC + 2. Each
            // counter is a request of its own, as this list is not merged again.
            registers.push_back({kRegWideC + 2 * (counter.number - 200), 2});
        }
    }
    std::vector<PollGroup> data = PlanDataRegisterGroups(requests.bits[6]);
    MergePollGroups(data, kRegistersPerRead);
    registers.insert(registers.end(), data.begin(), data.end());
    for (const auto& [list, base] : {std::pair{&requests.bits[8], kRegZ}, std::pair{&requests.bits[7], kRegV}}) {
        for (const MonitorRequestEntry& index : *list) {
            if (index.number >= 0 && index.number <= 15) {
                // Index registers of one kind lie two addresses apart, so each is read singly: V3
                // is at kRegV + 6.
                registers.push_back({base + 2 * index.number, 1});
            }
        }
    }
    for (const PollGroup& group : registers) {
        if (IsStopped() || !ReadRegisterGroup(group.start, group.count)) {
            return false;
        }
    }
    // The 32-bit values must be in m_results before the statements run, because a statement marked
    // "#" looks for its index there as "#V1".
    return ReadWideValues(requests.wide) && EvaluateStatements(requests.statements);
}

bool CMonitorWorker::ReadWideValues(const std::vector<std::string>& texts)
{
    const bool jqx = m_frame.m_bJQXModel.load() != 0;
    for (const std::string& text : texts) {
        int32_t address = 0;
        // A text without a register address, such as M0 or D9000, gives no result, and the pass
        // goes on.
        if (!GetRegisterAddress(text, address)) {
            continue;
        }
        // The last register of an area has no neighbour for the high word, so one register is read
        // and the zeros in data stand for the rest.
        const int32_t count = IsLastOfArea(text, jqx) ? 1 : 2;
        uint8_t data[4] = {};
        if (IsStopped() || !ReadRegisters(m_frame.StationByte(), address, count, data)) {
            return false;
        }
        // The first register is the low word: 0x5678 followed by 0x1234 gives 0x12345678.
        const uint32_t low = data[0] * 256u + data[1];
        const uint32_t high = data[2] * 256u + data[3];
        m_results.push_back({"#" + text, static_cast<int32_t>(low + 65536u * high)});
    }
    return true;
}

bool CMonitorWorker::EvaluateStatements(const std::vector<std::string>& statements)
{
    for (const std::string& text : statements) {
        if (IsStopped() || !EvaluateStatement(text)) {
            return false;
        }
    }
    return true;
}

int32_t CMonitorWorker::IndexValue(const std::string& token, bool wide) const
{
    // The value comes from this pass's results, so the editor must request V1, or #V1 for a 32-bit
    // statement, beside the statement itself; otherwise the index counts as 0.
    const std::string name = wide ? "#" + token : token;
    const auto found = std::find_if(m_results.begin(), m_results.end(), [&](const MonitorResult& r) { return r.name == name; });
    if (found == m_results.end()) {
        return 0;
    }
    // A 16-bit index is signed: a V1 of 65535 counts as -1, so D100V1 reads D99.
    return wide ? found->value : static_cast<int16_t>(found->value & 0xFFFF);
}

bool CMonitorWorker::EvaluateStatement(const std::string& text)
{
    // The return value tells the caller whether to go on, not whether a value was found. A
    // statement that cannot be resolved returns true without a result; false is kept for failed
    // reads.
    bool wide = false;
    std::string body = text;
    if (text.size() > 1 && text[0] == '#') {
        wide = true;
        body = text.substr(1);
    } else if (text.size() >= 2 && text[0] == ';') {
        body = text.substr(1);
    }
    if (body.empty()) {
        return true;
    }
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(body, tokens);
    // A leading ";" is left out of the name here and put back below for timer and counter values.
    const std::string name = (wide ? "#" : "") + body;
    const auto isIndex = [](const std::string& token) { return token[0] == 'V' || token[0] == 'Z'; };

    if (tokens.size() == 3 && tokens[0][0] == 'K') {
        const int32_t offset = IndexValue(tokens[2], wide);
        const int32_t number = OperandNumber(tokens[1]);
        // A negative index may lead below element 0: M3 with an index of -5 is skipped.
        if (number < 0 || (offset < 0 && number < -offset)) {
            return true;
        }
        // The index is added to the number, and ElementName writes the sum in the letter's own
        // notation: X10 is 8, and an index of 2 makes 10, which is X012.
        return ReadBitGroup(name, ElementName(tokens[1][0], number + offset), ParseNumber(std::string_view(tokens[0]).substr(1)));
    }
    if (tokens.size() != 2) {
        return true;
    }
    // K before an element counts groups of four coils, but K before an index register is a
    // constant. K4M0 reads 16 coils here, while K100V1 goes on to the sum below.
    if (tokens[0][0] == 'K' && !isIndex(tokens[1])) {
        return ReadBitGroup(name, tokens[1], ParseNumber(std::string_view(tokens[0]).substr(1)));
    }
    const int32_t base = OperandNumber(tokens[0]);
    if (base < 0) {
        return true;
    }
    const int64_t number = static_cast<int64_t>(base) + IndexValue(tokens[1], wide);
    const char letter = tokens[0][0];
    // Constants need no exchange: K100V1 with 5 in V1 gives 105 at once.
    if (letter == 'H' || letter == 'K') {
        m_results.push_back({name, static_cast<int32_t>(number)});
        return true;
    }
    if (number < 0 || number > std::numeric_limits<int32_t>::max()) {
        return true;
    }
    const std::string element = ElementName(letter, static_cast<int32_t>(number));
    int32_t address = 0;
    if (IsOneOf(letter, "MSXY")) {
        uint8_t bit = 0;
        if (!GetCoilAddress(element, address)) {
            return true;
        }
        if (!ReadCoils(m_frame.StationByte(), address, 1, &bit)) {
            return false;
        }
        // With a count of one, the coil asked for is the lowest bit of the byte.
        m_results.push_back({name, bit & 1});
        return true;
    }
    if (!GetRegisterAddress(element, address)) {
        return true;
    }
    const int32_t count = wide && !IsLastOfArea(element, m_frame.m_bJQXModel.load() != 0) ? 2 : 1;
    uint8_t data[4] = {};
    if (!ReadRegisters(m_frame.StationByte(), address, count, data)) {
        return false;
    }
    // When one register was read, data[2] and data[3] are still zero, so the same formula serves
    // 16 and 32 bits.
    const uint32_t value = (data[0] * 256u + data[1]) + 65536u * (data[2] * 256u + data[3]);
    // The ";" marks a timer's or counter's current value, as opposed to its contact, and
    // WriteResultsToImage picks the width by it.
    const std::string resultName = wide ? name : (letter == 'T' || letter == 'C') ? ";" + body : body;
    m_results.push_back({resultName, static_cast<int32_t>(value)});
    return true;
}

bool CMonitorWorker::ReadBitGroup(const std::string& name, const std::string& element, int32_t groups)
{
    int32_t address = 0;
    // K0, K9 or an element without a coil address gives no result and does not end the pass.
    if (groups < 1 || groups > kMaxBitGroups || !GetCoilAddress(element, address)) {
        return true;
    }
    const int32_t count = 4 * groups;
    // The coils of M and S go on in their upper areas.
    int32_t first = count;
    int32_t restStart = 0;
    // With 16 coils from an address 8 below kCoilS, first is 8 and the other 8 are read from
    // kCoilHighM, where M1536 lies. Without the split, the request would run into the S coils.
    if (address <= kCoilS - 1 && address + count - 1 > kCoilS - 1) {
        first = kCoilS - address;
        restStart = kCoilHighM;
    } else if (address <= kCoilT - 1 && address + count - 1 > kCoilT - 1) {
        first = kCoilT - address;
        restStart = kCoilHighS;
    }
    uint8_t data[4] = {};
    if (!ReadCoils(m_frame.StationByte(), address, first, data)) {
        return false;
    }
    uint32_t value = 0;
    for (int32_t i = 0; i < first; ++i) {
        // The first coil becomes the lowest bit, so K1M0 with just M1 on gives 2.
        value |= static_cast<uint32_t>((data[i / 8] >> (i % 8)) & 1) << i;
    }
    if (first < count) {
        std::memset(data, 0, sizeof data);
        if (!ReadCoils(m_frame.StationByte(), restStart, count - first, data)) {
            return false;
        }
        for (int32_t i = 0; i < count - first; ++i) {
            // The second reply starts again at bit 0, so its coils are shifted up by the number
            // already taken.
            value |= static_cast<uint32_t>((data[i / 8] >> (i % 8)) & 1) << (first + i);
        }
    }
    m_results.push_back({name, static_cast<int32_t>(value)});
    return true;
}

void CMonitorWorker::WriteResultsToImage()
{
    CPlcSimulator simulator;
    simulator.m_pFrame = &m_frame;
    for (const MonitorResult& result : m_results) {
        const std::string& name = result.name;
        std::string operand = name;
        // The width tells WriteOperand what the name stands for: 16 or 32 bits of a value, or 0
        // for a single coil.
        int32_t width = 16;
        if (name[0] == '#') {
            operand = name.substr(1);
            width = 32;
        } else if (name[0] == ';') {
            operand = name.substr(1);
            // The counters from C200 count in 32 bits.
            if (operand.size() > 1 && operand[0] == 'C' && ParseDecimal(std::string_view(operand).substr(1)) >= 200) {
                width = 32;
            }
        } else if (name[0] == 'C' || name[0] == 'T') {
            std::vector<std::string> tokens;
            CMainFrameState::TokenizeStatement(name, tokens);
            // Without a mark, a two-token timer or counter expression is a 16-bit value; any other
            // such name, like T5, is the contact.
            width = tokens.size() == 2 ? 16 : 0;
        } else if (IsOneOf(name[0], "MSXY")) {
            width = 0;
        }
        simulator.WriteOperand(operand, result.value, width);
    }
}

bool CMonitorWorker::Transact(uint8_t station, uint8_t function, int32_t start, int32_t count, uint8_t* reply,
                              std::size_t& dataBytes)
{
    const int32_t ownText = function == kFnReadCoils ? kStrReadCoilsFailed : kStrReadRegistersFailed;
    if (m_pLink == nullptr) {
        Report(kStrModbusLinkError);
        return false;
    }
    const PlcFrame request = function == kFnReadCoils
                                 ? BuildReadBitsFrame(station, static_cast<uint16_t>(start), static_cast<uint16_t>(count))
                                 : BuildReadRegistersFrame(station, static_cast<uint16_t>(start), static_cast<uint16_t>(count));
    dataBytes = ExpectedDataBytes(function, count);
    // Five bytes surround the data: station, function, byte count and two of CRC. Eight coils make
    // 6 bytes, eight registers 21.
    const std::size_t expected = dataBytes + 5;
    // The whole buffer is cleared, so reply must have kReplyBufferSize bytes. Bytes of an earlier
    // exchange then cannot pass for this answer.
    std::memset(reply, 0, CPlcLink::kReplyBufferSize);
    const int32_t result = m_pLink->CommandSend(request, reply, expected);
    // This must come before TextIdOfResult, which would report the same result as a plain CRC
    // error.
    if (result == kLinkCrcError && CPlcLink::IsExceptionReply(reply, 5)) {
        // The PLC refused the read.
        Report(ownText);
        return false;
    }
    if (const int32_t text = TextIdOfResult(result); text != 0) {
        Report(text);
        return false;
    }
    // The header must repeat the request. The byte count matters most to the callers, which copy
    // or decode as many bytes as the request called for.
    if (reply[0] != station || reply[1] != function || reply[2] != dataBytes) {
        Report(ownText);
        return false;
    }
    return true;
}

bool CMonitorWorker::ReadCoilGroups(std::vector<PollGroup> groups)
{
    MergePollGroups(groups, kCoilsPerRead);
    uint8_t reply[CPlcLink::kReplyBufferSize];
    for (const PollGroup& group : groups) {
        std::size_t bytes = 0;
        if (IsStopped() || !Transact(m_frame.StationByte(), kFnReadCoils, group.start, group.count, reply, bytes)) {
            return false;
        }
        // The data begin after station, function and byte count.
        DecodeCoilGroup(group, reply + 3, m_results);
    }
    return true;
}

bool CMonitorWorker::ReadRegisterGroup(int32_t start, int32_t count)
{
    // A count out of range sends nothing and does not count as a failure.
    if (count < 1 || count > kRegistersPerRead) {
        return true;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize];
    std::size_t bytes = 0;
    if (!Transact(m_frame.StationByte(), kFnReadRegisters, start, count, reply, bytes)) {
        return false;
    }
    DecodeRegisterGroup({start, count}, reply + 3, m_results);
    return true;
}

bool CMonitorWorker::ReadCoils(uint8_t station, int32_t start, int32_t count, uint8_t* data)
{
    uint8_t reply[CPlcLink::kReplyBufferSize];
    std::size_t bytes = 0;
    // Here too an unusable count succeeds without an exchange, and data keeps what the caller put
    // there.
    if (count < 1 || count > kCoilsPerRead) {
        return true;
    }
    if (!Transact(station, kFnReadCoils, start, count, reply, bytes)) {
        return false;
    }
    std::memcpy(data, reply + 3, bytes);
    return true;
}

bool CMonitorWorker::ReadRegisters(uint8_t station, int32_t start, int32_t count, uint8_t* data)
{
    uint8_t reply[CPlcLink::kReplyBufferSize];
    std::size_t bytes = 0;
    if (count < 1 || count > kRegistersPerRead) {
        return true;
    }
    if (!Transact(station, kFnReadRegisters, start, count, reply, bytes)) {
        return false;
    }
    // Two registers are 4 bytes, the size of the buffers the callers in this class pass.
    std::memcpy(data, reply + 3, bytes);
    return true;
}

void CMonitorWorker::Report(int32_t textId)
{
    // The sink runs on the thread of the failed read. Callers merely hand false upward, so one
    // failure gives one text.
    if (m_postFailure) {
        m_postFailure(LoadLinkString(textId));
    }
}
