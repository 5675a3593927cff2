// What a password hides, over every reader of a project's content: the
// editors, the lists and windows, find, copy, export, print, the PLC write
// and compare and the simulator. A project locked at open yields nothing
// to any of them, a locked program nothing of its own; the right password
// later shows everything again.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "../ladder/LadderDiagram.h"
#include "app/PrintPageSource.h"
#include "app/ui/CJTreeCtrl.h"
#include "app/ui/EditorFrame.h"
#include "document/FindRequests.h"
#include "document/ListFind.h"
#include "document/ProgramCompare.h"
#include "document/ProjectReports.h"
#include "document/UsedElementList.h"
#include "document/ui/ReportDialogs.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "ladder/LadderProgram.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "link/PlcDocumentDialog.h"
#include "link/PlcFrames.h"
#include "monitor/ValueTableDlgModel.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "tests/support/FakePlc.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingSleeper.h"
#include "tests/support/ScriptedLinkPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Command ids the readers ask about through Enabled(). A window whose command is disabled counts
// as yielding nothing, so its model is not even built then.
enum : int {
    kCmdProjectInfo = 32750,
    kCmdMemoryProgram = 32819,
    kCmdPLabelAlias = 33003,
    kCmdPlcDocuments = 32904,
    kCmdValueTable = 33005,
};

// One password serves for the project, for the instruction list and for the PLC compare's
// question. The failed opening in OpenLockedProject needs a different text.
constexpr const char* kPassword = "12345678";

// Puts the frame on scripted prompts, a fake PLC and a sleeper that does not wait, builds one
// project holding something for each reader, and offers those readers as a list. Both lock tests
// walk the same list, so a new reader added to Readers() is checked under the project lock and
// under the program lock.
class LockedProjectTest : public FrameTest {
protected:
    // The frame's own link prompts are kept before linkScript replaces them, since TearDown has to
    // put them back. The frame and the platform layer hold plain pointers to members of this
    // class, and those members are destroyed before the base class's.
    void SetUp() override {
        FrameTest::SetUp();
        m_pFrameLinkPrompts = frame->m_pLinkPrompts;
        frame->m_pLinkPrompts = &linkScript;
        plc.SetVersion(20);
        plc.SetRunState('S');
        // The PLC's pauses after a write pass at once.
        platform::SetProcessSleeper(&sleeper);
    }
    // Undoes the set-up while the members still live: the simulator stops, the link goes before
    // the fake PLC it talks to, and the borrowed prompt and sleeper pointers are taken back. The
    // base class's TearDown comes last because these steps still need the frame.
    void TearDown() override {
        // OnSimulate is a toggle, so calling it without this check would start a simulation
        // instead of ending one.
        if (frame->IsSimulating()) {
            frame->OnSimulate();
        }
        frame->m_pLink.reset();
        frame->m_bConnected = 0;
        frame->m_pLinkPrompts = m_pFrameLinkPrompts;
        frame->m_bModified = 0;
        platform::SetProcessSleeper(nullptr);
        FrameTest::TearDown();
    }

