#include "ladder/LadderRedraw.h"

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The comment display of a unit, put back when it goes.
class ShownComments {
public:
    explicit ShownComments(CLadderProgram& unit)
        : m_unit(unit), m_shown{unit.m_bShowElementComments, unit.m_bShowLineComments, unit.m_bShowOutputComments}
    {
    }
    ~ShownComments()
    {
        m_unit.m_bShowElementComments = m_shown[0];
        m_unit.m_bShowLineComments = m_shown[1];
        m_unit.m_bShowOutputComments = m_shown[2];
    }
    ShownComments(const ShownComments&) = delete;
    ShownComments& operator=(const ShownComments&) = delete;

private:
    CLadderProgram& m_unit;
    int32_t m_shown[3];
};

// What of a unit its drawing is: the unit body's numbers and texts in the
// body's order, less the compiled networks and ranges (a compile uses them
// up, the drawing puts them back). Texts are taken whole, where the body
// would cut a long one.
template <class Number, class Text>
void VisitDrawing(const CLadderProgram& unit, Number&& number, Text&& text)
{
    for (const int32_t value : {unit.RungCount(), unit.m_nRungWidth, unit.m_nCursorRow, unit.m_nCursorColumn,
                                unit.m_nBodyReserved, unit.m_bShowAllComments, unit.m_bShowLineComments,
                                unit.m_bShowElementComments, unit.m_bShowOutputComments})
        number(value);
    for (const auto& rung : unit.m_rungs) {
        number(rung->m_nRow);
        number(rung->IsCellRung() ? rung->CellCount() : 0);
        number(rung->m_nKind);
        if (rung->IsCommentRow()) {
            text(rung->m_nKind == kRowOutputComment ? rung->m_strOutputComment : rung->m_strLineComment);
            continue;
        }
        for (const CLadderCell& cell : rung->m_cells) {
            number(cell.m_nColumn);
            number(cell.m_nKind);
            number(cell.m_bEnd);
            number(cell.m_nSpan);
            text(cell.m_strText);
            text(cell.RecordComment());
        }
        for (std::size_t i = 0; i < rung->m_cells.size(); ++i)
            number(i < rung->m_linkFlags.size() ? rung->m_linkFlags[i] : 0);
    }
}

// The lines a drawing was made from, every field of each.
template <class Number, class Text>
void VisitLines(const IlLines& lines, Number&& number, Text&& text)
{
    number(static_cast<int32_t>(lines.size()));
    for (const IlLine& line : lines) {
        number(line.steps);
        number(line.kind);
        number(line.error);
        text(line.text);
    }
}

// A unit's record fields in the numbers and texts of a drawing's record.
class RecordReader {
public:
    RecordReader(const std::vector<int32_t>& numbers, const std::string& texts, std::size_t number,
                 std::size_t text)
        : m_numbers(numbers), m_texts(texts), m_number(number), m_text(text)
    {
    }

    int32_t Number() { return m_numbers[m_number++]; }
    std::string Text()
    {
        const auto size = static_cast<std::size_t>(Number());
        const std::size_t at = std::exchange(m_text, m_text + size);
        return m_texts.substr(at, size);
    }

private:
    const std::vector<int32_t>& m_numbers;
    const std::string& m_texts;
    std::size_t m_number;
    std::size_t m_text;
};

}  // namespace

int32_t CompileLadderKeepingDisplay(CLadderProgram& unit)
{
    const ShownComments shown(unit);
    return unit.Compile();
}

bool RedrawLadderFromLines(CLadderProgram& unit, CIlToLadderConverter& converter)
{
    const ShownComments shown(unit);
    // The converter reads the lines and never writes them: it may read the
    // unit's own while it rebuilds the rest of the unit.
    converter.m_pLines = &unit.m_lines;
    converter.m_pTarget = &unit;
    const int32_t converted = converter.Convert();
    converter.m_pLines = nullptr;
    converter.m_pTarget = nullptr;
    return converted != 0;
}

// The record is one block of numbers and one string of all text bytes,
// each text as its length among the numbers: two blocks, however many
// lines and cells the unit has. It holds the lines and the drawing, which
// a unit is compared with, then the compiled networks and ranges, which
// are put back.
struct CLadderDrawing::Drawn {
    std::vector<int32_t> numbers;
    std::string texts;
    // Where the networks and ranges begin, after the lines and the drawing.
    std::size_t keptNumbers = 0;
    std::size_t keptTexts = 0;

