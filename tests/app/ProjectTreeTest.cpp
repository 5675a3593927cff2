/*
 * Exercises the main frame's project tree through its handlers, and in two tests through mouse
 * events, then compares the document, the tree items and the editor state. Tree nodes are found by
 * a data number: programs start at kTreeFirstProgram, which is 2, so the program at index i has
 * data i + 2. A drag needs two calls in order: OnTreeSelect makes the selected program current and
 * starts it, OnTreeDrop ends it. Dialog answers are queued in `script` before the command that
 * asks for them. The later tests convert a program between IL and ladder and check what is carried
 * over and what a failed conversion leaves in place.
 */
#include "FrameFixture.h"

#include "app/ui/CJTreeCtrl.h"

#include "app/ui/TrueColorToolBar.h"
#include "document/UnitKinds.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A mouse event sent straight to a widget, as the window system would.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons) {
    // Qt reports a move with no causing button; the buttons held during it travel separately in
    // `buttons`. A release therefore passes Qt::NoButton there, as the left button is already up.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), button, buttons, Qt::NoModifier);
    // sendEvent delivers synchronously, so the event may live on the stack and the caller can
    // check the result on the next line.
    QCoreApplication::sendEvent(widget, &event);
}

class ProjectTreeTest : public FrameTest {
protected:
    // A project of five programs P0 (the main program renamed) to P4.
    void FivePrograms() {
        NewProject(0);
        // The name is held twice, in the document's entry and in the tree item. Both are set, as
        // the tests compare the document's names and the item texts separately.
        frame->m_pDoc->m_programs[0].strName = "P0";
        frame->GetProjectTree().SetItemText(ItemOf(kTreeFirstProgram), "P0");
        for (const char* name : {"P1", "P2", "P3", "P4"}) {
            AppendProgram(name);
        }
        // Clears the flag after the setup's own edits, so a later 1 comes from the operation under
        // test.
        frame->m_bModified = 0;
    }

    // Drags by tree data, not by program index: Drag(6, 3) moves program 4 onto program 1.
    // SelectItem only moves the selection; OnTreeSelect has to follow for the drag to begin. The
    // flag must drop back to 0 even when the target refuses the program.
    void Drag(int32_t from, int32_t onto) {
        SelectItem(from);
        frame->OnTreeSelect();
        EXPECT_EQ(frame->m_bTreeDragging, 1);
        frame->OnTreeDrop(ItemOf(onto));
        EXPECT_EQ(frame->m_bTreeDragging, 0);
    }

    // Builds "name:data" strings with the data counted up from kTreeFirstProgram, so {"P0", "P1"}
    // gives "P0:2" and "P1:3". Comparing against it checks the order of the items and their
    // renumbering together.
    std::vector<std::string> Expected(std::initializer_list<const char*> names) {
        std::vector<std::string> items;
        int32_t data = kTreeFirstProgram;
        for (const char* name : names) {
            items.push_back(std::string(name) + ":" + std::to_string(data++));
        }
        return items;
    }
};

TEST_F(ProjectTreeTest, BuildsTheProjectNodesAndThePalette) {
    frame->m_deviceBlocks.resize(2);
    frame->m_deviceBlocks[0].szName = "A";
    frame->m_deviceBlocks[1].szName = "B";
    NewProject(); // a new project empties the blocks again
    // Two blocks must be present when the tree is built: they give the nodes 2501 and 2502, and
    // 2503 must then be missing.
    frame->m_deviceBlocks.resize(2);
    frame->BuildProjectTree();
    frame->RefreshProgramBranch();
    CTreeItems& tree = frame->GetProjectTree();
    TreeItem* project = tree.GetRootItem();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(platform::Big5ToUtf8(project->strText), "工程");
    std::vector<std::pair<std::string, int32_t>> children;
    for (const auto& child : project->children) {
        children.emplace_back(platform::Big5ToUtf8(child->strText), child->nData);
    }
    EXPECT_EQ(children, (std::vector<std::pair<std::string, int32_t>>{
                            {"程式", 1}, {"參數", 2000}, {"註解", 2100}, {"系統元件規劃", 2500}, {"FBD", 5000}}));
    EXPECT_NE(ItemOf(2501), nullptr);
    EXPECT_NE(ItemOf(2502), nullptr);
    EXPECT_EQ(ItemOf(2503), nullptr);
    EXPECT_EQ(platform::Big5ToUtf8(ItemOf(6000)->strText), "FBD功能塊");
    EXPECT_EQ(ItemOf(6303)->strText, "MOV");
    // Palette texts are compared with their trailing blanks, which are part of the item text.
    EXPECT_EQ(ItemOf(6101)->strText, "X   ");
    EXPECT_EQ(ItemOf(6124)->strText, "I    ");
    EXPECT_EQ(ItemOf(7123)->strText, "DEG");
    EXPECT_EQ(ItemOf(7706)->strText, "LD>=");
    EXPECT_EQ(ItemOf(7707), nullptr);
    EXPECT_EQ(platform::Big5ToUtf8(ItemOf(7700)->strText), "觸點比較指令");
    EXPECT_TRUE(ItemOf(0)->bExpanded);
    EXPECT_TRUE(ItemOf(1)->bExpanded);
    EXPECT_TRUE(ItemOf(6100)->bExpanded);
    EXPECT_FALSE(ItemOf(6200)->bExpanded);

    // The window shows the Big5 texts as Chinese.
    QTreeWidgetItem* shown = frame->GetProjectTreeCtrl()->WidgetItem(ItemOf(kTreePrograms));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(0), "程式");
    EXPECT_EQ(frame->GetProjectTreeCtrl()->WidgetItem(ItemOf(kTreeFirstProgram))->text(0), "主程序");
}

