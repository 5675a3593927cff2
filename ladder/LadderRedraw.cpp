#include "ladder/LadderRedraw.h"

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/ByteStream.h"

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

std::vector<uint8_t> PackedBody(const CLadderProgram& unit)
{
    CByteWriter out(std::vector<uint8_t>{}, TextFields::Packed);
    unit.Save(out);
    return out.TakeBytes();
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
    const IlLines lines = unit.m_lines;
    converter.m_pLines = &lines;
    converter.m_pTarget = &unit;
    const int32_t converted = converter.Convert();
    converter.m_pLines = nullptr;
    converter.m_pTarget = nullptr;
    unit.m_lines = lines;
    return converted != 0;
}

struct CLadderDrawing::Drawn {
    IlLines lines;
    std::vector<CompiledNetwork> networks;
    std::vector<RowRange> ranges;
    std::vector<uint8_t> body;
};

CLadderDrawing::CLadderDrawing() = default;
CLadderDrawing::~CLadderDrawing() = default;

void CLadderDrawing::Remember(const CLadderProgram& unit)
{
    m_drawn = std::make_unique<Drawn>(Drawn{unit.m_lines, unit.m_compiledNetworks, unit.m_compileRanges, PackedBody(unit)});
}

bool CLadderDrawing::Redraw(CLadderProgram& unit, CIlToLadderConverter& converter)
{
    if (m_drawn && unit.m_lines == m_drawn->lines) {
        std::vector<CompiledNetwork> compiled = std::move(unit.m_compiledNetworks);
        std::vector<RowRange> ranges = std::move(unit.m_compileRanges);
        unit.m_compiledNetworks = m_drawn->networks;
        unit.m_compileRanges = m_drawn->ranges;
        if (PackedBody(unit) == m_drawn->body)
            return true;
        unit.m_compiledNetworks = std::move(compiled);
        unit.m_compileRanges = std::move(ranges);
    }
    m_drawn.reset();
    if (!RedrawLadderFromLines(unit, converter))
        return false;
    Remember(unit);
    return true;
}
