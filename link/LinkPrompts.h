#pragma once
// The link's own dialogs as the commands run them: the window layer shows
// real dialogs over the Qt-free models, tests drive the models from a
// script. The shared questions (message boxes, the password dialogs) go
// through the shell's prompts.

#include <cstdint>
#include <optional>
#include <string>

class CConnectDlg;
class CFormatSearchDlg;
class CModemDlg;
class CPlcDocumentDlg;
class CReadSelectDlg;
class CRtcDlg;
class CWriteSelectDlg;

class ILinkPrompts {
public:
    virtual ~ILinkPrompts() = default;

    // The connection dialog, modal; it ends when its OK says so or on close.
    virtual void RunConnectDialog(CConnectDlg& dialog) = 0;
    // The search window: one trial a tick until the model says it is done
    // or the user cancels.
    virtual void RunFormatSearch(CFormatSearchDlg& search) = 0;
    virtual void RunModemDialog(CModemDlg& dialog) = 0;
    virtual void RunRtcDialog(CRtcDlg& dialog) = 0;
    // The check trees of the read and the write: true when OK stored the
    // choice.
    virtual bool RunReadSelection(CReadSelectDlg& dialog) = 0;
    virtual bool RunWriteSelection(CWriteSelectDlg& dialog) = 0;
    virtual void RunPlcDocumentDialog(CPlcDocumentDlg& dialog) = 0;
    // The station number dialog: 1 to 255, nothing when cancelled.
    virtual std::optional<int32_t> AskStationId(int32_t current) = 0;
    // The list of application instructions shown before sync update goes
    // on: false when cancelled.
    virtual bool ShowAppInstructionList() = 0;
};
