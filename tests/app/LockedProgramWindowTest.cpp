// A project opened with a wrong password: every program, of every kind,
// opens its window from the tree, from insert program and from compile-all,
// shows that it is locked and hands the frame back.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/EditorFrame.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "sfc/SfcProgram.h"
#include "sfc/ui/QYPlcView.h"
#include "sfc/ui/SFCFrame.h"
#include "tests/sfc/SfcTestKit.h"
#include "tests/support/RecordingDrawContext.h"

#include <QTest>

namespace {

constexpr const char* kLocked = "程序已加密!";
constexpr int kCmdCompileAll = 32735;

// Counts the editor windows shown while it watches. A window that opens
// itself again and again is stopped: the project lock is lifted, which
// ends the loop, and the test fails.
class WindowLoopGuard : public QObject {
public:
    explicit WindowLoopGuard(CMainFrame& frame) : m_frame(frame) { qApp->installEventFilter(this); }
    ~WindowLoopGuard() override { qApp->removeEventFilter(this); }
    bool Looped() const { return m_bLooped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<CEditorFrame*>(watched) != nullptr &&
            ++m_nShown > kMostWindows && !m_bLooped) {
            m_bLooped = true;
            m_frame.m_nProjectPasswordState = 2;
        }
        return false;
    }

private:
    static constexpr int kMostWindows = 4;
    CMainFrame& m_frame;
    int m_nShown = 0;
    bool m_bLooped = false;
};

class LockedProgramWindowTest : public FrameTest {
protected:
    // One program of each kind behind the instruction list, saved under a
    // project password and opened again with another.
    void OpenLockedProject() {
        NewProject(0);
        frame->m_pDoc->GetUnit(0)->AppendLine(kIlInstruction, 1, "LD X000");
        AppendProgram("ladder", 1);
        AppendProgram("chart", 0);
        sfctest::PutSequence(*dynamic_cast<CSfcProgram&>(*frame->m_pDoc->GetUnit(2)).GetChart());
        AppendProgram("blocks", 3);
        script.projectPasswordsSet.push_back(NewPasswordAnswer{"12345678", 0, 0});
        frame->OnSetProjectPassword();
        const std::string path = PathOf("locked.rnx");
        SaveAs(path);
        frame->OnFileClose();
        script.passwords.push_back("87654321");
        ASSERT_EQ(frame->OpenProject(path), 1);
        ASSERT_TRUE(frame->IsProjectLocked());
        frame->show();
        QApplication::processEvents();
    }

    void ClickProgram(int32_t index) {
        CCJTreeCtrl* tree = frame->GetProjectTreeCtrl();
        TreeItem* item = tree->Items().FindItemByData(kTreeFirstProgram + index);
        ASSERT_NE(item, nullptr) << index;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->WidgetItem(item)).center());
    }

    // What the current program's window draws says it is locked.
    bool ShowsLockedNotice() {
        const std::string locked = platform::Utf8ToGbk(kLocked);
        if (frame->m_nEditorKind == kEditorIl) {
            CBooleanView* view = CBooleanFrame::ViewOf(*frame);
            return view != nullptr && view->RowCount() > 0 && view->CellText(0, kIlInstructionColumn) == locked;
        }
        CRecordingDrawContext dc;
        const auto draw = [&](auto* view) {
            if (view != nullptr) {
                view->SetClientSize(800, 600);
                view->OnDraw(dc);
            }
        };
        switch (frame->m_nEditorKind) {
        case kEditorLadder: draw(CLadderFrame::ViewOf(*frame)); break;
        case kEditorSfc: draw(CSFCFrame::Of(*frame) ? CSFCFrame::Of(*frame)->GetChartView() : nullptr); break;
        case kEditorFbd: draw(CFBDFrame::ViewOf(*frame)); break;
        default: return false;
        }
        return dc.FindText(locked) != nullptr;
    }

    // The action returns, opened no window over and over, and left the
    // current program's window showing the lock.
    void ExpectLockedWindowAfter(const std::string& what, const std::function<void()>& action, int32_t kind) {
        WindowLoopGuard guard(*frame);
        action();
        QApplication::processEvents();
        EXPECT_FALSE(guard.Looped()) << what << ": the window kept opening itself";
        EXPECT_EQ(frame->m_nEditorKind, kind) << what;
        EXPECT_EQ(frame->m_bEditEnabled, 0) << what;
        EXPECT_TRUE(ShowsLockedNotice()) << what;
        frame->m_nProjectPasswordState = 1;
    }
};

TEST_F(LockedProgramWindowTest, EveryKindOpensLockedFromTheTreeInsertAndCompileAll) {
    OpenLockedProject();
    const struct {
        const char* name;
        int32_t index;
        int32_t kind;
        int32_t insertChoice;
    } programs[] = {
        {"instruction list", 0, kEditorIl, 2},
        {"ladder", 1, kEditorLadder, 1},
        {"SFC", 2, kEditorSfc, 0},
        {"FBD", 3, kEditorFbd, 3},
    };
    for (const auto& program : programs) {
        ExpectLockedWindowAfter(std::string("tree click on the ") + program.name, [&] { ClickProgram(program.index); },
                                program.kind);
    }
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("locked-sfc-from-tree.png"))));
    for (const auto& program : programs) {
        ExpectLockedWindowAfter(std::string("insert program of kind ") + program.name,
                                [&] { AppendProgram(std::string("new ") + program.name, program.insertChoice); },
                                program.kind);
    }
    // Compile-all ends on the program it was started from.
    ClickProgram(2);
    ExpectLockedWindowAfter("compile-all", [&] { frame->GetAction(kCmdCompileAll)->trigger(); },
                            frame->m_nEditorKind);
    script.messages.clear();
    frame->m_bModified = 0;
}

} // namespace
