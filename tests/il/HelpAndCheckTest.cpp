/*
 * Checks the program check with its clickable error list, the search for instructions and the
 * texts built about them, and the dialogs that show these. Most cases call the models directly;
 * the ones near the end open the real widgets and save pictures. Texts from the models are GBK, so
 * they are converted with Utf8() before being compared with Chinese literals.
 */
#include "IlViewKit.h"

#include "il/ErrorListModel.h"
#include "il/InstrHelp.h"

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

// Turns a result list into its display texts, with the number of operands in brackets, as in
// "MOV(2)", so that whole lists can be compared.
std::vector<std::string> ListTexts(const std::vector<InstrHelpEntry>& entries)
{
    std::vector<std::string> texts;
    for (const InstrHelpEntry& entry : entries)
        texts.push_back(entry.ListText());
    return texts;
}

TEST_F(IlViewTest, CheckListsTheErrorsAndAClickSelectsTheLine)
{
    IlLine wrong = Instruction("LD X000");
    wrong.error = 1;
    Comments().SetComment("X001", "a");
    // The comment line counts as a line, so the wrong instruction has index 2, the number the
    // click must deliver.
    Load({Instruction("LD X001"), Comment(kIlElementComment, ";X001=a"), wrong, Instruction("END")});
    view->OnCheckProgram();
    ASSERT_EQ(view->errorLists.size(), 1u);
    EXPECT_EQ(view->errorLists[0], Texts{"\xD6\xB8\xC1\xEE\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3!"});  // 28
    ASSERT_EQ(frame.m_errors.size(), 1u);
    EXPECT_EQ(frame.m_errors[0].code, 28);
    // The errors now belong to the frame, and the view keeps none of its own.
    EXPECT_TRUE(view->m_checkErrors.empty());
    // A click on the row selects the line's row.
    std::vector<int32_t> clicked;
    CErrorListModel model(frame.m_errors, [&](int32_t line) {
        clicked.push_back(line);
        view->OnGoToLine(line);
    });
    // There is one error, in row 0. A click on row 1 is past the end and must not reach the
    // callback.
    model.OnClickRow(1);
    EXPECT_TRUE(clicked.empty());
    model.OnClickRow(0);
    EXPECT_EQ(clicked, std::vector<int32_t>{2});
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{2});

    LoadStatements({"LD X000", "OUT Y000", "END"});
    view->OnCheckProgram();
    EXPECT_EQ(prompts.messages, Texts{"未发现错误!"});
    // Without errors a message appears and no list is opened, so the count stays at the one from
    // the first check.
    EXPECT_EQ(view->errorLists.size(), 1u);
}

TEST_F(IlViewTest, ClickOnTheThirdErrorSelectsItsLine)
{
    const std::vector<IlError> errors{{26, 0}, {26, 3}, {21, 5}};
    std::vector<int32_t> clicked;
    CErrorListModel model(errors, [&](int32_t line) { clicked.push_back(line); });
    model.OnClickRow(2);
    EXPECT_EQ(clicked, std::vector<int32_t>{5});
    EXPECT_EQ(model.m_nClickedLine, 5);
}

TEST_F(IlViewTest, HelpFindsByPrefixLabelAndKind)
{
    std::vector<InstrHelpEntry> results;
    SearchInstructions("MO", results);
    const Texts mo = ListTexts(results);
    ASSERT_FALSE(mo.empty());
    EXPECT_EQ(mo.front(), "MOV(2)");
    for (const std::string& text : mo)
        EXPECT_EQ(text.rfind("MO", 0), 0u) << text;

    SearchInstructions("f12", results);
    const Texts f12 = ListTexts(results);
    // Upper and lower case must give the same results in the same order.
    SearchInstructions("F12", results);
    EXPECT_EQ(ListTexts(results), f12);
    EXPECT_NE(std::find(f12.begin(), f12.end(), "MOV(2)"), f12.end());

    SearchInstructions("f1*", results);
    // The star widens the search from one number to all that begin with f1, so there must be more
    // results than for f12 alone.
    EXPECT_GT(results.size(), f12.size());

    SearchInstructions("OUT", results);
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[0].mnemonic, "OUT");
    EXPECT_EQ(results[1].mnemonic, "OUT");
    // OUT is listed in two forms, and the second takes two operands.
    EXPECT_EQ(results[1].text, "out d k");
    EXPECT_EQ(results[1].operandCount, 2);

    const size_t kept = results.size();
    SearchInstructions("", results);
    EXPECT_EQ(results.size(), kept) << "an empty text keeps the list";

    const std::string detail = BuildOperandDetail(results[1].operandCount == 2 ? 28 : 0, 2);
    EXPECT_NE(Utf8(detail).find("说明:"), std::string::npos);
    EXPECT_NE(Utf8(detail).find("操作数2:"), std::string::npos);

    EXPECT_FALSE(InstructionsOfKind(0).empty());
    EXPECT_TRUE(InstructionsOfKind(19).empty());

    CInstrHelpSheetModel sheet;
    int32_t height = 300;
    // The call returns the change in height and leaves adding it to the caller. If the first
    // toggle gives 300 + d, the second takes d off and the third adds it again.
    height += sheet.ToggleDetails(150);
    const int32_t shown = height;
    height += sheet.ToggleDetails(150);
    height += sheet.ToggleDetails(150);
    EXPECT_EQ(height, shown) << "two toggles restore the size";
}

} // namespace
} // namespace iltest