    // An instruction list and a ladder, a comment, an alias, a block of
    // values, a value-table row and a title, saved under a password and
    // opened again: with the project's, the wrong one is given; with the
    // instruction list's, it comes back locked and asks no more.
    enum class Lock { Project, Program };
    // Fills the project, locks it one way, saves and closes it, then opens it again and connects
    // the fake PLC. The content has to be complete before the password is set and the file saved,
    // because the readers later see what came back from the file.
    void OpenLockedProject(Lock lock) {
        NewProject(0);
        CQY700Doc& doc = *frame->m_pDoc;
        CPlcProgram& il = *doc.GetUnit(0);
        il.AppendLine(kIlLineComment, -1, "* start");
        il.AppendLine(kIlInstruction, 1, "LD X000");
        il.AppendLine(kIlInstruction, 1, "OUT Y000");
        AppendProgram("ladder", 1);
        // The ladder uses X001 and Y001, not the X000 of the instruction list. The find reader
        // depends on this: a search for X000 that starts in the ladder can end only in program 0.
        laddertest::PutDiagram(static_cast<CLadderProgram&>(*doc.GetUnit(1)), {"X001 (Y001)"});
        doc.EnsureCommentStore();
        doc.GetCommentStore()->SetComment("X000", "run");
        doc.m_aliases = {{0, "LOOP"}};
        doc.m_strTitle = "press line";
        doc.m_documentTable.assign(1, "pump");
        // The block carries four values, and the device-memory window reader returns that count,
        // 4, when the editor is given the block.
        frame->m_deviceBlocks.push_back({"block", kDeviceData, 0, 3, 0, 1, {1, 2, 3, 4}});
        ValueTableSlot slot;
        slot.page.AddRow("D0", 1, 1);
        frame->m_valueTables = {slot};
        if (lock == Lock::Project) {
            // Prompt answers are queued before the command that asks for them, since the command
            // takes its answer from the script while it runs.
            script.projectPasswordsSet.push_back(NewPasswordAnswer{kPassword, 0, 0});
            frame->OnSetProjectPassword();
        } else {
            // The password command works on the selected program, so the instruction list is
            // selected before it gets its password.
            frame->SelectProgram(0);
            script.passwords.push_back(kPassword);
            frame->OnSetProgramPassword();
        }
        path = PathOf("locked.rnx");
        SaveAs(path);
        frame->OnFileClose();

        if (lock == Lock::Project) {
            // With a project password the opening asks for it, and this wrong answer leaves the
            // project locked. In the program case nothing is queued here.
            script.passwords.push_back("87654321");
        }
        // A wrong password does not make the opening fail: it still returns 1, and the locks are
        // read from the frame afterwards.
        ASSERT_EQ(frame->OpenProject(path), 1);
        ASSERT_EQ(frame->IsProjectLocked(), lock == Lock::Project);
        ASSERT_EQ(frame->IsProgramLocked(0), true);
        // Program 1 has no password of its own, so it is locked only through the project. Program
        // 0 is locked in both cases.
        ASSERT_EQ(frame->IsProgramLocked(1), lock == Lock::Project);
        // Three wrong entries before: selecting the program asks no more.
        frame->m_pDoc->GetUnit(0)->m_nPasswordFailures = 3;
        plc.SetModel(static_cast<uint16_t>(frame->m_nModelCode));
        frame->m_pLink = frame->MakeLink();
        ASSERT_TRUE(frame->m_pLink->InitComm(plc.DevicePath(), plc.Format(), 500, CPlcLink::kBufferSize,
                                             CPlcLink::kBufferSize));
        // The link was made by hand rather than by the connect command, so the connected flag is
        // set by hand too.
        frame->m_bConnected = 1;
        // Accepts the write selection as the dialog offers it, changing nothing in it.
        linkScript.writeSelection = [](CWriteSelectDlg&) { return true; };
    }

    // The action's state is brought up to date first. Otherwise isEnabled() could still tell what
    // held before the last lock, selection or link change.
    bool Enabled(int command) {
        frame->UpdateCommandUi();
        return frame->GetAction(command)->isEnabled();
    }

    // The cells of the instruction-list view that show one of the texts.
    std::size_t IlCellsShowing(std::initializer_list<const char*> texts) {
        frame->SelectProgram(0);
        CBooleanView* view = CBooleanFrame::ViewOf(*frame);
        std::size_t cells = 0;
        for (int32_t row = 0; view != nullptr && row < view->RowCount(); ++row) {
            for (int32_t column = 0; column < kIlColumns; ++column) {
                for (const char* text : texts) {
                    // A cell adds one for each text it contains, so a cell holding two of them
                    // counts twice. With no view at all the loop does not run and the result is 0.
                    cells += view->CellText(row, column).find(text) != std::string::npos ? 1 : 0;
                }
            }
        }
        return cells;
    }

