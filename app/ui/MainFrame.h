#pragma once
// The one MDI main frame: a window over the shared main-frame state and
// the frame's Qt-free commands. It holds the editor windows in its MDI
// area, the menu bar of the current menu resource, three toolbars, the
// seven-pane status bar and the project bar with the project tree.

#include "app/MainFrameCore.h"
#include "app/ui/EditorKeys.h"
#include "program/ResourceTexts.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class CCJTreeCtrl;
class IFindReceiver;
class CCoolBar;
class CEditorFrame;
class CLinkMessageDlg;
class CProgressDlg;
class CTrueColorToolBar;
class CValueTableDlg;
class CWindowPrompts;
class QAction;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

class CMainFrame : public QMainWindow, public CMainFrameCore {
    Q_OBJECT

public:
    static constexpr int kStatusPaneCount = 7;

    // Menu resources: 128 while no project is open, 129 with a project.
    static constexpr int kMenuNoDocument = 128;
    static constexpr int kMenuDocument = 129;

    CMainFrame();
    ~CMainFrame() override;

    // Builds the menu bar, the toolbars, the status bar, the project bar and
    // the MDI area; false when a part cannot be made, and start-up then ends.
    bool Create();

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    CCJTreeCtrl* GetProjectTreeCtrl() const { return m_wndProjectTree; }
    CCoolBar* GetProjectBar() const { return m_wndProjectBar; }
    CTrueColorToolBar* GetMainToolBar() const { return m_wndMainToolBar; }
    CTrueColorToolBar* GetSfcToolBar() const { return m_wndSfcToolBar; }
    CTrueColorToolBar* GetLadderToolBar() const { return m_wndLadderToolBar; }
    CProgressDlg* GetProgressDlg() const { return m_pProgressDlg; }
    CLinkMessageDlg* GetLinkMessageDlg() const { return m_pLinkMessageDlg; }
    // The editor window of a kind, null when there is none.
    CEditorFrame* GetEditorFrame(int32_t kind) const;

    // Sets one status-bar pane; the text is GBK bytes.
    void SetStatusText(int32_t pane, const std::string& text) override;
    QString GetStatusText(int pane) const;

    // The action of a command number, made on first use; a command without
    // a handler stays disabled.
    QAction* GetAction(int command);
    void RunCommand(int command);
    // Enables and checks every command's action by its rule.
    void UpdateCommandUi();

    // The key table of an editor kind; empty for a kind without keys.
    std::span<const EditorKey> EditorKeys(int32_t kind) const;

    // The recent projects of the File menu as they show, newest first.
    QStringList RecentMenuEntries() const;
    // A window's title as its title bar shows it, with the modified mark.
    static QString ShownTitle(const QWidget& window);

    int GetClientWidth() const;

    // The find receiver of the active editor, null when there is none.
    IFindReceiver* FindReceiver() const;

    // What the document asks of the editors and the frame's dialogs.
    void FocusMainFrame() override;
    void SelectErrorLine(int32_t line) override;
    void CancelLadderSelection() override;
    void RedrawCurrentEditor() override;
    // The SFC window (opened when needed) puts its cursor on the cell.
    void SelectSfcCell(int32_t row, int32_t column) override;
    CQYPlcViewCore* SfcChartView() const override;
    // The error list of the project check (app/ui/ProjectCommandsUi.cpp).
    void ShowErrorList(const std::vector<std::string>& texts) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // A key's command is enabled by its rule as the key is pressed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    bool HasEditorWindow(int32_t kind) const override;
    bool OpenEditorWindow(int32_t kind) override;
    void DestroyEditorWindow(int32_t kind) override;
    bool HasActiveEditor() const override;
    void SetEditorTitle(int32_t kind, const std::string& title) override;
    void ShowEditingToolBars(bool sfc, bool ladder) override;
    void PrintInEditor(int32_t kind) override;
    void PreviewInEditor(int32_t kind) override;
    void BeginPrintBatch() override;
    void EndPrintBatch() override;
    void LeaveEditorProgram(int32_t kind) override;
    void DiscardEditorHistory(int32_t kind) override;
    void ShowProgramInEditor(int32_t kind) override;
    void ShowDocumentMenu(bool document) override;
    void AddToRecentFileList(const std::string& path) override;
    void ShowTreeMenu(int32_t menu) override;
    void SetTreeCursor(int32_t cursor) override;
    bool SetFbdTool(int32_t tool, int32_t cursor) override;
    int32_t GetFbdTool() const override;
    void RevealEditorCursor(int32_t kind) override;
    void OpenParameterDialog() override;
    void ShowCompareResult(const CCompareResultDlgModel& result) override;
    // The project's report lists (document/ui/DocumentCommandsUi.cpp).
    void OpenUsedElementList() override;
    // The link's window side (link/ui/LinkCommandsUi.cpp).
    void ShowLinkMessage(const std::string& text) override;
    // The timers on QTimers; the active editor's part in monitoring.
    void SetFrameTimer(int32_t id, int32_t periodMs) override;
    void KillFrameTimer(int32_t id) override;
    void PostOpenCommand() override;
    // The frame's own commands' window side (app/ui/ProjectCommandsUi.cpp).
    bool OpenHelpFile(const std::string& path) override;
    // Pane 5, the PLC state (monitor/ui/MonitorCommandsUi.cpp).
    void UpdatePlcStatusPane() override;

private:
    struct Command {
        std::function<void()> run;
        std::function<bool()> enabled;  // null: always
        std::function<bool()> checked;  // null: not checkable
    };

