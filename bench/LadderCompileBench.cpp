// Compiling a ladder unit of the largest program, about 16000 steps, from
// scratch: every network checked, cut into segments and levels, and written
// as statements. A realistic mix of series and parallel contacts, output
// branches, timers, comparisons and instruction boxes, with element comments.

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProgramSteps = 16000;
constexpr int32_t kCells = 11;
constexpr int32_t kOutput = kCells - 2;

class UnitWriter {
public:
    explicit UnitWriter(CLadderProgram& unit) : m_unit(unit)
    {
        m_unit.DeleteAllRungs();
        m_unit.ClearRanges();
    }

    // A new cell rung of empty cells; the network it starts runs to the
    // next call of EndNetwork.
    CLadderRung& Row()
    {
        auto rung = std::make_unique<CLadderRung>(&m_unit);
        rung->m_nRow = m_unit.RungCount();
        for (int32_t column = -1; column < kCells - 1; ++column)
            rung->AppendCell(kCellEmpty, column);
        rung->m_linkFlags.assign(kCells, 0);
        m_unit.m_rungs.push_back(std::move(rung));
        m_unit.m_nRungCount = m_unit.RungCount();
        return *m_unit.m_rungs.back();
    }

    void EndNetwork()
    {
        m_unit.m_compileRanges.push_back(RowRange{m_first, m_unit.RungCount() - 1});
        m_first = m_unit.RungCount();
    }

    void Finish()
    {
        Row();  // the empty last row
        m_unit.m_networks = m_unit.m_compileRanges;
        m_unit.m_networks.push_back(RowRange{m_first, m_first});
    }

private:
    CLadderProgram& m_unit;
    int32_t m_first = 0;
};

void Put(CLadderRung& rung, int32_t column, int32_t kind, const std::string& text = {}, int32_t end = 0)
{
    CLadderCell& cell = *rung.GetCell(column);
    cell.m_nKind = kind;
    cell.m_strText = text;
    cell.m_bEnd = end;
}

void Lines(CLadderRung& rung, int32_t from, int32_t to)
{
    for (int32_t column = from; column <= to; ++column)
        Put(rung, column, kCellLine);
}

void Link(CLadderRung& rung, int32_t column)
{
    rung.m_linkFlags[static_cast<size_t>(column + 2)] = 1;
}

std::string Name(const char* letter, int n, int range)
{
    return letter + std::to_string(n % range);
}

std::string Bit(const char* letter, int n)
{
    const int value = n % 64;
    return letter + std::to_string(value / 8) + std::to_string(value % 8);
}

// One cycle of seven networks.
constexpr size_t kCycleNetworks = 7;

