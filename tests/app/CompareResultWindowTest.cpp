// The program compare's result window on screen: the two lists, red lines,
// the wheel that moves both, and the jump from a line of the project.

#include "FrameFixture.h"

#include "document/ui/CompareResultDlg.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

namespace {

// Builds count identical one-step lines and flags those from the zero-based index errorFrom on.
// Lines(40, "LD X0", 30) flags indexes 30 to 39; the default of -1 flags none.
IlLines Lines(int count, const char* text, int errorFrom = -1) {
    IlLines lines;
    for (int n = 0; n < count; ++n) {
        IlLine line;
        line.text = text;
        line.steps = 1;
        line.error = errorFrom >= 0 && n >= errorFrom ? 1 : 0;
        lines.push_back(line);
    }
    return lines;
}

// Sends the event straight to the viewport. sendEvent returns only after it has been handled, so
// the caller can read the scroll bars at once.
void Wheel(QWidget* viewport, int delta) {
    const QPointF at(10, 10);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

class CompareResultWindowTest : public FrameTest {};

TEST_F(CompareResultWindowTest, TwoEmptyListsShowTheirTotalRow) {
    CCompareResultDlgModel result;
    result.m_bEqual = 1;
    CCompareResultDlg dialog(result, nullptr, frame);
    for (QTableWidget* list : {dialog.ProjectList(), dialog.PlcList()}) {
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("0"));
    }
    EXPECT_EQ(dialog.ResultText()->text(), QStringLiteral("两个程序相同!"));
}

TEST_F(CompareResultWindowTest, RedLinesTheWheelAndAPicture) {
    CCompareResultDlgModel result;
    result.m_projectLines = Lines(40, "LD X0", 30);
    result.m_allProjectLines = result.m_projectLines;
    // Two lines more than the project side, so the lists differ in length: 42 lines plus the total
    // row make 43 rows, the total at row 42.
    result.m_plcLines = Lines(42, "LD X0", 30);
    result.m_plcLines[30].text = "LD X1";
    CCompareResultDlg dialog(result, nullptr, frame);
    dialog.show();
    EXPECT_EQ(dialog.ResultText()->text(), QStringLiteral("两个程序不同!"));
    EXPECT_EQ(dialog.PlcList()->rowCount(), 43);
    EXPECT_EQ(dialog.PlcList()->item(42, 0)->text(), QStringLiteral("42"));
    EXPECT_EQ(dialog.PlcList()->item(31, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(dialog.PlcList()->item(42, 0)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(dialog.ProjectList()->item(29, 1)->foreground().color(), QColor(Qt::black));

    // Only the sign of the delta counts: a small turn and one of eight notches both move the two
    // lists by a single row. The positions are read again on each pass, so every step is measured
    // from the one before.
    for (const int delta : {-120, -1, -960}) {
        const int project = dialog.ProjectList()->verticalScrollBar()->value();
        const int plc = dialog.PlcList()->verticalScrollBar()->value();
        Wheel(dialog.PlcList()->viewport(), delta);
        EXPECT_EQ(dialog.ProjectList()->verticalScrollBar()->value(), project + 1) << delta;
        EXPECT_EQ(dialog.PlcList()->verticalScrollBar()->value(), plc + 1) << delta;
    }
    for (int n = 0; n < 20; ++n) {
        Wheel(dialog.ProjectList()->viewport(), -120);
    }
    // Saving a picture does not create its directory, so the path has to exist first.
    QDir().mkpath(QStringLiteral("/tmp/vantor-shots"));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("/tmp/vantor-shots/program-compare.png")));
    const int bottom = dialog.PlcList()->verticalScrollBar()->value();
    // The first loop accounts for three rows, so a larger value shows that turns over the project
    // list move the PLC list too.
    ASSERT_GT(bottom, 3);
    Wheel(dialog.ProjectList()->viewport(), 7);
    EXPECT_EQ(dialog.PlcList()->verticalScrollBar()->value(), bottom - 1);
    dialog.reject();
}

TEST_F(CompareResultWindowTest, ALineLeadsToItsPlaceInTheProject) {
    CCompareResultDlgModel result;
    result.m_projectLines = Lines(3, "LD X0");
    result.m_allProjectLines = result.m_projectLines;
    IlLine comment;
    comment.kind = kIlLineComment;
    comment.text = "note";
    // The full list becomes instruction, comment, instruction, instruction, while the shown list
    // keeps its three rows. Row 1 is therefore full index 2, position 7, and row 2 is index 3,
    // position 8.
    result.m_allProjectLines.insert(result.m_allProjectLines.begin() + 1, comment);
    result.m_allLinePositions = {0, 1, 7, 8};  // a locked program's lines stand between
    std::vector<int32_t> lines;
    CCompareResultDlg dialog(result, [&lines](int32_t line) { lines.push_back(line); }, frame);
    dialog.GoToButton()->click();  // no row selected
    dialog.ProjectList()->selectRow(1);
    dialog.GoToButton()->click();
    dialog.GoToRow(2);
    dialog.GoToRow(3);  // the total row
    // Exactly two entries also prove that the click without a selection and the jump from the
    // total row reported nothing.
    EXPECT_EQ(lines, (std::vector<int32_t>{7, 8}));
}

} // namespace