    // Prepares a print run and counts the texts drawn into a recording context. A run that Prepare
    // refuses gives 0 without drawing, and the comment flag is put back to 0 so that the next
    // print starts from the same state.
    std::size_t Printed(bool commentList) {
        frame->SelectProgram(0);
        CEditorFrame* editor = frame->GetEditorFrame(kEditorIl);
        frame->m_bPrintComments = commentList ? 1 : 0;
        CPrintRun run(*frame, editor != nullptr ? editor->GetProgramPageSource() : nullptr);
        CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice());
        // The listing asks whether to print; a locked program never gets there.
        const std::size_t texts = Answering(script.answers, {PromptAnswer::Yes}, [&] {
            if (!run.Prepare(false)) {
                return std::size_t{0};
            }
            run.PrintPages(dc, [] {});
            return dc.Texts().size();
        });
        frame->m_bPrintComments = 0;
        return texts;
    }

    // The answers a reader needs when it runs; the ones it did not ask go.
    template <typename Queue, typename Answer>
    std::size_t Answering(Queue& queue, std::initializer_list<Answer> answers, const std::function<std::size_t()>& read) {
        // Appends the answers, runs the reader and then empties the whole queue, including what
        // stood in it before. A locked reader asks nothing, and its unused answer would otherwise
        // reach the next reader that does ask.
        queue.insert(queue.end(), answers);
        const std::size_t yielded = read();
        queue.clear();
        return yielded;
    }

    // Each reader and how much it yields: lines, texts, values, hits,
    // pages, frames. `program` readers show the instruction list's content,
    // which its own password hides too.
    struct Reader {
        const char* name;
        bool program;
        std::function<std::size_t()> yield;
    };
    // The lambdas reach everything through this, so the vector outlives the call but not the
    // fixture. They look at the frame anew on each run, which lets a test use one list before and
    // after the password. The order counts: the PLC compare comes after the PLC write, whose
    // effect on the fake PLC it relies on.
    std::vector<Reader> Readers() {
    return {
        {"instruction-list editor", true, [&] { return IlCellsShowing({"X000", "Y000", "start"}); }},
        {"ladder editor", false,
         [&] {
             frame->SelectProgram(1);
             CLadderView* view = CLadderFrame::ViewOf(*frame);
             CRecordingDrawContext dc;
             view->SetClientSize(800, 600);
             view->OnDraw(dc);
             return static_cast<std::size_t>(dc.FindText("X001") != nullptr);
         }},
        {"used-element and comment window", false,
         [&] {
             CUsedElementListModel list(*frame);
             list.Open(*frame->m_pDoc);
             list.OnInitDialog();
             std::size_t shown = 0;
             for (int32_t row = 0; row < list.m_list.GetRowCount(); ++row) {
                 // Rows by themselves do not count, only filled cells of these two columns. A list
                 // that still names elements but shows blanks here yields 0.
                 for (int32_t column : {CUsedElementListModel::kColumnComment, CUsedElementListModel::kColumnNamed}) {
                     shown += list.m_list.GetText(row, column).empty() ? 0 : 1;
                 }
             }
             return shown;
         }},
        {"alias window", false,
         [&] { return Enabled(kCmdPLabelAlias) ? CPLabelAliasDlg(*frame).m_aliases.size() : 0; }},
        {"value-table window", false,
         [&] {
             if (!Enabled(kCmdValueTable)) {
                 return std::size_t{0};
             }
             CValueTableDlgModel table(*frame);
             const std::size_t rows = table.WorkingPage().m_rows.size();
             table.OnCancel();
             return rows;
         }},
        {"device-memory window", false,
         [&] {
             std::size_t values = 0;
             // The scripted editor notes how many values it was handed and returns false, so the
             // block is not taken over. If the double click opens no editor, the function never
             // runs and values stays 0.
             return Answering(script.blockEdits,
                              {std::function<bool(DeviceMemoryBlock&)>([&](DeviceMemoryBlock& block) {
                                  values = block.values.size();
                                  return false;
                              })},
                              [&] {
                                  frame->OnTreeDoubleClick(kTreeFirstBlock);
                                  return values;
                              });
         }},
        {"device-memory export", false,
         [&] {
             const std::string exported = PathOf("block.txt");
             SelectItem(kTreeFirstBlock);
             return Answering(script.savePaths, {std::optional<std::string>(exported)}, [&] {
                 frame->OnExportDeviceMemory();
                 return std::filesystem::exists(exported) ? std::filesystem::file_size(exported) : 0;
             });
         }},
        {"documents window", false,
         [&] {
             if (!Enabled(kCmdPlcDocuments)) {
                 return std::size_t{0};
             }
             CPlcDocumentDlg documents(*frame, *frame->m_pDoc);
             documents.OnInitDialog();
             // Counts the rows that equal the document's name exactly, so other rows in the list
             // do not make a locked project look readable.
             return static_cast<std::size_t>(std::ranges::count(documents.m_rows, std::string("pump")));
         }},
        {"project information", false,
         [&] { return Enabled(kCmdProjectInfo) ? CProjectInfoDlg(*frame).m_strTitle.size() : 0; }},
        {"memory program", true,
         [&] {
             if (!Enabled(kCmdMemoryProgram)) {
                 return 0;
             }
             CMemoryProgramModel memory;
             memory.Fill(*frame->m_pDoc);
             return memory.m_list.GetRowCount();
         }},
        {"find", true,
         [&] {
             // The search starts in program 1, where X000 does not occur. A hit selects program 0
             // and gives 1; without a hit the selection stays at 1 and the result is 0.
             frame->SelectProgram(1);
             frame->FindReceiver()->OnFindNext({kFindElementFromStart, "X000"});
             return static_cast<std::size_t>(frame->m_nCurProgram == 0);
         }},
        {"list find", true,
         [&] {
             CListFindDlgModel find;
             find.m_strFind = "X000";
             find.OnSearch(*frame);
             return find.m_hits.size();
         }},
        {"copy", true,
         [&] {
             // The clipboard belongs to the application and keeps its text between runs, so it is
             // emptied first. What it holds afterwards came from this copy.
             QApplication::clipboard()->clear();
             frame->SelectProgram(0);
             CBooleanView* view = CBooleanFrame::ViewOf(*frame);
             view->OnSelectAll();
             view->OnCopy();
             return static_cast<std::size_t>(QApplication::clipboard()->text().size());
         }},
        {"program print", true, [&] { return Printed(false); }},
        {"comment list print", false, [&] { return Printed(true); }},
        {"PLC write", true,
         [&] {
             // The log is emptied first, so the requests counted below belong to this attempt.
             // Answering's own result is not used here; the yield is the number of program-write
             // requests that reached the fake PLC.
             plc.ClearLog();
             Answering(script.answers, {PromptAnswer::Yes, PromptAnswer::Yes}, [&] {
                 frame->WriteToPlc();
                 return std::size_t{0};
             });
             return plc.Requests(kFnWriteProgram).size();
         }},
        {"PLC compare", false,
         [&] {
             plc.ClearLog();
             // The write gave the PLC the project's password.
             script.passwords.push_back(kPassword);
             // The PLC's log counts along with the project's lines, so a locked project yields 0
             // only if the compare refuses before it sends a single request. Answering empties the
             // answers queue alone, which is why the password is cleared separately below.
             const std::size_t lines = Answering(script.answers, {PromptAnswer::Yes}, [&] {
                 const std::optional<CCompareResultDlgModel> result = frame->RunProgramCompare();
                 return result ? result->m_projectLines.size() + plc.Log().size() : plc.Log().size();
             });
             script.passwords.clear();
             return lines;
         }},
        {"simulator", true,
         [&] {
             // When the simulator refuses to start, IsSimulating() stays false and OnSimulate is
             // not called a second time. A second call would ask for a start again and disturb the
             // count of refusal messages in the tests.
             frame->OnSimulate();
             const std::size_t lines = frame->IsSimulating() ? frame->m_sim.m_lines.size() : 0;
             if (frame->IsSimulating()) {
                 frame->OnSimulate();
             }
             return lines;
         }},
    };
    }

    ScriptedLinkPrompts linkScript;
    RecordingSleeper sleeper;
    FakePlc plc;
    std::string path;

