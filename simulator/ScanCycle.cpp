// One scan of the simulated PLC and the dispatch of each statement: the
// rung condition, the executor, the recorded condition, the result codes,
// and the end-of-scan housekeeping of the special relays and registers.

#include "app/MainFrameState.h"
#include "platform/Numbers.h"
#include "platform/TimedLock.h"
#include "program/BooleanParser.h"
#include "simulator/PlcSimulator.h"

#include <span>

namespace {

// Statements a scan runs before its clock is first looked at, and the time
// after which it gives up and switches the PLC to STOP.
constexpr int64_t kGuardFreeStatements = 2000;
constexpr uint64_t kScanTimeLimitNs = 10'000'000'000ULL;

// The error relays the scan sums up, in the order the last one on wins.
constexpr int32_t kErrorRelays[] = {8060, 8061, 8064, 8065, 8066, 8067};
constexpr int32_t kWarningRelays[] = {8063, 8069};

// Step relays the step monitor looks at, and the annunciators.
constexpr int32_t kLastMonitoredStep = 899;
constexpr int32_t kFirstAnnunciator = 900;
constexpr int32_t kLastAnnunciator = 999;
constexpr int32_t kMonitoredStepRegisters = 8;

// Whether a number's decimal digits can be read as an octal X number: 17 and 377 can, 18 and 400
// cannot. The limit of 377 keeps the converted number within the 256 X cells.
bool IsDecimalOctal(int32_t value)
{
    return value >= 0 && value <= 377 && value % 10 < 8 && value / 10 % 10 < 8 && value / 100 < 4;
}

// Reads and writes the special relays and registers directly; they are
// always in range.
class CSpecials {
public:
    explicit CSpecials(PlcMemoryImage& image) : m_image(image) {}
    // These accessors return references into the image and check no range, so a number passed in
    // must lie inside its area.
    int32_t& M(int32_t number) { return m_image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellM + number)]; }
    int32_t& S(int32_t number) { return m_image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellS + number)]; }
    int32_t& X(int32_t octal) { return m_image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellX + octal)]; }
    int16_t& D(int32_t number) { return m_image.m_dataRegisters[static_cast<size_t>(number)]; }
    // Registers are signed 16-bit; this reads one as 0 to 65535, so a stored -1 comes back as
    // 65535.
    int32_t DValue(int32_t number) { return static_cast<uint16_t>(D(number)); }
    bool On(int32_t mNumber) { return M(mNumber) != 0; }

private:
    PlcMemoryImage& m_image;
};

} // namespace

// The rung's result is the accumulator's lowest bit, and both master control flags must let it
// through. The step state counts only while a step is active, so statements outside any step are
// not held off by it.
int32_t CMainFrameState::CurrentCondition() const
{
    bool on = (m_sim.m_accumulator & 1) != 0 && m_sim.m_bMc != 0 && m_sim.m_bSmcs != 0;
    if (m_sim.m_bStepActive != 0) {
        on = on && m_sim.m_bStepState != 0;
    }
    return on ? 1 : 0;
}

// Only the codes 6700 to 6799 let the scan go on: 6706 does, while 6507, 6603 and the plain 1 stop
// it.
bool CMainFrameState::IsStoppingResult(int32_t result)
{
    return result != 0 && (result < 2007 || result / 100 != 67);
}

// Turns a code into an error relay and a register of the same number. 6706 gives 8000 + 67, so
// D8067 holds 6706, M8067 goes on and the run continues. 6603 goes to 8066 in the same way and
// then stops the PLC. Codes below 2007 share 8060, and 1 stops without leaving a relay or code. A
// code whose relay would lie above 8511 is dropped.
void CMainFrameState::ApplyExecResult(int32_t result, int32_t* line)
{
    if (result == 0) {
        return;
    }
    if (result != 1) {
        const int32_t number = result < 2007 ? 8060 : 8000 + result / 100;
        if (number > 8511) {
            return;
        }
        CSpecials specials(m_plcImage);
        specials.D(number) = static_cast<int16_t>(result & 0xFFFF);
        specials.M(number) = 1;
        if (!IsStoppingResult(result)) {
            return;
        }
    }
    // The line moves to the last statement, so the scan loop's own increment takes it past the end
    // and nothing more runs.
    m_sim.m_bRun = 0;
    *line = static_cast<int32_t>(m_sim.m_statements.size()) - 1;
}

