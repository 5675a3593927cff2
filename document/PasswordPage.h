#pragma once
// The ID and password page of the parameter sheet without its window. The
// ID is the station the next program write gives the PLC; a new or
// deleted password waits in the frame for that write.

#include <cstdint>
#include <string>
#include <string_view>

class CMainFrameState;
class CQY700Doc;

enum PasswordPageTextId : int32_t {
    kMsgIdChangesAfterWrite = 62776,
    kMsgPasswordDeletedAfterWrite = 62779,
};

class CParamPasswordPageModel {
public:
    static constexpr int32_t kLargestId = 255;

    CParamPasswordPageModel(CQY700Doc& doc, CMainFrameState& frame);

    void OnInitDialog();
    // Every edit of the ID field: an integer of 0 to 255 becomes the
    // frame's found station at once; any other text brings the ID back and
    // gives the message to show (62851 with 255), else 0.
    int32_t OnIdChanged(std::string_view typed);
    // The sheet's OK: 62776 when the connected JQX-line PLC gets another ID
    // with the next write, else 0.
    int32_t OnOK() const;

    // The three actions are the PLC menu's password commands on the JQX
    // line, where the page alone is offered: each proves the password the
    // PLC holds, and a new or deleted one waits for the next program
    // write. Their messages go through the document's window.
    void OnSetPassword();
    void OnUnlock();
    void OnDeletePassword();

    int32_t m_nPlcId = 0;
    int32_t m_nAction = -1;

private:
    CQY700Doc& m_doc;
    CMainFrameState& m_frame;
};
