// The one rule of what a project or program password hides.

#include "app/MainFrameState.h"

#include "document/QY700Doc.h"

#include <algorithm>

namespace {

constexpr int32_t kPasswordLocked = 1;

} // namespace

bool CMainFrameState::IsProgramLocked(const CPlcProgram* unit) const
{
    // The project's lock covers every program, even a null unit; without it a null unit counts as
    // unlocked.
    return IsProjectLocked() || (unit != nullptr && unit->m_nPasswordState == kPasswordLocked);
}

bool CMainFrameState::IsProgramLocked(int32_t index) const
{
    // With no document the project's lock alone decides.
    return IsProgramLocked(m_pDoc != nullptr ? m_pDoc->GetUnit(index) : nullptr);
}

bool CMainFrameState::IsAnyProgramLocked() const
{
    return IsProjectLocked() ||
           (m_pDoc != nullptr && std::ranges::any_of(m_pDoc->m_programs, [this](const ProgramEntry& entry) {
                // The pointer overload also accepts entries without a unit.
                return IsProgramLocked(entry.pUnit.get());
            }));
}
