/*
 * Builds the application's main window and routes user commands from its menus, toolbars and keys
 * to their handlers. m_commands maps a command number to its run, enabled and checked functions,
 * and GetAction makes one shared QAction per number, so a menu entry, a button and a key of the
 * same command show the same state. Triggered actions go through RunCommand, which asks the
 * enabled rule again and then refreshes the actions. Create must define the commands and build the
 * bars before it shows a menu. Editor windows, status panes and timers are kept by kind, pane or
 * id, and work from other threads arrives as queued calls.
 */
#include "app/ui/MainFrame.h"

#include "app/LinkSettings.h"
#include "app/ProjectTree.h"
#include "app/ui/CJTreeCtrl.h"
#include "app/ui/CoolBar.h"
#include "app/ui/EditorFrame.h"
#include "app/ui/ModelessDialogs.h"
#include "app/ui/QY700App.h"
#include "app/ui/StandardShortcuts.h"
#include "app/ui/TrueColorToolBar.h"
#include "app/ui/UiText.h"
#include "app/ui/WindowPrompts.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"
#include "program/BooleanParser.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <span>

namespace {

// String resources of the frame.
constexpr int kAppTitle = 128;
constexpr int kStrProjectBarTitle = 61683;
constexpr int kStrProjectTreeTab = 61684;
constexpr int kStrRecentFiles = 63117;

// Commands of the frame and the application.
enum FrameCommandId : int {
    kCmdViewProjectBar = 32736,
    kCmdFileSaveAs = 32770,
    kCmdFileClose = 32771,
    kCmdInsertProgram = 32772,
    kCmdDeleteProgram = 32773,
    kCmdFileSave = 32776,
    kCmdRenameProgram = 32779,
    kCmdConvertLadderToIl = 32812,
    kCmdConvertIlToLadder = 32814,
    kCmdConvertIlToSfc = 32815,
    kCmdShowAsLadder = 32826,
    kCmdShowAsFbd = 33000,
    kCmdShowAsSfc = 32828,
    kCmdShowAsIl = 32827,
    kCmdFileNew = 32822,
    kCmdFileOpen = 32855,
    kCmdViewMainToolBar = 32884,
    kCmdViewSfcToolBar = 32885,
    kCmdViewLadderToolBar = 32886,
    kCmdAppAbout = 57664,
    kCmdAppExit = 57665,
    kCmdViewStatusBar = 59393,
    kCmdSimulate = 32977,
};

// Initial texts of the status-bar panes: file name, model, link state, run
// state, PLC version, PLC state, overwrite mode.
constexpr std::array<int, CMainFrame::kStatusPaneCount> kStatusPaneTexts = {61497, 61498, 61499, 61500,
                                                                            62770, 62823, 62768};

// The panes share the bar's width in ninths: 2, 1, 2, then 1 for each of
// the other four.
constexpr std::array<int, CMainFrame::kStatusPaneCount> kStatusPaneNinths = {2, 1, 2, 1, 1, 1, 1};

// The buttons of the three toolbars; 0 is a separator.
constexpr int kMainToolBarButtons[] = {kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdSimulate};
constexpr int kLadderToolBarButtons[] = {32874, 0,     32841, 32843, 32869, 32870, 0,     32875, 32876,
                                         32877, 32878, 0,     32844, 32873, 32871, 0,     32857, 32856,
                                         32859, 32872, 0,     32746, 32748, 32747};

constexpr int kSfcToolBarButtons[] = {32831, 32832, 32839, 32833, 32840, 0, 32838, 0, 32834, 32835, 32836, 32837};

constexpr std::size_t kRecentDisplayLength = CRecentFileList::kDisplayLength;

// The tip part of a command's string resource ("prompt\ntip").
QString CommandTip(int command) {
    // A string such as "Save the project\nSave (Ctrl+S)" gives "Save (Ctrl+S)". Without a newline
    // the result is empty, and Qt then falls back to the action's text for the tool tip.
    const QString text = LoadQString(command);
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    return newline < 0 ? QString() : text.mid(newline + 1);
}

// A recent project as the menu shows it: the whole path when it is short,
// else its first folder and its file name.
QString RecentDisplayName(const QString& path) {
    if (static_cast<std::size_t>(path.size()) <= kRecentDisplayLength) {
        return path;
    }
    const QString name = QFileInfo(path).fileName();
    // The search starts at index 1 to step over a leading slash. For "/srv/plant/line4/press.prj"
    // it finds index 4, so the shortened form is "/srv/" + ".../" + "press.prj".
    const qsizetype second = path.indexOf(QLatin1Char('/'), 1);
    const QString shortened = path.left(second + 1) + QStringLiteral(".../") + name;
    // With no second slash, indexOf gives -1 and the shortened form would lack a folder, so the
    // bare file name is used. That name is returned whatever its length, so a caller can't rely on
    // kRecentDisplayLength as a hard limit.
    if (second > 0 && static_cast<std::size_t>(shortened.size()) <= kRecentDisplayLength) {
        return shortened;
    }
    return name;
}

// Drag-enter and drop both decide by this function, so a drag that was accepted finds the same
// file on release. When several files are dragged, the first local one counts; an empty string
// means there is none.
QString FirstLocalFile(const QMimeData* data) {
    if (data == nullptr) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

// The member-pointer call stands in a function of its own: made inside the
// closure, the sanitizer build's type check takes the closure for the frame
// and aborts.
void RunDocumentCommand(CQY700Doc* doc, void (CQY700Doc::*command)()) {
    if (doc != nullptr) {
        (doc->*command)();
    }
}

} // namespace

CMainFrame::CMainFrame() : m_pWindowPrompts(std::make_unique<CWindowPrompts>(this, this)) {
    // SetPrompts receives a bare pointer; the object itself stays owned by m_pWindowPrompts.
    SetPrompts(m_pWindowPrompts.get());
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    // Without the resource texts both menu vectors stay empty, and ShowMenu then builds an empty
    // menu bar.
    if (texts != nullptr) {
        m_menuDocument = texts->LoadMenu(kMenuDocument);
        m_menuNoDocument = texts->LoadMenu(kMenuNoDocument);
    }
    SetMainFrameState(this);
    // The statement services exist from start-up on.
    CBooleanParser::GetInstance();
    m_pLinkMessageDlg = new CLinkMessageDlg(this);
    m_pProgressDlg = new CProgressDlg(this);
    m_printSettings = PrintSettings::Defaults(LoadDocumentString(kStrPageNumberMark));
    ConnectWorkers();
}

// The order matters here: the worker stops first, then autosave ends, and then the windows go,
// because running work could still report to them.
CMainFrame::~CMainFrame() {
    // No pass may outlive the windows it reports to.
    m_worker.Stop();
    EndAutosave();
    // The editor windows are deleted here, while the frame's own members still exist; left to the
    // QWidget base destructor, they would go after those members. A kind without a window holds a
    // null pointer, and deleting null does nothing. The loop relies on the kinds being consecutive
    // from kEditorIl to kEditorFbd.
    for (int32_t kind = kEditorIl; kind <= kEditorFbd; ++kind) {
        delete FrameOf(kind).data();
    }
    // The tree widget is a descendant of the frame and dies later, in the base destructor, so it
    // is cut loose from the project tree first.
    if (m_wndProjectTree != nullptr) {
        m_wndProjectTree->Attach(nullptr);
    }
    const std::string userFolder = platform::UserFolder();
    if (!userFolder.empty()) {
        WriteLinkSettings(userFolder + kLinkSettingsFileName, g_linkSettings);
    }
    // Another frame may have registered itself in the meantime; its registration must not be
    // cleared.
    if (GetMainFrameState() == this) {
        SetMainFrameState(nullptr);
    }
}

bool CMainFrame::Create() {
    setWindowTitle(LoadQString(kAppTitle));
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    // The commands come before the bars and the menu because GetAction decides only once, when it
    // creates an action, whether it is checkable. The bars add their own show/hide commands as
    // they are built, so ShowMenu has to follow them, or the View entries would never carry a
    // check mark.
    DefineCommands();
    CreateToolBars();
    CreateStatusBar();
    CreateProjectBar();
    CreateShortcuts();
    ShowMenu(m_menuNoDocument);
    // ShowMenu doesn't record which menu is up, so this is set by hand; ShowDocumentMenu compares
    // against it to avoid a rebuild.
    m_nShownMenu = kMenuNoDocument;
    // The keys ask their commands' rules as they are pressed; the timer
    // keeps the look of the menus and toolbars current.
    qApp->installEventFilter(this);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUi);
    timer->start(300);
    // Once the window is up: what it may ask needs the window as parent.
    QMetaObject::invokeMethod(this, [this] { OnRecoveryCheck(); }, Qt::QueuedConnection);
    return true;
}

