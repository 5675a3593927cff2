// The project print, print setup and preview commands of the main frame,
// with the editors stood in by windows that record what they print.

#include "FrameFixture.h"

#include "app/ui/EditorFrame.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "RecordingEditor.h"

#include <array>

namespace {

// Drives the frame's print, setup and preview commands with recording editors in place of the
// working ones, and checks which prints come out, in which order and with which flags. The fixture
// registers its factory for four editor kinds before the base SetUp runs and puts the former ones
// back after the base TearDown. Asked to print, an editor pushes a snapshot of the frame's state
// into a list at namespace scope, since the tests hold no pointer to the editors. Tests queue the
// dialogs' answers in script first, then run a command and compare the lists.
struct PrintRecord {
    // The fields follow the order of the braces in the tests: {2, 0, 1, 0} is a print with program
    // 2 current, no printer dialog, the comment list on and the parameters off.
    int32_t nProgram = -1;
    int32_t bShowDialog = 0;
    int32_t bComments = 0;
    int32_t bParameters = 0;
    // Compares all four fields, so one EXPECT_EQ on two vectors checks the number, the order and
    // the flags of the prints.
    bool operator==(const PrintRecord&) const = default;
};

// Shared by all recording editors, so its order is the order of the prints across the whole
// project. SetUp empties it, and a test that prints twice clears it in between.
std::vector<PrintRecord> g_prints;
std::vector<PrintRecord> g_previews;
// An index into g_prints, from 0. With -1 no print is cancelled, as the index compared with it is
// never negative.
int g_cancelAt = -1;  // the print whose printer dialog is cancelled

// An editor that records its prints; it uses and clears the dialog flag as
// the views do.
class CRecordingEditor : public RecordingEditorFrame {
public:
    using RecordingEditorFrame::RecordingEditorFrame;

    // The snapshot comes before the flag is cleared: the first print of a batch records 1, and the
    // next ones 0 unless the frame raises the flag again.
    void PrintProgram() override {
        CMainFrame& frame = GetMainFrame();
        g_prints.push_back({frame.m_nCurProgram, frame.m_bShowPrintDialog, frame.m_bPrintComments,
                            frame.m_bPrintParameters});
        frame.m_bShowPrintDialog = 0;
        // The print just pushed has index size() - 1. With g_cancelAt at 0 the first push makes
        // the size 1, 1 - 1 matches, and the frame finds the cancel flag set when this call
        // returns.
        if (static_cast<int>(g_prints.size()) - 1 == g_cancelAt) {
            frame.m_bPrintCancelled = 1;
        }
    }
    void PreviewProgram() override {
        CMainFrame& frame = GetMainFrame();
        // The dialog flag goes in as a fixed 0; the frame's own flag is neither read nor cleared
        // by a preview.
        g_previews.push_back({frame.m_nCurProgram, 0, frame.m_bPrintComments, frame.m_bPrintParameters});
    }
};

// One function serves all the kinds registered in SetUp and hands the kind on. The caller gets the
// new editor and the fixture keeps no record of it.
CEditorFrame* MakeRecordingEditor(CMainFrame& frame, int32_t kind) { return new CRecordingEditor(frame, kind); }

class PrintCommandsTest : public FrameTest {
protected:
    void SetUp() override {
        for (std::size_t kind = 0; kind < previous.size(); ++kind) {
            // The call hands back the factory it replaces. It is kept under its own kind, because
            // the registry is static and would carry the recording editors into later tests.
            previous[kind] = CEditorFrame::RegisterFactory(static_cast<int32_t>(kind), MakeRecordingEditor);
        }
        g_prints.clear();
        g_previews.clear();
        g_cancelAt = -1;
        // Runs after the registration, so that an editor made during the base SetUp already is a
        // recording one.
        FrameTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the base is torn down while the recording factories still stand,
        // and only then do the former ones return.
        FrameTest::TearDown();
        for (std::size_t kind = 0; kind < previous.size(); ++kind) {
            CEditorFrame::RegisterFactory(static_cast<int32_t>(kind), previous[kind]);
        }
    }

    // NewProject brings one program and the two appended make three, so the tests may use indexes
    // 0 to 2. A failed ASSERT leaves only this helper; the calling test goes on.
    void ThreePrograms() {
        NewProject(0);
        AppendProgram("second");
        AppendProgram("third");
        ASSERT_EQ(frame->m_pDoc->m_programs.size(), 3u);
    }