    void Take(const CLadderProgram& unit)
    {
        // Room made once: the counts are known, and most cell texts are
        // empty or short.
        numbers.reserve(NumberCount(unit));
        texts.reserve(TextBytes(unit));
        const auto number = [&](int32_t value) { numbers.push_back(value); };
        const auto text = [&](const std::string& value) {
            numbers.push_back(static_cast<int32_t>(value.size()));
            if (!value.empty())
                texts += value;
        };
        VisitLines(unit.m_lines, number, text);
        VisitDrawing(unit, number, text);
        keptNumbers = numbers.size();
        keptTexts = texts.size();
        VisitKept(unit, number, text);
    }

    // Whether the unit has these lines and is this drawing, a field at a
    // time without writing it out: a compile asks this of every cell of a
    // chart.
    bool Is(const CLadderProgram& unit) const
    {
        std::size_t number = 0;
        std::size_t text = 0;
        bool same = true;
        const auto next = [&](int32_t value) {
            same = same && number < keptNumbers && numbers[number++] == value;
            return same;
        };
        const auto nextText = [&](const std::string& value) {
            if (next(static_cast<int32_t>(value.size()))) {
                same = text + value.size() <= keptTexts && texts.compare(text, value.size(), value) == 0;
                text += value.size();
            }
        };
        VisitLines(unit.m_lines, next, nextText);
        if (same)
            VisitDrawing(unit, next, nextText);
        return same && number == keptNumbers && text == keptTexts;
    }

    // The compiled networks and ranges the unit had when it was drawn.
    void PutBack(CLadderProgram& unit) const
    {
        RecordReader in(numbers, texts, keptNumbers, keptTexts);
        std::vector<CompiledNetwork> networks(static_cast<std::size_t>(in.Number()));
        for (CompiledNetwork& network : networks) {
            network.first = in.Number();
            network.last = in.Number();
            network.firstStep = in.Number();
            network.lastStep = in.Number();
            network.reserved = in.Number();
            network.error = in.Number();
            network.texts.resize(static_cast<std::size_t>(in.Number()));
            for (std::string& text : network.texts)
                text = in.Text();
        }
        std::vector<RowRange> ranges(static_cast<std::size_t>(in.Number()));
        for (RowRange& range : ranges) {
            range.first = in.Number();
            range.last = in.Number();
        }
        unit.m_compiledNetworks = std::move(networks);
        unit.m_compileRanges = std::move(ranges);
    }

    // The fields PutBack reads, in its order.
    template <class Number, class Text>
    static void VisitKept(const CLadderProgram& unit, Number&& number, Text&& text)
    {
        number(static_cast<int32_t>(unit.m_compiledNetworks.size()));
        for (const CompiledNetwork& network : unit.m_compiledNetworks) {
            for (const int32_t value : {network.first, network.last, network.firstStep, network.lastStep,
                                        network.reserved, network.error,
                                        static_cast<int32_t>(network.texts.size())})
                number(value);
            for (const std::string& value : network.texts)
                text(value);
        }
        number(static_cast<int32_t>(unit.m_compileRanges.size()));
        for (const RowRange& range : unit.m_compileRanges) {
            number(range.first);
            number(range.last);
        }
    }

    // The numbers the three visits give for the unit: the lines' count and
    // four for each; the drawing's head, and for each row three, a comment
    // row's text, or each cell's six and link flag; the networks' count,
    // seven and a text length each, the ranges' count and two for each.
    static std::size_t NumberCount(const CLadderProgram& unit)
    {
        std::size_t count = 1 + 4 * unit.m_lines.size() + 9;
        for (const auto& rung : unit.m_rungs)
            count += 3 + (rung->IsCommentRow() ? 1 : 7 * rung->m_cells.size());
        count += 2 + 2 * unit.m_compileRanges.size();
        for (const CompiledNetwork& network : unit.m_compiledNetworks)
            count += 7 + network.texts.size();
        return count;
    }

    // The bytes of the lines' and the networks' texts, which hold the
    // most; the cells' few go beyond.
    static std::size_t TextBytes(const CLadderProgram& unit)
    {
        std::size_t bytes = 0;
        for (const IlLine& line : unit.m_lines)
            bytes += line.text.size();
        for (const CompiledNetwork& network : unit.m_compiledNetworks)
            for (const std::string& text : network.texts)
                bytes += text.size();
        return bytes;
    }
};

CLadderDrawing::CLadderDrawing() = default;
CLadderDrawing::~CLadderDrawing() = default;

void CLadderDrawing::Remember(const CLadderProgram& unit)
{
    auto drawn = std::make_unique<Drawn>();
    drawn->Take(unit);
    m_drawn = std::move(drawn);
}

bool CLadderDrawing::Redraw(CLadderProgram& unit, CIlToLadderConverter& converter)
{
    if (m_drawn && m_drawn->Is(unit)) {
        m_drawn->PutBack(unit);
        return true;
    }
    m_drawn.reset();
    if (!RedrawLadderFromLines(unit, converter))
        return false;
    Remember(unit);
    return true;
}
