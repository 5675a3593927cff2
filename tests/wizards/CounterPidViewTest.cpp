// The counter and PID wizards run from a ladder view on a real unit: their
// rungs as one undo step, and a rung the ladder refuses putting the unit
// back as it was.

#include "tests/ladder/LadderDiagram.h"
#include "tests/ladder/LadderViewKit.h"
#include "tests/support/RecordingViews.h"

#include "wizards/HscWizard.h"
#include "wizards/PidWizard.h"

namespace {

using Texts = std::vector<std::string>;

class CounterPidViewTest : public laddertest::LadderViewTest {
protected:
    void SetUp() override
    {
        LadderViewTest::SetUp();
        view = std::make_unique<RecordingLadderView>(frame);
    }
    void TearDown() override
    {
        view->DiscardSnapshots(true);
        view.reset();
        LadderViewTest::TearDown();
    }

    // The wizard run from the view, OK taken after the pages were filled.
    void Run(CInstructionWizard& wizard, const std::function<bool()>& steps)
    {
        view->wizardAnswer = [&](CInstructionWizard&) { return steps(); };
        view->RunWizard(wizard);
    }

    Texts Compiled()
    {
        unit->m_compiledNetworks.clear();
        unit->m_compileRanges = {RowRange{0, unit->RungCount() - 1}};
        EXPECT_EQ(unit->Compile(), 1) << unit->GetErrorText();
        return laddertest::LineTexts(*unit);
    }

    std::unique_ptr<RecordingLadderView> view;
};

TEST_F(CounterPidViewTest, BothWizardsWriteOneUndoStepEach)
{
    LoadIl({"LD X010", "OUT Y010"});
    unit->m_nCursorRow = 0;
    CHscWizardDlg hsc;
    Run(hsc, [&] {
        hsc.OnInitDialog();
        hsc.m_counterPage.OnModeChange(2);
        hsc.m_counterPage.OnCounterChange(2);
        return hsc.OnNext().done && hsc.OnOK().done;
    });
    EXPECT_EQ(Compiled(), (Texts{"LD M0", "RST M8253", "LD M0", "OUT C253 K0", "LD X010", "OUT Y010"}));
    EXPECT_EQ(view->UndoFiles().size(), 1u);

    unit->m_nCursorRow = unit->RungCount() - 1;
    CPidWizardDlg pid;
    Run(pid, [&] {
        pid.OnInitDialog();
        pid.OnRadio(kPidAutoTuneOn);
        return pid.OnOK().done;
    });
    EXPECT_EQ(Compiled(), (Texts{"LD M0", "RST M8253", "LD M0", "OUT C253 K0", "LD X010", "OUT Y010", "LD X000",
                                 "MOV K0 D0", "MOV K200 D100", "MOV H10 D101", "LD X000", "PID D0 D1 D100 D150"}));
    EXPECT_EQ(view->UndoFiles().size(), 2u);
    view->OnEditUndo();
    view->OnEditUndo();
    EXPECT_EQ(Compiled(), (Texts{"LD X010", "OUT Y010"}));
}

TEST_F(CounterPidViewTest, ARungTheLadderRefusesPutsTheUnitBack)
{
    // A link down from column 8 crosses where the boxes of a new rung
    // between the two rows would stand.
    laddertest::PutDiagram(*unit, {"X000 X001 X002 X003 X004 X005 X006 X007 X010 | (Y000)", ". . . . . . . . X011"});
    unit->m_nCursorRow = 1;
    const std::vector<uint8_t> before = view->ContentBytes();
    laddertest::MessageRecorder messages;
    CHscWizardDlg hsc;
    Run(hsc, [&] {
        hsc.OnInitDialog();
        return hsc.OnNext().done && hsc.OnOK().done;
    });
    EXPECT_FALSE(messages.codes.empty()) << "the ladder says why";
    EXPECT_EQ(view->ContentBytes(), before);
    EXPECT_TRUE(view->UndoFiles().empty());

    CPidWizardDlg pid;
    Run(pid, [&] { return pid.OnOK().done; });
    EXPECT_EQ(view->ContentBytes(), before);
    EXPECT_TRUE(view->UndoFiles().empty());
    // A cancelled wizard writes nothing either.
    Run(pid, [] { return false; });
    EXPECT_EQ(view->ContentBytes(), before);
    EXPECT_TRUE(view->UndoFiles().empty());
}

}  // namespace
