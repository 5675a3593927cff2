/*
 * Turns a clicked row into the line of the error at the same index, stores it, then tells the
 * owner.
 */
#include "il/ErrorListModel.h"

CErrorListModel::CErrorListModel(const std::vector<IlError>& errors, std::function<void(int32_t line)> owner)
    : m_errors(errors), m_owner(std::move(owner))
{
}

void CErrorListModel::OnClickRow(int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(m_errors.size()))
        return;
    m_nClickedLine = m_errors[static_cast<size_t>(row)].line;
    if (m_owner)
        m_owner(m_nClickedLine);
}
