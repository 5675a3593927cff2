// Every command of the running frame, as a user reaches it: the ids come
// from the menus the frame shows, its toolbars, the keys of its actions and
// of every editor's key table, and the project tree's menus; the editors'
// context menus are opened and each of their items chosen. Each is run on a
// project with an instruction list and a ladder, without a PLC, with the
// fake PLC, with a PLC that no longer answers, while monitoring, with an
// element monitor window open, while simulating, with the editor window
// closed and without a project. No command may abort; an enabled command must do
// something a user sees (a window, a message, a change of the project, the
// editor, the bars, the PLC) unless doing nothing is its rule there; a
// disabled one must be disabled by its rule. Every modal window is closed
// as a user who cancels would.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "app/ui/CoolBar.h"
#include "app/ui/EditorFrame.h"
#include "app/ui/TrueColorToolBar.h"
#include "app/ui/UiText.h"
#include "app/ui/WindowPrompts.h"
#include "document/ProjectFile.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "ladder/LadderCopyFile.h"
#include "ladder/LadderGeometry.h"
#include "ladder/LadderProgram.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "program/BooleanParser.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"
#include "sfc/ui/QYPlcView.h"
#include "sfc/ui/SFCFrame.h"
#include "tests/ladder/LadderDiagram.h"
#include "tests/support/FakePlc.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <sstream>

namespace {

// --- Where a command runs ---------------------------------------------------------

enum class Link { None, Answering, Silent };

struct Situation {
    const char* id = "";
    bool project = true;
    Link link = Link::None;
    bool simulating = false;
    // The current program: 0 the instruction list, 1 the ladder, 2 the SFC
    // chart, 3 the FBD program (the last two in a project of all four).
    int32_t current = 1;
    bool window = true;   // its editor window is open
    bool monitoring = false;
    bool monitorWindow = false;  // an element monitor window stays open
    // The SFC window's detail pane (the ladder of the chart's current step)
    // is where the user works, not the chart.
    bool detail = false;

