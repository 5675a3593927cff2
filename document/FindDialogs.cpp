/*
 * Turns the state of three dialogs into requests or a step number. A find or replace press fills
 * the model's request and passes it straight to the receiver; without a receiver it gives false
 * before anything has changed. The find model also keeps a restart flag between presses, while the
 * go-to model only parses its field.
 */
#include "document/FindDialogs.h"

#include "app/MainFrameState.h"
#include "program/TextHelpers.h"

#include <charconv>

bool CFindDlgModel::OnFindNext(IFindReceiver* receiver) {
    if (receiver == nullptr) {
        return false;
    }
    int32_t where = m_nDirection;
    if (m_nDirection == 2) {
        where = m_bRestart != 0 ? kFindElementFromStart : kFindElementDown;
    }
    // An instruction search from the start gives 2 + 10 * 1 = 12.
    m_request.nOption = where + 10 * m_nSearchKind;
    m_request.strText = m_strFind;
    receiver->OnFindNext(m_request);
    // The presses after the first continue downwards from its hit.
    m_bRestart = 0;
    return true;
}

void CFindDlgModel::OnDirectionChange(int32_t direction) {
    m_nDirection = direction;
    if (direction == 2) {
        m_bRestart = 1;
    }
}

void CReplaceDlgModel::OnFindTextChange() { m_bFindEnabled = !TrimWhiteSpace(m_strFind).empty(); }

void CReplaceDlgModel::OnReplaceTextChange() { m_bReplaceEnabled = !m_strReplace.empty(); }

bool CReplaceDlgModel::OnFindNext(IFindReceiver* receiver) {
    if (receiver == nullptr) {
        return false;
    }
    m_findRequest.nOption = m_nDirection;
    m_findRequest.strText = m_strFind;
    receiver->OnFindNext(m_findRequest);
    return true;
}

bool CReplaceDlgModel::OnReplace(IFindReceiver* receiver, int32_t mode, CMainFrameState& frame) {
    if (receiver == nullptr) {
        return false;
    }
    m_replaceRequest.nOption = m_nDirection;
    m_replaceRequest.strFind = m_strFind;
    m_replaceRequest.strReplace = m_strReplace;
    receiver->OnReplace(m_replaceRequest, mode + (m_bMoveComment != 0 ? kReplaceMovesComment : 0));
    frame.SetModified();
    return true;
}

int32_t CGotoDlgModel::OnOK() {
    std::string_view text = TrimWhiteSpace(m_strStep);
    // from_chars takes a minus but no plus, so a plus is dropped, and only before a digit: "+5"
    // gives 5, while "+-5" is refused.
    if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') {
        text.remove_prefix(1);
    }
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing characters and numbers beyond 32 bits are refused too, and m_nStep then keeps its
    // value.
    if (text.empty() || error != std::errc() || stop != end) {
        return kMsgEnterInteger;
    }
    m_nStep = value;
    return 0;
}
