#include "ladder/LadderCompiler.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "ladder/LadderProgram.h"
#include "program/BooleanParser.h"
#include "program/MathExpansion.h"
#include "program/ResourceTexts.h"

namespace {

constexpr std::array<std::string_view, 13> kRungOnlyInstructions = {
    "SRET", "IRET", "EI", "DI", "FEND", "FOR", "NEXT", "STL", "RET", "MCR", "SMCR", "JCR", "END",
};

// The text split at blanks, into words.
template <typename Word>
void SplitWords(std::string_view text, std::vector<Word>& words)
{
    words.clear();
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        at = end;
    }
}

template <typename Word>
std::vector<Word> SplitWords(std::string_view text)
{
    std::vector<Word> words;
    SplitWords(text, words);
    return words;
}

// Whether the words of element stand, in order and whole, among the words
// of the statement: D1 is named by "MOV D1 D2" but not by "MOV D100 D2".
bool NamesElement(const std::vector<std::string_view>& statement, const std::vector<std::string>& element)
{
    if (element.empty() || element.size() > statement.size())
        return false;
    for (size_t i = 0; i + element.size() <= statement.size(); ++i) {
        if (std::equal(element.begin(), element.end(), statement.begin() + static_cast<std::ptrdiff_t>(i)))
            return true;
    }
    return false;
}

// Each row and each row's cells lie in a block of their own, which the
// walks over the rows would wait for one by one: the blocks of rows a few
// rows on are asked for while this row is read.
constexpr int32_t kCommentLookAhead = 8;
constexpr size_t kCopyLookAhead = 4;

void PrefetchBytes(const void* data, size_t bytes)
{
    const char* first = static_cast<const char*>(data);
    for (size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(first + at);
}

// The row's cells and link flags, which the copy reads.
void PrefetchCells(const CLadderRung& rung)
{
    PrefetchBytes(rung.m_cells.data(), rung.m_cells.size() * sizeof(CLadderCell));
    PrefetchBytes(rung.m_linkFlags.data(), rung.m_linkFlags.size() * sizeof(int32_t));
}

bool SameRows(const RowRange& a, const RowRange& b)
{
    return a.first == b.first && a.last == b.last;
}

// Step counts of the statements being assembled, taken from those the last
// compile counted where the same statement stands at the same place (or,
// at the start of a network, a little further on: a network before it was
// compiled again), else from the parser. A count taken this way is the
// parser's answer for that text under the same setting. While the
// statements counted are the kept ones from the first on, with their
// counts, they are not copied: a unit compiled unchanged keeps its list.
class StepCounter {
public:
    // `expected`: about how many statements will be counted, room made for
    // them once the list is its own.
    StepCounter(const CBooleanParser* parser, CountedStatements& kept, size_t expected)
        : m_parser(parser), m_kept(kept), m_setting(parser != nullptr ? parser->StepCountSetting() : 0),
          m_nExpected(expected)
    {
        if (m_kept.setting != m_setting) {
            m_kept.texts.clear();
            m_kept.steps.clear();
        }
        m_counted.setting = m_setting;
    }

    void StartNetwork() { m_bNetworkStart = true; }

    int32_t Steps(const std::string& text)
    {
        const size_t found = FindKept(text);
        // MATH statements count by the project's model too: always asked.
        const int32_t steps =
            found == kNotKept || IsMathStatement(text) ? m_parser->GetStepCount(text) : m_kept.steps[found];
        m_bNetworkStart = false;
        if (m_setting != 0)
            Count(text, found, steps);
        return steps;
    }

    void Keep()
    {
        if (m_bSharing && m_nShared == m_kept.texts.size()) {
            m_kept.setting = m_setting;
            return;
        }
        StopSharing();
        m_kept = std::move(m_counted);
    }

private:
    static constexpr size_t kNotKept = static_cast<size_t>(-1);
    // How far ahead a network's first statement is looked for.
    static constexpr size_t kReach = 64;

    // The index of the kept statement the text is, kNotKept for none.
    size_t FindKept(const std::string& text)
    {
        const std::vector<std::string>& texts = m_kept.texts;
        if (m_setting == 0)
            return kNotKept;
        size_t found = m_next;
        if (found >= texts.size() || texts[found] != text) {
            if (!m_bNetworkStart)
                return kNotKept;
            const size_t end = std::min(texts.size(), m_next + kReach);
            for (found = m_next + 1; found < end && texts[found] != text; ++found) {
            }
            if (found >= end)
                return kNotKept;
        }
        m_next = found + 1;
        return found;
    }

    void Count(const std::string& text, size_t found, int32_t steps)
    {
        if (m_bSharing && found == m_nShared && m_kept.steps[found] == steps) {
            ++m_nShared;
            return;
        }
        StopSharing();
        m_counted.texts.push_back(text);
        m_counted.steps.push_back(steps);
    }

    // The counted list becomes its own, beginning with the kept statements
    // it shared.
    void StopSharing()
    {
        if (!m_bSharing)
            return;
        m_bSharing = false;
        const size_t room = std::max(m_kept.texts.size(), m_nExpected);
        m_counted.texts.reserve(room);
        m_counted.steps.reserve(room);
        const auto shared = static_cast<std::ptrdiff_t>(m_nShared);
        m_counted.texts.assign(m_kept.texts.begin(), m_kept.texts.begin() + shared);
        m_counted.steps.assign(m_kept.steps.begin(), m_kept.steps.begin() + shared);
    }

    const CBooleanParser* m_parser;
    CountedStatements& m_kept;
    CountedStatements m_counted;
    const int32_t m_setting;
    const size_t m_nExpected;
    size_t m_next = 0;
    bool m_bNetworkStart = false;
    bool m_bSharing = true;  // the statements counted are the first m_nShared kept ones
    size_t m_nShared = 0;
};

}  // namespace