int32_t CMainFrameState::ExecuteStatement(const CStatement& statement, int32_t* line)
{
    int32_t result = kExecDone;
    if (statement.row != nullptr) {
        CPlcSimulator simulator;
        simulator.m_pFrame = this;
        const DispatchRow& row = *statement.row;
        ExecCall call{statement, CurrentCondition(), line, row.dword, row.pulse, row.kind};
        // Kept because a jump changes *line through the call; the condition has to be recorded for
        // the statement that ran, not for the jump's target.
        const int32_t executedLine = *line;
        result = (simulator.*row.exec)(call);
        if (executedLine >= 0 && static_cast<size_t>(executedLine) < m_sim.m_prevConditions.size()) {
            // Written after the executor, which until then can compare with the previous
            // condition. It stores call.condition and not the value passed in, since an executor
            // such as STL may replace it.
            m_sim.m_prevConditions[static_cast<size_t>(executedLine)] = call.condition;
        }
        ApplyExecResult(result, line);
    }
    // Every statement counts towards the guard, those of loop bodies too.
    if (++m_sim.m_nExecuted > kGuardFreeStatements && !IsStoppingResult(result) &&
        SimClock().NowNanoseconds() - m_sim.m_nScanStartNs > kScanTimeLimitNs) {
        // The clock is first read at the 2001st statement of a scan. A result that already stops
        // the PLC is not replaced, so its own code is returned.
        result = kExecMissingOperand;  // stops the run without an error relay
        ApplyExecResult(result, line);
    }
    return result;
}

int32_t CMainFrameState::ExecuteInstruction(const std::string& statement, int32_t* line)
{
    return ExecuteStatement(CStatement::Make(statement), line);
}

