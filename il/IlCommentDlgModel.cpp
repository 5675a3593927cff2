/*
 * Checks a comment text against the byte limit of its dialog kind and against control bytes.
 */
#include "il/IlCommentDlgModel.h"

#include <algorithm>

namespace {

constexpr std::size_t kElementLimit = 50;
constexpr std::size_t kLineLimit = 900;
constexpr std::size_t kOutputLimit = 64;

} // namespace

std::size_t CIlCommentDlgModel::Limit() const
{
    switch (m_kind) {
    case Kind::Element: return kElementLimit;
    case Kind::Line: return kLineLimit;
    default: return kOutputLimit;
    }
}

bool CIlCommentDlgModel::OnOK() const
{
    if (m_strComment.size() > Limit())
        return false;
    const bool breaks = m_kind == Kind::Line;
    return std::none_of(m_strComment.begin(), m_strComment.end(), [breaks](char c) {
        // Plain char may be signed: without the cast, code-page bytes from 0x80 up would compare
        // below 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(c);
        if (breaks && (byte == '\r' || byte == '\n'))
            return false;
        return byte < 0x20 || byte == 0x7F;
    });
}