// --- the unit's side ----------------------------------------------------------

int32_t CLadderProgram::GenerateInstructionList()
{
    CLadderCompiler compiler(*this);
    return compiler.GenerateInstructionList();
}

int32_t CLadderProgram::Compile()
{
    if (!GenerateInstructionList())
        return 0;
    m_compiledNetworks.clear();
    return 1;
}

std::string CLadderProgram::GetErrorText() const
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts == nullptr ? std::string() : texts->FindLadErrorStr(m_nErrorCode);
}

int32_t CLadderProgram::FindRungOnlyInstruction(const std::string& mnemonic)
{
    return CLadderCompiler::FindRungOnlyInstruction(mnemonic);
}

// --- driver -------------------------------------------------------------------

CLadderCompiler::CLadderCompiler(CLadderProgram& unit) : m_unit(unit) {}

int32_t CLadderCompiler::FindRungOnlyInstruction(std::string_view mnemonic)
{
    // Every rung-only mnemonic has two to four letters.
    if (mnemonic.size() < 2 || mnemonic.size() > 4)
        return -1;
    const auto found = std::find(kRungOnlyInstructions.begin(), kRungOnlyInstructions.end(), mnemonic);
    return found == kRungOnlyInstructions.end() ? -1 : static_cast<int32_t>(found - kRungOnlyInstructions.begin());
}

int32_t CLadderCompiler::GenerateInstructionList()
{
    CBooleanParser::GetInstance();
    m_recordsLastFirst.reset();
    BuildWorkRungs();
    for (const RowRange& range : m_unit.m_compileRanges) {
        if (CompileRange(range.first, range.last))
            continue;
        // Whatever this compile made goes again; the unit keeps its lines,
        // its ranges and the networks compiled before.
        FreeLevels();
        m_networkEntries.clear();
        ForgetCommentPairs();
        FreeWorkRungs();
        m_unit.SetErrorPosition(m_unit.m_nFaultRow, m_unit.m_nFaultColumn);
        auto& records = m_unit.m_compiledNetworks;
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [this](const CompiledNetwork& record) {
                                         return std::any_of(m_madeNetworks.begin(), m_madeNetworks.end(),
                                                            [&](const RowRange& made) { return SameRows(record, made); });
                                     }),
                      records.end());
        return 0;
    }
    AssembleLines();
    ForgetCommentPairs();
    FreeWorkRungs();
    m_unit.m_compileRanges.clear();
    return 1;
}

