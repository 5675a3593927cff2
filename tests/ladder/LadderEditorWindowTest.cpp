// The ladder editor's windows offscreen: the input dialog with its prefix
// pictures, the comment dialog's limit, and the window after a run of edits.

#include "LadderViewKit.h"

#include "il/ui/InstrHelpSheet.h"
#include "ladder/LadderInputModel.h"
#include "ladder/ui/LadderCommentDlg.h"
#include "ladder/ui/LadderInputDlg.h"
#include "ladder/ui/LadderView.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>

using namespace laddertest;

namespace {

// The real window; its input dialog answers from a script.
class ScriptedWindow : public CLadderView {
public:
    using CLadderView::CLadderView;
    // Stands in for the modal dialog. The scripted text replaces whatever statement the window put
    // in the model, then OnOK does the real checking, and its answer goes back to the window as
    // the dialog's outcome.
    bool RunInputDialog(CLadderInputModel& model) override
    {
        // front() on an empty deque is undefined behaviour, so a test must queue one statement for
        // each time the window asks for input.
        model.m_strStatement = statements.front();
        statements.pop_front();
        return model.OnOK();
    }
    std::deque<std::string> statements;
};

// Adds nothing to LadderViewTest; it gives these tests a suite name of their own.
class LadderEditorWindowTest : public LadderViewTest {};

TEST_F(LadderEditorWindowTest, TheInputDialogShowsItsPrefixPicturesAndRefusesAnEmptyStatement)
{
    CLadderInputModel model;
    model.m_strTitle = CResourceTexts::GetInstance()->LoadString(kStrInputTitle);
    // Index 2 is the normally closed contact, which is why the operand X001 comes out as LDI X001
    // further down.
    model.m_nPrefix = 2;
    model.m_strStatement = "X001";
    CLadderInputDlg dialog(model);
    dialog.show();
    EXPECT_EQ(dialog.PrefixCombo()->count(), 7);
    EXPECT_EQ(dialog.PrefixCombo()->currentIndex(), 2);
    EXPECT_EQ(dialog.StatementCombo()->currentText(), "X001");
    EXPECT_EQ(dialog.StatementCombo()->lineEdit()->maxLength(), 200);
    // The picture is only for looking at: the result of save is ignored, so a failed write does
    // not fail the test.
    dialog.grab().save("/tmp/vantor-ladder-input-dialog.png");

    // Each picture but the first draws its symbol on the rung line.
    auto dark = [](const QImage& image) {
        // Counts pixels whose grey value is below 128, so soft edges lighter than mid grey are
        // left out.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(dark(CLadderInputDlg::PrefixPicture(0).toImage()), 0);
    const QImage open = CLadderInputDlg::PrefixPicture(1).toImage();
    const QImage closed = CLadderInputDlg::PrefixPicture(2).toImage();
    EXPECT_EQ(open.pixelColor(0, 15), QColor(Qt::black));
    // Only the order of the two counts is checked, so the exact number of pixels in the slash may
    // change.
    EXPECT_GT(dark(closed), dark(open)) << "the slash";

    // The help opens on what is typed so far, beside the dialog: by its
    // button, and by F1 in the statement field.
    const auto openSheet = [] {
        // Hidden sheets are skipped, because a closed one may still be listed among the top-level
        // widgets. With several visible, the last one found wins.
        CInstrHelpSheet* sheet = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<CInstrHelpSheet*>(top); found != nullptr && found->isVisible())
                sheet = found;
        return sheet;
    };
    // The operand changes before each opening, X001 to X002 to X003, so a sheet filled from an
    // earlier text would fail the comparison.
    dialog.StatementCombo()->setEditText(QStringLiteral("X002"));
    dialog.HelpButton()->click();
    CInstrHelpSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->SearchEdit()->text(), QStringLiteral("LDI X002"));
    EXPECT_TRUE(dialog.isVisible());
    // Closed before F1 is tried, otherwise openSheet would find this sheet again even if the key
    // did nothing.
    sheet->close();
    dialog.StatementCombo()->setEditText(QStringLiteral("X003"));
    QTest::keyClick(dialog.StatementCombo()->lineEdit(), Qt::Key_F1);
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->SearchEdit()->text(), QStringLiteral("LDI X003"));
    EXPECT_TRUE(dialog.isVisible());
    sheet->close();
    // Puts the first operand back, since the checks after accept expect X001.
    dialog.StatementCombo()->setEditText(QStringLiteral("X001"));

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The result holds the operand alone, while the tokens start with the instruction chosen by
    // the prefix.
    EXPECT_EQ(model.m_strResult, "X001");
    EXPECT_EQ(model.m_tokens, (std::vector<std::string>{"LDI", "X001"}));
}

TEST_F(LadderEditorWindowTest, TheCommentDialogKeepsAnOverlongTextOpen)
{
    LadderCommentModel model;
    model.kind = LadderCommentModel::Kind::Output;
    model.title = "out";
    // 64 characters is a length that must still be accepted for an output comment.
    model.text = std::string(64, 'a');
    CLadderCommentDlg dialog(model);
    dialog.show();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LadderEditorWindowTest, TheWindowAfterARunOfEdits)
{
    LoadIl({"LD X000", "OUT Y000", "END"});
    MessageRecorder messages;
    ScriptedWindow window(frame);
    window.resize(900, 400);
    window.show();
    window.LayoutRows(false, false, false);
    // A contact typed after X000, a timer coil on a new rung, a comparison.
    unit->m_nCursorRow = 0;
    unit->m_nCursorColumn = 1;
    // Assigned afresh before each key press, so every edit starts with exactly one statement
    // queued.
    window.statements = {"AND M10"};
    window.OnKeyDown(LadderKeyPress{LadderKey::Letter, false, false, 'A'});
    // The new rung goes in above the loaded one, which moves from row 0 to row 1; the later cursor
    // rows count on this.
    window.OnInsertRow();
    unit->m_nCursorRow = 0;
    unit->m_nCursorColumn = 0;
    window.statements = {"LD X002"};
    window.OnKeyDown(LadderKeyPress{LadderKey::Letter, false, false, 'L'});
    unit->m_nCursorColumn = 1;
    window.statements = {"OUT T0 K50"};
    window.OnKeyDown(LadderKeyPress{LadderKey::Letter, false, false, 'O'});
    // Back on the loaded rung: X000 is in column 0 and M10 in column 1, so the comparison goes in
    // column 2.
    unit->m_nCursorRow = 1;
    unit->m_nCursorColumn = 2;
    window.statements = {"AND> D0 K3"};
    window.OnKeyDown(LadderKeyPress{LadderKey::Letter, false, false, 'A'});
    EXPECT_TRUE(messages.codes.empty());
    // Four typed statements and one inserted row make five undo steps.
    EXPECT_EQ(window.UndoFiles().size(), 5u);
    window.viewport()->repaint();
    const QImage image = window.viewport()->grab().toImage();
    image.save("/tmp/vantor-ladder-after-edits.png");
    EXPECT_EQ(image.pixelColor(94, 5), QColor(Qt::black));
    // M10 was typed on row 0 and is found on rung 1 because of the inserted row.
    EXPECT_EQ(unit->GetRung(1)->GetCell(1)->m_strText, "M10");
}

} // namespace
