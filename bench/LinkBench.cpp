// The program transfers against the fake PLC on a pseudo-terminal, set
// against the time their frames take on the wire at 115200 baud: writing a
// 16000-step program, comparing it with the project, and one in-place
// write of sync update into it.

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "link/PlcLink.h"
#include "link/SyncUpdate.h"
#include "platform/Sleeper.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "tests/support/FakePlc.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kProgramSteps = 16000;
constexpr double kBitsPerByte = 10.0;  // 8 data bits, a start and a stop bit
constexpr double kBaud = 115200.0;

class NoPauses final : public platform::Sleeper {
public:
    void SleepMilliseconds(int32_t) override {}
};

// The reply each logged request was answered with, in bytes.
std::size_t ReplyLength(const std::vector<uint8_t>& request) {
    const uint8_t function = request[1];
    const std::size_t count = request.size() >= 6 ? static_cast<std::size_t>(request[4] << 8 | request[5]) : 0;
    switch (function) {
    case kFnReadRegisters:
    case kFnReadProgram:
    case kFnReadSystem: return 2 * count + 5;
    case kFnSessionStart: return 5;
    case kFnWriteInPlace: return 10;
    default: return 8;
    }
}

// Milliseconds the logged exchanges take on the wire.
double WireMilliseconds(const FakePlc& plc) {
    std::size_t bytes = 0;
    for (const FakePlcRequest& request : plc.Log()) {
        bytes += request.nWireLength + ReplyLength(request.frame);
    }
    return 1000.0 * kBitsPerByte * static_cast<double>(bytes) / kBaud;
}

// A project of 16000 steps in `programs` instruction-list programs, with
// the link to the fake PLC open.
struct LinkedProject {
    explicit LinkedProject(int programs) {
        platform::SetProcessSleeper(&pauses);
        texts.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so");
        SetResourceModule(&texts);
        frame.m_nModelCode = 144;  // 16000 steps
        SetMainFrameState(&frame);
        doc = std::make_unique<CQY700Doc>();
        frame.m_pDoc = doc.get();
        doc->m_nProgramCapacity = kProgramSteps;
        for (int p = 0; p < programs; ++p) {
            doc->InsertProgramAt(p, "p" + std::to_string(p), kProgramIl);
            CPlcProgram& unit = *doc->GetUnit(p);
            // Rungs of a contact pair, a coil and a move, their steps as
            // the encoder counts them.
            for (int steps = 0, n = 1000 * p; steps < kProgramSteps / programs - 16; ++n) {
                for (const std::string& statement :
                     {"LD X00" + std::to_string(n % 8), "AND M" + std::to_string(n % 1000),
                      "OUT M" + std::to_string(n % 1000 + 1000), "MOV K4X000 D" + std::to_string(n % 8000)}) {
                    uint8_t code[256];
                    const int32_t words = CBooleanParser::GetInstance()->StatementToCode(statement, code, sizeof code);
                    unit.AppendLine(kIlInstruction, words, statement);
                    steps += words;
                }
            }
        }
        doc->GetUnit(programs - 1)->AppendLine(kIlInstruction, 1, "END");
        doc->SelectProgram(0);
        doc->m_programsToWrite = doc->m_programs;
        frame.m_pLink = std::make_unique<CPlcLink>(&frame);
        frame.m_pLink->InitComm(plc.DevicePath(), plc.Format(), 2000, CPlcLink::kBufferSize, CPlcLink::kBufferSize);
        frame.m_bConnected = 1;
        plc.SetModel(static_cast<uint16_t>(frame.m_nModelCode));
        plc.SetVersion(20);
    }
    ~LinkedProject() {
        frame.m_pLink.reset();
        frame.m_pDoc = nullptr;
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
        platform::SetProcessSleeper(nullptr);
    }

    NoPauses pauses;
    platform::SharedLibrary texts;
    FakePlc plc;
    RecordingFrameState frame;
    std::unique_ptr<CQY700Doc> doc;
};

void ReportShare(benchmark::State& state, const FakePlc& plc, double hostMs) {
    const double wireMs = WireMilliseconds(plc);
    state.counters["wire_ms"] = wireMs;
    state.counters["host_ms"] = hostMs;
    state.counters["host_share"] = wireMs > 0 ? hostMs / wireMs : 0;
}

void BM_WriteProgramToPlc(benchmark::State& state) {
    LinkedProject project(1);
    double hostMs = 0;
    for (auto _ : state) {
        project.plc.ClearLog();
        const auto start = std::chrono::steady_clock::now();
        if (project.doc->WriteProgramToPlc() == 0) {
            state.SkipWithError(platform::GbkToUtf8(project.doc->m_strLinkStatus).c_str());
            return;
        }
        hostMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    ReportShare(state, project.plc, hostMs);
}
BENCHMARK(BM_WriteProgramToPlc)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompareProgramWithPlc(benchmark::State& state) {
    LinkedProject project(8);
    if (project.doc->WriteProgramToPlc() == 0) {
        state.SkipWithError(platform::GbkToUtf8(project.doc->m_strLinkStatus).c_str());
        return;
    }
    double hostMs = 0;
    for (auto _ : state) {
        project.plc.ClearLog();
        IlLines lines;
        int32_t flag = 0;
        const auto start = std::chrono::steady_clock::now();
        if (project.doc->CompareProgramWithPlc(lines, flag) == 0) {
            state.SkipWithError("the compare failed");
            return;
        }
        hostMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    ReportShare(state, project.plc, hostMs);
}
BENCHMARK(BM_CompareProgramWithPlc)->Unit(benchmark::kMillisecond)->Iterations(3);

// The link's half of F4 in sync mode: one edited network of the 16000-step
// program written in place (the compile of one network is measured beside
// the ladder compile).
void BM_SyncUpdateWrite(benchmark::State& state) {
    LinkedProject project(1);
    IlLines lines;
    int32_t flag = 0;
    if (project.doc->WriteProgramToPlc() == 0 || project.doc->CompareProgramWithPlc(lines, flag) == 0) {
        state.SkipWithError(platform::GbkToUtf8(project.doc->m_strLinkStatus).c_str());
        return;
    }
    PlcInPlaceWrite plan;
    plan.nAddress = kWordProgramMemory + 8000;
    plan.nReplaced = 8;
    plan.nSent = 8;
    plan.statements = {"LD X001", "AND M1", "OUT M2", "MOV K4X000 D3"};
    plan.nNewTableSize = project.doc->m_anPlcProgramLengths[0];
    for (auto _ : state) {
        if (project.doc->WriteProgramInPlace(plan) == 0) {
            state.SkipWithError("the write failed");
            return;
        }
    }
}
BENCHMARK(BM_SyncUpdateWrite)->Unit(benchmark::kMillisecond);

} // namespace
