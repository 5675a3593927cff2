// The parameter transfer: comment capacity, latched ranges, the expansion
// modules, the analog settings and the I/O totals; on the JQX line also the
// station number.

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/TransferProgress.h"
#include "link/TransferSteps.h"

#include <charconv>

namespace {

enum ParameterStringId : int32_t {
    kStrWriteIdFailed = 61526,
    kStrWriteParametersFailed = 61537,
    kStrWritingParameters = 61549,
    kStrReadParametersFailed = 61541,
    kStrReadingParameters = 61553,
    kStrAnalogSettingError = 62721,
    kStrTooManyModules = 63756,
};

constexpr std::size_t kMaxModules = 60;
// A count word, then two kinds to a word: 60 modules take 1 + 30 = 31 of these 32 words.
constexpr std::size_t kModuleWords = 32;
// 5 single values, 16 words of m_abAdModes and 3 of m_abDaModes, in the order AnalogRegisters
// packs them.
constexpr std::size_t kAnalogRegisters = 24;
constexpr std::size_t kDaModeBytes = 6;
constexpr int32_t kSessionSteps = 5;
constexpr int32_t kSessionStepMs = 300;

bool Jqx() { return GetMainFrameState()->m_bJQXModel.load() != 0; }
uint8_t Station() { return GetMainFrameState()->StationByte(); }

// The version from which the PLC keeps its I/O totals in 0x62E6.
uint16_t TotalsVersion() { return Jqx() ? 14 : 17; }

// The whole text must be a number: "512" gives 512, while an empty text, "12a" or " 12" gives 0.
uint16_t DecimalValue(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? static_cast<uint16_t>(value) : 0;
}

// One module of such a kind makes the read skip the analog flag coils and recount the analog
// modules at the end.
bool IsAnalogKind(int32_t kind) { return kind == 6 || kind == 8 || kind >= 30; }

} // namespace

// The 38-byte channel-mode table: the 6 output bytes, then the 32 input bytes.
std::vector<uint16_t> CQY700Doc::AnalogRegisters() const {
    std::vector<uint16_t> words = {static_cast<uint16_t>(m_nOldAdModules), static_cast<uint16_t>(m_nNewAdModules),
                                   static_cast<uint16_t>(m_nOldDaChannels), static_cast<uint16_t>(m_nNewDaChannels),
                                   static_cast<uint16_t>(m_nAdCommonChoice)};
    // The first byte goes low: 1 and 2 give 0x0201. Module kinds are packed the other way round,
    // the first one high.
    const auto pair = [](uint8_t first, uint8_t second) { return static_cast<uint16_t>(second << 8 | first); };
    for (std::size_t i = 0; i < m_abAdModes.size(); i += 2) {
        words.push_back(pair(m_abAdModes[i], m_abAdModes[i + 1]));
    }
    for (std::size_t i = 0; i < m_abDaModes.size(); i += 2) {
        words.push_back(pair(m_abDaModes[i], m_abDaModes[i + 1]));
    }
    return words;
}

// Reads words[0] to words[23] in the layout of AnalogRegisters; the two must change together.
void CQY700Doc::TakeAnalogRegisters(const uint16_t* words) {
    m_nOldAdModules = words[0];
    m_nNewAdModules = words[1];
    m_nOldDaChannels = words[2];
    m_nNewDaChannels = words[3];
    m_nAdCommonChoice = words[4];
    for (std::size_t i = 0; i < m_abAdModes.size(); i += 2) {
        m_abAdModes[i] = static_cast<uint8_t>(words[5 + i / 2]);
        m_abAdModes[i + 1] = static_cast<uint8_t>(words[5 + i / 2] >> 8);
    }
    for (std::size_t i = 0; i < kDaModeBytes; i += 2) {
        // The output modes start at 5 + 16 = 21, after the 16 words of m_abAdModes.
        m_abDaModes[i] = static_cast<uint8_t>(words[21 + i / 2]);
        m_abDaModes[i + 1] = static_cast<uint8_t>(words[21 + i / 2] >> 8);
    }
}