#include "il/AppInstrList.h"
#include "il/ui/AppInstrListDlg.h"
#include "il/ui/ErrorListDlg.h"
#include "il/ui/InstrHelpSheet.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace iltest {
namespace {

TEST_F(IlViewTest, AnOperandTipIsItsRowOfTheDetailWithoutTheLastLineBreak)
{
    constexpr int32_t kMov = 96;
    const std::string detail = BuildOperandDetail(kMov, 0);
    // A tip has no line break at its end, so one is added after each to match the rows of the
    // detail.
    const std::string rows = BuildOperandTip(kMov, 1) + "\r\n" + BuildOperandTip(kMov, 2) + "\r\n";
    // Has to stop the test: with a shorter detail the unsigned subtraction below would wrap around
    // and substr() would throw.
    ASSERT_GT(detail.size(), rows.size());
    EXPECT_EQ(detail.substr(detail.size() - rows.size()), rows) << "the detail ends in the two operands' rows";
    EXPECT_NE(Utf8(BuildOperandTip(kMov, 2)).find("操作数2:"), std::string::npos);
    EXPECT_NE(Utf8(BuildOperandTip(kMov, 1)).find("     数据位:16"), std::string::npos);
    // Operands count from 1 and MOV has two, so 0, 3 and -1 lie outside and give an empty text, as
    // does a negative instruction below.
    for (const int32_t none : {0, 3, -1})
        EXPECT_EQ(BuildOperandTip(kMov, none), "") << none;
    EXPECT_EQ(BuildOperandTip(-5, 1), "");
}

TEST_F(IlViewTest, TheApplicationListHasItsRowsInOrder)
{
    const auto rows = AppInstrListRows();
    ASSERT_EQ(rows.size(), 33u);
    EXPECT_EQ(rows.front().number, "F46");
    EXPECT_EQ(rows.front().mnemonic, "ANS");
    EXPECT_EQ(rows[26].number, "F155");
    EXPECT_EQ(rows.back().mnemonic, "RMIO");
    CAppInstrListDlg dialog;
    ASSERT_EQ(dialog.List()->topLevelItemCount(), 33);
    // The dialog must show the same 33 rows, so index 32 is the last one.
    EXPECT_EQ(dialog.List()->topLevelItem(32)->text(0), QStringLiteral("F191"));
    EXPECT_EQ(dialog.List()->headerItem()->text(1), QStringLiteral("指令名称"));
}

TEST_F(IlViewTest, HelpSheetAndErrorListPictures)
{
    auto* sheet = CInstrHelpSheet::Open("MO");
    QApplication::processEvents();
    EXPECT_GT(sheet->Results()->count(), 1);
    EXPECT_EQ(sheet->Results()->item(0)->text(), QStringLiteral("MOV(2)"));
    EXPECT_FALSE(sheet->SearchDetail()->isHidden());
    const int height = sheet->height();
    sheet->ToggleDetails();
    sheet->ToggleDetails();
    // Compares heights after two toggles, so it holds whether the details start open or closed.
    EXPECT_EQ(sheet->height(), height);
    EXPECT_TRUE(sheet->grab().save(QStringLiteral("/tmp/il_help.png")));
    sheet->close();

    const std::vector<IlError> errors{{28, 2}, {26, 4}};
    CErrorListModel model(errors, [](int32_t) {});
    // Filled in by hand because no check has run; one text for each error, in the same order.
    model.m_texts = {"\xD6\xB8\xC1\xEE\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3!", "\xCB\xAB\xCF\xDF\xC8\xA6\xCA\xE4\xB3\xF6!"};
    CErrorListDlg list(model);
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.List()->topLevelItemCount(), 2);
    EXPECT_TRUE(list.grab().save(QStringLiteral("/tmp/il_errors.png")));
}

} // namespace
} // namespace iltest