void CMainFrameState::RunScan()
{
    // Taken before the first access to the image and kept to the end of the scan, which also makes
    // this thread the single publisher that the display image requires.
    platform::TimedLockGuard hold(platform::MemoryHold());
    CSpecials specials(m_plcImage);
    CopyClockRelays();
    // Read once, so M8000, M8001 and the decision to run the program agree even if m_bRun changes
    // during the scan.
    const bool run = m_sim.m_bRun != 0;
    specials.M(8000) = run ? 1 : 0;
    specials.M(8001) = run ? 0 : 1;
    // M8002 is on for the one scan that follows a change to RUN. M8003 is its inverse, and so is
    // also on while the PLC is stopped.
    const bool firstScan = run && m_sim.m_bWasRunning == 0;
    specials.M(8002) = firstScan ? 1 : 0;
    specials.M(8003) = firstScan ? 0 : 1;

    m_sim.m_nScanStartNs = SimClock().NowNanoseconds();
    m_sim.m_nExecuted = 0;
    if (run) {
        // The index is handed to each statement, and a jump sets it to a line after which the loop
        // goes on. Other stopping codes end the loop through the moved index, while
        // kExecMissingOperand also leaves it directly.
        for (int32_t i = 0; i >= 0 && static_cast<size_t>(i) < m_sim.m_statements.size(); ++i) {
            if (ExecuteStatement(m_sim.m_statements[static_cast<size_t>(i)], &i) == kExecMissingOperand) {
                break;
            }
        }
    }

    m_monitorResults.clear();
    // Noted before the RUN control relays below act. A RUN they start therefore finds this still 0
    // in the next scan, which then counts as a first scan.
    m_sim.m_bWasRunning = m_sim.m_bRun.load();
    // Only the state is reset. m_nPlcErrorCode keeps its last value when no relay is on, so it
    // means something only while the state is not 0.
    m_nPlcErrorState = 0;

    // Errors, then warnings; the last relay on names the code.
    struct Summary {
        std::span<const int32_t> relays;
        int32_t flag;  // M and D number of the summary
        int32_t state;
    };
    // With M8061 and M8067 both on, D8004 ends with the code from D8067. Warnings come second, so
    // an error and a warning together leave state 2 and the warning's code in the frame, while
    // M8004 and D8004 still show the error.
    for (const Summary& summary : {Summary{kErrorRelays, 8004, 1}, Summary{kWarningRelays, 8005, 2}}) {
        specials.M(summary.flag) = 0;
        specials.D(summary.flag) = 0;
        for (int32_t relay : summary.relays) {
            if (specials.On(relay)) {
                m_nPlcErrorState = summary.state;
                specials.M(summary.flag) = 1;
                specials.D(summary.flag) = specials.D(relay);
                m_nPlcErrorCode = specials.DValue(summary.flag);
            }
        }
    }

    specials.D(8001) = static_cast<int16_t>(m_nModelCode);
    const platform::LocalDateTime now = SimLocalTime().Now();
    // The order fixes the registers: seconds go to D8013, minutes to D8014, and so on up to the
    // weekday in D8019.
    const int32_t clock[] = {now.second, now.minute, now.hour, now.day, now.month, now.year, now.weekday};
    for (int32_t i = 0; i < 7; ++i) {
        specials.D(8013 + i) = static_cast<int16_t>(clock[i]);
    }

    // RUN control: an input, then forced RUN, then forced STOP.
    if (specials.On(8035)) {
        const int32_t input = static_cast<int16_t>(specials.D(8035));
        // If D8035 holds no valid X number, the run state stays as it was.
        if (IsDecimalOctal(input)) {
            // D8035 holds the octal number written in decimal digits: 25 stands for X25 and gives
            // 2 * 8 + 5 = 21, and 377 gives 192 + 56 + 7 = 255.
            const int32_t octal = input / 100 * 64 + input / 10 % 10 * 8 + input % 10;
            m_sim.m_bRun = specials.X(octal) != 0 ? 1 : 0;
        }
    }
    if (specials.On(8036)) {
        m_sim.m_bRun = 1;
    }
    if (specials.On(8037)) {
        m_sim.m_bRun = 0;
    }

    // The step monitor: the eight lowest active steps of S0 to S899.
    if (specials.On(8047)) {
        // With S3 and S20 on, D8040 is 3, D8041 is 20 and D8042 to D8047 are 0. While M8047 is
        // off, M8046 and these registers keep their last values.
        specials.M(8046) = 0;
        int32_t filled = 0;
        for (int32_t step = 0; step <= kLastMonitoredStep; ++step) {
            if (specials.S(step) != 0) {
                specials.M(8046) = 1;
                if (filled < kMonitoredStepRegisters) {
                    specials.D(8040 + filled++) = static_cast<int16_t>(step);
                }
            }
        }
        // Clears what an earlier scan left in the unused registers. A 0 can also mean S0, so M8046
        // is needed to tell "only S0 is active" from "no step is active".
        for (; filled < kMonitoredStepRegisters; ++filled) {
            specials.D(8040 + filled) = 0;
        }
    }
    if (specials.On(8049)) {
        // Only the lowest annunciator that is on is reported, and the search ends there. With none
        // on, D8049 stays 0, which cannot be mistaken for an annunciator since they start at 900.
        specials.D(8049) = 0;
        specials.M(8048) = 0;
        for (int32_t step = kFirstAnnunciator; step <= kLastAnnunciator; ++step) {
            if (specials.S(step) != 0) {
                specials.M(8048) = 1;
                specials.D(8049) = static_cast<int16_t>(step);
                break;
            }
        }
    }

    // Published after the housekeeping, so the displays get the special relays and registers of
    // the same scan. Whatever changes in the working memory after this line is not displayed until
    // the next publish.
    m_plcDisplay.Publish(m_plcImage);
    EvaluateRules();
    // Copied while the hold is kept, so no write between scans loses its edge.
    m_plcImage.m_prevBits = m_plcImage.m_bits;
    // The callback runs before the hold is released, so a slow one keeps everyone waiting for the
    // memory.
    if (m_postMonitorResults) {
        m_postMonitorResults(m_monitorResults);
    }
}

int32_t CMainFrameState::ReadOperandValue(const std::string& operand, int32_t* value, int32_t width) const
{
    // Parsed before the display lock is taken, so the next publish waits only for the read itself.
    const OperandRef parsed = ParseOperand(operand);
    const bool jqx = m_bJQXModel.load(std::memory_order_relaxed) != 0;
    return m_plcDisplay.Read([&](const PlcMemoryImage& image) {
        return CElementReader(image, jqx).Read(parsed, width, *value, false) ? 1 : 0;
    });
}

