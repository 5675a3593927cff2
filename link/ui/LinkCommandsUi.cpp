// The main frame's commands of the PLC link: connection, transfers and PLC control.

#include "app/ui/MainFrame.h"

#include "app/ui/ModelessDialogs.h"
#include "app/ui/UiText.h"
#include "document/QY700Doc.h"
#include "link/ui/LinkDialogs.h"

#include <QMetaObject>

namespace {

// Keys of m_commands; DefineLinkCommands gives every id here an entry. The values are not in
// order, so a new one has to be checked against the whole list.
enum LinkCommandId : int {
    kCmdPackToPlc = 32734,
    kCmdPlcToPack = 32737,
    kCmdStationId = 32755,
    kCmdPlcRead = 32760,
    kCmdRtcSettings = 32756,
    kCmdPlcClear = 32758,
    kCmdPlcStop = 32761,
    kCmdPlcRun = 32762,
    kCmdPlcConnect = 32763,
    kCmdPlcWrite = 32807,
    kCmdMonitor = 32808,
    kCmdPlcDocuments = 32904,
    kCmdSyncUpdate = 32905,
    kCmdPasswordSet = 32962,
    kCmdPasswordUnlock = 32963,
    kCmdPasswordDelete = 32964,
    kCmdGotoErrorStep = 32995,
    kCmdDumpPlcMemory = 33006,
};

} // namespace

// Fills the command table: each entry holds an action, a test on the state of the link or the
// document, and a second test that only the monitor and sync update commands have. The lambdas
// capture this, so the table must not be used once the frame is gone.
void CMainFrame::DefineLinkCommands() {
    // Both objects take the frame as their QObject parent, which deletes them with it.
    m_pLinkPrompts = new CWindowLinkPrompts(this);
    m_pProgress = new CProgressWindowAdapter(this);
    const auto connected = [this] { return OnUpdateConnectedOnly(); };
    const auto connectedNotJqx = [this] { return OnUpdateConnectedNotJqx(); };
    // A monitor or value-table window keeps the link it reads from.
    m_commands[kCmdPlcConnect] = {[this] { OnPlcConnect(); }, [this] { return OnUpdatePlcConnect(); }, nullptr};
    m_commands[kCmdPlcRun] = {[this] { OnPlcRun(); }, [this] { return OnUpdatePlcRunStop(); }, nullptr};
    m_commands[kCmdPlcStop] = {[this] { OnPlcStop(); }, [this] { return OnUpdatePlcRunStop(); }, nullptr};
    m_commands[kCmdPlcClear] = {[this] { OnPlcClear(); }, [this] { return OnUpdatePlcClear(); }, nullptr};
    m_commands[kCmdStationId] = {[this] { OnStationId(); }, connected, nullptr};
    m_commands[kCmdRtcSettings] = {[this] { OnRtcSettings(); }, connectedNotJqx, nullptr};
    m_commands[kCmdPlcToPack] = {[this] { OnCopyPlcToPack(); }, connectedNotJqx, nullptr};
    m_commands[kCmdPackToPlc] = {[this] { OnCopyPackToPlc(); }, connectedNotJqx, nullptr};
    // The last test repeats the middle one, so it is false whenever OnUpdateMonitor is, whatever
    // IsMonitoring answers.
    m_commands[kCmdMonitor] = {[this] { OnMonitor(); }, [this] { return OnUpdateMonitor(); },
                               [this] { return OnUpdateMonitor() && IsMonitoring(); }};
    m_commands[kCmdGotoErrorStep] = {[this] { OnGotoErrorStep(); }, connected, nullptr};
    m_commands[kCmdPlcRead] = {[this] { ReadFromPlc(); }, [this] { return OnUpdatePlcRead(); }, nullptr};
    m_commands[kCmdPlcWrite] = {[this] { WriteToPlc(); }, [this] { return OnUpdatePlcWrite(); }, nullptr};
    m_commands[kCmdPlcDocuments] = {[this] { OnPlcDocuments(); }, [this] { return OnUpdatePlcDocuments(); }, nullptr};
    m_commands[kCmdSyncUpdate] = {[this] { OnSyncUpdate(); }, [this] { return OnUpdateSyncUpdate(); },
                                  [this] { return m_pDoc != nullptr && m_pDoc->m_bSyncUpdate != 0; }};
    m_commands[kCmdDumpPlcMemory] = {[this] { OnDumpPlcMemory(); }, connected, nullptr};
    // OnUpdatePlcPassword is called without an object, so the test for a document has to be made
    // here.
    const auto password = [this] { return m_pDoc != nullptr && CQY700Doc::OnUpdatePlcPassword(); };
    m_commands[kCmdPasswordSet] = {DocumentCommand(&CQY700Doc::OnPlcPasswordSet), password, nullptr};
    m_commands[kCmdPasswordUnlock] = {DocumentCommand(&CQY700Doc::OnPlcPasswordUnlock), password, nullptr};
    m_commands[kCmdPasswordDelete] = {DocumentCommand(&CQY700Doc::OnPlcPasswordDelete), password, nullptr};
}

void CMainFrame::ShowLinkMessage(const std::string& text) {
    // Errors met while polling may come from the poll thread.
    const QString message = ToQString(text);
    // Runs at once when called on the frame's own thread and is queued to it from another, since
    // widgets may be touched only there. The text is captured by value because a queued call
    // outlives this one.
    QMetaObject::invokeMethod(this, [this, message] {
        CLinkMessageDlg* window = GetLinkMessageDlg();
        window->m_strMessage = message;
        window->UpdateData();
        window->show();
        // Draws now, even if the thread goes on without returning to its event loop.
        window->repaint();
    });
}