void CLadderCompiler::AssembleLines()
{
    auto& records = m_unit.m_compiledNetworks;
    // Room for the records' lines as they stand: a unit just loaded has no
    // lines yet, and its lists would otherwise grow a step at a time.
    size_t recorded = 0;
    for (const CompiledNetwork& record : records)
        recorded += record.texts.size();
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    StepCounter counter(parser, m_unit.m_countedStatements, recorded);
    // The list is written over from its start, each line as AppendLine
    // would append it: the lines of the list before keep their room.
    IlLines& lines = m_unit.m_lines;
    const size_t reusable = lines.size();  // the lines written over before any is appended
    lines.reserve(recorded);
    size_t written = 0;
    for (CompiledNetwork& record : records) {
        InsertElementComments(record, record.first, record.last);
        counter.StartNetwork();
        for (const std::string& text : record.texts) {
            // The compiler writes no empty text; one read from a damaged
            // record is no line, which the list could not store.
            if (text.empty())
                continue;
            const int32_t kind = CLadderProgram::GetLineKind(text);
            const int32_t steps = kind == kIlInstruction && parser != nullptr ? counter.Steps(text) : 0;
            if (written < reusable) {
                // Every field of the line, as the push below would set it.
                IlLine& line = lines[written];
                line.steps = steps;
                line.kind = kind;
                line.text = text;
                line.error = 0;
            } else {
                lines.push_back(IlLine{steps, kind, text, 0});
            }
            ++written;
        }
    }
    lines.resize(written);
    counter.Keep();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const CompiledNetwork& record) { return record.texts.empty(); }),
                  records.end());
}

void CLadderCompiler::BuildWorkRungs()
{
    m_workRungs.clear();
    m_workRungs.reserve(m_unit.m_rungs.size());
    // Per unit row, and one past the last, the cell rows above it: the
    // networks' work rows.
    m_workIndexOfRow.resize(m_unit.m_rungs.size() + 1);
    m_nStlRowsSeen = 0;
    m_nFirstStlRow = -1;
    m_stlWalk.clear();
    int32_t width = 0;
    const std::string* pendingOutputComment = nullptr;
    for (size_t index = 0; index < m_unit.m_rungs.size(); ++index) {
        m_workIndexOfRow[index] = static_cast<int32_t>(m_workRungs.size());
        const CLadderRung& rung = *m_unit.m_rungs[index];
        if (rung.m_nKind == kRowLineComment)
            continue;
        if (rung.m_nKind == kRowOutputComment) {
            pendingOutputComment = &rung.m_strOutputComment;
            continue;
        }
        WorkRung& work = m_workRungs.emplace_back();
        work.row = static_cast<int32_t>(index);
        work.outputComment = std::exchange(pendingOutputComment, nullptr);
        width = std::max(width, static_cast<int32_t>(rung.m_cells.size()));
    }
    m_workIndexOfRow.back() = static_cast<int32_t>(m_workRungs.size());
    if (width > 0)
        m_unit.m_nRungWidth = width;
    m_nWidth = width;
    m_bMasked = width <= kMaskedWidth;
    m_workCells.Clear();
    m_workLinks.Clear();
}

void CLadderCompiler::FreeWorkRungs()
{
    m_workRungs.clear();
    m_workCells.Clear();
    m_workLinks.Clear();
}

WorkRung& CLadderCompiler::MutableWork(int32_t k)
{
    Work(k);
    return m_workRungs[static_cast<size_t>(k)];
}

void CLadderCompiler::CopyWorkRung(WorkRung& work) const
{
    const CLadderRung& rung = *m_unit.m_rungs[static_cast<size_t>(work.row)];
    work.copied = true;
    // Rows are mostly copied in order, and each row's cells and link flags
    // lie in blocks of their own: those of a row a little further on are
    // asked for while this one is copied, and the rung twice as far on, so
    // that where its blocks lie is at hand when they are asked for.
    const size_t ahead = static_cast<size_t>(&work - m_workRungs.data()) + kCopyLookAhead;
    if (ahead < m_workRungs.size())
        PrefetchCells(*m_unit.m_rungs[static_cast<size_t>(m_workRungs[ahead].row)]);
    if (ahead + kCopyLookAhead < m_workRungs.size()) {
        const CLadderRung* later = m_unit.m_rungs[static_cast<size_t>(m_workRungs[ahead + kCopyLookAhead].row)].get();
        PrefetchBytes(later, sizeof(CLadderRung));
    }
    const size_t width = static_cast<size_t>(std::max(m_nWidth, 0));
    const auto& cells = rung.m_cells;
    const size_t count = std::min(cells.size(), width);
    if (count == width && rung.m_linkFlags.size() >= width) {
        CopyFullWorkRung(rung, work);
        return;
    }

    // Narrow rows take the common width before their output element, so
    // coils and box ends stay in the output column. A row that ends empty
    // is padded with empty cells: lines there would make elements of nothing.
    size_t at = count;
    WorkCell filler;
    if (count > 0) {
        at = count - 1;
        filler.kind = cells[at].m_nKind == kCellEmpty ? kCellEmpty : kCellLine;
        if (cells[at].m_nKind == kCellBoxLast) {
            while (at > 0 && cells[at].m_nKind != kCellBoxHead)
                --at;
        }
    }
    // Every cell of the copy is written below, and every link, padding's
    // as none.
    const std::span<WorkCell> copy = m_workCells.Take(width);
    const std::span<int32_t> links = m_workLinks.Take(width);
    size_t out = 0;
    // The masks, while rows are narrow enough for them: bit `out` of each.
    uint64_t filled = 0;
    uint64_t linked = 0;
    uint64_t bit = 1;
    const size_t flags = rung.m_linkFlags.size();
    const auto take = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i, ++out, bit <<= 1) {
            const CLadderCell& cell = cells[i];
            copy[out] = WorkCell{cell.m_nKind, cell.m_bEnd, &cell};
            const int32_t flag = i < flags ? rung.m_linkFlags[i] : 0;
            links[out] = flag;
            filled |= cell.m_nKind != kCellEmpty ? bit : 0;
            linked |= flag != 0 ? bit : 0;
        }
    };
    take(0, at);
    for (size_t missing = width - count; missing > 0; --missing, ++out, bit <<= 1) {
        copy[out] = filler;
        links[out] = 0;
        filled |= filler.kind != kCellEmpty ? bit : 0;
    }
    take(at, count);
    work.cells = copy;
    work.links = links;
    if (m_bMasked) {
        work.filled = filled;
        work.linked = linked;
    }
}

