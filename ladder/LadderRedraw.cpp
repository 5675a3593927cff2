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
