// The PLC read and write commands: the model checks, the stop and restart,
// the order of the parts, and what a failure leaves.

#include "TransferFixture.h"

#include "link/LinkTexts.h"
#include "link/TransferSelection.h"
#include "sfc/SfcProgram.h"
#include "tests/sfc/StepLadderCorpus.h"

namespace {

// Ticks the parts under the root that the rule accepts, with their children.
void Tick(CTransferSelectDlg& dialog, const std::function<bool(int32_t)>& on) {
    // Each part and its children are set straight through SetCheck, without OnItemClicked, so the
    // tree's own handling of a click plays no part here. The root item's tick is not touched, and
    // only two levels are visited.
    for (const std::unique_ptr<TreeItem>& part : dialog.Root()->children) {
        const bool checked = on(part->nData);
        dialog.m_tree.SetCheck(part.get(), checked);
        for (const std::unique_ptr<TreeItem>& child : part->children) {
            dialog.m_tree.SetCheck(child.get(), checked);
        }
    }
}

class ReadWriteTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        plc.SetVersion(20);
    }
    // A project of one IL program, connected.
    CQY700Doc& Project(bool jqx = false) {
        frame.m_nModelCode = 0;
        CQY700Doc& doc = NewDocument(jqx);
        ConnectDirectly();
        AddProgram(doc, "main", IlUnit({"LD X000", "OUT Y000", "END"}));
        doc.SelectProgram(0);
        return doc;
    }
    // Ticks only the given part in the write tree (and its children).
    static std::function<bool(CWriteSelectDlg&)> OnlyPart(int32_t data) {
        // The part number is captured by value because the returned function is kept in linkScript
        // and runs after OnlyPart has returned.
        return [data](CWriteSelectDlg& dialog) {
            Tick(dialog, [data](int32_t item) { return item == data; });
            return true;
        };
    }
};

// The first write answers Yes and then Cancel, which must leave the PLC running and send no
// program. The second answers Yes three times: compile, stop, restart. The PLC ends in 'R' again
// because the restart was accepted.
TEST_F(ReadWriteTest, ARunningPlcIsStoppedWrittenAndOfferedARestart) {
    CQY700Doc& doc = Project();
    plc.SetRunState('R');
    script.answers = {PromptAnswer::Yes, PromptAnswer::Cancel};
    linkScript.writeSelection = OnlyPart(kItemProgram);
    frame.WriteToPlc();
    EXPECT_EQ(plc.RunState(), 'R');
    EXPECT_TRUE(Requests(kFnWriteProgram).empty());

    script.answers = {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes};
    frame.WriteToPlc();
    EXPECT_EQ(Requests(kFnWriteProgram).size(), 1u);
    EXPECT_EQ(plc.RunState(), 'R');
    // The question list is not cleared between the two writes, so it holds two from the cancelled
    // one and three from the full one. The restart offer is the last of the five.
    ASSERT_EQ(script.questions.size(), 5u);
    EXPECT_EQ(script.questions.back(), Text(61521));
    // This list also covers both writes: a single entry means that the cancelled one showed no
    // message.
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61689)}));
    EXPECT_EQ(frame.panes[3], Text(62716));
    EXPECT_EQ(frame.m_bSyncedWithPlc, 1);
    (void)doc;
}

TEST_F(ReadWriteTest, ModelChecksComeFirst) {
    Project();
    // The model is changed on the PLC after the project is connected. The write must then end with
    // the message before the selection dialog is asked for, which the empty linkScript.asked
    // shows.
    plc.SetModel(218);
    frame.WriteToPlc();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62733)}));
    EXPECT_TRUE(linkScript.asked.empty());
    // Another model line without the parameters: nothing is read.
    plc.SetModel(1);
    // The log is emptied so that the check for kFnReadSystem at the end counts only requests sent
    // by the read below.
    plc.ClearLog();
    script.messages.clear();
    linkScript.readSelection = [](CReadSelectDlg& dialog) {
        // Everything is ticked except the parameters, the one choice that leaves the project's
        // model different from the PLC's.
        Tick(dialog, [](int32_t item) { return item != kItemParameters; });
        return true;
    };
    frame.m_nCurProgram = -1;
    EXPECT_EQ(frame.ReadFromPlc(), 0);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62733)}));
    EXPECT_TRUE(Requests(kFnReadSystem).empty());
}