// A row as wide as the widest, with a link flag for every cell, is copied
// cell for cell, with no padding. Inline: it is the common copy of every row.
inline void CLadderCompiler::CopyFullWorkRung(const CLadderRung& rung, WorkRung& work) const
{
    const size_t width = static_cast<size_t>(m_nWidth);
    const std::span<WorkCell> copy = m_workCells.Take(width);
    const std::span<int32_t> links = m_workLinks.Take(width);
    const CLadderCell* const cells = rung.m_cells.data();
    const int32_t* const flags = rung.m_linkFlags.data();
    // The masks matter only while rows are narrow enough for them.
    uint64_t filled = 0;
    uint64_t linked = 0;
    uint64_t bit = 1;
    for (size_t i = 0; i < width; ++i, bit <<= 1) {
        const CLadderCell& cell = cells[i];
        copy[i] = WorkCell{cell.m_nKind, cell.m_bEnd, &cell};
        links[i] = flags[i];
        filled |= cell.m_nKind != kCellEmpty ? bit : 0;
        linked |= flags[i] != 0 ? bit : 0;
    }
    work.cells = copy;
    work.links = links;
    if (m_bMasked) {
        work.filled = filled;
        work.linked = linked;
    }
}

int32_t CLadderCompiler::WorkIndexAtOrBelow(int32_t row) const
{
    const int32_t clamped = std::clamp(row, 0, static_cast<int32_t>(m_workIndexOfRow.size()) - 1);
    return m_workIndexOfRow[static_cast<size_t>(clamped)];
}

int32_t CLadderCompiler::CompileRange(int32_t firstRow, int32_t lastRow)
{
    m_bDeferredError = 0;
    if (!CheckRange(firstRow, lastRow) || !SplitNetworks(firstRow, lastRow) || !CheckDuplicateLabels())
        return 0;
    for (const NetworkEntry& entry : m_networkEntries) {
        if (!CheckNetworkJoined(entry))
            return 0;
    }
    if (m_networkEntries.empty()) {
        CompiledNetwork record;
        record.first = firstRow;
        record.last = lastRow;
        m_madeNetworks.push_back(RowRange{firstRow, lastRow});
        InsertCompiledNetwork(std::move(record));
        return 1;
    }
    // An entry's texts go into its record: nothing reads them after.
    for (NetworkEntry& entry : m_networkEntries) {
        CompiledNetwork record;
        record.first = entry.firstRow;
        record.last = entry.lastRow;
        record.texts = std::move(entry.texts);
        if (!entry.label.empty())
            record.texts.push_back(std::move(entry.label));
        const int32_t compiled = CompileNetwork(entry, record);
        FreeLevels();
        if (!compiled)
            return 0;
        m_madeNetworks.push_back(RowRange{record.first, record.last});
        InsertCompiledNetwork(std::move(record));
    }
    m_networkEntries.clear();
    return 1;
}