    void DefineCommands();
    // A command that runs a command of the open document; nothing without one.
    std::function<void()> DocumentCommand(void (CQY700Doc::*command)());
    // Each subsystem defines its own commands in its own ui folder, in a
    // file named <Subsystem>CommandsUi.cpp.
    void DefineDocumentCommands();
    void DefineReportCommands();
    // After a Big5 conversion: offers to show the project's texts as Big5.
    void OfferBig5Display();
    void DefineDeviceMemoryCommands();
    void DefinePrintCommands();
    void DefineLadderCommands();
    void DefineIlCommands();
    void DefineFbdCommands();
    // Gives a command number that several editors share to an editor: its
    // definition holds while `active` says the editor is current, the
    // earlier one (another editor's) otherwise. Checkable when either is.
    void ChainEditorCommand(int command, std::function<bool()> active, Command own);
    void DefineLinkCommands();
    void DefineMonitorCommands();
    // 32978: the graph monitor, modal (monitor/ui/MonitorCommandsUi.cpp).
    void OnGraphMonitor();
    void DefineSimulatorCommands();
    void DefineSfcCommands();
    void DefineProjectCommands();
    void CreateFrameKeys();
    void UpdateAction(int command, QAction* action);
    // Asks the rules of the commands bound to the key now, before the key
    // finds its action: the refresh on the timer may lag behind an edit.
    void UpdateKeyActions(const QKeyEvent& key);
    void ShowMenu(const std::vector<ResourceMenuItem>& menu);
    void FillMenu(QMenu* menu, const std::vector<ResourceMenuItem>& items, std::size_t first, int depth);
    void RefreshRecentMenu(QMenu* menu);
    // The window menu: an entry for each editor window, the active one
    // ticked; choosing one brings it up.
    void FillWindowMenu(QMenu* menu);
    void BringUpEditorWindow(QMdiSubWindow* window);
    // The title bars' mark of a modified project.
    void ShowModifiedMark();
    void CreateToolBars();
    void CreateStatusBar();
    void CreateProjectBar();
    void CreateShortcuts();
    // The keys of the editor kind on their commands (app/ui/EditorKeys.cpp),
    // the keys of the kind bound before taken off; the menu entries show them.
    void BindEditorKeys(int32_t kind);
    void SetMenuEntryText(int command, const QString& resourceText);
    void ShowMenuEntry(int command);
    void ConnectProjectTree();
    // The workers' calls into this window, queued onto its thread.
    void ConnectWorkers();
    void OnFrameTimer(int32_t id);
    // 33005: a value-table window on the first page no window shows; the
    // frame counts the windows open until each closes.
    void OnValueTable();
    // 32809: one more element monitor window, counted until it closes.
    void OnElementMonitor();
    void CloseValueTableDlg(CValueTableDlg* dialog);
    QPointer<CEditorFrame>& FrameOf(int32_t kind);
    CEditorFrame* ActiveEditor() const;
    // Gives the active editor window the focus; false when there is none.
    bool FocusActiveEditor();

    std::vector<ResourceMenuItem> m_menuDocument;
    std::vector<ResourceMenuItem> m_menuNoDocument;
    int m_nShownMenu = 0;
    std::unique_ptr<CWindowPrompts> m_pWindowPrompts;
    std::map<int, Command> m_commands;
    std::map<int, QAction*> m_actions;
    std::map<int32_t, std::span<const EditorKey>> m_editorKeys;
    QList<QAction*> m_keyedActions;
    int32_t m_nKeyedEditor = kEditorNone;
    // The menu entries' resource texts, by command.
    std::map<int, QString> m_menuTexts;
    QList<QAction*> m_recentActions;
    QAction* m_pRecentPlaceholder = nullptr;

    QMdiArea* m_pMdiArea = nullptr;
    std::array<QLabel*, kStatusPaneCount> m_statusPanes{};
    CTrueColorToolBar* m_wndMainToolBar = nullptr;
    CTrueColorToolBar* m_wndSfcToolBar = nullptr;
    CTrueColorToolBar* m_wndLadderToolBar = nullptr;
    CCoolBar* m_wndProjectBar = nullptr;
    CCJTreeCtrl* m_wndProjectTree = nullptr;
    CProgressDlg* m_pProgressDlg = nullptr;
    CLinkMessageDlg* m_pLinkMessageDlg = nullptr;
    QPointer<CEditorFrame> m_pBooleanFrame;
    QPointer<CEditorFrame> m_pLadderFrame;
    QPointer<CEditorFrame> m_pSfcFrame;
    QPointer<CEditorFrame> m_pFbdFrame;
    QPointer<QMenu> m_pTreeMenu;
    std::map<int32_t, QTimer*> m_timers;
};