// Program 4 is dropped on program 1 and lands at index 2, directly behind it; P2 and P3 move down
// by one. The moved program stays current and selected, now under data 2 + 2 = 4.
TEST_F(ProjectTreeTest, DraggingAProgramUpPutsItBehindTheTarget) {
    FivePrograms();
    Drag(6, 3);
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"P0", "P1", "P4", "P2", "P3"}));
    EXPECT_EQ(ProgramItems(), Expected({"P0", "P1", "P4", "P2", "P3"}));
    EXPECT_EQ(frame->m_nCurProgram, 2);
    EXPECT_EQ(frame->m_pDoc->m_nCurProgram, 2);
    EXPECT_EQ(frame->GetProjectTree().GetSelectedItem(), ItemOf(4));
    EXPECT_EQ(frame->m_bModified, 1);
    // The stored order numbers must follow the new positions, or they would disagree with the
    // list.
    for (std::size_t i = 0; i < frame->m_pDoc->m_programs.size(); ++i) {
        EXPECT_EQ(frame->m_pDoc->m_programs[i].nOrder, static_cast<int32_t>(i));
    }
}

TEST_F(ProjectTreeTest, DraggingAProgramDownPutsItBehindTheTarget) {
    FivePrograms();
    // Program 1 goes onto program 3. Taking P1 out shifts P3 from index 3 to 2, so the place
    // behind it is index 3, not 4.
    Drag(3, 5);
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"P0", "P2", "P3", "P1", "P4"}));
    EXPECT_EQ(ProgramItems(), Expected({"P0", "P2", "P3", "P1", "P4"}));
    EXPECT_EQ(frame->m_nCurProgram, 3);
}

TEST_F(ProjectTreeTest, DropsOnItselfOrOutsideTheProgramsChangeNothing) {
    FivePrograms();
    // Both drops end the drag, as Drag checks, yet neither may reorder the list or mark the
    // project modified.
    Drag(4, 4);
    Drag(4, kTreeComments);
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4"}));
    EXPECT_EQ(frame->m_bModified, 0);
    // A release over no item leaves the drag on.
    SelectItem(4);
    frame->OnTreeSelect();
    frame->OnTreeDrop(nullptr);
    EXPECT_EQ(frame->m_bTreeDragging, 1);
}

TEST_F(ProjectTreeTest, TheMouseDragsAProgramInTheWindow) {
    FivePrograms();
    CCJTreeCtrl* tree = frame->GetProjectTreeCtrl();
    // Lets pending layout and paint events run first, so that visualItemRect returns the rows'
    // real places.
    QApplication::processEvents();
    const QRect from = tree->visualItemRect(tree->WidgetItem(ItemOf(6)));
    const QRect onto = tree->visualItemRect(tree->WidgetItem(ItemOf(3)));
    ASSERT_TRUE(from.isValid());
    // The events go to the viewport because visualItemRect gives viewport coordinates. The press
    // alone already makes program 4 current, before any movement.
    SendMouse(tree->viewport(), QEvent::MouseButtonPress, from.center(), Qt::LeftButton);
    EXPECT_EQ(frame->m_nCurProgram, 4);
    SendMouse(tree->viewport(), QEvent::MouseMove, onto.center(), Qt::LeftButton);
    SendMouse(tree->viewport(), QEvent::MouseButtonRelease, onto.center(), Qt::NoButton);
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"P0", "P1", "P4", "P2", "P3"}));
    EXPECT_EQ(frame->m_nCurProgram, 2);
    // The widget item is looked up again through its data, since the drop has given the moved
    // program a new number.
    EXPECT_EQ(tree->currentItem(), tree->WidgetItem(ItemOf(4)));
    EXPECT_EQ(tree->currentItem()->text(0), "P4");
}