int32_t CLadderCompiler::SplitNetworks(int32_t firstRow, int32_t lastRow)
{
    m_networkEntries.clear();
    bool commentMode = false;
    bool labelMode = false;
    // An output-comment row belongs to the row below it: a label there names
    // the network the comment opened, it does not stand below a rung.
    bool outputCommentHead = false;
    const auto open = [this](int32_t first, int32_t last) -> NetworkEntry& {
        NetworkEntry& entry = m_networkEntries.emplace_back();
        entry.firstRow = first;
        entry.lastRow = last;
        return entry;
    };
    const auto lastEndsOn = [this](int32_t row) {
        return !m_networkEntries.empty() && m_networkEntries.back().lastRow == row;
    };
    const int32_t rowCount = static_cast<int32_t>(m_unit.m_rungs.size());
    const int32_t workRows = static_cast<int32_t>(m_workRungs.size());
    for (int32_t row = std::max(firstRow, 0); row <= lastRow && row < rowCount; ++row) {
        const bool headedByOutputComment = std::exchange(outputCommentHead, false);
        // The row lies in the unit: its work index needs no clamping.
        const int32_t k = m_workIndexOfRow[static_cast<size_t>(row)];
        // Every row but a comment row has its work row: only a comment row is
        // read in the unit.
        const bool cellRow = k < workRows && m_workRungs[static_cast<size_t>(k)].row == row;
        const int32_t kind = cellRow ? kRowCells : m_unit.m_rungs[static_cast<size_t>(row)]->m_nKind;
        if (kind == kRowLineComment) {
            if (!commentMode) {
                if (lastEndsOn(row))
                    return FailAtRow(23, RowOf(WorkIndexAtOrBelow(row)), -1);
                open(row, row);
            }
            m_networkEntries.back().lastRow = row;
            m_networkEntries.back().texts.push_back(m_unit.m_rungs[static_cast<size_t>(row)]->m_strLineComment);
            commentMode = true;
            labelMode = false;
            continue;
        }
        if (kind == kRowOutputComment) {
            if (commentMode || labelMode)
                continue;
            if (lastEndsOn(row)) {
                m_networkEntries.back().lastRow = row + 1;
            } else {
                open(row, row + 1);
                outputCommentHead = true;
            }
            continue;
        }
        const WorkRung& work = Work(k);
        const WorkRowView cells(work);
        if (!work.cells.empty() && work.cells[0].kind == kCellPointerLabel) {
            if (commentMode || headedByOutputComment) {
                m_networkEntries.back().label = work.cells[0].Text();
                m_networkEntries.back().lastRow = row;
            } else if (lastEndsOn(row)) {
                return FailAtRow(14, row, -1);
            } else {
                open(row, row).label = work.cells[0].Text();
            }
            labelMode = true;
            commentMode = false;
        }
        // The row joins a network at its first element, and links the row
        // below to it at its first link, when no later than that.
        const auto join = [&]() {
            if (!lastEndsOn(row)) {
                if (commentMode || labelMode)
                    m_networkEntries.back().lastRow = row;
                else
                    open(row, row);
            }
            commentMode = false;
            labelMode = false;
        };
        const auto link = [&]() {
            if (m_networkEntries.empty())
                open(row, row);
            m_networkEntries.back().lastRow = row + 1;
        };
        if (m_bMasked) {
            const uint64_t inside = MaskBits(1, m_nWidth - 1);
            const uint64_t elements = cells.Filled() & inside;
            const uint64_t links = cells.Linked() & inside;
            const int32_t firstElement = elements != 0 ? __builtin_ctzll(elements) : m_nWidth;
            const int32_t firstLink = links != 0 ? __builtin_ctzll(links) : m_nWidth;
            if (firstElement <= firstLink && firstElement < m_nWidth)
                join();
            if (firstLink < m_nWidth)
                link();
            continue;
        }
        bool joined = false;
        for (int32_t position = 1; position < m_nWidth; ++position) {
            if (!joined && cells.HasElement(position)) {
                joined = true;
                join();
            }
            if (cells.Link(position)) {
                link();
                break;
            }
        }
    }
    for (NetworkEntry& entry : m_networkEntries) {
        entry.firstWorkRow = WorkIndexAtOrBelow(entry.firstRow);
        entry.lastWorkRow = WorkIndexAtOrBelow(entry.lastRow + 1) - 1;
    }
    return 1;
}