// --- Commands ---------------------------------------------------------------

void CMainFrame::DefineCommands() {
    // The closure reads m_pDoc when it is asked, not now, so the rule follows documents that are
    // opened and closed later.
    const auto hasDocument = [this] { return m_pDoc != nullptr; };
    // The three parts are run, enabled and checked. A null enabled rule means the command can be
    // used at any time, and a null checked rule means its action is not checkable.
    m_commands[kCmdFileNew] = {[this] { OnFileNew(); }, nullptr, nullptr};
    m_commands[kCmdFileOpen] = {[this] { OnFileOpenMenu(); }, nullptr, nullptr};
    m_commands[kCmdFileSave] = {[this] { OnFileSave(); }, hasDocument, nullptr};
    m_commands[kCmdFileSaveAs] = {[this] { OnFileSaveAs(); }, hasDocument, nullptr};
    m_commands[kCmdFileClose] = {[this] { OnFileClose(); }, hasDocument, nullptr};
    m_commands[kCmdInsertProgram] = {[this] { OnInsertProgram(); }, nullptr, nullptr};
    m_commands[kCmdDeleteProgram] = {[this] { OnDeleteProgram(); }, [this] { return CanDeleteProgram(); }, nullptr};
    m_commands[kCmdRenameProgram] = {[this] { OnRenameProgram(); }, [this] { return CanRenameProgram(); }, nullptr};
    m_commands[kCmdConvertLadderToIl] = {[this] { OnConvertLadderToIl(); },
                                         [this] { return m_nEditorKind == kEditorLadder; }, nullptr};
    m_commands[kCmdConvertIlToLadder] = {[this] { OnConvertIlToLadder(); },
                                         [this] { return m_nEditorKind == kEditorIl; }, nullptr};
    m_commands[kCmdShowAsIl] = {[this] { OnShowAsIl(); }, [this] { return CanShowAsIl(); }, nullptr};
    m_commands[kCmdShowAsLadder] = {[this] { OnShowAsLadder(); }, [this] { return CanShowAsLadder(); }, nullptr};
    m_commands[kCmdShowAsFbd] = {[this] { OnShowAsFbd(); }, [this] { return CanShowAsFbd(); }, nullptr};
    m_commands[kCmdConvertIlToSfc] = {[this] { OnConvertIlToSfc(); },
                                      [this] { return m_nEditorKind == kEditorIl; }, nullptr};
    m_commands[kCmdShowAsSfc] = {[this] { OnShowAsSfc(); }, [this] { return CanShowAsSfc(); }, nullptr};
    // Exit goes through close() and therefore closeEvent, so OnClose can still refuse it, as with
    // the window's own close button.
    m_commands[kCmdAppExit] = {[this] { close(); }, nullptr, nullptr};
    m_commands[kCmdAppAbout] = {[] {
                                    if (GetApp() != nullptr) {
                                        GetApp()->OnAppAbout();
                                    }
                                },
                                nullptr, nullptr};
    for (int n = 0; n < static_cast<int>(CRecentFileList::kSize); ++n) {
        // Entry n of the recent list has the number kFirstCommand + n, and RefreshRecentMenu
        // numbers its entries the same way. Both must change together, or a click would open the
        // wrong project.
        const int command = CRecentFileList::kFirstCommand + n;
        m_commands[command] = {[command] {
                                   if (GetApp() != nullptr) {
                                       GetApp()->OnRecentProject(command);
                                   }
                               },
                               nullptr, nullptr};
    }
    // The bars' commands come with the bars.
    DefineDocumentCommands();
    DefineDeviceMemoryCommands();
    DefinePrintCommands();
    DefineLadderCommands();
    DefineIlCommands();
    DefineFbdCommands();
    DefineLinkCommands();
    DefineMonitorCommands();
    DefineSimulatorCommands();
    DefineProjectCommands();
    // Last: the numbers the chart shares with the others chain to theirs.
    DefineSfcCommands();
}