int32_t CMainFrameState::ReadElementValue(const std::string& kind, int32_t number, int32_t* value, int32_t width) const
{
    const bool jqx = m_bJQXModel.load(std::memory_order_relaxed) != 0;
    if (width == kAccessGroup) {
        // "#K8M0" reads the group at 32 bits.
        const bool dword = kind.starts_with('#');
        // The '#' is removed before parsing, and the shifted group is written back as text because
        // ReadOperandValue parses it again. "#K8M0" with number 16 reads K8M16 at 32 bits; without
        // the '#' the read is 16 bits wide.
        OperandRef group = ParseOperand(dword ? std::string_view(kind).substr(1) : std::string_view(kind));
        if (group.form != OperandRef::Form::kGroup || group.IsIndexed()) {
            return 0;
        }
        group.number += number;
        return ReadOperandValue(FormatOperand(group), value, dword ? kAccess32 : kAccess16);
    }
    return kind.size() == 1 && m_plcDisplay.Read([&](const PlcMemoryImage& image) {
        return CElementReader(image, jqx).ReadElement(kind[0], number, width, *value);
    }) ? 1 : 0;
}

void CMainFrameState::PrepareSimulationLines(const std::vector<IlLine>& programLines)
{
    m_sim.m_lines.clear();
    m_sim.m_statements.clear();
    m_sim.m_prevConditions.clear();
    m_sim.m_pLabels.clear();
    m_sim.m_iLabels.clear();
    m_sim.m_stepLines.clear();
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    // The only place that adds to these three lists, so one line index serves the statement, its
    // source line and its recorded condition. Conditions start at 0, so a pulse whose condition is
    // on when its line first runs counts as a rise.
    auto append = [&](IlLine line) {
        m_sim.m_statements.push_back(CStatement::Make(line.text));
        m_sim.m_lines.push_back(std::move(line));
        m_sim.m_prevConditions.push_back(0);
    };
    for (const IlLine& line : programLines) {
        // Lines that are not instructions get no index, so the indices here can differ from those
        // in programLines.
        if (!line.IsInstruction()) {
            continue;
        }
        const std::string mnemonic = line.text.substr(0, line.text.find(' '));
        if (mnemonic == "MATH" || mnemonic == "DMATH" || mnemonic == "MATHP" || mnemonic == "DMATHP" ||
            mnemonic == "DEMATH" || mnemonic == "DEMATHP") {
            std::vector<std::string> parts;
            // Without a parser the statement expands to nothing and adds no lines. The loop below
            // then has no parts, so it does not use the null pointer.
            if (parser != nullptr) {
                parser->ExpandMathStatement(line.text, parts);
            }
            for (std::string& part : parts) {
                IlLine expanded;
                // Counted before the text is moved out of part.
                expanded.steps = parser->GetStepCount(part);
                expanded.text = std::move(part);
                append(std::move(expanded));
            }
        } else {
            append(line);
        }
        // True when the program opens with a math statement that expanded to nothing; there is no
        // line for an index to name yet.
        if (m_sim.m_lines.empty()) {
            continue;
        }
        const auto n = static_cast<int32_t>(m_sim.m_lines.size()) - 1;
        const std::string& text = line.text;
        const auto numberAfter = [&](size_t pos) { return platform::LeadingInt(std::string_view(text).substr(pos)); };
        if (text.size() >= 4 && text.starts_with("STL")) {
            // The search starts after "STL" so as not to find that word's own S: "STL S20" gives
            // step 20. Without a second S the step is 0.
            const size_t s = text.find('S', 3);
            m_sim.m_stepLines.push_back({s != std::string::npos ? numberAfter(s + 1) : 0, n});
        } else if (text == "RET") {
            // -1 is no step number, so it marks the line as a RET among the STL lines.
            m_sim.m_stepLines.push_back({-1, n});
        } else if (text.size() >= 2 && (text[0] == 'P' || text[0] == 'I') && text[1] >= '0' && text[1] <= '9') {
            (text[0] == 'P' ? m_sim.m_pLabels : m_sim.m_iLabels).push_back({numberAfter(1), n});
        }
    }
}