    bool Connected() const { return link != Link::None; }
    bool Ladder() const { return project && window && current == 1; }
    bool List() const { return project && window && current == 0; }
    bool Chart() const { return project && window && current == 2; }
    bool Fbd() const { return project && window && current == 3; }
    // The chart pane or the detail pane's ladder of the SFC window in front.
    bool ChartPane() const { return Chart() && !detail; }
    bool DetailLadder() const { return Chart() && detail; }
    // A ladder editor in front: the ladder window's or the detail pane's.
    bool LadderEditor() const { return Ladder() || DetailLadder(); }
    // The ladder or the list in front: the editors of the first walks.
    bool Textual() const { return Ladder() || List(); }
    bool Editor() const { return project && window; }
    std::string Name() const
    {
        if (!project) {
            return "no project";
        }
        static const char* const kNames[] = {"instruction list", "ladder", "SFC chart", "FBD program"};
        std::string name = kNames[current];
        name += window ? "" : " (window closed)";
        name += link == Link::Answering ? ", PLC" : link == Link::Silent ? ", silent PLC" : "";
        name += simulating ? ", simulating" : "";
        name += monitoring ? ", monitoring" : "";
        name += monitorWindow ? ", element monitor window" : "";
        name += detail ? ", detail pane" : "";
        return name;
    }
};

void PrintTo(const Situation& situation, std::ostream* out) { *out << situation.Name(); }

// --- The rules: when each command is enabled ---------------------------------------

using Rule = std::function<bool(const Situation&)>;

struct RuleRow {
    std::vector<int> commands;
    Rule enabled;
};

const Rule kAlways = [](const Situation&) { return true; };
const Rule kProject = [](const Situation& s) { return s.project; };
const Rule kEditorOpen = [](const Situation& s) { return s.Editor(); };
const Rule kLinked = [](const Situation& s) { return s.Connected(); };
const Rule kLinkedProject = [](const Situation& s) { return s.project && s.Connected(); };
const Rule kLinkOrSimulator = [](const Situation& s) { return s.Connected() || s.simulating; };
const Rule kEditing = [](const Situation& s) { return s.Editor() && !s.simulating; };
const Rule kLadderEditing = [](const Situation& s) { return s.LadderEditor() && !s.simulating; };
const Rule kLadder = [](const Situation& s) { return s.LadderEditor(); };
const Rule kList = [](const Situation& s) { return s.List(); };
const Rule kNever = [](const Situation&) { return false; };

const std::vector<RuleRow>& Rules()
{
    static const std::vector<RuleRow> rules = {
        // The file menu, the bars, the help and the focus keys.
        {{32822, 32855, 57665, 57664, 32884, 32885, 32886, 32736, 59393, 32754, 33008, 32906, 32907}, kAlways},
        // Commands that check for the project themselves.
        {{32777, 32772, 32751, 33007, 32985, 32986, 32996, 32997, 32998, 32999}, kAlways},
        {{32776, 32770, 32771, 32883, 32793, 33003, 32989, 32735, 32819, 32750}, kProject},
        // Find and replace pass over SFC programs.
        {{32742}, [](const Situation& s) { return s.project && s.current != 2; }},
        {{32741}, [](const Situation& s) { return s.project && s.current != 2 && !s.simulating; }},
        // Not while monitoring: the check, the document table, the simulator.
        {{32903, 32904}, [](const Situation& s) { return s.project && !s.monitoring; }},
        {{57607, 32965, 32818, 32759}, kEditorOpen},
        // The batch of element comments: not in the FBD window.
        {{32804}, [](const Situation& s) { return s.Textual() || s.Chart(); }},
        // Go to step: the ladder, the list and the chart.
        {{32802}, [](const Situation& s) { return s.Textual() || s.Chart(); }},
        {{32977}, [](const Situation& s) { return s.Editor() && !s.monitoring; }},
        // The first program is never deleted; the tree's item is the current program's.
        {{32773}, [](const Situation& s) { return s.project && s.current > 0; }},
        {{32779}, kProject},
        {{32734, 32737, 32756, 32755, 32995, 33006}, kLinked},
        {{32962, 32963, 32964, 32990}, kLinkedProject},
        {{32758, 32760}, [](const Situation& s) { return s.Connected() && !s.simulating && !s.monitoring; }},
        {{32807}, [](const Situation& s) { return s.Editor() && s.Connected() && !s.monitoring; }},
        {{32808}, [](const Situation& s) { return s.Connected() && !s.simulating && s.Editor(); }},
        {{32761, 32762, 32738, 32809, 32978, 33005}, kLinkOrSimulator},
        {{32969}, [](const Situation& s) { return s.simulating || s.monitoring; }},
        {{32905}, [](const Situation& s) { return s.Connected() && s.project && s.current == 1; }},
        {{32991}, [](const Situation& s) { return s.Editor() && !s.simulating; }},
        // A monitor window keeps the link it reads from.
        {{32763}, [](const Situation& s) { return !s.monitorWindow; }},
        // The editors' commands.
        // The chart's copy and cut whatever runs (the cut acts only while
        // not monitoring).
        {{57634, 57635}, [](const Situation& s) { return (s.Editor() && !s.simulating) || s.ChartPane(); }},
        // The chart has no line comment and no select all.
        {{32805, 32879}, [](const Situation& s) { return s.Editor() && !s.simulating && !s.ChartPane(); }},
        // Rows and the comments of elements and outputs: the ladder and the list.
        {{32739, 32803}, [](const Situation& s) { return (s.Textual() || s.DetailLadder()) && !s.simulating; }},
        // The chart's rows and columns, whatever runs (they act only while
        // not monitoring).
        {{32769, 32797},
         [](const Situation& s) { return ((s.Textual() || s.DetailLadder()) && !s.simulating) || s.ChartPane(); }},
        // The FBD editor's delete and list find: not while simulating.
        {{33009, 33001}, [](const Situation& s) { return s.Fbd() && !s.simulating; }},
        {{32829, 32830}, [](const Situation& s) { return (s.LadderEditor() && !s.simulating) || s.ChartPane(); }},
        {{32841, 32843, 32844, 32856, 32857, 32859, 32869, 32870, 32871, 32872, 32873, 32875, 32876,
          32877, 32878, 32746, 32747, 32748, 32865, 32867, 32868, 32970, 32971, 32972, 32973, 32974, 32992},
         kLadderEditing},
        // The ladder's delete-row key, its F10 keys, its list find, its print,
        // and the cut and copy of its context menu.
        {{32874, 32866, 32967, 32993, 32882, 32862, 32863}, kLadder},
        // F10: the ladder's closed contact, the chart's parallel merge.
        {{32966}, [](const Situation& s) { return s.LadderEditor() || s.ChartPane(); }},
        // The compile of the program in front (the list compiles by its check).
        {{32744}, [](const Situation& s) { return s.Ladder() || s.Fbd() || s.Chart(); }},
        // The language changes follow the current program, its window open or not.
        {{32812}, [](const Situation& s) { return s.project && s.current == 1; }},
        {{32814, 32815}, [](const Situation& s) { return s.project && s.current == 0; }},
        // The FBD program shows as either.
        {{32827}, [](const Situation& s) { return s.project && s.current != 0; }},
        {{32826}, [](const Situation& s) { return s.project && s.current != 1; }},
        {{32828}, [](const Situation& s) { return s.project && s.current != 2; }},
        {{32845}, kEditorOpen},
        {{32802}, kEditorOpen},
        // The instruction list's print, direct print and preview, its check and its help.
        {{32798, 58116, 32799, 32749, 32745, 32994}, kList},
        // The instruction list's context menu: its editing items (the
        // select item is accepted and ignored).
        {{32786, 32784, 32789, 32783, 32780, 32787, 32788, 32781, 32792, 32782, 32753},
         [](const Situation& s) { return s.List() && !s.simulating && !s.monitoring; }},
        // Either program shows as FBD; the FBD program is one.
        {{33000}, [](const Situation& s) { return s.project && s.current != 3; }},
        // The chart's context menu: nothing of it while monitoring.
        {{32846, 32847, 32848, 32850, 32851, 32852, 32853},
         [](const Situation& s) { return s.ChartPane() && !s.monitoring; }},
        // The symbol dialog on the current cell, as a double click.
        {{32854}, [](const Situation& s) { return s.ChartPane() && !s.monitoring && !s.simulating; }},
        // The FBD program's network comment and its own print.
        {{33004}, [](const Situation& s) { return s.Fbd() && !s.simulating; }},
        {{33002}, [](const Situation& s) { return s.Fbd(); }},
        // The chart's check is the chart pane's; its print the window's.
        {{32816}, [](const Situation& s) { return s.ChartPane(); }},
        {{32881}, [](const Situation& s) { return s.Chart(); }},
    };
    return rules;
}

// Enabled by what the editor or the tree holds, not by the situation: there
// is something to undo, to redo or to paste, a zoom step left, a block of
// device memory chosen in the tree.
const std::set<int> kStateRules = {57643, 32796, 57637, 32864, 32980, 32981, 32976, 32987, 32988,
                                   32790, 32791, 32785,
                                   // the chart's paste, by its copy buffer
                                   32849,
                                   // the chart's symbols, by the place of its cursor
                                   32831, 32832, 32833, 32834, 32835, 32836, 32837, 32838, 32839, 32840};

// The context menus of the editors: the ladder's (in the SFC window's
// detail pane too) and the FBD program's, not while simulating, the
// instruction list's and the chart's.
constexpr int kLadderContextMenu = 139;
constexpr int kListContextMenu = 138;
constexpr int kChartContextMenu = 134;
constexpr int kFbdContextMenu = 245;
constexpr int kContextMenus[] = {kLadderContextMenu, kListContextMenu, kChartContextMenu, kFbdContextMenu};

int ContextMenuOf(const Situation& s)
{
    if (s.LadderEditor() && !s.simulating) {
        return kLadderContextMenu;
    }
    if (s.Fbd() && !s.simulating) {
        return kFbdContextMenu;
    }
    return s.List() ? kListContextMenu : s.ChartPane() ? kChartContextMenu : 0;
}

// The commands of a menu resource's first popup, in its order.
std::vector<int> PopupCommands(int menu)
{
    std::vector<int> commands;
    for (const ResourceMenuItem& item : CResourceTexts::GetInstance()->LoadMenu(menu)) {
        if (item.nDepth == 1 && item.nCommand != 0) {
            commands.push_back(item.nCommand);
        }
    }
    return commands;
}

// The commands that read from or write to the PLC (the monitor windows,
// which keep their pages in the project, aside).
const std::set<int> kLinkCommands = {32734, 32737, 32738, 32755, 32756, 32758, 32760, 32761, 32762, 32807,
                                     32808, 32905, 32962, 32963, 32964, 32990, 32995, 33006};

const RuleRow* RuleOf(int command)
{
    for (const RuleRow& row : Rules()) {
        if (std::find(row.commands.begin(), row.commands.end(), command) != row.commands.end()) {
            return &row;
        }
    }
    return nullptr;
}

// --- Enabled, and by its rule doing nothing here ----------------------------------

struct Quiet {
    int command;
    Rule when;
    const char* why;
};

const std::vector<Quiet>& QuietCommands()
{
    static const std::vector<Quiet> quiet = {
        // Without a project these have nothing to work on (and no menu
        // shows them then).
        {32777, [](const Situation& s) { return !s.project; }, "the import needs a project"},
        {32772, [](const Situation& s) { return !s.project; }, "inserting needs a program item of the tree"},
        {32751, [](const Situation& s) { return !s.project; }, "there are no comments without a project"},
        {32996, [](const Situation& s) { return !s.project; }, "there is no program without a project"},
        {32998, [](const Situation& s) { return !s.project; }, "a project password needs a project"},
        {32985, [](const Situation& s) { return !s.project; }, "device memory belongs to a project"},
        {32986, [](const Situation& s) { return !s.project; }, "device memory belongs to a project"},
        {33007, [](const Situation& s) { return !s.project; }, "there are no texts to convert without a project"},
        {32907, kAlways, "the editor window has the focus already, or there is none"},
        // The ladder's F10 keys place nothing while monitoring.
        {32966, [](const Situation& s) { return s.monitoring; }, "no placing while monitoring"},
        {32967, [](const Situation& s) { return s.monitoring; }, "no placing while monitoring"},
        // While simulating no other tool can be chosen.
        {32874, [](const Situation& s) { return s.simulating; }, "the selection tool is already the tool"},
        // Nothing to delete or unlock in this fixture.
        {32997, kAlways, "no program of the project has a password to delete"},
        {32999, kAlways, "the project has no password to delete"},
        {32963, kLinked, "the PLC has no password to unlock"},
        {32964, kLinked, "the PLC has no password to delete"},
        {32780, kAlways, "the list's select item is accepted and ignored"},
        // The FBD program as entered has nothing selected, and its paste
        // takes only its own copies.
        {33009, [](const Situation& s) { return s.Fbd(); }, "no block is selected to delete"},
        {57634, [](const Situation& s) { return s.Fbd(); }, "no block is selected to copy"},
        {57635, [](const Situation& s) { return s.Fbd(); }, "no block is selected to cut"},
        {57637, [](const Situation& s) { return s.Fbd(); }, "no block was copied"},
        {32966, [](const Situation& s) { return s.ChartPane(); }, "no parallel merge may stand at the chart's cursor"},
        // While monitoring the chart changes nothing; its copy is taken,
        // but the paste waits for the end of monitoring.
        {32769, [](const Situation& s) { return s.ChartPane() && s.monitoring; }, "no chart edit while monitoring"},
        {32797, [](const Situation& s) { return s.ChartPane() && s.monitoring; }, "no chart edit while monitoring"},
        {32829, [](const Situation& s) { return s.ChartPane() && s.monitoring; }, "no chart edit while monitoring"},
        {32830, [](const Situation& s) { return s.ChartPane() && s.monitoring; }, "no chart edit while monitoring"},
        {57635, [](const Situation& s) { return s.ChartPane() && s.monitoring; }, "no chart edit while monitoring"},
        {57634, [](const Situation& s) { return s.ChartPane() && s.monitoring; }, "the copy shows in the paste after monitoring"},
        // The step's ladder is one narrow rung.
        {32830, [](const Situation& s) { return s.DetailLadder(); }, "the step's rung has no column to spare"},
        {32868, [](const Situation& s) { return s.DetailLadder(); }, "the step's rung has no column to spare"},
        // The walk's FBD program comes compiled from its list, and a compile
        // that finds nothing to change shows nothing.
        {32744, [](const Situation& s) { return s.Fbd() && s.link == Link::Silent; }, "the FBD program is compiled already"},
        // The fake PLC reports no error step.
        {32995, [](const Situation& s) { return s.link == Link::Answering; }, "the PLC has no error step"},
    };
    return quiet;
}

const Quiet* QuietOf(int command, const Situation& situation)
{
    for (const Quiet& row : QuietCommands()) {
        if (row.command == command && row.when(situation)) {
            return &row;
        }
    }
    return nullptr;
}

// The commands whose menu item or button shows a check state: the bars,
// the modes of the frame, the ladder's comment display and its tools.
const std::set<int> kCheckStates = {32736, 32884, 32885, 32886, 59393, 32969, 32808, 32905, 32977, 32845, 32753,
                                    32874, 32841, 32843, 32869, 32870, 32875, 32876, 32877, 32878, 32844, 32873,
                                    32872, 32857, 32856, 32859, 32746, 32748, 32747, 32871};

// --- Closing what a command opens ------------------------------------------------------

// Closes each modal window as it comes, as a user who cancels: a message box
// by its escape button (Cancel, No, or its only button), any other dialog
// by rejecting it. Records what it closed.
class ModalCloser {
public:
    ModalCloser()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { CloseNext(); });
        m_timer.start();
    }
    std::vector<std::string> closed;

