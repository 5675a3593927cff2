// The ID and password page of the parameter sheet.

#include "document/PasswordPage.h"

#include "app/MainFrameState.h"
#include "document/IoConfigPage.h"
#include "document/QY700Doc.h"
#include "platform/Numbers.h"

CParamPasswordPageModel::CParamPasswordPageModel(CQY700Doc& doc, CMainFrameState& frame) : m_doc(doc), m_frame(frame) {}

void CParamPasswordPageModel::OnInitDialog() {
    m_nPlcId = m_frame.m_nFoundStation;
    m_nAction = -1;
}

// Accepts only a whole number from 0 to 255. A refused text returns before anything is assigned,
// so the page and the frame keep the last good ID and the caller can put it back into the field.
int32_t CParamPasswordPageModel::OnIdChanged(std::string_view typed) {
    const std::optional<int64_t> id = platform::ParseInteger(typed);
    if (!id || *id < 0 || *id > kLargestId) {
        return kMsgIntegerRange;
    }
    m_nPlcId = static_cast<int32_t>(*id);
    // Stored without waiting for OK, because OnOK and the next OnInitDialog take the ID from the
    // frame.
    m_frame.m_nFoundStation = m_nPlcId;
    return 0;
}

int32_t CParamPasswordPageModel::OnOK() const {
    const bool jqxConnected = m_frame.m_bConnected != 0 && m_frame.m_bJQXModel.load() != 0;
    // With station 1 in use and 5 typed, the two differ and the notice is due; typing 1 again ends
    // it.
    return jqxConnected && m_frame.m_nFoundStation != m_frame.m_nStation ? kMsgIdChangesAfterWrite : 0;
}

void CParamPasswordPageModel::OnSetPassword() { m_doc.OnPlcPasswordSet(); }

void CParamPasswordPageModel::OnUnlock() { m_doc.OnPlcPasswordUnlock(); }

void CParamPasswordPageModel::OnDeletePassword() { m_doc.OnPlcPasswordDelete(); }