int32_t CLadderCompiler::CheckDuplicateLabels()
{
    // The failure names the first repeat of the earliest label that is
    // repeated at all, which need not be the first repeat met.
    const auto labelled = std::count_if(m_networkEntries.begin(), m_networkEntries.end(),
                                        [](const NetworkEntry& entry) { return !entry.label.empty(); });
    if (labelled < 2)
        return 1;
    std::unordered_map<std::string_view, size_t> firstOf;
    firstOf.reserve(static_cast<size_t>(labelled));
    size_t earliest = m_networkEntries.size();
    for (size_t j = 0; j < m_networkEntries.size(); ++j) {
        const std::string& label = m_networkEntries[j].label;
        if (label.empty())
            continue;
        const auto [found, added] = firstOf.try_emplace(label, j);
        if (!added)
            earliest = std::min(earliest, found->second);
    }
    if (earliest == m_networkEntries.size())
        return 1;
    const std::string& label = m_networkEntries[earliest].label;
    for (size_t j = earliest + 1;; ++j) {
        // The editor is sent to the repeated label.
        if (m_networkEntries[j].label == label)
            return FailAtRow(15, RowOf(m_networkEntries[j].firstWorkRow), -1);
    }
}

bool CLadderCompiler::HasNoElements(int32_t k) const
{
    const WorkRowView row = Row(k);
    if (m_bMasked)
        return (row.Filled() & MaskBits(1, m_nWidth - 1)) == 0;
    for (int32_t position = 1; position < m_nWidth; ++position) {
        if (row.HasElement(position))
            return false;
    }
    return true;
}

bool CLadderCompiler::IsEmptyWorkRow(int32_t k) const
{
    if (k >= static_cast<int32_t>(m_workRungs.size()) - 1 || !HasNoElements(k))
        return false;
    return !LinksDown(k - 1);
}

int32_t CLadderCompiler::CheckNetworkJoined(const NetworkEntry& entry)
{
    const int32_t first = entry.firstWorkRow;
    const int32_t last = entry.lastWorkRow;
    if (last <= first)
        return 1;  // one cell row, or comment rows and a label only
    // A link joins a row only to the next one: the rows reached from the
    // first run down to the first row that links no further, and every row
    // below those must be empty.
    int32_t k = first;
    while (k < last && LinksDown(k))
        ++k;
    for (++k; k <= last; ++k) {
        if (!IsEmptyWorkRow(k))
            return FailAtRow(16, entry.firstRow, -1);
    }
    return 1;
}

bool CLadderCompiler::IsStepLadder() const
{
    return m_unit.m_bSfcLadder && m_unit.m_nSfcCellRole == 2;
}

// The row padded to the common width ends as it does: padding goes before
// the box's head.
bool CLadderCompiler::EndsWithStlBox(const CLadderRung& rung)
{
    const auto& cells = rung.m_cells;
    if (cells.empty() || cells.back().m_nKind != kCellBoxLast)
        return false;
    for (size_t at = cells.size(); at-- > 0;) {
        if (cells[at].m_nKind == kCellBoxHead) {
            const std::string& head = cells[at].m_strText;
            return head.size() > 2 && head.compare(0, 3, "STL") == 0;
        }
    }
    return false;
}

// Whether a row above the work row ends with an STL box; with
// stopAtEmptyOutput the search ends at a row whose output column is empty.
bool CLadderCompiler::IsAfterStlBox(int32_t fromWorkRow, bool stopAtEmptyOutput) const
{
    const int32_t rows = static_cast<int32_t>(m_workRungs.size());
    if (fromWorkRow <= 0 || fromWorkRow > rows)
        return false;
    if (!stopAtEmptyOutput) {
        // Rows are looked at once each, and only as far down as asked: a
        // compile of one network reads no row below it for this.
        for (; m_nFirstStlRow < 0 && m_nStlRowsSeen < fromWorkRow; ++m_nStlRowsSeen) {
            const int32_t row = m_workRungs[static_cast<size_t>(m_nStlRowsSeen)].row;
            if (EndsWithStlBox(*m_unit.m_rungs[static_cast<size_t>(row)]))
                m_nFirstStlRow = m_nStlRowsSeen;
        }
        return m_nFirstStlRow >= 0 && m_nFirstStlRow < fromWorkRow;
    }
    // Where no row above is known to end with an STL box, there is nothing
    // to walk up to.
    if (m_nFirstStlRow < 0 && m_nStlRowsSeen >= fromWorkRow)
        return false;
    // The walk up from a row ends where the walk up from the row above it
    // ends, unless this row ends it: each row's answer is kept, so rows
    // full to the output column are walked once a compile, not once for
    // every network below them.
    std::vector<int8_t>& known = m_stlWalk;
    if (known.size() != m_workRungs.size())
        known.assign(m_workRungs.size(), kStlWalkUnknown);
    int32_t k = fromWorkRow - 1;
    int8_t answer = 0;
    for (; k >= 0; --k) {
        answer = known[static_cast<size_t>(k)];
        if (answer != kStlWalkUnknown)
            break;
        const WorkRung& work = Work(k);
        if (work.cells.empty() || work.cells.back().kind == kCellEmpty) {
            answer = 0;
            break;
        }
        if (EndsWithStlBox(*m_unit.m_rungs[static_cast<size_t>(work.row)])) {
            answer = 1;
            break;
        }
    }
    if (k < 0)
        answer = 0;
    for (int32_t j = fromWorkRow - 1; j >= std::max(k, 0); --j)
        known[static_cast<size_t>(j)] = answer;
    return answer != 0;
}