void CMainFrame::ChainEditorCommand(int command, std::function<bool()> active, Command own)
{
    // The earlier definition is copied before the entry is overwritten. A reference to it would
    // make the new closures call themselves without end.
    const Command other = m_commands.count(command) != 0 ? m_commands[command] : Command{};
    std::function<bool()> checked;
    // A checked function is set only if one side has one, because its mere presence makes
    // GetAction create a checkable action.
    if (own.checked || other.checked)
        checked = [active, own, other] {
            if (active())
                return own.checked ? own.checked() : false;
            return other.checked ? other.checked() : false;
        };
    // Calls for one number build a chain, newest first. If editor A is chained and then editor B,
    // B's rule is asked first; if B is not active, A's wrapper asks its own rule, and after that
    // any definition that stood before A. A plain assignment to the same number later on would
    // throw the whole chain away.
    m_commands[command] = {[active, own, other] {
                               if (active())
                                   own.run();
                               else if (other.run)
                                   other.run();
                           },
                           [active, own, other] {
                               if (active())
                                   return own.enabled ? own.enabled() : true;
                               // With no earlier command there is nothing to run, so the command
                               // is disabled; an earlier command without a rule counts as enabled.
                               return other.enabled ? other.enabled() : static_cast<bool>(other.run);
                           },
                           std::move(checked)};
}

std::function<void()> CMainFrame::DocumentCommand(void (CQY700Doc::*command)()) {
    // The document is looked up at each run, so the closure stays valid when m_pDoc changes, and
    // RunDocumentCommand does nothing while there is none.
    return [this, command] { RunDocumentCommand(m_pDoc, command); };
}

QAction* CMainFrame::GetAction(int command) {
    // The action is created at the first request and then reused. The frame is its parent, so it
    // outlives the menus that are rebuilt around it.
    const auto found = m_actions.find(command);
    if (found != m_actions.end()) {
        return found->second;
    }
    auto* action = new QAction(this);
    action->setData(command);
    action->setToolTip(CommandTip(command));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    m_actions[command] = action;
    // This is looked up once only. A checked function defined after the first request would not
    // make the action checkable.
    const auto defined = m_commands.find(command);
    if (defined != m_commands.end() && defined->second.checked) {
        action->setCheckable(true);
    }
    UpdateAction(command, action);
    return action;
}

void CMainFrame::RunCommand(int command) {
    const auto found = m_commands.find(command);
    if (found == m_commands.end()) {
        return;
    }
    // An action can look enabled although its rule has changed since the last refresh, and the
    // tree popup copies the state just once, so the rule is asked again right before the command
    // runs.
    if (found->second.enabled && !found->second.enabled()) {
        return;
    }
    found->second.run();
    // Clicking a checkable action makes Qt flip its mark by itself; the refresh sets the mark back
    // to what the checked function says, and updates whatever else the command has changed.
    UpdateCommandUi();
}