// Sends the settings one exchange after another and stops with 0 at the first failure; what the
// PLC took before that is not undone.
int32_t CQY700Doc::WriteParametersToPlc() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed, true) == 0) {
        return 0;
    }
    // The default text for failures from here on. The helpers get m_strLinkStatus by reference,
    // and the station step compares with this text to see whether it still stands.
    m_strLinkStatus = LoadLinkString(kStrWriteParametersFailed);
    // Checked before any parameter goes out; ReadParametersFromPlc would take a count above 60 as
    // no modules.
    if (m_modules.size() > kMaxModules) {
        m_strLinkStatus = LoadLinkString(kStrTooManyModules);
        return 0;
    }
    CMainFrameState& frame = *GetMainFrameState();
    ITransferProgress& progress = FrameProgress();
    int32_t base = 0;
    if (Jqx()) {
        PlcFrame start;
        const int32_t session = BuildSessionStart(start, false);
        if (session < 0) {
            return 0;
        }
        m_nSessionByte = session;
        // 5 positions for the session start, 4 for the system writes, 1 for the analog block and
        // the totals together.
        progress.Begin(10, kStrWritingParameters);
        uint8_t reply[5] = {};
        const int32_t started = link->RawExchange(start, reply, sizeof reply, 1,
                                                  {kSessionSteps, kSessionStepMs, [&](int32_t step) { progress.SetPosition(step); }});
        if (!RawStepDone(started, m_strLinkStatus)) {
            return 0;
        }
        TransferReply answer;
        const PlcFrame station = BuildSetStationFrame(Station(), static_cast<uint16_t>(frame.m_nFoundStation & 0xFF));
        // The change counts as accepted only if the reply carries both 0xFF and the command;
        // answer is looked at only after a successful exchange.
        if (!ExchangeFor(*link, station, 8, kFnCommand, m_strLinkStatus, &answer) || answer[2] != 0xFF ||
            answer[3] != kCommandSetStation) {
            // Names the station step, unless the exchange has already put another text there.
            if (m_strLinkStatus == LoadLinkString(kStrWriteParametersFailed)) {
                m_strLinkStatus = LoadLinkString(kStrWriteIdFailed);
            }
            return 0;
        }
        // Follows only after the PLC's confirmation, so a refused change leaves the frame's
        // station as it was.
        frame.m_nStation = frame.m_nFoundStation;
        base = kSessionSteps;
    } else {
        progress.Begin(5, kStrWritingParameters);
    }
    std::vector<uint16_t> latches;
    // The block always has kLatchRangeCount words: missing ranges go as 0, surplus ones are left
    // out.
    for (std::size_t i = 0; i < kLatchRangeCount; ++i) {
        latches.push_back(i < m_latchRanges.size() ? DecimalValue(m_latchRanges[i]) : 0);
    }
    std::vector<uint16_t> modules = {static_cast<uint16_t>(m_modules.size())};
    // Kinds 6, 8 and 30 give the words 3, 0x0608 and 0x1E00: the count, then two kinds to a word,
    // a missing partner as 0.
    for (std::size_t i = 0; i < m_modules.size(); i += 2) {
        const uint8_t second = i + 1 < m_modules.size() ? static_cast<uint8_t>(m_modules[i + 1].nKind) : 0;
        modules.push_back(static_cast<uint16_t>(static_cast<uint8_t>(m_modules[i].nKind) << 8 | second));
    }
    // The second value is what the comments leave of the capacity: 8000 in all with 2000 for
    // comments sends 2000 and 6000.
    const std::pair<uint16_t, std::vector<uint16_t>> writes[] = {
        {kWordCommentCapacity, {static_cast<uint16_t>(m_nCommentCapacity)}},
        {kWordProgramLessComments, {static_cast<uint16_t>(m_nProgramCapacity - m_nCommentCapacity)}},
        {kWordLatchRanges, latches},
        {kWordModules, modules},
    };
    for (const auto& [address, words] : writes) {
        if (!WriteSystemWords(*link, Station(), address, words, m_strLinkStatus)) {
            return 0;
        }
        progress.SetPosition(++base);
    }
    const std::vector<uint8_t> analog = WordBytes(AnalogRegisters());
    if (!ExchangeFor(*link, BuildWriteRegistersFrame(Station(), kRegModuleBlock, analog.data(), analog.size()), 8,
                     kFnWriteRegisters, m_strLinkStatus)) {
        return 0;
    }
    // Decides whether the totals are sent: a PLC of an earlier version does not get them, and the
    // transfer still succeeds.
    const std::optional<uint16_t> version = ReadRegisterWord(*link, Station(), kRegVersion, m_strLinkStatus);
    if (!version) {
        return 0;
    }
    if (*version >= TotalsVersion()) {
        const std::vector<uint8_t> totals =
            WordBytes({static_cast<uint16_t>(m_nInputEnd), static_cast<uint16_t>(m_nOutputEnd)});
        if (!ExchangeFor(*link, BuildWriteRegistersFrame(Station(), kRegIoTotals, totals.data(), totals.size()), 8,
                         kFnWriteRegisters, m_strLinkStatus)) {
            return 0;
        }
    }
    progress.SetPosition(++base);
    return 1;
}