int32_t CLadderCompiler::CompileNetwork(const NetworkEntry& entry, CompiledNetwork& record)
{
    bool empty = true;
    for (int32_t k = entry.firstWorkRow; k <= entry.lastWorkRow && empty; ++k)
        empty = HasNoElements(k);
    if (empty)
        return 1;
    if (!BuildLevels(entry.firstWorkRow, entry.lastWorkRow) || !BuildSegmentTokens())
        return 0;
    // The common shapes (a run of contacts to one output, one block of
    // parallel contacts, output branches from one run of contacts): the
    // passes below would check them, find them sound and write the
    // statements these write from the tokens at once.
    if (IsSeriesNetwork())
        return EmitSeriesNetwork(record);
    if (IsBlockNetwork())
        return EmitBlockNetwork(record);
    if (IsFanNetwork())
        return EmitFanNetwork(record);
    if (!CheckLevelLinks() || !MergePassLevels())
        return 0;
    m_bNetworkAfterStl = 0;
    if (IsStepLadder() && entry.firstWorkRow == 0) {
        m_bNetworkAfterStl = 1;
    } else if (m_levels.front()->Size() > 0) {
        m_bNetworkAfterStl = IsAfterStlBox((*m_levels.front())[0].workRow, true) ? 1 : 0;
    }
    if (!CheckBranchNesting() || !PropagateOutputs() || !BuildBranchTables())
        return 0;
    for (int32_t position = 0; position < m_levels.front()->Size(); ++position) {
        if (!BuildInfix(0, position))
            return 0;
    }
    for (size_t i = 0; i + 1 < m_infix.size(); ++i) {
        if (m_infix[i].Is(TokenKind::kParallel) &&
            (m_infix[i + 1].Is(TokenKind::kPopMark) || m_infix[i + 1].Is(TokenKind::kReadMark)))
            return FailAtRow(24, entry.firstRow, 0);
    }
    RewriteStackMarkers();
    ConvertToPostfix();
    return EmitInstructionList(record);
}

void CLadderCompiler::InsertCompiledNetwork(CompiledNetwork record)
{
    auto& records = m_unit.m_compiledNetworks;
    // A record that no record begins after goes last, as the scan below
    // would find: compile-all appends every network without scanning.
    if (!m_recordsLastFirst) {
        int32_t last = INT32_MIN;
        for (const CompiledNetwork& existing : records)
            last = std::max(last, existing.first);
        m_recordsLastFirst = last;
    }
    const int32_t lastFirst = *m_recordsLastFirst;
    m_recordsLastFirst = std::max(lastFirst, record.first);
    if (record.last >= lastFirst) {
        records.push_back(std::move(record));
        return;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (record.last < records[i].first && (i == 0 || records[i - 1].last < record.first)) {
            records.insert(records.begin() + static_cast<std::ptrdiff_t>(i), std::move(record));
            return;
        }
    }
    records.push_back(std::move(record));
}

// Whether some word of the text, split at blanks, may be the first word
// of a commented element.
inline bool CLadderCompiler::MayNameCommentedElement(std::string_view text) const
{
    // A word is packed for the set of first words only where one of them
    // begins with its byte and is as long.
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        // The word's first byte is no blank: the search for its end starts
        // after it.
        const char* const word = at;
        do
            ++at;
        while (at < end && *at != ' ');
        const size_t length = static_cast<size_t>(at - word);
        if (m_pairFirstBytes.MayBegin(*word, length) && m_pairWords.MayHold(std::string_view(word, length)))
            return true;
    }
    return false;
}