void CMainFrame::UpdateAction(int command, QAction* action) {
    const auto found = m_commands.find(command);
    if (found == m_commands.end()) {
        // A number that appears in a menu or toolbar resource but has no definition shows as a
        // disabled entry.
        action->setEnabled(false);
        return;
    }
    action->setEnabled(!found->second.enabled || found->second.enabled());
    if (found->second.checked) {
        // setChecked does not emit triggered, so a refresh can't run the command.
        action->setChecked(found->second.checked());
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees the events of other windows too, hence the test
    // for widgets inside this frame. Qt sends ShortcutOverride before it matches shortcuts, so a
    // state refreshed here decides whether the key fires. The event is passed on, not consumed.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        UpdateKeyActions(*static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateKeyActions(const QKeyEvent& key) {
    // The keypad flag is removed so that Ctrl+5 on the number pad equals a shortcut set as Ctrl+5;
    // the comparison would fail with the flag left in.
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key.key())));
    for (const auto& [command, action] : m_actions) {
        if (action->shortcuts().contains(pressed)) {
            UpdateAction(command, action);
        }
    }
}

void CMainFrame::UpdateCommandUi() {
    for (const auto& [command, action] : m_actions) {
        UpdateAction(command, action);
    }
    ShowModifiedMark();
}

// --- Menus ------------------------------------------------------------------

void CMainFrame::ShowMenu(const std::vector<ResourceMenuItem>& menu) {
    QMenuBar* bar = menuBar();
    // The shared command actions belong to the frame, so clearing the bar takes them out of it
    // without deleting them.
    bar->clear();
    m_recentActions.clear();
    m_pRecentPlaceholder = nullptr;
    // The open menu of each depth; an entry goes into the menu one level up.
    std::vector<QMenu*> open;
    for (const ResourceMenuItem& item : menu) {
        const auto depth = static_cast<std::size_t>(item.nDepth < 0 ? 0 : item.nDepth);
        if (depth > open.size()) {
            continue; // an entry below a missing menu
        }
        // Cutting the list to the entry's depth closes the deeper menus. For example, "File" at
        // depth 0 makes the list [File], and "Recent" at depth 1 makes it [File, Recent]. A
        // command at depth 1 then cuts it back to [File] and lands there, and "Edit" at depth 0
        // empties it and starts a new top menu.
        open.resize(depth);
        const QString text = ToQString(item.strText);
        // An entry without a command is a separator when it has no text, and a submenu when it has
        // one.
        if (item.nCommand == 0 && text.isEmpty()) {
            if (!open.empty()) {
                open.back()->addSeparator();
            }
            continue;
        }
        if (item.nCommand == 0) {
            QMenu* submenu = open.empty() ? bar->addMenu(text) : open.back()->addMenu(text);
            connect(submenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
            open.push_back(submenu);
            continue;
        }
        // A command at depth 0 has no menu to go into and is left out.
        if (open.empty()) {
            continue;
        }
        if (item.nCommand == CRecentFileList::kFirstCommand) {
            // The recent projects take this place when the menu opens.
            m_pRecentPlaceholder = open.back()->addAction(ToQString(item.strText));
            m_pRecentPlaceholder->setEnabled(false);
            QMenu* recentMenu = open.back();
            connect(recentMenu, &QMenu::aboutToShow, this, [this, recentMenu] { RefreshRecentMenu(recentMenu); });
            RefreshRecentMenu(recentMenu);
            continue;
        }
        QAction* action = GetAction(item.nCommand);
        SetMenuEntryText(item.nCommand, text);
        open.back()->addAction(action);
    }
    // The menu that holds no commands of its own is the window menu: it
    // lists the editor windows when it opens.
    for (QAction* top : bar->actions()) {
        // The test runs after the menus are filled. The recent-projects menu can't be mistaken for
        // the window menu, since its placeholder already counts as an action.
        if (QMenu* menu = top->menu(); menu != nullptr && menu->actions().isEmpty()) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowMenu(menu); });
        }
    }
    UpdateCommandUi();
}

void CMainFrame::FillWindowMenu(QMenu* menu) {
    // The entries were created by this menu and belong to it, so clear() deletes them, and the
    // list is built anew at each opening.
    menu->clear();
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
    for (int n = 0; n < windows.size(); ++n) {
        // The guarded pointer turns null if the window is deleted while its entry still exists;
        // BringUpEditorWindow then returns at once.
        const QPointer<QMdiSubWindow> window = windows[n];
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(n + 1).arg(ShownTitle(*window)));
        action->setCheckable(true);
        action->setChecked(window == m_pMdiArea->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, window] { BringUpEditorWindow(window); });
    }
}

void CMainFrame::BringUpEditorWindow(QMdiSubWindow* window) {
    if (window == nullptr) {
        return;
    }
    // Editor windows stand maximized; a minimized one comes back so.
    if (window->isMinimized()) {
        window->showMaximized();
    }
    m_pMdiArea->setActiveSubWindow(window);
    if (QWidget* editor = window->widget()) {
        editor->setFocus();
    }
}