    // The setup dialog ends with OK after the change.
    void SetupAnswersOk(std::function<void(CPrintSetupModel&)> change = {}) {
        // The change is captured by value because the answer runs later, when the frame asks for
        // the setup. An empty change means OK with the model untouched; returning false instead is
        // Cancel.
        script.printSetups.push_back([change](CPrintSetupModel& model) {
            if (change) {
                change(model);
            }
            return true;
        });
    }

    // The index is the editor kind, and both loops take their bound from this size.
    std::array<CEditorFrame::Factory, 4> previous{};
};

// Program 1 is selected because the batch starts at 0 and ends at 2: finding 1 current afterwards
// shows that it was restored, not just left over.
TEST_F(PrintCommandsTest, TheFirstPrintShowsTheSetupOnceThenPrintsEveryProgramInOrder) {
    ThreePrograms();
    frame->SelectProgram(1);
    SetupAnswersOk();
    frame->RunCommand(57607);
    EXPECT_EQ(script.printSetupsShown, 1);
    // Only program 0 carries the dialog flag, so one printer dialog serves the whole batch.
    EXPECT_EQ(g_prints, (std::vector<PrintRecord>{{0, 1, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}));
    EXPECT_EQ(frame->m_nCurProgram, 1);  // the current program comes back
    EXPECT_EQ(frame->m_bPrintingProject, 0);
    // The jobs filled for the first print are the whole programs, however
    // they grow before the next print.
    EXPECT_EQ(frame->m_printSettings.jobs, (std::vector<PrintJob>{{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}));

    // Emptied so that the size below counts the second print alone. No further setup answer is
    // queued, and the count of setups stays at 1.
    g_prints.clear();
    frame->RunCommand(57607);  // no setup the second time
    EXPECT_EQ(script.printSetupsShown, 1);
    EXPECT_EQ(g_prints.size(), 3u);
}

TEST_F(PrintCommandsTest, TheListsPrintThroughTheCurrentProgramAfterThePrograms) {
    ThreePrograms();
    frame->SelectProgram(2);
    SetupAnswersOk([](CPrintSetupModel& model) {
        // The setup opens with the programs ticked, so everything is cleared before the three
        // wanted items are ticked.
        model.content.OnUncheckAll();
        CTreeItems& tree = model.content.Tree();
        tree.SetCheck(model.content.ProgramItem(0), true);
        tree.SetCheck(tree.FindItemByData(kPrintTreeCommentList), true);
        tree.SetCheck(tree.FindItemByData(kPrintTreeParameters), true);
    });
    frame->OnFilePrint();
    // Each list is a print of its own, made with program 2, which was current before the batch,
    // and with one list flag at a time. The dialog flag was used up by program 0.
    EXPECT_EQ(g_prints, (std::vector<PrintRecord>{{0, 1, 0, 0}, {2, 0, 1, 0}, {2, 0, 0, 1}}));
    // A list flag left at 1 would turn the next program print into a list.
    EXPECT_EQ(frame->m_bPrintComments, 0);
    EXPECT_EQ(frame->m_bPrintParameters, 0);
    EXPECT_EQ(frame->m_nCurProgram, 2);
}

TEST_F(PrintCommandsTest, CancellingThePrinterStopsTheBatchAtOnce) {
    ThreePrograms();
    frame->SelectProgram(2);
    // With the setup marked as done, OnFilePrint goes straight to the jobs below and no setup
    // answer has to be queued.
    frame->m_bPrintSetupDone = 1;
    frame->m_printSettings.jobs = {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}};
    frame->m_printSettings.bCommentList = 1;
    frame->m_printSettings.bParameters = 1;
    g_cancelAt = 0;
    frame->OnFilePrint();
    // Five prints were due, three programs and two lists. The cancel during the first leaves just
    // that one on record.
    EXPECT_EQ(g_prints, (std::vector<PrintRecord>{{0, 1, 0, 0}}));
    EXPECT_EQ(frame->m_nCurProgram, 0);  // the printed program stays current
    EXPECT_EQ(frame->m_bPrintingProject, 0);
}

TEST_F(PrintCommandsTest, NothingChosenSaysSo) {
    ThreePrograms();
    SetupAnswersOk([](CPrintSetupModel& model) { model.content.OnUncheckAll(); });
    frame->OnFilePrint();
    EXPECT_TRUE(g_prints.empty());
    EXPECT_EQ(script.messages, (std::vector<std::string>{"你未选择打印程序!"}));
    // OK was given, so the setup counts as done even though nothing was chosen.
    EXPECT_EQ(frame->m_bPrintSetupDone, 1);
}

TEST_F(PrintCommandsTest, AListChosenAlonePrintsAloneAskingForThePrinterAtEveryPrint) {
    const std::pair<int32_t, PrintRecord> lists[] = {
        {kPrintTreeCommentList, {2, 1, 1, 0}},
        {kPrintTreeParameters, {2, 1, 0, 1}},
    };
    ThreePrograms();
    frame->SelectProgram(2);
    for (const auto& [item, print] : lists) {
        // The init capture gives the closure its own copy of the structured binding.
        SetupAnswersOk([item = item](CPrintSetupModel& model) {
            model.content.OnUncheckAll();
            model.content.Tree().SetCheck(model.content.Tree().FindItemByData(item), true);
        });
        // This command shows the setup by itself, so the two prints after it need none: two rounds
        // make the two setups counted at the end.
        frame->RunCommand(32883);
        // The editor clears the dialog flag in each print, so the second round finds 1 in the
        // record only if the frame raises it anew.
        for (int again = 0; again < 2; ++again) {
            g_prints.clear();
            frame->RunCommand(57607);
            EXPECT_EQ(g_prints, (std::vector<PrintRecord>{print})) << item << " print " << again;
        }
    }
    EXPECT_EQ(script.printSetupsShown, 2);
    // A list alone is a choice, so the message for an empty choice does not appear.
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(PrintCommandsTest, TheSetupBeforeTheFirstPrintOffersEveryProgramAndCancelKeepsNothing) {
    ThreePrograms();
    // Reads the ticks as the setup offers them, before the test changes any.
    const auto ticked = [](CPrintSetupModel& model) {
        std::vector<bool> checks;
        for (std::size_t i = 0; i < 3; ++i) {
            checks.push_back(model.content.Tree().GetCheck(model.content.ProgramItem(i)));
        }
        return checks;
    };
    // Cancelled, the setup leaves the project as unchosen as it was.
    std::vector<bool> offered;
    script.printSetups.push_back([&](CPrintSetupModel& model) {
        offered = ticked(model);
        return false;
    });
    frame->RunCommand(32883);
    EXPECT_EQ(offered, (std::vector<bool>{true, true, true}));
    // The ticks seen above were only an offer: without OK they do not become jobs.
    EXPECT_TRUE(frame->m_printSettings.jobs.empty());
    EXPECT_EQ(frame->m_bPrintSetupDone, 0);

    // Only the comment list added: the programs still print, then the list.
    frame->SelectProgram(1);
    // Emptied so that the next comparison cannot pass on the ticks of the cancelled setup.
    offered.clear();
    SetupAnswersOk([&](CPrintSetupModel& model) {
        offered = ticked(model);
        model.content.Tree().SetCheck(model.content.Tree().FindItemByData(kPrintTreeCommentList), true);
    });
    frame->RunCommand(32883);
    EXPECT_EQ(offered, (std::vector<bool>{true, true, true}));
    frame->RunCommand(57607);
    // The list comes last and goes through program 1, current before the batch, hence {1, 0, 1,
    // 0}.
    EXPECT_EQ(g_prints, (std::vector<PrintRecord>{{0, 1, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {1, 0, 1, 0}}));
    EXPECT_EQ(script.printSetupsShown, 2);
}

TEST_F(PrintCommandsTest, AJobForAProgramThatIsGoneIsSkipped) {
    ThreePrograms();
    frame->m_bPrintSetupDone = 1;
    // Three programs have indexes 0 to 2, so 7 and -1 match none. The job for program 1 must still
    // record the dialog flag as 1: skipped jobs do not use it up.
    frame->m_printSettings.jobs = {{7, -1, -1}, {-1, 0, 0}, {1, -1, -1}};
    frame->OnFilePrint();
    EXPECT_EQ(g_prints, (std::vector<PrintRecord>{{1, 1, 0, 0}}));
}

TEST_F(PrintCommandsTest, SetupTurnsChoicesIntoSlotTextsOnOkOnly) {
    NewProject(0);
    frame->m_strProjectPath = PathOf("plant.rnx");
    // Cancel keeps everything, also a custom text typed and applied.
    const PrintSettings before = frame->m_printSettings;
    script.printSetups.push_back([](CPrintSetupModel& model) {
        model.headerFooter.SelectContent(4);
        model.headerFooter.SetText("mine");
        model.headerFooter.Apply();
        return false;
    });
    frame->OnPrintSetup();
    EXPECT_EQ(frame->m_printSettings, before);

    // The model is driven by hand here so that ApplyPrintSetup can be given a fixed date and the
    // expected text does not change with the day.
    CPrintSetupModel model;
    std::vector<PrintableProgram> programs;
    frame->BuildPrintableList(programs);
    model.Init(*frame, programs);
    // Part, slot and content are selected before Apply, and the whole sequence is repeated for the
    // header.
    model.headerFooter.SwitchPart(CPrintHeaderFooterModel::kFooter);
    model.headerFooter.SelectSlot(0);
    model.headerFooter.SelectContent(0);
    model.headerFooter.Apply();
    model.headerFooter.SwitchPart(CPrintHeaderFooterModel::kHeader);
    model.headerFooter.SelectSlot(2);
    model.headerFooter.SelectContent(3);
    model.headerFooter.Apply();
    frame->ApplyPrintSetup(model.Finish(*frame), PrintDate{2026, 3, 5});
    const PrintSettings& settings = frame->m_printSettings;
    EXPECT_EQ(settings.footerTexts, (std::array<std::string, 3>{"2026/3/5", "", ""}));
    EXPECT_EQ(settings.headerTexts, (std::array<std::string, 3>{"", "", "plant.rnx"}));
    // SelectContent takes a position in the list, here 3, while the settings keep the text's id.
    // Untouched slots hold 0.
    EXPECT_EQ(settings.headerChoices, (std::array<int32_t, 3>{0, 0, kStrChoiceProgramName}));

    // The frame returns GBK and the literals here are UTF-8, so the text is converted before the
    // comparison.
    EXPECT_EQ(platform::GbkToUtf8(frame->GetHeaderFooterText(kStrChoiceModel)), "ZB05-20MR");
    EXPECT_EQ(platform::GbkToUtf8(frame->GetHeaderFooterText(kStrChoicePageNumber)), "页码#");
    frame->m_strProjectPath = "plant.rnx";  // no folder
    EXPECT_EQ(frame->GetHeaderFooterText(kStrChoiceProgramName), "");
    EXPECT_EQ(frame->GetHeaderFooterText(0), "");
}

TEST_F(PrintCommandsTest, PreviewShowsTheChosenListOnceThroughTheCurrentEditor) {
    NewProject(0);
    frame->m_printSettings.bCommentList = 1;
    script.previewChoices.push_back(1);
    frame->RunCommand(32965);
    ASSERT_EQ(script.previewModels.size(), 1u);
    // Only the comment list is set, so choice 2 is closed while the queued choice 1 previews the
    // comments.
    EXPECT_FALSE(script.previewModels[0].CanChoose(2));
    EXPECT_EQ(g_previews, (std::vector<PrintRecord>{{0, 0, 1, 0}}));
    EXPECT_EQ(frame->m_bPrintComments, 0);

    script.previewChoices.push_back(std::nullopt);  // Cancel previews nothing
    frame->OnPrintPreview();
    EXPECT_EQ(g_previews.size(), 1u);
}

TEST(PrintableList, RangesByProgramKind) {
    CQY700Doc doc;
    auto il = std::make_shared<CBooleanProgram>();
    // Forty instructions of 3 steps make 40 * 3 = 120, the expected end. The comment line added
    // after them has -1 steps and must not bring the sum down to 119.
    for (int n = 0; n < 40; ++n) {
        il->AppendLine(kIlInstruction, 3, "MOV K1 D0");
    }
    il->AppendLine(4, -1, "* a comment");
    auto ladder = std::make_shared<CLadderProgram>();
    doc.m_programs = {{kProgramIl, il, "list", 0},
                      {kProgramLadder, ladder, "rungs", 1},
                      {kProgramFbd, nullptr, "blocks", 2},
                      {kProgramSfc, nullptr, "chart", 3},
                      {kProgramIl, nullptr, std::string(40, 'n'), 4}};
    const std::vector<PrintableProgram> list = BuildPrintablePrograms(&doc);
    ASSERT_EQ(list.size(), 5u);
    // A program without a body is still listed, with the range {0, 0}, except the kProgramSfc one,
    // which has {-1, -1}.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 120}, {0, 0}, {0, 0}, {-1, -1}, {0, 0}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].nFirst, ranges[i].first) << i;
        EXPECT_EQ(list[i].nLast, ranges[i].second) << i;
        EXPECT_EQ(list[i].nIndex, static_cast<int32_t>(i));
    }
    // The 40 letters of the last name are cut to 31.
    EXPECT_EQ(list[4].strName.size(), 31u);

    // A ladder takes its range from its compiled networks: none gave 0 above, and a last step of
    // 17 gives 18, one past it.
    CompiledNetwork network;
    network.firstStep = 0;
    network.lastStep = 17;
    ladder->m_compiledNetworks.push_back(network);
    EXPECT_EQ(BuildPrintablePrograms(&doc)[1].nLast, 18);
}

} // namespace
