#include "ladder/LadderRedraw.h"

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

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

} // namespace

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

struct CLadderDrawing::Drawn {
    IlLines lines;
    std::vector<CompiledNetwork> networks;
    std::vector<RowRange> ranges;
    // The numbers in the order visited, each text as its length among them
    // and its bytes back to back in `texts`: a record of two blocks, however
    // many cells the unit has.
    std::vector<int32_t> numbers;
    std::string texts;

    void Take(const CLadderProgram& unit)
    {
        // Room made once: the count is known, and most texts are empty.
        numbers.clear();
        numbers.reserve(NumberCount(unit));
        VisitDrawing(
            unit, [&](int32_t value) { numbers.push_back(value); },
            [&](const std::string& value) {
                numbers.push_back(static_cast<int32_t>(value.size()));
                if (!value.empty())
                    texts += value;
            });
    }

    // Whether the unit is this drawing, a field at a time without writing
    // it out: a compile asks this of every cell of a chart.
    bool Is(const CLadderProgram& unit) const
    {
        std::size_t number = 0;
        std::size_t text = 0;
        bool same = true;
        const auto next = [&](int32_t value) {
            same = same && number < numbers.size() && numbers[number++] == value;
            return same;
        };
        VisitDrawing(unit, next, [&](const std::string& value) {
            if (next(static_cast<int32_t>(value.size()))) {
                same = text + value.size() <= texts.size() && texts.compare(text, value.size(), value) == 0;
                text += value.size();
            }
        });
        return same && number == numbers.size() && text == texts.size();
    }

    // The numbers VisitDrawing gives for the unit: its head, and for each
    // row three, a comment row's text, or each cell's six and link flag.
    static std::size_t NumberCount(const CLadderProgram& unit)
    {
        std::size_t count = 9;
        for (const auto& rung : unit.m_rungs)
            count += 3 + (rung->IsCommentRow() ? 1 : 7 * rung->m_cells.size());
        return count;
    }
};

CLadderDrawing::CLadderDrawing() = default;
CLadderDrawing::~CLadderDrawing() = default;

void CLadderDrawing::Remember(const CLadderProgram& unit)
{
    auto drawn = std::make_unique<Drawn>(Drawn{unit.m_lines, unit.m_compiledNetworks, unit.m_compileRanges, {}, {}});
    drawn->Take(unit);
    m_drawn = std::move(drawn);
}

bool CLadderDrawing::Redraw(CLadderProgram& unit, CIlToLadderConverter& converter)
{
    if (m_drawn && unit.m_lines == m_drawn->lines && m_drawn->Is(unit)) {
        unit.m_compiledNetworks = m_drawn->networks;
        unit.m_compileRanges = m_drawn->ranges;
        return true;
    }
    m_drawn.reset();
    if (!RedrawLadderFromLines(unit, converter))
        return false;
    Remember(unit);
    return true;
}