void CMainFrame::RefreshRecentMenu(QMenu* menu) {
    if (m_pRecentPlaceholder == nullptr) {
        return;
    }
    // Deleting a QAction also takes it out of its menu, so the old entries vanish before the new
    // ones go in.
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const QStringList entries = RecentMenuEntries();
    for (int n = 0; n < entries.size(); ++n) {
        const int command = CRecentFileList::kFirstCommand + n;
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(n + 1).arg(RecentDisplayName(entries[n])), menu);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        // Each entry goes directly before the placeholder and so after the previous one, which
        // keeps the order of the list.
        menu->insertAction(m_pRecentPlaceholder, action);
        m_recentActions.push_back(action);
    }
    m_pRecentPlaceholder->setVisible(entries.isEmpty());
}

QStringList CMainFrame::RecentMenuEntries() const {
    QStringList entries;
    const CRecentFileList* list = GetApp() != nullptr ? GetApp()->GetRecentProjects() : nullptr;
    if (list != nullptr) {
        for (const std::string& path : list->Paths()) {
            // The paths are stored as 8-bit file names; decodeName is the reverse of the
            // encodeName used in dropEvent.
            entries << QFile::decodeName(path.c_str());
        }
    }
    return entries;
}

void CMainFrame::ShowDocumentMenu(bool document) {
    const int menu = document ? kMenuDocument : kMenuNoDocument;
    // The title is reset before the early return, so it loses the document's name even when the
    // menu without a document is already shown. With a document, SetEditorTitle sets the title.
    if (!document) {
        setWindowTitle(LoadQString(kAppTitle));
    }
    if (menu == m_nShownMenu) {
        return;
    }
    ShowMenu(document ? m_menuDocument : m_menuNoDocument);
    m_nShownMenu = menu;
}

// --- Bars ---------------------------------------------------------------------

void CMainFrame::CreateToolBars() {
    m_wndMainToolBar = new CTrueColorToolBar(CommandTip(kCmdViewMainToolBar), this);
    m_wndSfcToolBar = new CTrueColorToolBar(CommandTip(kCmdViewSfcToolBar), this);
    m_wndLadderToolBar = new CTrueColorToolBar(CommandTip(kCmdViewLadderToolBar), this);
    const std::array<std::pair<int, QStyle::StandardPixmap>, 4> icons = {{
        {kCmdFileNew, QStyle::SP_FileIcon},
        {kCmdFileOpen, QStyle::SP_DialogOpenButton},
        {kCmdFileSave, QStyle::SP_DialogSaveButton},
        {kCmdSimulate, QStyle::SP_MediaPlay},
    }};
    for (int command : kMainToolBarButtons) {
        QAction* action = GetAction(command);
        for (const auto& [id, pixmap] : icons) {
            if (id == command) {
                action->setIcon(style()->standardIcon(pixmap));
            }
        }
        action->setIconText(CommandTip(command));
        m_wndMainToolBar->addAction(action);
    }
    const auto addTools = [this](CTrueColorToolBar* bar, std::span<const int> commands) {
        for (int command : commands) {
            if (command == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* action = GetAction(command);
            // A caption that the action already has is kept; otherwise the tip serves as one.
            if (action->text().isEmpty()) {
                action->setText(CommandTip(command));
            }
            // The button names the tool; its key stays in the tip.
            action->setIconText(CommandTip(command).section(QLatin1Char('('), 0, 0));
            bar->addAction(action);
        }
    };
    addTools(m_wndLadderToolBar, kLadderToolBarButtons);
    addTools(m_wndSfcToolBar, kSfcToolBarButtons);
    int id = 0;
    for (CTrueColorToolBar* bar : {m_wndMainToolBar, m_wndSfcToolBar, m_wndLadderToolBar}) {
        // The names become ToolBar1 for the main bar, ToolBar2 for SFC and ToolBar3 for ladder.
        // QMainWindow recognises bars by object name when it saves or restores a layout, so the
        // order of this list should stay.
        bar->setObjectName(QStringLiteral("ToolBar%1").arg(++id));
        bar->setMovable(true);
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // These calls must follow the loop, which gives the three bars the style with text beside the
    // icon.
    m_wndLadderToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_wndSfcToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, m_wndMainToolBar);
    addToolBar(Qt::TopToolBarArea, m_wndSfcToolBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndLadderToolBar);

    const auto toggle = [](QWidget* bar) {
        // The mark asks isHidden rather than isVisible: a bar inside a frame that is not yet shown
        // is not visible, though nobody has hidden it, and its mark should still be set.
        return Command{[bar] { bar->setVisible(!bar->isVisible()); }, nullptr, [bar] { return !bar->isHidden(); }};
    };
    m_commands[kCmdViewMainToolBar] = toggle(m_wndMainToolBar);
    m_commands[kCmdViewSfcToolBar] = toggle(m_wndSfcToolBar);
    m_commands[kCmdViewLadderToolBar] = toggle(m_wndLadderToolBar);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    for (int pane = 0; pane < kStatusPaneCount; ++pane) {
        auto* label = new QLabel(LoadQString(kStatusPaneTexts[static_cast<std::size_t>(pane)]), bar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // With the Ignored policy a long text can't widen its pane or the window; the stretch
        // factors alone share out the width. They add up to 9, so in 900 pixels the file name gets
        // about 200 and the model about 100.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        bar->addWidget(label, kStatusPaneNinths[static_cast<std::size_t>(pane)]);
        m_statusPanes[static_cast<std::size_t>(pane)] = label;
    }
    m_commands[kCmdViewStatusBar] = {[bar] { bar->setVisible(!bar->isVisible()); }, nullptr,
                                     [bar] { return !bar->isHidden(); }};
}

int CMainFrame::GetClientWidth() const { return width(); }

void CMainFrame::CreateProjectBar() {
    m_wndProjectBar = new CCoolBar(LoadQString(kStrProjectBarTitle), this);
    m_wndProjectTree = new CCJTreeCtrl(m_wndProjectBar->GetTabs());
    // The widget works on the frame's project tree from here until the destructor attaches null.
    m_wndProjectTree->Attach(&GetProjectTree());
    m_wndProjectBar->GetTabs()->AddPage(m_wndProjectTree, LoadQString(kStrProjectTreeTab));
    m_wndProjectBar->GetTabs()->SetActivePage(0);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndProjectBar);
    resizeDocks({m_wndProjectBar}, {200}, Qt::Horizontal);
    m_commands[kCmdViewProjectBar] = {[this] {
                                          // The focus moves to the frame first, so the tree does
                                          // not hold it while its bar is being hidden.
                                          setFocus();
                                          m_wndProjectBar->setVisible(!m_wndProjectBar->isVisible());
                                      },
                                      nullptr, [this] { return !m_wndProjectBar->isHidden(); }};
    ConnectProjectTree();
}

void CMainFrame::ConnectProjectTree() {
    CCJTreeCtrl* tree = m_wndProjectTree;
    connect(tree, &CCJTreeCtrl::leftPressed, this, [this] { OnTreeSelect(); });
    connect(tree, &CCJTreeCtrl::doubleClicked, this, [this](int data) { OnTreeDoubleClick(data); });
    connect(tree, &CCJTreeCtrl::rightPressed, this, [this](TreeItem*) { OnTreeContextMenu(); });
    // A drop is simply the release of the left button: the item under the release point is the
    // target, and OnTreeDrop gets that item even if no drag was under way.
    connect(tree, &CCJTreeCtrl::leftReleased, this,
            [this, tree](const QPoint& point) { OnTreeDrop(tree->ItemAt(point)); });
    connect(tree, &CCJTreeCtrl::mouseMoved, this, [this](Qt::MouseButtons buttons, int data) {
        OnTreeMouseMove((buttons & Qt::LeftButton) != 0, data);
    });
    connect(tree, &CCJTreeCtrl::keyPressed, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_Menu) {
            OnTreeContextMenu();
            return;
        }
        // Keys pressed in the tree reach the active editor as well.
        if (CEditorFrame* editor = ActiveEditor(); editor != nullptr && editor->widget() != nullptr) {
            // sendEvent delivers before it returns, so an event on the stack is enough. The copy
            // carries the key and the modifiers but no text, so a receiver that reads text() gets
            // an empty string.
            QKeyEvent copy(QEvent::KeyPress, key, modifiers);
            QCoreApplication::sendEvent(editor->widget(), &copy);
        }
    });
}

