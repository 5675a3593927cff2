// The instruction-list editor in the running frame: an instruction-list
// program opens in its editor, the Edit menu reaches it, and closing its
// window keeps the project open unless the PLC is monitored.

#include "FrameFixture.h"

#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "program/BooleanProgram.h"

#include <QAction>

namespace {

class IlEditorWindowTest : public FrameTest {};

TEST_F(IlEditorWindowTest, InstructionListProgramsOpenInTheirEditor)
{
    NewProject(0);
    auto* editor = qobject_cast<CBooleanFrame*>(frame->GetEditorFrame(kEditorIl));
    ASSERT_NE(editor, nullptr);
    CBooleanView* view = editor->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetStatusText(6), QStringLiteral("改写"));
    EXPECT_EQ(view->GetRowKind(view->RowCount() - 1), kIlEndRow);

    // Delete and undo through the frame's Edit commands.
    CBooleanProgram* unit = frame->m_pDoc->GetCurrentIlProgram();
    ASSERT_NE(unit, nullptr);
    unit->m_lines = {IlLine{1, kIlInstruction, "LD X000", 0}, IlLine{1, kIlInstruction, "END", 0}};
    view->ReloadProgram();
    const size_t lines = unit->m_lines.size();
    view->ClearSelection();
    view->SelectRow(0);
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->GetAction(32769)->isEnabled());
    frame->RunCommand(32769);
    EXPECT_EQ(unit->m_lines.size(), lines - 1);
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(57643)->isEnabled());
    frame->RunCommand(57643);
    EXPECT_EQ(unit->m_lines.size(), lines);
}

TEST_F(IlEditorWindowTest, ClosingTheWindowKeepsTheProjectUnlessMonitoring)
{
    NewProject(0);
    QPointer<CEditorFrame> editor = frame->GetEditorFrame(kEditorIl);
    ASSERT_NE(editor, nullptr);
    frame->m_bMonitoring = 1;
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(script.messages, std::vector<std::string>{"PLC处于监控中,请先停止监控!"});
    frame->m_bMonitoring = 0;
    EXPECT_TRUE(editor->close());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->GetEditorFrame(kEditorIl), nullptr);
    EXPECT_NE(frame->m_pDoc, nullptr);
}

} // namespace