TEST_F(ProjectTreeTest, DoubleClickOnEmptySpaceReportsNoItem) {
    NewProject();
    CCJTreeCtrl* tree = frame->GetProjectTreeCtrl();
    std::vector<int> reported;
    QObject::connect(tree, &CCJTreeCtrl::doubleClicked, tree, [&reported](int data) { reported.push_back(data); });
    // Collapsing the root leaves a single row, so a point three pixels above the viewport's bottom
    // edge lies over no item. The ASSERT below confirms this before the click is sent.
    frame->GetProjectTree().Expand(ItemOf(kTreeProject), false);
    QApplication::processEvents();
    const QPoint below(5, tree->viewport()->height() - 3);
    ASSERT_EQ(tree->ItemAt(below), nullptr);
    SendMouse(tree->viewport(), QEvent::MouseButtonDblClick, below, Qt::LeftButton);
    const QRect project = tree->visualItemRect(tree->WidgetItem(ItemOf(kTreeProject)));
    SendMouse(tree->viewport(), QEvent::MouseButtonDblClick, project.center(), Qt::LeftButton);
    // Empty space is reported as -1 and not skipped, so a receiver of doubleClicked has to accept
    // -1.
    EXPECT_EQ(reported, (std::vector<int>{-1, kTreeProject}));
}

TEST_F(ProjectTreeTest, InsertPlacesTheProgramAndRenumbers) {
    FivePrograms();
    // With program 2 selected the new one comes at index 3.
    SelectItem(4);
    script.newPrograms.push_back(NewProgramChoice{"N", 1});
    frame->OnInsertProgram();
    // The dialog is given the names as they stood before the insertion, without "N".
    EXPECT_EQ(script.programNamesSeen, (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4"}));
    EXPECT_EQ(ProgramItems(), Expected({"P0", "P1", "P2", "N", "P3", "P4"}));
    EXPECT_EQ(frame->m_nCurProgram, 3);
    EXPECT_EQ(frame->m_pDoc->m_programs[3].nType, kProgramLadder);
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    // Index 3 corresponds to data 5, so the new program is selected as well as current.
    EXPECT_EQ(frame->GetProjectTree().GetSelectedItem(), ItemOf(5));
    // Cancel inserts nothing.
    script.newPrograms.push_back(std::nullopt);
    frame->OnInsertProgram();
    EXPECT_EQ(ProgramNames().size(), 6u);
}

TEST_F(ProjectTreeTest, DeleteMakesThePreviousProgramCurrent) {
    FivePrograms();
    SelectItem(5); // program 3 becomes current
    frame->OnTreeSelect();
    // Dropping the item on itself ends the drag that OnTreeSelect started without changing the
    // order.
    frame->OnTreeDrop(ItemOf(5));
    EXPECT_EQ(frame->m_nCurProgram, 3);
    frame->OnDeleteProgram();
    EXPECT_EQ(ProgramItems(), Expected({"P0", "P1", "P2", "P4"}));
    // Program 3 was current and is gone, so the one before it, index 2, takes over; its tree data
    // is 4.
    EXPECT_EQ(frame->m_nCurProgram, 2);
    EXPECT_EQ(frame->GetProjectTree().GetSelectedItem(), ItemOf(4));

    // Deleting a later program keeps the current one.
    SelectItem(3);
    frame->OnTreeSelect();
    frame->OnTreeDrop(nullptr);
    // Selection and current program now differ on purpose: program 1 is current, while P4 at index
    // 3 is selected. The delete acts on the selection, and the current index stays 1 because the
    // removed program lay behind it.
    SelectItem(5);
    frame->OnDeleteProgram();
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"P0", "P1", "P2"}));
    EXPECT_EQ(frame->m_nCurProgram, 1);

    // The first program is never deleted.
    SelectItem(2);
    EXPECT_FALSE(frame->CanDeleteProgram());
    // The handler is called although the command is disabled, to show that it refuses by itself
    // and does not rely on CanDeleteProgram having been asked.
    frame->OnDeleteProgram();
    EXPECT_EQ(ProgramNames().size(), 3u);
}