void CMainFrame::CreateShortcuts() {
    CreateFrameKeys();
    // The actions live on the frame too, so that their keys work whichever
    // menu is shown.
    for (const StandardShortcut& row : StandardShortcuts()) {
        QAction* action = GetAction(row.nCommand);
        // UpdateKeyActions looks for pressed keys in these lists, so a key set here is also
        // refreshed just before it is used.
        action->setShortcuts(row.key);
        addAction(action);
    }
}

void CMainFrame::ShowEditingToolBars(bool sfc, bool ladder) {
    m_wndSfcToolBar->setVisible(sfc);
    m_wndLadderToolBar->setVisible(ladder);
}

// --- Status bar -----------------------------------------------------------------

void CMainFrame::SetStatusText(int32_t pane, const std::string& text) {
    // Numbers out of range and panes without a label are ignored, so callers need no check of
    // their own.
    if (pane < 0 || pane >= kStatusPaneCount || m_statusPanes[static_cast<std::size_t>(pane)] == nullptr) {
        return;
    }
    m_statusPanes[static_cast<std::size_t>(pane)]->setText(ToQString(text));
}

QString CMainFrame::GetStatusText(int pane) const {
    if (pane < 0 || pane >= kStatusPaneCount || m_statusPanes[static_cast<std::size_t>(pane)] == nullptr) {
        return {};
    }
    return m_statusPanes[static_cast<std::size_t>(pane)]->text();
}

// --- Editor windows -------------------------------------------------------------

QPointer<CEditorFrame>& CMainFrame::FrameOf(int32_t kind) {
    // A reference is returned so that OpenEditorWindow can store a new window in it. Any unknown
    // kind ends up at the FBD pointer; callers with an unchecked kind should use GetEditorFrame,
    // which tests the range first.
    switch (kind) {
    case kEditorIl: return m_pBooleanFrame;
    case kEditorLadder: return m_pLadderFrame;
    case kEditorSfc: return m_pSfcFrame;
    default: return m_pFbdFrame;
    }
}

