// The keyboard cursor of both editors stays in view in a long program:
// every moving key, pressed on the editor in the running frame, leaves the
// cursor's row wholly inside the window.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "../ladder/IlToLadderTestKit.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "ladder/LadderGeometry.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "program/BooleanProgram.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

namespace {

constexpr int kNetworks = 2500;

// The presses of a user walking through a long program, each with the
// modifiers it is pressed with.
struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
};

const Press kWalk[] = {
    {"Down", Qt::Key_Down, Qt::NoModifier, 25},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 3},
    {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 1},
    {"Up", Qt::Key_Up, Qt::NoModifier, 25},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 3},
    {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1},
};

// Networks of a contact and a coil; every 250th has a line comment of
// nine lines, higher than the rows it counts as.
std::vector<std::string> LongProgram() {
    std::vector<std::string> texts;
    for (int n = 0; n < kNetworks; ++n) {
        if (n % 250 == 0) {
            texts.push_back("*" + std::string(890, 'c'));
        }
        texts.push_back("LD X" + std::to_string(n % 8));
        texts.push_back("OUT Y" + std::to_string(n % 8));
    }
    texts.push_back("END");
    return texts;
}

class EditorScrollingTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->resize(1000, 700);
        frame->show();
        QApplication::processEvents();
    }
};

TEST_F(EditorScrollingTest, TheLadderCursorStaysInViewOfEveryMovingKey) {
    NewProject(1);
    CLadderProgram* unit = frame->m_pDoc->GetCurrentLadderProgram();
    ASSERT_NE(unit, nullptr);
    const IlLines lines = iltest::Lines(LongProgram());
    ASSERT_TRUE(iltest::Convert(lines, *unit));
    unit->m_lines = lines;
    unit->m_bShowLineComments = 1;
    unit->PadNarrowRungs();
    CLadderView* view = CLadderFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    frame->GetEditorFrame(kEditorLadder)->ShowProgram();
    view->setFocus();
    QApplication::processEvents();
    ASSERT_GT(unit->RungCount(), kNetworks);

    const int height = view->viewport()->height();
    for (const Press& press : kWalk) {
        for (int n = 0; n < press.times; ++n) {
            QTest::keyClick(view, press.key, press.modifiers);
            const CLadderRung* rung = unit->GetRung(unit->m_nCursorRow);
            ASSERT_NE(rung, nullptr);
            const int top = rung->m_nTop - view->ScrollY();
            ASSERT_TRUE(top >= 0 && top + LadderLayoutRowHeight() <= height)
                << press.name << " " << n + 1 << ": row " << unit->m_nCursorRow << " at " << top << " in a window of "
                << height;
            // The bar shows where the view stands.
            ASSERT_EQ(view->verticalScrollBar()->value(), view->ScrollY()) << press.name;
        }
        if (press.key == Qt::Key_End) {
            EXPECT_EQ(unit->m_nCursorRow, unit->RungCount() - 1);
            QApplication::processEvents();
            view->window()->grab().save(QString::fromStdString(ShotPath("ladder-ctrl-end.png")));
        }
    }
    EXPECT_EQ(unit->m_nCursorRow, 0);
}

TEST_F(EditorScrollingTest, TheInstructionListCursorStaysInViewOfEveryMovingKey) {
    NewProject(0);
    CBooleanProgram* unit = frame->m_pDoc->GetCurrentIlProgram();
    ASSERT_NE(unit, nullptr);
    unit->m_lines = iltest::Lines(LongProgram());
    auto* editor = qobject_cast<CBooleanFrame*>(frame->GetEditorFrame(kEditorIl));
    ASSERT_NE(editor, nullptr);
    CBooleanView* view = editor->GetView();
    view->ReloadProgram();
    view->setFocus();
    QApplication::processEvents();

    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    for (const Press& press : kWalk) {
        for (int n = 0; n < press.times; ++n) {
            QTest::keyClick(view, press.key, press.modifiers);
            // The list's cursor; a plain key selects its row too.
            const int row = view->currentIndex().row();
            if (press.modifiers == Qt::NoModifier) {
                ASSERT_EQ(view->SelectedRows(), std::vector<int32_t>{row}) << press.name;
            }
            const int top = view->rowViewportPosition(row);
            ASSERT_TRUE(top >= 0 && top + rowHeight <= view->viewport()->height())
                << press.name << " " << n + 1 << ": row " << row << " at " << top;
        }
        if (press.key == Qt::Key_End) {
            EXPECT_EQ(view->currentIndex().row(), view->RowCount() - 1);
        }
    }
    EXPECT_EQ(view->currentIndex().row(), 0);
}

} // namespace
