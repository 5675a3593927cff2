// The print setup's content tree, ranges, margins and header/footer
// choices, and the preview choice, through their models.

#include "LingvarTexts.h"

#include "app/MainFrameState.h"
#include "app/PrintSetupModel.h"
#include "document/DocumentTexts.h"
#include "platform/CodePage.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

namespace {

using PrintHeaderFooter = LingvarTextsTest;

// Exercises the models behind the print setup and the preview choice without any window. The
// content model builds a tree of programs, comment kinds and parameters from the frame's settings,
// takes checks and step ranges, and the sheet's Finish turns them into jobs and flags. Settings
// have to be in place before a model's Init, which reads them. The header/footer, margin and
// preview models are tested on their own with the same pattern of Init, an edit, and a look at
// what was kept.
PrintableProgram Program(const std::string& name, int32_t type, int32_t first, int32_t last) {
    PrintableProgram program;
    program.strName = name;
    program.nType = type;
    program.nFirst = first;
    program.nLast = last;
    return program;
}

// Init is left to each test instead of SetUp, so that a test can first change the settings the
// model starts from.
class PrintContentTest : public LingvarTextsTest {
protected:
    void SetUp() override {
        LingvarTextsTest::SetUp();
        // The page number mark is a document text, so the base SetUp has to come first.
        frame.m_printSettings = PrintSettings::Defaults(LoadDocumentString(kStrPageNumberMark));
    }

    void Init() {
        // The three programs cover the kinds of range: 0 to 120, none at all (-1, -1, shown
        // without brackets), and one that holds just step 0.
        model.Init(frame, {Program("main", 0, 0, 120), Program("chart", 2, -1, -1), Program("rungs", 1, 0, 0)});
    }

    // Flattens the tree in its display order, with a + after each checked item. The position is
    // fixed: 0 is the project, 1 the programs branch, 2 to 4 the programs, 5 the comments branch,
    // 6 to 9 its kinds and 10 the parameters. Each text is decoded with its own item's code page.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TreeItem* item = model.Tree().GetRootItem(); item != nullptr;
             item = model.Tree().GetNextTreeItem(item)) {
            texts.push_back(platform::ToUtf8(item->strText, item->page) + (item->bChecked ? "+" : ""));
        }
        return texts;
    }

    TreeItem* Item(int32_t data) { return model.Tree().FindItemByData(data); }

    // A click takes two steps, as SetCheck changes the one item and OnTreeClick then passes a
    // branch's check down.
    void Click(int32_t data, bool checked) {
        model.Tree().SetCheck(Item(data), checked);
        model.OnTreeClick(Item(data));
    }

    // The selection comes first because the click handler loads the range fields for the selected
    // program.
    void SelectProgram(std::size_t index) {
        model.Tree().SelectItem(model.ProgramItem(index));
        model.OnTreeClick(model.ProgramItem(index));
    }

    RecordingFrameState frame;
    CPrintContentModel model;
};

TEST_F(PrintContentTest, ShowsEveryProgramWithItsRangeAndTheChosenOnesChecked) {
    frame.m_printSettings.jobs = {{0, -1, -1}, {1, -1, -1}};
    frame.m_printSettings.bCommentList = 1;
    Init();
    // The jobs tick main and chart by their index. Their branch stays unticked, since checks are
    // passed down but not up.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"工程", "程式", "main(0-120)+", "chart+", "rungs(0-0)", "註解",
                                                 "元件注释", "输出注释", "块注释", "软元件列表+", "參數"}));
    // No program is selected yet, so there is nothing a range could apply to.
    EXPECT_FALSE(model.IsRangeEnabled());
}

TEST_F(PrintContentTest, AJobsRangeShowsInsteadOfTheFullOne) {
    frame.m_printSettings.jobs = {{0, 10, 50}};
    Init();
    EXPECT_EQ(Texts()[2], "main(10-50)+");
    EXPECT_EQ(model.WorkingList()[0].nFirst, 10);
}