// Gathers every answer in locals first and changes the project's settings only when all exchanges
// have succeeded, so a broken transfer leaves no mix of old and new.
int32_t CQY700Doc::ReadParametersFromPlc() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(UnlockRule::AnyLevel, kStrReadFailed, true) == 0) {
        return 0;
    }
    m_strLinkStatus = LoadLinkString(kStrReadParametersFailed);
    ITransferProgress& progress = FrameProgress();
    progress.Begin(3, kStrReadingParameters);
    const std::optional<uint16_t> capacity = ReadSystemWord(*link, Station(), kWordCommentCapacity, m_strLinkStatus);
    // The comments take their room from the program's.
    if (!capacity || *capacity > m_nProgramCapacity) {
        return 0;
    }
    progress.SetPosition(1);
    TransferReply latches;
    if (!ExchangeFor(*link, BuildReadSystemFrame(Station(), kWordLatchRanges, kLatchRangeCount), 5 + 2 * kLatchRangeCount,
                     kFnReadSystem, m_strLinkStatus, &latches)) {
        return 0;
    }
    progress.SetPosition(2);
    TransferReply modules;
    if (!ExchangeFor(*link, BuildReadSystemFrame(Station(), kWordModules, kModuleWords), 5 + 2 * kModuleWords,
                     kFnReadSystem, m_strLinkStatus, &modules)) {
        return 0;
    }
    progress.SetPosition(3);
    TransferReply analog;
    if (!ExchangeFor(*link, BuildReadRegistersFrame(Station(), kRegModuleBlock, kAnalogRegisters),
                     5 + 2 * kAnalogRegisters, kFnReadRegisters, m_strLinkStatus, &analog)) {
        return 0;
    }
    std::size_t moduleCount = modules.Word(0);
    // A count above 60 is taken as no modules, not as a failure; this also keeps the index below
    // within the 32 words read.
    if (moduleCount > kMaxModules) {
        moduleCount = 0;
    }
    std::vector<ExpansionModule> readModules;
    bool analogModule = false;
    for (std::size_t i = 0; i < moduleCount; ++i) {
        // Word 0 is the count, so module 3 is in word 1 + 3 / 2 = 2 and, having an odd index, in
        // its low byte.
        const uint16_t word = modules.Word(1 + i / 2);
        ExpansionModule module;
        module.nKind = i % 2 == 0 ? word >> 8 : word & 0xFF;
        analogModule = analogModule || IsAnalogKind(module.nKind);
        readModules.push_back(module);
    }
    bool analogError = false;
    if (!analogModule) {
        TransferReply coils;
        if (!ExchangeFor(*link, BuildReadBitsFrame(Station(), kCoilAnalogFlags, 2), 6, kFnReadCoils, m_strLinkStatus,
                         &coils)) {
            return 0;
        }
        // Exactly one flag set is the error, 0b01 or 0b10; both or neither is accepted.
        analogError = ((coils[3] & 1) != 0) != ((coils[3] & 2) != 0);
    }
    std::optional<std::pair<uint16_t, uint16_t>> totals;
    if (!analogError) {
        const std::optional<uint16_t> version = ReadRegisterWord(*link, Station(), kRegVersion, m_strLinkStatus);
        if (!version) {
            return 0;
        }
        if (*version >= TotalsVersion()) {
            TransferReply reply;
            if (!ExchangeFor(*link, BuildReadRegistersFrame(Station(), kRegIoTotals, 2), 9, kFnReadRegisters,
                             m_strLinkStatus, &reply)) {
                return 0;
            }
            totals = std::make_pair(reply.Word(0), reply.Word(1));
        }
    }

    // Everything came: the project takes it.
    m_nCommentCapacity = *capacity;
    // Numbers become text again, so a range sent as 0 for an empty text comes back as "0".
    m_latchRanges.assign(kLatchRangeCount, std::string());
    for (std::size_t i = 0; i < kLatchRangeCount; ++i) {
        m_latchRanges[i] = std::to_string(latches.Word(i));
    }
    uint16_t registers[kAnalogRegisters];
    for (std::size_t i = 0; i < kAnalogRegisters; ++i) {
        registers[i] = analog.Word(i);
    }
    TakeAnalogRegisters(registers);
    m_modules = std::move(readModules);
    // Still a success: capacity, latch ranges and channel modes stay as read, while the modules
    // and the four analog counts are emptied.
    if (analogError) {
        ShowMessage(LoadLinkString(kStrAnalogSettingError));
        m_modules.clear();
        m_nOldAdModules = m_nNewAdModules = m_nOldDaChannels = m_nNewDaChannels = 0;
        return 1;
    }
    if (analogModule) {
        RecountAnalogModules();
    }
    // The PLC's own totals come first. Without them the last module's end counts, once
    // AssignExpansionIo has run, as the PLC sent only the module kinds; with no modules the main
    // unit's counts are used.
    if (totals) {
        m_nInputEnd = totals->first;
        m_nOutputEnd = totals->second;
    } else if (!m_modules.empty()) {
        AssignExpansionIo();
        m_nInputEnd = m_modules.back().nInputLast;
        m_nOutputEnd = m_modules.back().nOutputLast;
    } else {
        m_nInputEnd = MainInputCount();
        m_nOutputEnd = MainOutputCount();
    }
    return 1;
}