CEditorFrame* CMainFrame::GetEditorFrame(int32_t kind) const {
    // The const_cast serves only to reuse FrameOf; the pointer is read, not changed.
    return kind >= kEditorIl && kind <= kEditorFbd ? const_cast<CMainFrame*>(this)->FrameOf(kind).data() : nullptr;
}

// The result is null both when m_nEditorKind names no editor and when that editor has no open
// window, so callers must test it.
CEditorFrame* CMainFrame::ActiveEditor() const { return GetEditorFrame(m_nEditorKind); }

bool CMainFrame::HasEditorWindow(int32_t kind) const { return GetEditorFrame(kind) != nullptr; }

bool CMainFrame::OpenEditorWindow(int32_t kind) {
    QPointer<CEditorFrame>& frame = FrameOf(kind);
    // There is at most one window per kind: an open one is brought forward again, and a new one is
    // made only if the pointer is empty. If creation fails, neither the active window nor the key
    // bindings change.
    if (!frame) {
        frame = CEditorFrame::Create(*this, kind);
        if (!frame) {
            return false;
        }
        // The frame is itself an MDI sub-window, so the area takes it as it is instead of wrapping
        // it in another one.
        m_pMdiArea->addSubWindow(frame);
    }
    frame->showMaximized();
    m_pMdiArea->setActiveSubWindow(frame);
    BindEditorKeys(kind);
    return true;
}

// The guarded pointer becomes null with the deletion, so HasEditorWindow reports false afterwards,
// and a second call does nothing.
void CMainFrame::DestroyEditorWindow(int32_t kind) { delete FrameOf(kind).data(); }

bool CMainFrame::HasActiveEditor() const {
    // True as soon as a window of any kind is open; which editor is the current one plays no part.
    for (int32_t kind = kEditorIl; kind <= kEditorFbd; ++kind) {
        if (HasEditorWindow(kind)) {
            return true;
        }
    }
    return false;
}

void CMainFrame::SetEditorTitle(int32_t kind, const std::string& title) {
    // "[*]" stands where the modified mark shows (ShowModifiedMark).
    const QString marked = ToQString(title) + QStringLiteral("[*]");
    if (CEditorFrame* frame = GetEditorFrame(kind)) {
        frame->setWindowTitle(marked);
    }
    // The main window's title is set even if this kind has no window. With the title "main", it
    // ends in " - [main[*]]", and Qt shows the inner mark as an asterisk or as nothing.
    setWindowTitle(LoadQString(kAppTitle) + QStringLiteral(" - [") + marked + QLatin1Char(']'));
    ShowModifiedMark();
}

void CMainFrame::ShowModifiedMark() {
    // Without a document the mark is off, whatever m_bModified still holds.
    const bool modified = m_pDoc != nullptr && m_bModified != 0;
    setWindowModified(modified);
    if (m_pMdiArea == nullptr) {
        return;
    }
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList()) {
        window->setWindowModified(modified);
    }
}

