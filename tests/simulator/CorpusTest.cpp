// The simulator's corpus: one file per behaviour under corpus/, each a
// program, element settings, scans with clock steps, and the element
// values and run state expected after them.
//
//   # a comment
//   program                   statements follow, one a line, up to "end";
//     LD X0                   Korrib must accept each, except one marked
//     !MOV D0                 with "!" (a statement the checker would refuse)
//   end
//   jqx                       the project's model is of the JQX line
//   set X0=1 D0:32=-1         element values (widths below)
//   scan [n]                  n scans (1)
//   clock +100                the millisecond clock moves on
//   time 2024-01-07 13:40:30 0   the local date, time and weekday (0 Sunday)
//   run 0|1                   RUN or STOP, as the commands set it
//   expect Y0=1 run=0         values after the last scan
//
// A name's width is its letter's (bits for X, Y, M, S; words for T, C, D,
// V, Z, K groups), or after a colon: 0, 16, 32, or e for a real in 32 bits.
// Words compare on their low 16 bits. Besides elements, expect knows run,
// acc, mclevel, mc, smcs, mps, calls, errstate, errcode and sortstep.

#include "platform/Numbers.h"
#include "program/BooleanParser.h"
#include "simulator/SimNumbers.h"
#include "tests/simulator/SimFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    const std::filesystem::path folder = std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/simulator/corpus";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".sim") {
            files.push_back(entry.path().stem().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct ElementName {
    std::string operand;
    int32_t width = kAccess16;
    bool real = false;
};

ElementName SplitName(const std::string& name)
{
    ElementName element;
    const size_t colon = name.find(':');
    element.operand = name.substr(0, colon);
    // Bit elements are read as bits; words and K bit groups at 16 bits.
    const char letter = element.operand.empty() ? ' ' : element.operand[0];
    element.width = std::string_view("XYMS").find(letter) != std::string_view::npos ? kAccessBit : kAccess16;
    if (colon != std::string::npos) {
        const std::string width = name.substr(colon + 1);
        element.real = width == "e";
        element.width = element.real ? kAccess32 : std::stoi(width);
    }
    return element;
}

int32_t ParseValue(const std::string& text, bool real)
{
    if (real) {
        const float value = text == "inf"    ? std::numeric_limits<float>::infinity()
                            : text == "-inf" ? -std::numeric_limits<float>::infinity()
                                             : platform::ParseFloat(text).value_or(std::nanf(""));
        return sim::BitsFromFloat(value);
    }
    return sim::Wrap32(std::stoll(text, nullptr, 0));
}

class CorpusRunner {
public:
    explicit CorpusRunner(const std::string& name) : m_name(name) {}

    void Run()
    {
        std::ifstream in(std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/simulator/corpus" / (m_name + ".sim"));
        ASSERT_TRUE(in) << m_name;
        std::string line;
        while (std::getline(in, line)) {
            ++m_lineNumber;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos || line[first] == '#') {
                continue;
            }
            if (m_inProgram) {
                ProgramLine(line.substr(first));
            } else {
                Directive(line.substr(first));
            }
        }
    }

private:
    std::string Where() const { return m_name + ".sim:" + std::to_string(m_lineNumber); }

    void ProgramLine(const std::string& text)
    {
        if (text == "end") {
            m_inProgram = false;
            m_sim.Load(m_program);
            return;
        }
        const bool refused = text[0] == '!';
        const std::string statement = refused ? text.substr(1) : text;
        if (!refused) {
            EXPECT_TRUE(CBooleanParser::GetInstance()->IsValidStatement(statement)) << Where() << ": " << statement;
        }
        m_program.push_back(statement);
    }

    void Directive(const std::string& line)
    {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "program") {
            m_inProgram = true;
            m_program.clear();
        } else if (word == "jqx") {
            m_sim.Frame().m_bJQXModel = 1;
        } else if (word == "scan") {
            int32_t count = 1;
            in >> count;
            m_sim.Scan(count);
        } else if (word == "clock") {
            std::string step;
            in >> step;
            m_sim.Clock().AdvanceMilliseconds(std::stoull(step.substr(step[0] == '+' ? 1 : 0)));
        } else if (word == "run") {
            int32_t run = 1;
            in >> run;
            m_sim.State().m_bRun = run;
        } else if (word == "time") {
            platform::LocalDateTime now;
            char dash = 0;
            char colon = 0;
            in >> now.year >> dash >> now.month >> dash >> now.day >> now.hour >> colon >> now.minute >> colon >>
                now.second >> now.weekday;
            m_sim.LocalTime().Set(now);
        } else if (word == "set" || word == "expect") {
            std::string pair;
            while (in >> pair) {
                const size_t equals = pair.find('=');
                ASSERT_NE(equals, std::string::npos) << Where() << ": " << pair;
                const std::string name = pair.substr(0, equals);
                const std::string value = pair.substr(equals + 1);
                if (word == "set") {
                    Set(name, value);
                } else {
                    Expect(name, value);
                }
            }
        } else {
            ADD_FAILURE() << Where() << ": unknown directive " << word;
        }
    }

    void Set(const std::string& name, const std::string& text)
    {
        const ElementName element = SplitName(name);
        EXPECT_TRUE(m_sim.Set(element.operand, ParseValue(text, element.real), element.width)) << Where() << ": " << name;
    }

    bool StateValue(const std::string& name, int32_t& value)
    {
        const SimulatorState& state = m_sim.State();
        const CMainFrameState& frame = m_sim.Frame();
        const std::pair<const char*, int32_t> values[] = {
            {"run", state.m_bRun.load()},
            {"acc", state.m_accumulator},
            {"mclevel", state.m_nMcLevel},
            {"mc", state.m_bMc},
            {"smcs", state.m_bSmcs},
            {"mps", static_cast<int32_t>(state.m_mpsStack.size())},
            {"calls", static_cast<int32_t>(state.m_callStack.size())},
            {"errstate", frame.m_nPlcErrorState},
            {"errcode", frame.m_nPlcErrorCode},
            {"sortstep", state.m_nSortStep},
        };
        for (const auto& [key, current] : values) {
            if (name == key) {
                value = current;
                return true;
            }
        }
        return false;
    }

    void Expect(const std::string& name, const std::string& text)
    {
        int32_t actual = 0;
        if (StateValue(name, actual)) {
            EXPECT_EQ(actual, ParseValue(text, false)) << Where() << ": " << name;
            return;
        }
        const ElementName element = SplitName(name);
        ASSERT_TRUE(m_sim.Get(element.operand, element.width, actual)) << Where() << ": " << name << " unreadable";
        const int32_t expected = ParseValue(text, element.real);
        if (element.real) {
            const float a = sim::FloatFromBits(actual);
            const float e = sim::FloatFromBits(expected);
            EXPECT_TRUE(a == e || (std::isnan(a) && std::isnan(e)) || std::fabs(a - e) <= 1e-6f * std::fabs(e))
                << Where() << ": " << name << " is " << a << ", expected " << e;
        } else if (element.width == kAccess16) {
            EXPECT_EQ(actual & 0xFFFF, expected & 0xFFFF) << Where() << ": " << name << " is " << actual;
        } else {
            EXPECT_EQ(actual, expected) << Where() << ": " << name;
        }
    }

    std::string m_name;
    CSimHarness m_sim;
    std::vector<std::string> m_program;
    bool m_inProgram = false;
    int32_t m_lineNumber = 0;
};

class SimulatorCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(SimulatorCorpus, RunsAsExpected) { CorpusRunner(GetParam()).Run(); }

INSTANTIATE_TEST_SUITE_P(Corpus, SimulatorCorpus, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