void CLadderCompiler::InsertElementComments(CompiledNetwork& record, int32_t firstRow, int32_t lastRow)
{
    auto& texts = record.texts;
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [](const std::string& text) {
                                   return CLadderProgram::GetLineKind(text) == kIlElementComment;
                               }),
                texts.end());
    const int32_t rowCount = static_cast<int32_t>(m_unit.m_rungs.size());
    for (int32_t row = std::max(firstRow, 0); row <= lastRow && row < rowCount; ++row) {
        if (row + kCommentLookAhead < rowCount)
            __builtin_prefetch(m_unit.m_rungs[static_cast<size_t>(row + kCommentLookAhead)].get());
        const CLadderRung& rung = *m_unit.m_rungs[static_cast<size_t>(row)];
        if (!rung.MayHoldCellComments())
            continue;
        for (const auto& cell : rung.m_cells) {
            if (!cell.Comment().empty())
                AddCommentPair(cell);
        }
    }
    if (m_commentPairs.empty())
        return;
    // Comment lines by the statement they follow, in the order the pairs
    // were met.
    std::vector<std::pair<size_t, std::string>>& lines = m_commentLines;
    std::vector<size_t>& candidates = m_candidates;
    std::vector<std::string_view>& words = m_words;
    lines.clear();
    for (size_t t = 0; t < texts.size(); ++t) {
        const std::string& text = texts[t];
        if (CLadderProgram::GetLineKind(text) != kIlInstruction)
            continue;
        // Most statements have no word that may begin a commented element:
        // they are passed over without being split.
        if (!MayNameCommentedElement(text))
            continue;
        SplitWords(text, words);
        candidates.clear();
        for (const std::string_view word : words) {
            if (!m_pairWords.MayHold(word))
                continue;
            const auto found = m_pairsByWord.find(word);
            if (found != m_pairsByWord.end())
                candidates.insert(candidates.end(), found->second.begin(), found->second.end());
        }
        if (candidates.empty())
            continue;
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const size_t index : candidates) {
            const ElementCommentPair& pair = m_commentPairs[index];
            if (NamesElement(words, pair.words))
                lines.emplace_back(t, ";" + pair.element + "=" + pair.comment);
        }
    }
    if (lines.empty())
        return;
    // Merged in place from the back: each text moves down by the comment
    // lines before it, each comment line goes in after its statement.
    size_t next = lines.size();
    size_t to = texts.size() + lines.size();
    texts.resize(to);
    for (size_t t = texts.size() - lines.size(); t-- > 0 && next > 0;) {
        for (; next > 0 && lines[next - 1].first == t; --next)
            texts[--to] = std::move(lines[next - 1].second);
        if (--to != t)
            texts[to] = std::move(texts[t]);
    }
}

// The first commented cell of each element text gives the comment lines
// of every statement naming that element, in this network and the later
// ones.
void CLadderCompiler::AddCommentPair(const CLadderCell& cell)
{
    if (!m_commentedElements.insert(cell.m_strText).second)
        return;
    m_commentPairs.push_back(ElementCommentPair{cell.m_strText, cell.Comment(), SplitWords<std::string>(cell.m_strText)});
    const std::vector<std::string>& words = m_commentPairs.back().words;
    if (words.empty())
        return;
    m_pairsByWord[words.front()].push_back(m_commentPairs.size() - 1);
    m_pairWords.Add(words.front());
    m_pairFirstBytes.Add(words.front());
}

void CLadderCompiler::ForgetCommentPairs()
{
    m_commentPairs.clear();
    m_commentedElements.clear();
    m_pairsByWord.clear();
    m_pairWords.Clear();
    m_pairFirstBytes.Clear();
}

// --- failures and grid access ---------------------------------------------------

int32_t CLadderCompiler::FailAtRow(int32_t code, int32_t row, int32_t column)
{
    m_unit.m_nErrorCode = code;
    m_unit.m_nFaultRow = row;
    m_unit.m_nFaultColumn = column;
    return 0;
}

int32_t CLadderCompiler::Fail(int32_t code, int32_t workRow, int32_t column)
{
    return FailAtRow(code, RowOf(workRow), column);
}

// A failure that names no cause still replaces the code of an earlier one,
// so the text shown never belongs to another mistake.
int32_t CLadderCompiler::FailWithoutCode(int32_t row, int32_t column)
{
    return FailAtRow(kLadderErrorGeneric, row, column);
}

int32_t CLadderCompiler::Defer(int32_t code, int32_t workRow, int32_t column)
{
    m_bDeferredError = 1;
    m_nDeferredCode = code;
    m_nDeferredRow = RowOf(workRow);
    m_nDeferredColumn = column;
    return 1;
}

int32_t CLadderCompiler::RowOf(int32_t workRow) const
{
    if (workRow < 0 || workRow >= static_cast<int32_t>(m_workRungs.size()))
        return m_workRungs.empty() ? 0 : m_workRungs.back().row;
    return m_workRungs[static_cast<size_t>(workRow)].row;
}