QString CMainFrame::ShownTitle(const QWidget& window) {
    QString title = window.windowTitle();
    // Qt resolves "[*]" only in window titles. The window menu shows the text as an ordinary
    // entry, so it is resolved here: "main[*]" becomes "main*" when modified, otherwise "main".
    return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

void CMainFrame::PrintInEditor(int32_t kind) {
    if (CEditorFrame* frame = GetEditorFrame(kind)) {
        frame->PrintProgram();
    }
}

void CMainFrame::LeaveEditorProgram(int32_t kind) {
    if (CEditorFrame* frame = GetEditorFrame(kind)) {
        frame->LeaveProgram();
    }
}

void CMainFrame::DiscardEditorHistory(int32_t kind) {
    if (CEditorFrame* frame = GetEditorFrame(kind)) {
        frame->DiscardHistory();
    }
}

void CMainFrame::SelectErrorLine(int32_t line) {
    if (CEditorFrame* editor = ActiveEditor()) {
        editor->SelectLine(line);
    }
}

void CMainFrame::RedrawCurrentEditor() {
    if (CEditorFrame* editor = ActiveEditor()) {
        editor->RefreshDisplay();
    }
}

void CMainFrame::RevealEditorCursor(int32_t kind) {
    if (CEditorFrame* frame = GetEditorFrame(kind)) {
        frame->RevealCursor();
    }
}

IFindReceiver* CMainFrame::FindReceiver() const {
    CEditorFrame* editor = ActiveEditor();
    return editor != nullptr ? editor->GetFindReceiver() : nullptr;
}

void CMainFrame::ShowProgramInEditor(int32_t kind) {
    if (CEditorFrame* frame = GetEditorFrame(kind)) {
        frame->ShowProgram();
    }
}

// --- Tree menus and cursors ---------------------------------------------------------

void CMainFrame::ShowTreeMenu(int32_t menu) {
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    const std::vector<ResourceMenuItem> items = texts != nullptr ? texts->LoadMenu(menu) : std::vector<ResourceMenuItem>{};
    // The first submenu of the resource is the popup. Its entries are its
    // own: the tree names some commands apart from the menu bar.
    delete m_pTreeMenu.data();
    auto* popup = new QMenu(this);
    // The entries below copy their enabled state once, so the shared actions are brought up to
    // date first.
    UpdateCommandUi();
    for (const ResourceMenuItem& item : FirstPopupItems(items)) {
        if (item.nCommand == 0) {
            popup->addSeparator();
            continue;
        }
        const int command = item.nCommand;
        // This is a separate action with the popup's own text; using the shared one would bring
        // the menu bar's wording with it. It still runs by number through RunCommand.
        QAction* action = popup->addAction(ToQString(item.strText));
        action->setData(command);
        action->setEnabled(GetAction(command)->isEnabled());
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    if (popup->isEmpty()) {
        delete popup;
        return;
    }
    m_pTreeMenu = popup;
    // popup() returns at once while the menu is still open, so the menu must outlive this call;
    // that is why it is kept in m_pTreeMenu.
    popup->popup(QCursor::pos());
}

void CMainFrame::SetTreeCursor(int32_t cursor) {
    // Any value other than the two tested below gives the plain arrow, which is also how a special
    // cursor is taken back.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (cursor == kCursorDragProgram) {
        shape = Qt::DragMoveCursor;
    } else if (cursor == kCursorPlaceBlock) {
        shape = Qt::CrossCursor;
    }
    m_wndProjectTree->viewport()->setCursor(shape);
}

// As in a frame of editor windows, the focus goes on to the active
// editor, so the keys typed after a compile or a save reach it.
void CMainFrame::FocusMainFrame() {
    if (!FocusActiveEditor()) {
        setFocus();
    }
}

bool CMainFrame::FocusActiveEditor() {
    CEditorFrame* editor = ActiveEditor();
    // The false result tells FocusMainFrame to take the focus itself.
    if (editor == nullptr) {
        return false;
    }
    editor->setFocus();
    return true;
}

// No FBD editor exists yet, so there is no view to take a tool.
void CMainFrame::AddToRecentFileList(const std::string& path) {
    if (GetApp() != nullptr) {
        GetApp()->AddToRecentFileList(path);
    }
}

// --- Timers and the worker ------------------------------------------------------------

void CMainFrame::ConnectWorkers() {
    // The workers call these on their own threads; each hands its owned
    // copy to a queued call, dropped when the window is gone. The results
    // are the monitor's (monitor/ui/MonitorCommandsUi.cpp).
    m_postMonitorError = [this](std::string text) {
        QMetaObject::invokeMethod(this, [this, text = std::move(text)] { OnMonitorError(text); },
                                  Qt::QueuedConnection);
    };
    m_startRuleTimer = [this](int32_t rule, int32_t delayMs) {
        // A QTimer has to be started on the thread it lives in, so the request crosses over to the
        // window's thread as a queued call. The rule and the delay are captured by value, as the
        // caller has moved on by then.
        QMetaObject::invokeMethod(this, [this, rule, delayMs] { StartRuleTimer(rule, delayMs); },
                                  Qt::QueuedConnection);
    };
}

void CMainFrame::SetFrameTimer(int32_t id, int32_t periodMs) {
    // The reference points into the map: a new id creates a null entry, which the block below
    // fills.
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        // Ids from kTimerFirstRule upwards fire once, and lower ids repeat until KillFrameTimer
        // stops them.
        timer->setSingleShot(id >= kTimerFirstRule);
        connect(timer, &QTimer::timeout, this, [this, id] { OnFrameTimer(id); });
    }
    // Starting a timer that is already running restarts it with the new period, so a second call
    // postpones the next tick.
    timer->start(periodMs);
}

void CMainFrame::KillFrameTimer(int32_t id) {
    const auto found = m_timers.find(id);
    if (found != m_timers.end()) {
        // The timer is stopped but not deleted, so SetFrameTimer can start the same object again.
        found->second->stop();
    }
}

void CMainFrame::OnFrameTimer(int32_t id) {
    switch (id) {
    case kTimerMonitor: OnMonitorTimer(); break;
    case kTimerAutosave: RunAutosaveTick(); break;
    case kTimerSimulator: OnSimulatorTimer(); break;
    case kTimerLinkCheck: OnLinkCheckTimer(); break;
    default:
        // Rule timers carry their rule in the id: kTimerFirstRule + 3 calls OnRuleTimer(3). An
        // unknown id below that range is ignored.
        if (id >= kTimerFirstRule) {
            OnRuleTimer(id - kTimerFirstRule);
        }
        break;
    }
}

void CMainFrame::PostOpenCommand() {
    // The call is queued, so the caller finishes before the open command runs, and it still passes
    // the checks in RunCommand.
    QMetaObject::invokeMethod(this, [this] { RunCommand(kCmdFileOpen); }, Qt::QueuedConnection);
}

// --- Window events ------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A false result from OnClose keeps the window open; the event must be ignored explicitly, or
    // Qt would close it.
    if (!OnClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!FirstLocalFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = FirstLocalFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The path is copied into the queued call, because the event and its data no longer exist when
    // that call runs.
    const std::string file = QFile::encodeName(path).toStdString();
    // Not from inside the drop: opening may ask questions.
    QMetaObject::invokeMethod(this, [this, file] {
        if (GetApp() != nullptr) {
            GetApp()->OpenDocumentFile(file);
        }
        // This opening does not pass through RunCommand, so the refresh of the menus and toolbars
        // is done here.
        UpdateCommandUi();
    }, Qt::QueuedConnection);
}