void WriteCycle(UnitWriter& writer, int n)
{
    {   // Self-holding series rung with a closed contact.
        CLadderRung& top = writer.Row();
        Put(top, 0, kCellOpenContact, Bit("X0", n));
        Link(top, 0);
        Put(top, 1, kCellClosedContact, Bit("X1", n));
        Put(top, 2, kCellOpenContact, Name("M", n, 7000));
        Lines(top, 3, kOutput - 1);
        Put(top, kOutput, kCellCoil, Name("M", n + 1, 7000));
        top.SetCellComment(*top.GetCell(0), "start");
        CLadderRung& hold = writer.Row();
        Put(hold, 0, kCellOpenContact, Name("M", n + 1, 7000));
        writer.EndNetwork();
    }
    {   // Two output branches behind one contact.
        CLadderRung& top = writer.Row();
        Put(top, 0, kCellOpenContact, Name("M", n + 1, 7000));
        Link(top, 0);
        Put(top, 1, kCellRisingContact, Bit("X2", n));
        Lines(top, 2, kOutput - 1);
        Put(top, kOutput, kCellCoil, Bit("Y0", n));
        CLadderRung& low = writer.Row();
        Put(low, 1, kCellOpenContact, Bit("X3", n));
        Lines(low, 2, kOutput - 1);
        Put(low, kOutput, kCellCoil, Bit("Y1", n));
        writer.EndNetwork();
    }
    {   // A timer.
        CLadderRung& row = writer.Row();
        Put(row, 0, kCellOpenContact, Name("M", n + 1, 7000));
        Lines(row, 1, kOutput - 1);
        Put(row, kOutput, kCellCoil, Name("T", n, 200) + " K" + std::to_string(10 + n % 90));
        writer.EndNetwork();
    }
    {   // A comparison in series, driving a box.
        CLadderRung& row = writer.Row();
        Put(row, 0, kCellOpenContact, Name("T", n, 200));
        Put(row, 1, kCellCompareHead, ">=");
        Put(row, 2, kCellCompareFirst, Name("D", n, 8000));
        Put(row, 3, kCellCompareSecond, "K100", 1);
        Lines(row, 4, kOutput - 3);
        Put(row, kOutput - 2, kCellBoxHead, "MOV");
        Put(row, kOutput - 1, kCellBoxOperand, Name("K", n, 1000));
        Put(row, kOutput, kCellBoxLast, Name("D", n + 1, 8000), 1);
        writer.EndNetwork();
    }
    {   // A contact in series with a parallel pair.
        CLadderRung& top = writer.Row();
        Put(top, 0, kCellOpenContact, Bit("X4", n));
        Link(top, 0);
        Put(top, 1, kCellOpenContact, Name("M", n + 2, 7000));
        Link(top, 1);
        Lines(top, 2, kOutput - 1);
        Put(top, kOutput, kCellCoil, Name("M", n + 3, 7000));
        CLadderRung& low = writer.Row();
        Put(low, 1, kCellFallingContact, Name("M", n + 4, 7000));
        writer.EndNetwork();
    }
    {   // Two series pairs in parallel, with a counter.
        CLadderRung& top = writer.Row();
        Put(top, 0, kCellOpenContact, Bit("X5", n));
        Put(top, 1, kCellOpenContact, Name("M", n + 3, 7000));
        Link(top, 1);
        Lines(top, 2, kOutput - 1);
        Put(top, kOutput, kCellCoil, Name("C", n, 200) + " K" + std::to_string(5 + n % 50));
        CLadderRung& low = writer.Row();
        Put(low, 0, kCellClosedContact, Bit("X6", n));
        Put(low, 1, kCellOpenContact, Name("M", n + 5, 7000));
        writer.EndNetwork();
    }
    {   // An addition.
        CLadderRung& row = writer.Row();
        Put(row, 0, kCellOpenContact, Name("C", n, 200));
        Lines(row, 1, kOutput - 4);
        Put(row, kOutput - 3, kCellBoxHead, "ADD");
        Put(row, kOutput - 2, kCellBoxOperand, Name("D", n, 8000));
        Put(row, kOutput - 1, kCellBoxOperand, Name("D", n + 1, 8000));
        Put(row, kOutput, kCellBoxLast, Name("D", n + 2, 8000), 1);
        writer.EndNetwork();
    }
}

int64_t Steps(const CLadderProgram& unit)
{
    int64_t steps = 0;
    for (const IlLine& line : unit.m_lines)
        steps += line.IsInstruction() ? line.steps : 0;
    return steps;
}

std::unique_ptr<CLadderProgram> LargeUnit(int cycles)
{
    auto unit = std::make_unique<CLadderProgram>();
    UnitWriter writer(*unit);
    for (int n = 0; n < cycles; ++n)
        WriteCycle(writer, n);
    writer.Finish();
    return unit;
}

// As many cycles as make `steps` steps.
int CyclesForProgram(int64_t steps = kProgramSteps)
{
    auto one = LargeUnit(1);
    one->GenerateInstructionList();
    const int64_t perCycle = Steps(*one);
    return perCycle > 0 ? static_cast<int>((steps + perCycle - 1) / perCycle) : 1;
}

