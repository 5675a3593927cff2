#pragma once
// The rules of the find, replace and go-to dialogs: which code a press
// sends, which buttons the texts enable, and what the go-to field takes.
// The receiver is that of the active editor; without one a press sends
// nothing and changes nothing.

#include "document/FindRequests.h"

#include <cstdint>
#include <string>

class CMainFrameState;

enum FindDialogMessageId : int32_t {
    kMsgEnterInteger = 61712,
};

class CFindDlgModel {
public:
    // The next press with the direction "from the start" begins at the
    // start of the project; set again when that direction is chosen, cleared
    // after every press that reached an editor.
    int32_t m_bRestart = 1;
    FindRequest m_request;
    std::string m_strFind;
    int32_t m_nDirection = 1;   // 0 up, 1 down, 2 from the start
    int32_t m_nSearchKind = 0;  // 0 element, 1 instruction

    // Find next: the request goes to the receiver; false without one.
    bool OnFindNext(IFindReceiver* receiver);
    void OnRestart() { m_bRestart = 1; }
    // A direction chosen: "from the start" starts there with the next press,
    // whatever was searched before.
    void OnDirectionChange(int32_t direction);
};

class CReplaceDlgModel {
public:
    FindRequest m_findRequest;
    ReplaceRequest m_replaceRequest;
    int32_t m_nDirection = 1;
    std::string m_strReplace;
    std::string m_strFind;
    int32_t m_bMoveComment = 1;
    // The buttons: find next, and the three replace buttons. All start
    // disabled.
    bool m_bFindEnabled = false;
    bool m_bReplaceEnabled = false;

    // A change of the find text enables find next when the text holds more
    // than white space; a change of the replace text enables the replace
    // buttons when it is not empty, blanks counting. Neither touches the
    // other's buttons.
    void OnFindTextChange();
    void OnReplaceTextChange();

    // Find next: the direction choice as the code (element search; "from
    // the start" on every press); false without a receiver.
    bool OnFindNext(IFindReceiver* receiver);
    // Replace in mode 0, 256 or 512 (plus 1 with the comment box ticked);
    // a press that reached an editor marks the project modified, whether
    // or not anything was replaced.
    bool OnReplace(IFindReceiver* receiver, int32_t mode, CMainFrameState& frame);
};

class CGotoDlgModel {
public:
    int32_t m_nStep = 0;
    std::string m_strStep;  // the field as typed

    // The field as a decimal integer into m_nStep: 0 when the dialog may
    // close, else the message to show (61712) while it stays open.
    int32_t OnOK();
};