private:
    // What the frame used before SetUp put linkScript in its place.
    ILinkPrompts* m_pFrameLinkPrompts = nullptr;
};

// Runs the readers twice in one session, first expecting 0 from each and then, after the right
// password, more than 0. The second round shows that the zeros came from the lock and not from a
// reader that finds nothing in this project.
TEST_F(LockedProjectTest, ALockedProjectYieldsNothingToAnyReaderUntilTheRightPassword) {
    OpenLockedProject(Lock::Project);
    const std::vector<Reader> readers = Readers();
    for (const Reader& reader : readers) {
        EXPECT_EQ(reader.yield(), 0u) << reader.name << " while the project is locked";
    }
    // The project print asks nothing before it refuses.
    frame->OnFilePrint();
    // The commands that need the hidden content, the prints among them,
    // said why they refused, and no reader touched the project.
    EXPECT_EQ(std::count(script.messages.begin(), script.messages.end(), "程序已加密!"), 6);
    // A locked project is refused before a question is put, so the prompts recorded no question,
    // and reading left the project unmodified.
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(frame->m_bModified, 0);
    frame->SelectProgram(0);
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("locked-project.png"))));

    // Both texts of the answer are the same password, so the project is unlocked and the later
    // compare can still answer with kPassword.
    script.projectPasswordsChanged.push_back(ChangedPasswordAnswer{kPassword, kPassword, 0, 0});
    frame->OnSetProjectPassword();
    ASSERT_EQ(frame->m_nProjectPasswordState, 2);
    EXPECT_EQ(frame->m_bEditEnabled, 1);
    for (const Reader& reader : readers) {
        EXPECT_GT(reader.yield(), 0u) << reader.name << " after the right password";
    }
    frame->SelectProgram(0);
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("unlocked-project.png"))));
}