TEST_F(ReadWriteTest, JqxProjectsAlwaysWriteProgramsAndParameters) {
    CQY700Doc& doc = Project(true);
    script.answers = {PromptAnswer::Yes};
    // Ticking only the comments leaves a JQX project with no program to write. The dialog answers
    // with one message and the program flag stays 0.
    linkScript.writeSelection = OnlyPart(kItemComments);
    frame.WriteToPlc();
    EXPECT_EQ(doc.m_bWritePrograms, 0);  // the dialog refused the empty program choice
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62767)}));
    script.messages.clear();
    linkScript.writeSelection = OnlyPart(kItemProgram);
    script.answers = {PromptAnswer::Yes};
    frame.WriteToPlc();
    // Only the program part was ticked, yet the parameter flag is 1: a JQX write adds the
    // parameters itself. The file register flag stays 0, so the addition does not extend to every
    // part.
    EXPECT_EQ(doc.m_bWriteParameters, 1);
    EXPECT_EQ(doc.m_bWriteFileRegisters, 0);
    EXPECT_FALSE(Requests(kFnWriteProgram).empty());
    EXPECT_EQ(script.messages.back(), Text(61689));
}

TEST_F(ReadWriteTest, ParametersOnlyOnAProtectedProjectSendThePassword) {
    Project();
    frame.m_nProjectPasswordState = 2;
    frame.m_strProjectPassword = "0000abcd";
    frame.m_nProjectPasswordLevel = 1;
    // No answers are scripted for this write because it must not ask anything: no program is
    // chosen, so there is nothing to compile.
    linkScript.writeSelection = OnlyPart(kItemParameters);
    frame.WriteToPlc();
    EXPECT_TRUE(script.questions.empty());  // no compile question
    EXPECT_TRUE(Requests(kFnWriteProgram).empty());
    EXPECT_EQ(Requests(kFnCommand).size(), 2u);  // the run state, the password
    EXPECT_TRUE(plc.HasPassword());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61689)}));
}

TEST_F(ReadWriteTest, AReadWithoutAProjectReadsEverythingIntoANewOne) {
    CQY700Doc& doc = Project();
    // WriteProgramToPlc is called directly here, so no selection dialog fills m_programsToWrite.
    // The test has to set the list itself before the call.
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1);
    // With no current document the read has to make one. The checks below therefore look at
    // frame.m_pDoc and not at doc, which still holds the program that was written.
    frame.m_pDoc = nullptr;
    linkScript.readSelection = [](CReadSelectDlg& dialog) {
        Tick(dialog, [](int32_t item) { return item == kItemProgram; });
        return true;
    };
    EXPECT_EQ(frame.ReadFromPlc(), 1);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61542)}));
    ASSERT_NE(frame.m_pDoc, nullptr);
    ASSERT_EQ(frame.m_pDoc->m_programs.size(), 1u);
    EXPECT_EQ(Statements(*frame.m_pDoc->m_programs[0].pUnit), (std::vector<std::string>{"LD X000", "OUT Y000", "END"}));
    EXPECT_EQ(frame.m_bModified, 1);
    // This document was made by the read command and not by the test through NewDocument, so the
    // test closes it through the frame.
    frame.CloseProject();
}

TEST_F(ReadWriteTest, AnSfcProgramWrittenComesBackAsSfcFromTheRead) {
    CQY700Doc& doc = Project();
    const std::vector<std::string> lines = sfccorpus::Corpus()[2].lines;
    // The unit is replaced under a program that is already selected. ReselectProgram must follow
    // before the conversion, which works on the current program.
    doc.m_programs[0].pUnit = IlUnit(lines);
    doc.ReselectProgram(0);
    ASSERT_EQ(doc.ConvertIlToSfc(), 1);
    // Compile everything first: yes.
    script.answers = {PromptAnswer::Yes};
    linkScript.writeSelection = OnlyPart(kItemProgram);
    frame.WriteToPlc();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61689)}));
    EXPECT_EQ(Requests(kFnWriteProgram).size(), 1u);

    script.messages.clear();
    frame.m_pDoc = nullptr;
    linkScript.readSelection = [](CReadSelectDlg& dialog) {
        Tick(dialog, [](int32_t item) { return item == kItemProgram; });
        return true;
    };
    EXPECT_EQ(frame.ReadFromPlc(), 1);
    ASSERT_NE(frame.m_pDoc, nullptr);
    ASSERT_EQ(frame.m_pDoc->m_programs.size(), 1u);
    ASSERT_EQ(frame.m_pDoc->m_programs[0].nType, kProgramSfc);
    auto& sfc = dynamic_cast<CSfcProgram&>(*frame.m_pDoc->m_programs[0].pUnit);
    // The statements of an SFC program are compared after a compile, so the check covers the chart
    // that was rebuilt from the read and not just text carried along with it.
    ASSERT_EQ(sfc.Compile(), 1);
    EXPECT_EQ(Statements(sfc), lines);
    frame.CloseProject();
}