// The floor of compile-all: a copy of the lines it writes.
void BM_LadderCompileAllFloor(benchmark::State& state)
{
    const auto unit = LargeUnit(CyclesForProgram(state.range(0)));
    unit->GenerateInstructionList();
    for (auto _ : state) {
        IlLines copy = unit->m_lines;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_LadderCompileAllFloor)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

// The other floor of compile-all: one read of what it reads, every cell's
// kind, text and element comment and every link flag, each cell its own
// object in the ladder model.
void BM_LadderCompileAllReadFloor(benchmark::State& state)
{
    const auto unit = LargeUnit(CyclesForProgram(state.range(0)));
    for (auto _ : state) {
        size_t sum = 0;
        for (const auto& rung : unit->m_rungs) {
            for (const auto& cell : rung->m_cells)
                sum += static_cast<size_t>(cell.m_nKind) + cell.m_strText.size() + cell.Comment().size() +
                       (cell.m_strText.empty() ? 0 : static_cast<unsigned char>(cell.m_strText[0]));
            for (const int32_t flag : rung->m_linkFlags)
                sum += static_cast<size_t>(flag);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LadderCompileAllReadFloor)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

// The unit compiled from scratch over the ranges; false, the benchmark
// skipped, when it does not compile.
bool CompileAfresh(benchmark::State& state, CLadderProgram& unit, const std::vector<RowRange>& ranges)
{
    unit.m_compiledNetworks.clear();
    unit.m_compileRanges = ranges;
    if (unit.GenerateInstructionList())
        return true;
    state.SkipWithError("the unit does not compile");
    return false;
}

void BM_LadderCompileAll(benchmark::State& state)
{
    const auto unit = LargeUnit(CyclesForProgram(state.range(0)));
    const std::vector<RowRange> ranges = unit->m_compileRanges;
    int64_t statements = 0;
    for (auto _ : state) {
        if (!CompileAfresh(state, *unit, ranges))
            return;
        statements = 0;
        for (const IlLine& line : unit->m_lines)
            statements += line.IsInstruction() ? 1 : 0;
    }
    state.counters["steps"] = static_cast<double>(Steps(*unit));
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LadderCompileAll)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

// What compile-all does with a ladder program: compile it, then rebuild its
// rungs from the instruction list. The rebuild frees the rows it replaces;
// the unit of the iteration before is freed outside the timing.
void BM_LadderCompileAllAndRebuild(benchmark::State& state)
{
    const int cycles = CyclesForProgram(state.range(0));
    CIlToLadderConverter converter;
    std::unique_ptr<CLadderProgram> unit;
    for (auto _ : state) {
        state.PauseTiming();
        unit.reset();
        unit = LargeUnit(cycles);
        state.ResumeTiming();
        if (!unit->GenerateInstructionList()) {
            state.SkipWithError("the unit does not compile");
            return;
        }
        const IlLines lines = unit->m_lines;
        converter.m_pLines = &lines;
        converter.m_pTarget = unit.get();
        if (!converter.Convert()) {
            state.SkipWithError("the rungs are not rebuilt");
            return;
        }
    }
}
BENCHMARK(BM_LadderCompileAllAndRebuild)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

// A unit compiled as one range, each cycle's first network under a label
// of its own: the check for a repeated label looks at every labelled
// network of the range.
void BM_LadderCompileAllLabelled(benchmark::State& state)
{
    const auto unit = LargeUnit(CyclesForProgram(state.range(0)));
    const std::vector<RowRange> networks = unit->m_compileRanges;
    for (size_t n = 0; n < networks.size(); n += kCycleNetworks) {
        std::string label = "P";
        label += std::to_string(n / kCycleNetworks);
        Put(*unit->GetRung(networks[n].first), -1, kCellPointerLabel, label);
    }
    const std::vector<RowRange> whole = {RowRange{0, networks.back().last}};
    for (auto _ : state) {
        if (!CompileAfresh(state, *unit, whole))
            return;
    }
    state.counters["steps"] = static_cast<double>(Steps(*unit));
}
BENCHMARK(BM_LadderCompileAllLabelled)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

// An edit of one network: only its range is compiled again, the list is
// rebuilt from every record.
void BM_LadderCompileOneNetwork(benchmark::State& state)
{
    const auto unit = LargeUnit(CyclesForProgram(state.range(0)));
    unit->GenerateInstructionList();
    const CompiledNetwork middle = unit->m_compiledNetworks[unit->m_compiledNetworks.size() / 2];
    for (auto _ : state) {
        auto& records = unit->m_compiledNetworks;
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(records.size() / 2));
        unit->m_compileRanges = {RowRange{middle.first, middle.last}};
        benchmark::DoNotOptimize(unit->GenerateInstructionList());
    }
}
BENCHMARK(BM_LadderCompileOneNetwork)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

}  // namespace