private:
    void CloseNext()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            closed.push_back("message " + box->text().toStdString());
            if (QAbstractButton* escape = box->escapeButton()) {
                escape->click();
            } else {
                box->reject();
            }
            return;
        }
        closed.push_back(std::string("window ") + modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

    QTimer m_timer;
};

// --- What a user sees ---------------------------------------------------------------

// The status texts of a running simulation.
constexpr int kStrRunning = 62716;
constexpr int kStrPlcStateNormal = 62826;

class CommandWalkTest : public FrameTest, public testing::WithParamInterface<Situation> {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        plc.SetFormat({19200, 8, platform::Parity::None, 2});
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        // A project of an instruction list and a ladder, saved.
        NewProject(0);
        SetLines(*frame->m_pDoc->m_programs[0].pUnit, {"LD X000", "OUT Y000", "LD X002", "OUT Y002"});
        AppendProgram("ladder", 2);
        SetLines(*frame->m_pDoc->m_programs[1].pUnit, {"LD X001", "OUT Y001", "END"});
        frame->RunCommand(32814);
        ASSERT_EQ(frame->m_pDoc->m_programs[1].nType, kProgramLadder);
        m_path = PathOf("walk.rnx");
        SaveAs(m_path);
        ASSERT_EQ(frame->m_bModified, 0);
        // The same with an SFC chart and an FBD program behind: the chart a
        // sequence, the FBD program a move and a compare.
        AppendProgram("chart", 0);
        // The FBD program made from a list, so that each box has its input
        // and the project simulates.
        AppendProgram("blocks", 2);
        ASSERT_EQ(frame->m_pDoc->m_programs.size(), 4u);
        SetLines(*frame->m_pDoc->m_programs[3].pUnit, {"LD X003", "MOV D0 D1", "LD X004", "CMP D10 K100 M0"});
        frame->SelectProgram(3);
        frame->RunCommand(33000);
        ASSERT_EQ(frame->m_pDoc->m_programs[3].nType, kProgramFbd);
        auto* sfc = dynamic_cast<CSfcProgram*>(frame->m_pDoc->m_programs[2].pUnit.get());
        ASSERT_NE(sfc, nullptr);
        CSfcChart& chart = *sfc->GetChart();
        chart.DeleteAllRows();
        const auto withLadder = [](CSfcCell* cell, const std::vector<std::string>& rows, int32_t role) {
            cell->m_pLadder = laddertest::MakeDiagram(rows, 1);
            cell->m_pLadder->m_nSfcCellRole = role;
        };
        withLadder(chart.PutCell(kSfcInitialStep, kSfcBranchPiece, "0", "", 1, 1), {"X004 (Y004)"}, 2);
        withLadder(chart.PutCell(kSfcTransition, kSfcBranchPiece, "0", "", 2, 1), {"X000 #TRAN"}, 1);
        chart.PutCell(kSfcVertical, kSfcBranchPiece, "", "", 3, 1);
        withLadder(chart.PutCell(kSfcStep, kSfcBranchPiece, "20", "", 4, 1), {"X002 (Y000)"}, 2);
        withLadder(chart.PutCell(kSfcTransition, kSfcBranchPiece, "1", "", 5, 1), {"X001 #TRAN"}, 1);
        chart.PutCell(kSfcVertical, kSfcBranchPiece, "", "", 6, 1);
        chart.PutCell(kSfcJump, kSfcBranchPiece, "0", "", 7, 1);
        ASSERT_EQ(dynamic_cast<CFBDProgram*>(frame->m_pDoc->m_programs[3].pUnit.get())->m_networks.size(), 2u);
        // Compiled as entered: the commands that compile first change nothing.
        frame->RunCommand(32744);
        m_pathAll = PathOf("walk-all.rnx");
        SaveAs(m_pathAll);
        ASSERT_EQ(frame->m_bModified, 0);
        // From here every question is a real window.
        m_windowPrompts = std::make_unique<CWindowPrompts>(frame);
        frame->SetPrompts(m_windowPrompts.get());
    }
    void TearDown() override
    {
        Leave();
        frame->SetPrompts(&script);
        frame->m_bModified = 0;
        FrameTest::TearDown();
    }

    static void SetLines(CPlcProgram& unit, const std::vector<std::string>& statements)
    {
        unit.m_lines.clear();
        for (const std::string& statement : statements) {
            unit.AppendLine(kIlInstruction, CBooleanParser::GetInstance()->GetStepCount(statement), statement);
        }
    }

    // Every command the user can reach: the menus the frame shows (without
    // and with a project), its toolbars, the keys of its actions and the
    // menus of the project tree.
    std::set<int> CommandIds()
    {
        std::set<int> ids;
        const auto add = [&ids](const QAction* action) {
            const int command = action->data().toInt();
            const bool recent = command >= CRecentFileList::kFirstCommand &&
                                command < CRecentFileList::kFirstCommand + static_cast<int>(CRecentFileList::kSize);
            if (command > 0 && !recent) {
                ids.insert(command);
            }
        };
        std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
            for (const QAction* action : menu->actions()) {
                if (action->menu() != nullptr) {
                    walk(action->menu());
                } else {
                    add(action);
                }
            }
        };
        const auto menuBar = [&] {
            for (const QAction* action : frame->menuBar()->actions()) {
                if (action->menu() != nullptr) {
                    walk(action->menu());
                }
            }
        };
        menuBar();
        Leave();
        frame->m_bModified = 0;
        frame->OnFileClose();
        EXPECT_EQ(frame->m_pDoc, nullptr);
        menuBar();
        for (const CTrueColorToolBar* bar : {frame->GetMainToolBar(), frame->GetSfcToolBar(), frame->GetLadderToolBar()}) {
            for (const QAction* action : bar->actions()) {
                add(action);
            }
        }
        for (const QAction* action : frame->findChildren<QAction*>()) {
            if (!action->shortcuts().isEmpty()) {
                add(action);
            }
        }
        // The keys of the editors not in front as well.
        for (int32_t kind = kEditorIl; kind <= kEditorFbd; ++kind) {
            for (const EditorKey& row : frame->EditorKeys(kind)) {
                ids.insert(row.nCommand);
            }
        }
        for (int menu : {132, 216}) {
            for (const ResourceMenuItem& item : CResourceTexts::GetInstance()->LoadMenu(menu)) {
                if (item.nCommand != 0) {
                    ids.insert(item.nCommand);
                }
            }
        }
        return ids;
    }

    // Brings the frame to the situation from wherever the last command left it.
    void Enter(const Situation& situation)
    {
        m_situation = situation;
        Leave();
        if (!frame->isVisible()) {
            frame->show();
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        }
        frame->m_bModified = 0;
        m_closer.closed.clear();
        if (!situation.project) {
            frame->OnFileClose();
            ASSERT_EQ(frame->m_pDoc, nullptr);
            m_structure = Structure();
            return;
        }
        ASSERT_EQ(frame->OpenProject(situation.current >= 2 ? m_pathAll : m_path), 1);
        ASSERT_NE(frame->m_pDoc, nullptr);
        if (situation.Connected()) {
            plc.ClearFaults();
            // A running PLC refuses the memory-pack copies at once.
            plc.SetRunState('R');
            frame->m_pLink = frame->MakeLink();
            ASSERT_TRUE(frame->m_pLink->InitComm(plc.DevicePath(), plc.Format(), kReplyMs, 2048, 2048));
            frame->m_bConnected = 1;
            if (situation.link == Link::Silent) {
                plc.InjectFault(FakePlcFault::NoAnswer, 1000000);
            }
        }
        if (situation.monitoring) {
            frame->SelectProgram(situation.current);
            frame->RunCommand(32808);
            ASSERT_TRUE(frame->IsMonitoring());
            // The monitor's timer has shown the running PLC.
            ASSERT_TRUE(WaitFor([this] { return frame->GetStatusText(3) == LoadQString(kStrRunning); }));
        }
        if (situation.simulating) {
            frame->RunCommand(32977);
            ASSERT_TRUE(frame->IsSimulating()) << Closed() << Seen();
            // The simulator's timer has shown it running.
            ASSERT_TRUE(WaitFor([this] {
                return frame->GetStatusText(3) == LoadQString(kStrRunning) &&
                       frame->GetStatusText(5) == LoadQString(kStrPlcStateNormal);
            }));
        }
        frame->SelectProgram(situation.current);
        frame->SelectProgramTreeItem();
        if (situation.monitorWindow) {
            frame->RunCommand(32809);
            ASSERT_EQ(frame->m_nMonitorWindows, 1);
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window != frame && window->isVisible() && qobject_cast<QDialog*>(window) != nullptr) {
                    m_kept = window;
                }
            }
            ASSERT_NE(m_kept, nullptr);
            // The user goes on in the frame once the window has come up.
            WaitFor([this] { return m_kept->isActiveWindow(); }, 1000);
            frame->activateWindow();
            ASSERT_TRUE(WaitFor([this] { return frame->isActiveWindow(); }, 1000));
        }
        if (situation.Chart()) {
            // The user clicks the chart's current cell, the initial step,
            // and works there or in the ladder of the step.
            CSFCFrame* sfc = CSFCFrame::Of(*frame);
            ASSERT_NE(sfc, nullptr);
            CQYPlcView* chart = sfc->GetChartView();
            ASSERT_TRUE(chart->GetSelection().bHasCell);
            QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, ChartCursorPoint(*chart));
            ASSERT_FALSE(sfc->IsDetailPaneActive());
            ASSERT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
            if (situation.detail) {
                CLadderView* pane = sfc->GetLadderPane();
                pane->viewport()->repaint();
                QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, CursorCellPoint(*pane));
                ASSERT_TRUE(sfc->IsDetailPaneActive());
            }
        }
        if (!situation.window) {
            frame->GetEditorFrame(frame->m_nEditorKind)->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(frame->GetEditorFrame(frame->m_nEditorKind), nullptr);
        }
        m_structure = Structure();
    }

    // Ends monitoring, the simulator and the link, and closes every window
    // but the frame.
    void Leave()
    {
        QApplication::processEvents();
        m_kept = nullptr;
        CloseOtherWindows();
        if (frame->IsMonitoring()) {
            frame->OnMonitor();
        }
        if (frame->IsSimulating()) {
            frame->OnSimulate();
        }
        frame->m_worker.Stop();
        frame->m_pLink.reset();
        frame->m_bConnected = 0;
        plc.ClearFaults();
        QApplication::processEvents();
    }

    std::vector<std::string> CloseOtherWindows()
    {
        std::vector<std::string> closed;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != frame && window != m_kept && window->isVisible() &&
                qobject_cast<QMenu*>(window) == nullptr) {
                closed.push_back(std::string("window ") + window->metaObject()->className());
                window->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }

    // What decides the situation: a change of it starts the next command
    // from the situation again.
    std::string Structure() const
    {
        std::ostringstream out;
        out << frame->isVisible() << ' ' << frame->m_pDoc << ' ' << frame->m_nCurProgram << ' ' << frame->m_nEditorKind << ' '
            << frame->m_bConnected << frame->m_bSimulating << frame->IsMonitoring() << frame->m_bEditEnabled << ' '
            << frame->m_nProjectPasswordState << ' ' << frame->GetEditorFrame(frame->m_nEditorKind) << ' '
            << frame->m_nMonitorWindows;
        if (const CSFCFrame* sfc = CSFCFrame::Of(*frame)) {
            out << " pane " << sfc->IsDetailPaneActive() << ' ' << sfc->GetDetailPane();
        }
        if (frame->m_pDoc != nullptr) {
            out << ' ' << frame->m_pDoc->m_bSyncUpdate;
            for (const ProgramEntry& entry : frame->m_pDoc->m_programs) {
                out << ' ' << entry.nType << ':' << entry.strName << ':' << entry.pUnit->m_nPasswordState;
            }
        }
        return out.str();
    }

    // The project as its file would hold it; empty without one.
    std::string Project() const
    {
        if (frame->m_pDoc == nullptr) {
            return {};
        }
        std::vector<uint8_t> bytes;
        SeedPasswordFiller(1);
        frame->m_pDoc->WriteProject(ProjectSettings::CaptureFrom(*frame), bytes);
        return std::to_string(std::hash<std::string>{}(std::string(bytes.begin(), bytes.end())));
    }

    // What a user sees of the frame, its project, its editor and the PLC.
    std::string Seen() const
    {
        std::ostringstream out;
        out << Structure() << '\n' << frame->m_bModified << frame->m_bHexDisplay << frame->m_sim.m_bRun << '\n';
        if (CQY700Doc* doc = frame->m_pDoc) {
            out << Project() << ' ' << doc->m_bAllCompiled << ' ' << frame->m_strProjectPath << '\n';
        }
        for (int pane = 0; pane < CMainFrame::kStatusPaneCount; ++pane) {
            out << frame->GetStatusText(pane).toStdString() << '|';
        }
        out << '\n' << frame->windowTitle().toStdString() << '\n';
        for (const QWidget* bar : {static_cast<const QWidget*>(frame->GetMainToolBar()),
                                   static_cast<const QWidget*>(frame->GetSfcToolBar()),
                                   static_cast<const QWidget*>(frame->GetLadderToolBar()),
                                   static_cast<const QWidget*>(frame->statusBar()),
                                   static_cast<const QWidget*>(frame->GetProjectBar())}) {
            out << bar->isHidden();
        }
        out << '\n';
        // The menu items as they show: ticked, greyed.
        for (const QAction* action : frame->findChildren<QAction*>()) {
            if (action->data().toInt() > 0) {
                out << action->data().toInt() << (action->isChecked() ? "v" : "") << (action->isEnabled() ? "" : "-")
                    << ' ';
            }
        }
        out << '\n' << g_fLadderZoom << ' ' << QApplication::focusWidget() << '\n';
        if (const CLadderView* view = LadderInFront()) {
            const CLadderProgram* unit = view->GetProgram();
            const std::vector<uint8_t> copied = WriteLadderCopyBytes(view->CopyItems());
            out << view->m_nTool << ' ' << std::hash<std::string>{}(std::string(copied.begin(), copied.end())) << ' '
                << view->m_bHasSelection << ' ' << view->UndoFiles().size() << ' ' << view->RedoFiles().size() << ' '
                << view->horizontalScrollBar()->value() << ' ' << view->verticalScrollBar()->value();
            if (unit != nullptr) {
                out << ' ' << unit->m_nCursorRow << ',' << unit->m_nCursorColumn << ',' << unit->m_nCursorRowKind << ' '
                    << unit->m_compileRanges.size() << ' ' << unit->m_bShowAllComments;
                for (const auto& rung : unit->m_rungs) {
                    out << rung->m_bSelected;
                }
            }
        }
        if (const CBooleanView* view = CBooleanFrame::ViewOf(*frame)) {
            for (int32_t row : view->SelectedRows()) {
                out << row << ',';
            }
            out << ' ' << view->TopRow() << ' ' << view->RowCount();
        }
        if (const CSFCFrame* sfc = CSFCFrame::Of(*frame)) {
            const CQYPlcView* chart = sfc->GetChartView();
            const SfcSelection at = chart->GetSelection();
            out << "chart " << at.nRow << ',' << at.nColumn << ' ' << chart->AreaSelection().size() << ' '
                << chart->UndoFiles().size() << ' ' << chart->RedoFiles().size() << ' ' << chart->IsShowingComments()
                << ' ' << (sfc->GetDetailPane() == sfc->GetLadderPane());
        }
        if (const CFBDView* view = CFBDFrame::ViewOf(*frame)) {
            out << "fbd " << view->m_nToolMode << ' ' << view->m_bInsertMode << ' ' << view->UndoFiles().size();
            if (const CFBDProgram* unit = view->GetProgram()) {
                out << ' ' << unit->m_nCurNetwork << ',' << unit->m_nCurBlock << ' ' << unit->m_bShowComments;
                for (const CFBDNetwork& network : unit->m_networks) {
                    out << ' ' << network.m_bSelected;
                    for (const auto& block : network.m_blocks) {
                        out << block->m_bSelected;
                    }
                }
            }
        }
        out << '\n' << QApplication::clipboard()->text().toStdString() << '\n' << plc.RunState();
        // While monitoring the poll passes talk to the PLC on their own.
        if (!frame->IsMonitoring()) {
            out << ' ' << plc.Log().size();
        }
        return out.str();
    }

    // Where the user works: the editor window's view, in the SFC window the
    // chart or the detail pane's ladder.
    QWidget* EditorInFront() const
    {
        if (const CSFCFrame* sfc = CSFCFrame::Of(*frame)) {
            return Current().detail ? static_cast<QWidget*>(sfc->GetLadderPane()) : sfc->GetChartView();
        }
        CEditorFrame* editor = frame->GetEditorFrame(frame->m_nEditorKind);
        return editor != nullptr ? editor->widget() : nullptr;
    }

    // The ladder editor in front: the ladder window's, or the SFC window's
    // detail pane showing a ladder.
    CLadderView* LadderInFront() const
    {
        if (CLadderView* view = CLadderFrame::ViewOf(*frame)) {
            return view;
        }
        const CSFCFrame* sfc = CSFCFrame::Of(*frame);
        return sfc != nullptr && sfc->GetDetailPane() == sfc->GetLadderPane() ? sfc->GetLadderPane() : nullptr;
    }

    // What a user sees with the states of the menus and bars asked now;
    // the actions are left as they stood, so that a key finds them as the
    // last refresh left them.
    std::string SeenAsAskedNow() const
    {
        std::vector<std::tuple<QAction*, bool, bool>> kept;
        for (QAction* action : frame->findChildren<QAction*>()) {
            kept.emplace_back(action, action->isEnabled(), action->isChecked());
        }
        frame->UpdateCommandUi();
        std::string seen = Seen();
        for (const auto& [action, enabled, checked] : kept) {
            action->setEnabled(enabled);
            if (action->isCheckable()) {
                action->setChecked(checked);
            }
        }
        return seen;
    }

    // The modal windows closed since the situation was entered.
    std::string Closed() const
    {
        std::string closed;
        for (const std::string& window : m_closer.closed) {
            closed += window + '\n';
        }
        return closed;
    }

    // The lines of what a user sees that differ.
    static std::string Difference(const std::string& before, const std::string& after)
    {
        std::istringstream a(before);
        std::istringstream b(after);
        std::string left;
        std::string right;
        std::string differences;
        while (std::getline(a, left) && std::getline(b, right)) {
            if (left != right) {
                differences += "\n  before: " + left + "\n  after:  " + right;
            }
        }
        return differences;
    }

    // The walk of one situation; `ids` are the commands.
    void Walk(const Situation& situation, const std::set<int>& ids)
    {
        Enter(situation);
        for (int command : ids) {
            // What the PLC commands do to the project is judged on the
            // project as entered: earlier edits would show in the compile
            // some of them run first.
            Renew(situation, situation.link == Link::Silent && kLinkCommands.count(command) != 0);
            Run(command, situation);
        }
        Leave();
    }

    // Brings the situation back where the last command left it another
    // structure or, when `fresh`, another project; then prepares the next
    // command.
    void Renew(const Situation& situation, bool fresh)
    {
        if (m_structure != Structure()) {
            Enter(situation);
        }
        Prepare(situation);
        if (m_entered.empty()) {
            m_entered = Project();
        } else if (fresh && Project() != m_entered) {
            Enter(situation);
            Prepare(situation);
        }
    }

    void Run(int command, const Situation& situation)
    {
        QAction* action = frame->GetAction(command);
        const std::string project = Project();
        const Outcome outcome = Observe([&] { return Choose(*action); });
        Judge(command, std::to_string(command) + " " + action->text().toStdString(), situation, outcome, project);
    }

    // The command chosen as a user chooses it: in the menu of the menu bar
    // that holds it, the menu opened (which asks the states then) and the
    // entry taken with Return; else by its button on a shown toolbar (the
    // frame's timer has shown the states); else by its key, with nothing
    // asked before the key; else (another editor's key, an item of the
    // tree's menus) its action triggered. True when it could be chosen.
    bool Choose(QAction& action)
    {
        if (QMenu* menu = MenuBarMenuOf(action)) {
            menu->popup(frame->mapToGlobal(QPoint(0, 0)));
            const bool enabled = action.isEnabled();
            if (enabled) {
                menu->setActiveAction(&action);
                QTest::keyClick(menu, Qt::Key_Return);

            } else {
                menu->close();
            }
            return enabled;
        }
        if (QWidget* button = ToolBarButtonOf(action)) {
            frame->UpdateCommandUi();
            const bool enabled = button->isEnabled();
            if (enabled) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            return enabled;
        }
        if (!action.shortcuts().isEmpty()) {
            return PressKeyOf(action);
        }
        frame->UpdateCommandUi();
        const bool enabled = action.isEnabled();
        if (enabled) {
            action.trigger();
        }
        return enabled;
    }

    // The menu of the menu bar as it stands that holds the action; null
    // when none does.
    QMenu* MenuBarMenuOf(const QAction& action) const
    {
        std::function<QMenu*(QMenu*)> find = [&](QMenu* menu) -> QMenu* {
            for (QAction* entry : menu->actions()) {
                if (entry == &action && entry->isVisible()) {
                    return menu;
                }
                if (entry->menu() != nullptr) {
                    if (QMenu* found = find(entry->menu())) {
                        return found;
                    }
                }
            }
            return nullptr;
        };
        for (QAction* top : frame->menuBar()->actions()) {
            if (top->menu() != nullptr) {
                if (QMenu* found = find(top->menu())) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    QWidget* ToolBarButtonOf(QAction& action) const
    {
        for (CTrueColorToolBar* bar : {frame->GetMainToolBar(), frame->GetSfcToolBar(), frame->GetLadderToolBar()}) {
            if (bar->isVisible() && bar->actions().contains(&action)) {
                QWidget* button = bar->widgetForAction(&action);
                if (button != nullptr && button->isVisible()) {
                    return button;
                }
            }
        }
        return nullptr;
    }

    // The action's first key pressed where the focus is; enabled when the
    // frame found the action enabled as the key came (the frame asks the
    // rules of a key's commands before the key's shortcut is looked for).
    bool PressKeyOf(QAction& action)
    {
        const QKeyCombination key = action.shortcuts().first()[0];
        const QPointer<QWidget> target =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : static_cast<QWidget*>(frame);
        KeyTimeState state(action);
        target->installEventFilter(&state);
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
        if (target != nullptr) {
            target->removeEventFilter(&state);
        }
        return state.seen ? state.enabled : action.isEnabled();
    }

    // The action's state as the focus widget gets a key's shortcut
    // override: after the frame's own filter on the application.
    struct KeyTimeState : QObject {
        explicit KeyTimeState(const QAction& a) : action(a) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ShortcutOverride && !seen) {
                seen = true;
                enabled = action.isEnabled();
            }
            return false;
        }
        const QAction& action;
        bool seen = false;
        bool enabled = false;
    };

    // The walk of the context menu of the editor in front: each item chosen
    // from a menu opened for it. Where no menu opens, one right click shows
    // that none does.
    void WalkContextMenu(const Situation& situation)
    {
        Enter(situation);
        const int menu = ContextMenuOf(situation);
        const std::vector<int> commands = PopupCommands(menu != 0 ? menu : kLadderContextMenu);
        for (std::size_t item = 0; item < commands.size(); ++item) {
            // Each item starts from the project as entered.
            Renew(situation, true);
            // The right click of the user who works in the editor; in the
            // ladder and the FBD program on a selection, which their copy
            // and cut take.
            if (QWidget* editor = EditorInFront()) {
                editor->setFocus();
            }
            if (CLadderView* view = LadderInFront(); view != nullptr && situation.LadderEditor() && !situation.simulating) {
                view->OnSelectAll();
            }
            if (CFBDView* view = CFBDFrame::ViewOf(*frame); view != nullptr && !situation.simulating) {
                QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
            }
            // The chart's right click compiles the step's ladder before its
            // menu opens: that once before the item is chosen.
            if (situation.ChartPane()) {
                OpenContextMenu([](QMenu& popup) { popup.close(); });
                QApplication::processEvents();
            }
            const std::string project = Project();
            bool shown = false;
            std::string text;
            const Outcome outcome = Observe([&] {
                bool enabled = false;
                shown = OpenContextMenu([&](QMenu& popup) {
                    QList<QAction*> items;
                    for (QAction* action : popup.actions()) {
                        if (!action->isSeparator()) {
                            items << action;
                        }
                    }
                    if (items.size() != static_cast<qsizetype>(commands.size())) {
                        ADD_FAILURE() << "menu " << menu << " shows " << items.size() << " items";
                        popup.close();
                        return;
                    }
                    QAction* chosen = items[static_cast<qsizetype>(item)];
                    text = chosen->text().toStdString();
                    enabled = chosen->isEnabled();
                    if (enabled) {
                        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(chosen).center());
                    } else {
                        popup.close();
                    }
                });
                return enabled;
            });
            if (!shown || menu == 0) {
                EXPECT_EQ(shown, menu != 0) << (shown ? "a context menu opened" : "no context menu opened");
                EXPECT_FALSE(outcome.acted) << Difference(outcome.before, outcome.after);
                return;
            }
            // Delete column keeps the columns of the fixture's rungs, the narrowest.
            const CLadderView* ladder = CLadderFrame::ViewOf(*frame);
            const bool narrow = ladder != nullptr && commands[item] == 32868 &&
                                ladder->GetProgram()->GetRungCellCount(ladder->m_nHitRow) < 12;
            const std::string name =
                "context menu " + std::to_string(menu) + ": " + std::to_string(commands[item]) + " " + text;
            Judge(commands[item], name, situation, outcome, project, narrow);
        }
        Leave();
    }

    // Right-clicks the editor in front, as a user does: the ladder on its
    // cursor cell, the list on its first row. `choose` sees the menu that
    // opened and closes it; false when none opened.
    bool OpenContextMenu(const std::function<void(QMenu&)>& choose)
    {
        bool shown = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                poll.stop();
                shown = true;
                choose(*popup);
            }
        });
        poll.start();
        if (CLadderView* view = LadderInFront(); view != nullptr && (Current().Ladder() || Current().detail)) {
            // The paint lays out the networks a click finds.
            view->viewport()->repaint();
            QTest::mouseClick(view->viewport(), Qt::RightButton, {}, CursorCellPoint(*view));
        } else if (const CSFCFrame* sfc = CSFCFrame::Of(*frame)) {
            QTest::mouseClick(sfc->GetChartView()->viewport(), Qt::RightButton, {}, ChartCursorPoint(*sfc->GetChartView()));
        } else if (CFBDView* view = CFBDFrame::ViewOf(*frame)) {
            QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(60, 40));
        } else if (CBooleanView* view = CBooleanFrame::ViewOf(*frame)) {
            const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &event);
        }
        poll.stop();
        // The closed popup gives the focus back to the editor (under the
        // offscreen platform the window keeps none).
        if (QApplication::focusWidget() == nullptr && EditorInFront() != nullptr) {
            frame->activateWindow();
            WaitFor([this] { return frame->isActiveWindow(); }, 1000);
            EditorInFront()->setFocus();
        }
        return shown;
    }

    // A point of the chart's viewport in its current cell.
    static QPoint ChartCursorPoint(const CQYPlcView& chart)
    {
        const SfcSelection at = chart.GetSelection();
        const DrawRect cell = chart.CellRect(at.nRow, at.nColumn);
        return {(cell.left + cell.right) / 2 - chart.ScrollX(), (cell.top + cell.bottom) / 2 - chart.ScrollY()};
    }

    // A point of the ladder's viewport on its cursor cell.
    static QPoint CursorCellPoint(const CLadderView& view)
    {
        const CLadderProgram* unit = view.GetProgram();
        for (int y = 2; unit != nullptr && y < view.viewport()->height(); y += 4) {
            for (int x = 2; x < view.viewport()->width(); x += 4) {
                const LadderHit hit = view.HitTest(x + view.ScrollX(), y + view.ScrollY());
                if (hit.row == unit->m_nCursorRow && hit.column == unit->m_nCursorColumn &&
                    view.IsInsideNetwork(x + view.ScrollX(), y + view.ScrollY())) {
                    return {x, y};
                }
            }
        }
        ADD_FAILURE() << "the ladder's cursor cell is not in view";
        return {};
    }

    // Each command finds the project modified (a close or an exit asks
    // first), unless the PLC is silent the ladder with an edit to compile,
    // a text on the clipboard, and the user working in the frame.
    void Prepare(const Situation& situation)
    {
        if (frame->m_pDoc != nullptr) {
            frame->m_bModified = 1;
            frame->m_pDoc->m_bAllCompiled = 0;
            auto* ladder = dynamic_cast<CLadderProgram*>(frame->m_pDoc->m_programs[1].pUnit.get());
            if (ladder != nullptr && situation.link != Link::Silent) {
                ladder->m_compileRanges = {{0, 0}};
            }
            // The FBD program likewise with a network to compile. Select all
            // (32879) and later delete (33009) empty it where nothing between
            // them clears the selection (while monitoring no simulation starts
            // and re-enters), as they do for a user: no network to mark then.
            auto* fbd = frame->m_pDoc->m_programs.size() > 3
                            ? dynamic_cast<CFBDProgram*>(frame->m_pDoc->m_programs[3].pUnit.get())
                            : nullptr;
            if (fbd != nullptr && !fbd->m_networks.empty() && situation.link != Link::Silent) {
                fbd->m_networks[0].m_bCompiled = 0;
            }
            // The chart not compiled since, and its step's ladder edited.
            if (situation.Chart() && situation.link != Link::Silent) {
                frame->m_pDoc->m_programs[2].pUnit->m_lines.clear();
                if (CLadderView* pane = LadderInFront(); pane != nullptr && pane->GetProgram() != nullptr) {
                    pane->GetProgram()->m_compileRanges = {{0, 0}};
                }
            }
        }
        // A text that no copy gives.
        QApplication::clipboard()->setText(QStringLiteral("LD M100"));
        if (!frame->isActiveWindow()) {
            frame->activateWindow();
            WaitFor([this] { return frame->isActiveWindow(); }, 1000);
        }
        QWidget* editor = EditorInFront();
        QWidget* focus = QApplication::focusWidget();
        if (editor != nullptr && focus != editor && !editor->isAncestorOf(focus)) {
            editor->setFocus();
        }
    }

    // What a user saw while `act` chose a command; act tells whether the
    // command could be chosen.
    struct Outcome {
        bool enabled = false;
        bool acted = false;
        std::string before;
        std::string after;
    };
    Outcome Observe(const std::function<bool()>& act)
    {
        Outcome outcome;
        outcome.before = SeenAsAskedNow();
        const std::size_t modalsBefore = m_closer.closed.size();
        QPointer<QWidget> focus = QApplication::focusWidget();
        outcome.enabled = act();
        // Where the command left the focus.
        if (QApplication::focusWidget() != nullptr) {
            focus = QApplication::focusWidget();
        }
        QApplication::processEvents();
        const std::vector<std::string> windows = CloseOtherWindows();
        // A closed menu gives the focus back (under the offscreen platform
        // the window keeps none).
        if (QApplication::focusWidget() == nullptr && focus != nullptr) {
            frame->activateWindow();
            WaitFor([this] { return frame->isActiveWindow(); }, 1000);
            focus->setFocus();
        }
        const bool modal = m_closer.closed.size() != modalsBefore;
        frame->UpdateCommandUi();
        outcome.after = Seen();
        outcome.acted = modal || outcome.after != outcome.before || !windows.empty();
        return outcome;
    }

    // The command's rule against what it did; `project` is the project
    // before it ran, `quiet` that doing nothing is its rule here.
    void Judge(int command, const std::string& name, const Situation& situation, const Outcome& outcome,
               const std::string& project, bool quiet = false)
    {
        if (const RuleRow* rule = RuleOf(command)) {
            EXPECT_EQ(outcome.enabled, rule->enabled(situation))
                << name << (outcome.enabled ? " is enabled" : " is disabled") << " against its rule";
        } else if (kStateRules.count(command) == 0) {
            ADD_FAILURE() << name << " has no rule in this test";
        }
        if (!outcome.enabled) {
            EXPECT_FALSE(outcome.acted) << name << " is disabled and acted"
                                        << Difference(outcome.before, outcome.after);
            return;
        }
        // A PLC that does not answer leaves the project as it was.
        if (situation.link == Link::Silent && kLinkCommands.count(command) != 0) {
            EXPECT_EQ(Project(), project) << name << " changed the project without the PLC";
        }
        if (!outcome.acted && !quiet && QuietOf(command, situation) == nullptr) {
            ADD_FAILURE() << name << " is enabled and did nothing a user sees\n" << outcome.before;
        }
        if (outcome.acted) {
            ++m_acted;
        }
    }

    static constexpr int32_t kReplyMs = 60;

    FakePlc plc;
    ModalCloser m_closer;
    std::unique_ptr<CWindowPrompts> m_windowPrompts;
    std::string m_path;
    std::string m_pathAll;  // the project with the SFC chart and the FBD program
    std::string m_structure;
    int m_acted = 0;
    QPointer<QWidget> m_kept;  // the situation's own window, which stays open
    std::string m_entered;     // the project as entered, prepared for a command
    Situation m_situation;     // the situation entered last

    const Situation& Current() const { return m_situation; }
};