TEST_F(ReadWriteTest, AFailedReadLeavesTheProjectWhole) {
    CQY700Doc& doc = Project();
    // The dialog is accepted with the ticks it starts with.
    linkScript.readSelection = [](CReadSelectDlg&) { return true; };
    // The PLC has to announce one block with its header, or the read would have no program to ask
    // for and would never reach the kFnReadProgram request that the fault leaves unanswered.
    plc.SetWord(kWordBlockCount, 1);
    plc.SetWord(kWordBlockHeaders, 0x0000);
    plc.SetWord(kWordBlockHeaders + 1, 0x0300);
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kFnReadProgram);
    frame.m_nCurProgram = -1;
    EXPECT_EQ(frame.ReadFromPlc(), 0);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrTimeout)}));
    EXPECT_FALSE(progress.shown);
    // The program from before the read must still be there under its name: a read that fails half
    // way may not empty or replace the list.
    ASSERT_EQ(doc.m_programs.size(), 1u);
    EXPECT_EQ(doc.m_programs[0].strName, "main");
}

TEST_F(ReadWriteTest, SelectionTreesPassTicksDownAndFindTheirPartsByText) {
    CQY700Doc& doc = Project();
    AddProgram(doc, "second", IlUnit({"END"}));
    // The blocks must be in the frame before the dialog is built, since the check below looks at
    // the first child of the device block item.
    frame.m_deviceBlocks.resize(2);
    CWriteSelectDlg write(frame);
    write.OnInitDialog();
    // Items are found by their text in Big5, so the UTF-8 literal is converted before the lookup.
    // An unconverted literal would have other bytes and match nothing.
    TreeItem* program = write.FindItem(platform::Utf8ToBig5("程式"));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->children.size(), 2u);
    EXPECT_EQ(program->page, platform::CodePage::Big5);
    // Clearing the program item clears its programs; the blocks start clear.
    write.m_tree.SetCheck(program, false);
    write.OnItemClicked(program);
    EXPECT_FALSE(program->children[1]->bChecked);
    TreeItem* blocks = write.FindItem(platform::Utf8ToBig5("系統元件規劃"));
    EXPECT_FALSE(blocks->children[0]->bChecked);
    // Only the second program is ticked again, with no click on its parent. OnOK must go by the
    // ticks of the children: of two programs, one lands in m_programsToWrite.
    write.m_tree.SetCheck(program->children[1].get(), true);
    ASSERT_TRUE(write.OnOK());
    ASSERT_EQ(doc.m_programsToWrite.size(), 1u);
    EXPECT_EQ(doc.m_programsToWrite[0].strName, "second");
    EXPECT_EQ(doc.m_bWriteDeviceMemory, 0);

    // The project item ticks everything; nothing ticked is refused.
    CReadSelectDlg read(frame);
    read.OnInitDialog();
    Tick(read, [](int32_t) { return false; });
    EXPECT_FALSE(read.OnOK());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62713)}));
    // Ticking the root and passing the click to OnItemClicked undoes the clearing above, so the
    // same dialog that was just refused is now accepted.
    read.m_tree.SetCheck(read.Root(), true);
    read.OnItemClicked(read.Root());
    EXPECT_TRUE(read.OnOK());
    EXPECT_EQ(frame.m_bReadDeviceMemory, 1);
    frame.m_deviceBlocks.clear();
}

} // namespace