TEST_F(ProjectTreeTest, RenameRefusesNothingTheDialogAccepted) {
    NewProject();
    SelectItem(kTreeComments);
    EXPECT_FALSE(frame->CanRenameProgram());
    frame->OnRenameProgram(); // not a program: nothing asked
    SelectItem(kTreeFirstProgram);
    // An empty optional plays a cancelled dialog: the name and the modified flag must stay as they
    // were.
    script.programNames.push_back(std::nullopt);
    frame->OnRenameProgram();
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"主程序"}));
    EXPECT_EQ(frame->m_bModified, 0);
}

TEST_F(ProjectTreeTest, PaletteClicksOutsideTheFbdEditorChangeNothing) {
    NewProject(1);
    const int32_t current = frame->m_nCurProgram;
    for (int32_t data : {int32_t{kTreeParameters}, int32_t{kTreeComments}, int32_t{kTreeDeviceMemory}, 6100, 6303}) {
        SelectItem(data);
        frame->OnTreeSelect();
        frame->OnTreeContextMenu();
        // The comments item opens the used-element list, a window of its own.
        if (data != kTreeComments) {
            frame->OnTreeDoubleClick(data);
        }
    }
    frame->OnTreeDoubleClick(2502); // a block that does not exist
    // -1 is what the tree reports for a double click on empty space.
    frame->OnTreeDoubleClick(-1);
    EXPECT_EQ(frame->m_nCurProgram, current);
    EXPECT_EQ(frame->m_bModified, 0);
    // The parameter and comment nodes say their windows are not there yet.
    for (const std::string& message : script.messages) {
        EXPECT_EQ(message, "此窗口尚不可用。");
    }
}

TEST_F(ProjectTreeTest, TheTreesMenuLeavesTheMenuBarsTextsAlone) {
    NewProject(0);
    // The texts of the menu bar's entries, by command.
    const auto menuBarTexts = [this] {
        std::map<int, std::string> texts;
        // A std::function, because a lambda held in an `auto` variable cannot name itself to
        // recurse.
        std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
            for (const QAction* action : menu.actions()) {
                if (action->menu() != nullptr) {
                    walk(*action->menu());
                } else if (action->data().toInt() > 0) {
                    texts[action->data().toInt()] = action->text().toStdString();
                }
            }
        };
        for (const QAction* top : frame->menuBar()->actions()) {
            if (top->menu() != nullptr) {
                walk(*top->menu());
            }
        }
        return texts;
    };
    const std::map<int, std::string> before = menuBarTexts();
    ASSERT_EQ(before.at(32777), "导入指令表文件(&M)...");
    SelectItem(kTreeFirstProgram);
    frame->OnTreeContextMenu();
    // OnTreeContextMenu returns with the popup still open, so its entries can be read here before
    // it is closed.
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> shown;
    for (const QAction* action : popup->actions()) {
        if (!action->isSeparator()) {
            shown.push_back(action->text().toStdString());
        }
    }
    popup->close();
    // Guards the access to shown[1] below.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1], "导入(&M)...");
    // The tree's menu shows a shorter import text than command 32777 has in the menu bar.
    // Comparing the whole map shows that opening it has altered none of the bar's texts.
    EXPECT_EQ(menuBarTexts(), before);
}

} // namespace

namespace {

using ConversionTest = FrameTest;

// Goes from IL to ladder, back to IL, to ladder and to IL again, through both the convert and the
// show-as commands. A conversion replaces the program object, so the password fields and the
// comments flag have to be copied over.
TEST_F(ConversionTest, AProgramChangesItsLanguageKeepingItsPasswordAndCommentsFlag) {
    NewProject(0);
    auto* il = dynamic_cast<CBooleanProgram*>(frame->m_pDoc->GetUnit(0));
    ASSERT_NE(il, nullptr);
    il->AppendLine(1, 1, "LD X000");
    il->AppendLine(1, 1, "OUT Y000");
    il->AppendLine(1, 1, "END");
    il->m_bShowComments = 1;
    il->m_nPasswordState = 2;
    il->m_nPasswordFailures = 1;
    il->m_strPassword = "12345678";
    EXPECT_TRUE(frame->GetAction(32814)->isEnabled());
    EXPECT_FALSE(frame->GetAction(32812)->isEnabled());

    frame->OnConvertIlToLadder();
    // The streamed message is evaluated only when the assertion fails, so front() is not reached
    // on an empty list.
    ASSERT_TRUE(script.messages.empty()) << script.messages.front();
    EXPECT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramLadder);
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    EXPECT_NE(frame->GetEditorFrame(kEditorLadder), nullptr);
    EXPECT_EQ(frame->GetEditorFrame(kEditorIl), nullptr);
    EXPECT_EQ(ProgramItems(), (std::vector<std::string>{"主程序:2"}));
    EXPECT_EQ(frame->GetProjectTree().GetSelectedItem(), ItemOf(kTreeFirstProgram));
    EXPECT_EQ(frame->m_bModified, 1);
    auto* ladder = dynamic_cast<CLadderProgram*>(frame->m_pDoc->GetUnit(0));
    ASSERT_NE(ladder, nullptr);
    // The flag has another name in each language: m_bShowComments in IL becomes m_bShowAllComments
    // in ladder.
    EXPECT_EQ(ladder->m_bShowAllComments, 1);
    EXPECT_EQ(ladder->m_nPasswordState, 2);
    EXPECT_EQ(ladder->m_nPasswordFailures, 1);
    EXPECT_EQ(ladder->m_strPassword, "12345678");