TEST_F(PrintContentTest, RangesAreTakenWithinTheProgramAndForwardOnly) {
    Init();
    SelectProgram(1);  // SFC: no range
    EXPECT_FALSE(model.IsRangeEnabled());
    SelectProgram(0);
    ASSERT_TRUE(model.IsRangeEnabled());
    EXPECT_EQ(model.GetFirst(), 0);
    EXPECT_EQ(model.GetLast(), 120);

    // A result of 0 means accepted; otherwise it is the number of the message to show.
    EXPECT_EQ(model.OnApplyRange(10, 50), 0);
    EXPECT_EQ(Texts()[2], "main(10-50)");
    EXPECT_EQ(model.WorkingList()[0].nFirst, 10);
    EXPECT_EQ(model.WorkingList()[0].nLast, 50);

    // Step 121 is one past the last step 120, and 50 to 10 runs backwards. Either is refused
    // without changing the stored range.
    EXPECT_EQ(model.OnApplyRange(0, 121), kMsgStepsOutOfRange);
    EXPECT_EQ(model.OnApplyRange(50, 10), kMsgStepsOutOfRange);
    EXPECT_EQ(model.GetFirst(), 10);  // the fields go back
    EXPECT_EQ(model.GetLast(), 50);

    EXPECT_EQ(model.OnApplyRange(0, 120), 0);  // the whole program again
    // The full range is stored as -1, -1, the same as no range at all, while the tree still shows
    // 0-120.
    EXPECT_EQ(model.WorkingList()[0].nFirst, -1);
    EXPECT_EQ(model.WorkingList()[0].nLast, -1);
    EXPECT_EQ(Texts()[2], "main(0-120)");
}

TEST_F(PrintContentTest, BranchesPassTheirCheckDown) {
    Init();
    Click(kPrintTreeProject, true);
    for (const std::string& text : Texts()) {
        EXPECT_EQ(text.back(), '+') << text;
    }
    Click(kPrintTreeProject, false);
    for (const std::string& text : Texts()) {
        EXPECT_NE(text.back(), '+') << text;
    }
    Click(kPrintTreeComments, true);
    // Just the branch and its four kinds are ticked; the project above it, the programs and the
    // parameters keep their state.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"工程", "程式", "main(0-120)", "chart", "rungs(0-0)", "註解+",
                                                 "元件注释+", "输出注释+", "块注释+", "软元件列表+", "參數"}));
    // A leaf click changes nothing else.
    Click(kPrintTreeElementComments, false);
    EXPECT_EQ(Texts()[6], "元件注释");
    EXPECT_EQ(Texts()[7], "输出注释+");
}

TEST_F(PrintContentTest, CheckAllLeavesTheBranchesAlone) {
    Init();
    model.OnCheckAll();
    // The eight leaves are ticked while the project, programs and comments branches stay clear,
    // unlike a click on the project.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"工程", "程式", "main(0-120)+", "chart+", "rungs(0-0)+", "註解",
                                                 "元件注释+", "输出注释+", "块注释+", "软元件列表+", "參數+"}));
    model.OnUncheckAll();
    for (const std::string& text : Texts()) {
        EXPECT_NE(text.back(), '+') << text;
    }
}

TEST_F(PrintContentTest, OkRecordsTheChecksAndTheSheetMakesTheJobs) {
    CPrintSetupModel setup;
    setup.Init(frame, {Program("main", 0, 0, 120), Program("chart", 2, -1, -1), Program("rungs", 1, 0, 0)});
    CTreeItems& tree = setup.content.Tree();
    tree.SetCheck(tree.FindItemByData(kPrintTreeProject), true);
    // Ticks the whole tree, from which the next steps take away the third program and the output
    // comments.
    setup.content.OnTreeClick(tree.FindItemByData(kPrintTreeProject));
    tree.SetCheck(setup.content.ProgramItem(2), false);
    tree.SetCheck(tree.FindItemByData(kPrintTreeOutputComments), false);
    tree.SelectItem(setup.content.ProgramItem(0));
    setup.content.OnTreeClick(setup.content.ProgramItem(0));
    ASSERT_EQ(setup.content.OnApplyRange(3, 7), 0);

    const PrintSetupResult result = setup.Finish(frame);
    // The first number of a job is the program's index. Program 0 keeps its range of 3 to 7,
    // program 1 is printed whole, and program 2 has no job because it was unticked.
    EXPECT_EQ(result.jobs, (std::vector<PrintJob>{{0, 3, 7}, {1, -1, -1}}));
    // The single 0 belongs to the output comments, the one kind of content unticked above.
    EXPECT_EQ(result.flags, (PrintContentFlags{1, 1, 0, 1, 1}));
    // The branch checks are kept on the frame, apart from the jobs and flags. They stay set
    // although items below them were unticked.
    EXPECT_EQ(frame.m_bPrintTreeProject, 1);
    EXPECT_EQ(frame.m_bPrintTreePrograms, 1);
    EXPECT_EQ(frame.m_bPrintTreeComments, 1);
}

