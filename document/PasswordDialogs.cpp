/*
 * Checks the entries of the password dialogs and wipes them when the dialog object is destroyed.
 * The kind given to the constructor decides which entries count, and OnOK tests them in a fixed
 * order and returns the first refusal. The free functions and the dialogs share one rule for a
 * password's form, CheckForm.
 */
#include "document/PasswordDialogs.h"

#include "program/PlcProgram.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The form of one password: 0 when well formed, else the message.
int32_t CheckForm(std::string_view text) {
    if (text.size() != kPasswordLength) {
        return kMsgPasswordLength;
    }
    return std::all_of(text.begin(), text.end(), IsHexDigit) ? 0 : kMsgPasswordNotHex;
}

void Wipe(std::string& text) {
    // The bytes are cleared while size() still counts them. explicit_bzero is used because a plain
    // memset on storage about to be dropped may be optimized away.
    explicit_bzero(text.data(), text.size());
    text.clear();
    text.shrink_to_fit();
}

} // namespace

bool IsWellFormedPassword(std::string_view text) { return CheckForm(text) == 0; }

bool IsUnsetPasswordMarker(std::string_view text) { return text == kUnsetProgramPassword; }

int32_t NewPasswordRefusal(std::string_view text) {
    // The form comes first, so only a well-formed text is compared with the marker.
    if (const int32_t form = CheckForm(text); form != 0) {
        return form;
    }
    return IsUnsetPasswordMarker(text) ? kMsgPasswordIsUnsetMarker : 0;
}

CPasswordDlgModel::CPasswordDlgModel(Kind kind) : m_kind(kind) {
    // The change dialog of the project starts on its first level.
    if (kind == Kind::ChangeProject) {
        m_nLevel = 0;
    }
}

CPasswordDlgModel::~CPasswordDlgModel() { Forget(); }

bool CPasswordDlgModel::HasOld() const {
    return m_kind == Kind::Change || m_kind == Kind::Subprogram || m_kind == Kind::ChangeProject;
}

bool CPasswordDlgModel::HasLevel() const { return m_kind != Kind::Enter && m_kind != Kind::Subprogram; }

bool CPasswordDlgModel::HasOption() const { return m_kind == Kind::SetProject || m_kind == Kind::ChangeProject; }

// ChangeProject is left out: the constructor sets its level, and a value put there before the
// dialog opens is kept.
void CPasswordDlgModel::OnInitDialog() {
    if (m_kind == Kind::Set || m_kind == Kind::Change || m_kind == Kind::SetProject) {
        m_nLevel = 0;
    }
}

int32_t CPasswordDlgModel::CheckNewPassword() const {
    // A mismatch is reported ahead of a wrong length or a character that is not hex.
    return m_strNew != m_strConfirm ? kMsgPasswordsDiffer : NewPasswordRefusal(m_strNew);
}

PasswordCheck CPasswordDlgModel::OnOK(const PasswordContext& context) const {
    // Enter has a single entry and no new password, so none of the checks below apply.
    if (m_kind == Kind::Enter) {
        const int32_t form = CheckForm(m_strPassword);
        return {form, form == 0};
    }
    if (HasOld()) {
        if (const int32_t form = CheckForm(m_strOld); form != 0) {
            return {form, false};
        }
    }
    if (const int32_t refused = CheckNewPassword(); refused != 0) {
        return {refused, false};
    }
    // On the JQX line a connected PLC takes the password with the next
    // program write; the dialog says so and ends all the same.
    if (context.bConnected && context.bJQXModel) {
        return {HasOld() ? kMsgNewPasswordAfterWrite : kMsgPasswordAfterWrite, true};
    }
    return {};
}

void CPasswordDlgModel::Forget() {
    Wipe(m_strPassword);
    Wipe(m_strOld);
    Wipe(m_strNew);
    Wipe(m_strConfirm);
}