    // Brings the actions' enabled states up to date with the ladder program before they are read.
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(32827)->isEnabled());
    EXPECT_FALSE(frame->GetAction(32826)->isEnabled());
    frame->OnShowAsIl();
    ASSERT_TRUE(script.messages.empty()) << script.messages.front();
    EXPECT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramIl);
    EXPECT_EQ(frame->m_nEditorKind, kEditorIl);
    // The earlier `il` pointer belonged to the program that the first conversion replaced, so it
    // is fetched again.
    il = dynamic_cast<CBooleanProgram*>(frame->m_pDoc->GetUnit(0));
    ASSERT_NE(il, nullptr);
    EXPECT_EQ(il->m_bShowComments, 1);
    EXPECT_EQ(il->m_strPassword, "12345678");
    // isVisibleTo asks whether the bar would show if the frame did, so the check holds without the
    // frame being on screen.
    EXPECT_FALSE(frame->GetLadderToolBar()->isVisibleTo(frame));

    frame->OnShowAsLadder();
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    EXPECT_TRUE(frame->GetLadderToolBar()->isVisibleTo(frame));
    frame->OnConvertLadderToIl();
    EXPECT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramIl);
    EXPECT_FALSE(frame->m_pDoc->GetUnit(0)->m_lines.empty());
}

// A stand-in for a language whose own compile always succeeds.
std::unique_ptr<CPlcProgram> CreateStandIn(CQY700Doc&) { return std::make_unique<CBooleanProgram>(); }
void SaveNothing(const CPlcProgram&, CByteWriter&) {}
bool LoadNothing(CPlcProgram&, CByteReader&, CQY700Doc&) { return true; }
int32_t CompileNothing(CPlcProgram&, CQY700Doc&) { return 1; }
// The table's functions outlive any single test, as does this constant, so its address can be
// handed to OverrideUnitKind.
constexpr UnitKind kStandInKind = {CreateStandIn, SaveNothing, LoadNothing, CompileNothing};

// Puts kStandInKind in place for the FBD kind while the object lives. The destructor withdraws it,
// also when an ASSERT leaves the test early.
struct StandInFbd {
    StandInFbd() { OverrideUnitKind(kProgramFbd, &kStandInKind); }
    ~StandInFbd() { OverrideUnitKind(kProgramFbd, nullptr); }
};

TEST_F(ConversionTest, AFailedShowAsLadderLeavesTheProgramAsItWas) {
    const StandInFbd standIn;
    NewProject(0);
    CQY700Doc& doc = *frame->m_pDoc;
    // Kept to prove identity afterwards: a failed conversion must leave this very object in the
    // document, not an equal copy.
    CPlcProgram* unit = doc.GetUnit(0);
    // Passes the convertibility check, but the second MPP finds no branch
    // to close, so no ladder can be drawn from it.
    for (const char* text : {"LD X000", "MPS", "OUT Y000", "MPP", "OUT Y001", "MPP", "OUT Y002", "END"}) {
        unit->m_lines.push_back(IlLine{1, kIlInstruction, text, 0});
    }
    // The IL object is passed off as FBD by changing its type number. ReselectProgram must follow,
    // so that the document's current-program pointers match the new type: m_pCurFbd set, m_pCurIl
    // null.
    doc.m_programs[0].nType = kProgramFbd;
    doc.ReselectProgram(0);
    frame->ShowEditor(kEditorFbd);
    frame->m_bModified = 0;

    frame->OnShowAsLadder();
    EXPECT_EQ(script.messages, (std::vector<std::string>{"出错!"}));
    EXPECT_EQ(doc.m_programs[0].nType, kProgramFbd);
    EXPECT_EQ(doc.GetUnit(0), unit);
    EXPECT_EQ(doc.m_pCurFbd, unit);
    EXPECT_EQ(doc.m_pCurIl, nullptr);
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);
    EXPECT_EQ(frame->m_bModified, 0);
}

} // namespace