TEST_F(LockedProjectTest, ALockedProgramYieldsNothingOfItsOwnUntilItsPassword) {
    OpenLockedProject(Lock::Program);
    const std::vector<Reader> readers = Readers();
    for (const Reader& reader : readers) {
        // A program lock has to hide the instruction list and nothing more: readers marked program
        // must give 0, and the others must still show the ladder, the comments, the tables and the
        // rest.
        if (reader.program) {
            EXPECT_EQ(reader.yield(), 0u) << reader.name << " while the program is locked";
        } else {
            EXPECT_GT(reader.yield(), 0u) << reader.name << " of the rest of the project";
        }
    }
    // The refusals of the locked program's own readers, its print among them.
    EXPECT_EQ(std::count(script.messages.begin(), script.messages.end(), "程序已加密!"), 3);

    // The readers above change the selection, so program 0 is selected again before its password
    // is given.
    frame->SelectProgram(0);
    script.programPasswords.push_back(ChangedPasswordAnswer{kPassword, kPassword, 0, 0});
    frame->OnSetProgramPassword();
    ASSERT_FALSE(frame->IsProgramLocked(0));
    for (const Reader& reader : readers) {
        EXPECT_GT(reader.yield(), 0u) << reader.name << " after the right password";
    }
}

// Clicks through tree items with real mouse events and compares the window title after each one.
// The comments entry comes twice, so it is also reached from a program.
TEST_F(LockedProjectTest, TheTitleKeepsTheFileNameWhateverIsClickedInTheTree) {
    OpenLockedProject(Lock::Project);
    frame->resize(1280, 800);
    frame->show();
    QApplication::processEvents();
    CCJTreeCtrl* tree = frame->GetProjectTreeCtrl();
    for (const int32_t data : std::vector<int32_t>{kTreeComments, kTreeParameters, kTreeFirstProgram + 1, kTreeComments}) {
        frame->UpdateCommandUi();
        // visualItemRect answers in viewport coordinates, so the click goes to the tree's
        // viewport. The frame was shown and its events processed first, because the item needs a
        // laid-out place.
        const QRect place = tree->visualItemRect(tree->WidgetItem(frame->GetProjectTree().FindItemByData(data)));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QApplication::processEvents();
        frame->UpdateCommandUi();
        EXPECT_EQ(CMainFrame::ShownTitle(*frame), "Vantor - [locked.rnx]") << data;
    }
    // A double click opens the list, which shows nothing of a locked project.
    {
        ModalAnswers modals;
        // The step is queued before the double click, since an open modal window keeps control in
        // its own event loop. Closing it from there lets the click return.
        modals.Expect([](QWidget* modal) { modal->close(); });
        const QRect place =
            tree->visualItemRect(tree->WidgetItem(frame->GetProjectTree().FindItemByData(kTreeComments)));
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QApplication::processEvents();
    }
    frame->UpdateCommandUi();
    EXPECT_EQ(CMainFrame::ShownTitle(*frame), "Vantor - [locked.rnx]");
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("locked-title.png"))));
}

// The password changes what the readers show, not how the lines are stored: the saved bytes
// contain OUT Y000 as typed. The file is read in binary mode so that the search sees those bytes
// unaltered.
TEST_F(LockedProjectTest, TheFileKeepsItsTextsAsTheyAre) {
    OpenLockedProject(Lock::Project);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("OUT Y000"), std::string::npos);
}

} // namespace