TEST_P(CommandWalkTest, EveryCommandOfTheMenusBarsAndKeysKeepsItsRule)
{
    const std::set<int> ids = CommandIds();
    ASSERT_GT(ids.size(), 100u);
    // A command with a rule that no menu, bar or key reaches any more fails.
    std::set<int> reachable = ids;
    for (int menu : kContextMenus) {
        for (int command : PopupCommands(menu)) {
            reachable.insert(command);
        }
    }
    for (const RuleRow& row : Rules()) {
        for (int command : row.commands) {
            EXPECT_EQ(reachable.count(command), 1u) << command << " has a rule but nothing reaches it";
        }
    }
    Walk(GetParam(), ids);
    EXPECT_GT(m_acted, 0);
}

TEST_P(CommandWalkTest, EveryItemOfTheEditorsContextMenusKeepsItsRule)
{
    WalkContextMenu(GetParam());
}

TEST_P(CommandWalkTest, OnlyCommandsWithACheckStateShowACheckBox)
{
    const std::set<int> ids = CommandIds();
    Enter(GetParam());
    frame->UpdateCommandUi();
    for (int command : ids) {
        EXPECT_EQ(frame->GetAction(command)->isCheckable(), kCheckStates.count(command) != 0) << command;
    }
}

// Each situation is a test of its own, so that the shards share them.
INSTANTIATE_TEST_SUITE_P(
    Situations, CommandWalkTest,
    testing::Values(Situation{"NoProject", false, Link::None, false, -1, false},
                    Situation{"List", true, Link::None, false, 0, true},
                    Situation{"ListWithPlc", true, Link::Answering, false, 0, true},
                    Situation{"ListSimulating", true, Link::None, true, 0, true},
                    Situation{"Ladder", true, Link::None, false, 1, true},
                    Situation{"LadderWithPlc", true, Link::Answering, false, 1, true},
                    Situation{"LadderWithMonitorWindow", true, Link::Answering, false, 1, true, false, true},
                    Situation{"LadderSimulating", true, Link::None, true, 1, true},
                    Situation{"LadderWithSilentPlc", true, Link::Silent, false, 1, true},
                    Situation{"LadderWindowClosed", true, Link::None, false, 1, false},
                    Situation{"LadderMonitoring", true, Link::Answering, false, 1, true, true},
                    Situation{"Fbd", true, Link::None, false, 3, true},
                    Situation{"FbdWithPlc", true, Link::Answering, false, 3, true},
                    Situation{"FbdMonitoring", true, Link::Answering, false, 3, true, true},
                    Situation{"FbdWithSilentPlc", true, Link::Silent, false, 3, true},
                    Situation{"FbdSimulating", true, Link::None, true, 3, true},
                    Situation{"Chart", true, Link::None, false, 2, true},
                    Situation{"ChartWithPlc", true, Link::Answering, false, 2, true},
                    Situation{"ChartWithSilentPlc", true, Link::Silent, false, 2, true},
                    Situation{"ChartMonitoring", true, Link::Answering, false, 2, true, true},
                    Situation{"ChartSimulating", true, Link::None, true, 2, true},
                    Situation{"ChartDetail", true, Link::None, false, 2, true, false, false, true},
                    Situation{"ChartDetailWithPlc", true, Link::Answering, false, 2, true, false, false, true},
                    Situation{"ChartDetailMonitoring", true, Link::Answering, false, 2, true, true, false, true},
                    Situation{"ChartDetailSimulating", true, Link::None, true, 2, true, false, false, true}),
    [](const testing::TestParamInfo<Situation>& info) { return std::string(info.param.id); });

} // namespace