TEST_F(PrintHeaderFooter, OneContentAPartAndTheDateReplacesThePageNumber) {
    CPrintHeaderFooterModel model;
    model.Init(PrintSettings::Defaults(LoadDocumentString(kStrPageNumberMark)));
    EXPECT_EQ(model.GetSlot(), 0);
    EXPECT_EQ(model.GetChoice(), kStrChoicePageNumber);
    EXPECT_EQ(platform::GbkToUtf8(model.GetText()), "页数");

    model.SwitchPart(CPrintHeaderFooterModel::kFooter);
    // The part opens at its first slot in use: the default footer has its page number in slot 1.
    EXPECT_EQ(model.GetSlot(), 1);
    model.SelectSlot(0);
    model.SelectContent(0);
    EXPECT_EQ(platform::GbkToUtf8(model.GetText()), "时间日期");
    model.Apply();
    // Putting the date in slot 0 also empties slot 1, so the footer loses its page number. The
    // header was not the current part and keeps its own.
    EXPECT_EQ(model.FooterChoices(), (std::array<int32_t, 3>{kStrChoiceDate, 0, 0}));
    EXPECT_EQ(model.HeaderChoices(), (std::array<int32_t, 3>{kStrChoicePageNumber, 0, 0}));
    // No slot holds a custom text, so there are none to hand over.
    EXPECT_FALSE(model.CustomFooterTexts().has_value());
}

TEST_F(PrintHeaderFooter, ACustomTextIsHeldForOkAndCutToTheSlot) {
    PrintSettings settings = PrintSettings::Defaults(LoadDocumentString(kStrPageNumberMark));
    CPrintHeaderFooterModel model;
    model.Init(settings);
    model.SelectSlot(2);
    model.SelectContent(4);
    model.SetText(std::string(120, 'h'));
    model.Apply();
    EXPECT_EQ(model.HeaderChoices(), (std::array<int32_t, 3>{0, 0, kStrChoiceCustom}));
    ASSERT_TRUE(model.CustomHeaderTexts().has_value());
    // The 120 characters typed are cut to 99.
    EXPECT_EQ((*model.CustomHeaderTexts())[2], std::string(99, 'h'));
    EXPECT_EQ((*model.CustomHeaderTexts())[0], "");

    // A custom slot of the settings shows its own text.
    settings.headerChoices = {0, kStrChoiceCustom, 0};
    settings.headerTexts = {"", "Line 3", ""};
    // A second Init drops the earlier edits and starts from the changed settings, opening at slot
    // 1 as the first one in use.
    model.Init(settings);
    EXPECT_EQ(model.GetSlot(), 1);
    EXPECT_EQ(model.GetText(), "Line 3");
}

TEST(PrintMargins, TypedMarginsThatLeaveNoLineAreRefused) {
    CPrintMarginModel model;
    model.Init(PrintSettings{});
    EXPECT_EQ(model.Accept(1.0f, 2.0f, 2.5f, 0.5f, PrintPaper{}), 0);
    // Accept takes the top margin first and the bottom one second.
    EXPECT_FLOAT_EQ(model.fBottom, 2.0f);
    EXPECT_EQ(model.Accept(-1.0f, 2.0f, 2.5f, 0.5f, PrintPaper{}), kMsgMarginsTooWide);
    EXPECT_EQ(model.Accept(15.0f, 15.0f, 2.5f, 0.5f, PrintPaper{}), kMsgMarginsTooWide);
    // Neither the -1 nor the 15 of the refused calls was stored; the value is still that of the
    // first call.
    EXPECT_FLOAT_EQ(model.fTop, 1.0f);  // kept
}

TEST(PrintPreviewChoice, OnlyTheChosenListsCanBePreviewed) {
    PrintSettings settings;
    CPrintPreviewModel model;
    model.Init(settings);
    // Choice 0 is open even with default settings, while the two lists depend on their flags.
    EXPECT_TRUE(model.CanChoose(0));
    EXPECT_FALSE(model.CanChoose(1));
    EXPECT_FALSE(model.CanChoose(2));
    model.SetChoice(2);
    // A choice that is not available is ignored and the former one stays.
    EXPECT_EQ(model.GetChoice(), 0);
    settings.bParameters = 1;
    // The model has to be initialised again to take up the changed flag.
    model.Init(settings);
    model.SetChoice(2);
    EXPECT_EQ(model.GetChoice(), 2);
}

} // namespace
