/*
 * Drives the dialogs for a new project, a new program and the choice of model, and checks what
 * they leave behind once accepted. Most tests build a dialog directly, set its widgets and read
 * its members or the frame afterwards. One goes through the frame's command instead, with real
 * window prompts and a queued step that answers the modal dialog. The last test needs no window
 * and checks how filter strings are rewritten.
 */
#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "app/ui/WindowPrompts.h"
#include "document/ui/ModelDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QAbstractButton>
#include <QLineEdit>

namespace {

using ModelDialogsWindowTest = FrameTest;

TEST_F(ModelDialogsWindowTest, NewProjectDialogListsTheModels) {
    CNewProjectDlg dialog(frame->m_strProgramDir, frame);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.ModelCombo()->count(), 26);
    EXPECT_EQ(dialog.ModelCombo()->currentText(), "ZB05-20MR");
    EXPECT_EQ(dialog.KindCombo()->count(), 3);
    // The dialog starts with an FBD program.
    EXPECT_EQ(dialog.KindCombo()->currentIndex(), 2);
    dialog.ModelCombo()->setCurrentIndex(14);
    EXPECT_EQ(dialog.m_strDescription, dialog.m_descriptions.at(14));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strModel, "ZB05JQX-14MR");
    EXPECT_EQ(dialog.m_nProgramKind, 2);
}

TEST_F(ModelDialogsWindowTest, ModelSelectionStartsAtTheProjectsModel) {
    frame->m_nModelCode = 153;
    CModelSelectDlg dialog(*frame, frame);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.ModelCombo()->currentText(), "ZB05E-40MT-C");
    dialog.ModelCombo()->setCurrentText("ZB05-60MT");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(frame->m_nModelCode, 208);
}

TEST_F(ModelDialogsWindowTest, TheModelCommandOpensTheDialogOnTheProjectsModel) {
    NewProject(1, "ZB05-30MR");
    CWindowPrompts prompts(frame, frame);
    // The frame holds a pointer to this local object, so the scripted prompts are put back before
    // the test ends.
    frame->SetPrompts(&prompts);
    ModalAnswers modals;
    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CModelSelectDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ModelCombo()->currentText(), "ZB05-30MR");
        EXPECT_EQ(dialog->m_strDescription, dialog->m_descriptions.at(dialog->ModelCombo()->currentIndex()));
        dialog->grab().save(QString::fromStdString(ShotPath("model-select.png")));
        dialog->ModelCombo()->setCurrentText("ZB05-60MT");
        dialog->accept();
    });
    frame->RunCommand(32793);
    frame->SetPrompts(&script);
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(frame->m_nModelCode, 208);
    EXPECT_EQ(frame->GetStatusText(1), "ZB05-60MT");
}

TEST_F(ModelDialogsWindowTest, NewProgramDialogTakesAStrippedTitle) {
    CNewProgramDlg dialog({"main"}, frame);
    EXPECT_EQ(dialog.Kinds()->checkedId(), 1);
    dialog.TitleEdit()->setText(QStringLiteral("  泵浦 "));
    dialog.Kinds()->button(2)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(platform::GbkToUtf8(dialog.m_strTitle), "泵浦");
    EXPECT_EQ(dialog.m_nKind, 2);
}

// A label that already names its pattern stays as it is, while "Text" with "*.txt" becomes "Text
// (*.txt)". Pairs are joined by ";;", and an empty filter stays empty.
TEST(WindowPrompts, ResourceFiltersBecomeFileDialogFilters) {
    EXPECT_EQ(CWindowPrompts::FileDialogFilter(platform::Utf8ToGbk("工程文件(*.rnx)|*.rnx|所有文件 (*.*)|*.*||")),
              "工程文件(*.rnx);;所有文件 (*.*)");
    EXPECT_EQ(CWindowPrompts::FileDialogFilter("Text|*.txt||"), "Text (*.txt)");
    EXPECT_EQ(CWindowPrompts::FileDialogFilter(""), "");
}

} // namespace
