// The link's windows on screen, offscreen: the connection dialog with its
// format search under a real timer, the clock dialog reading the PLC, the
// modem dialog dialling, and the PLC menu of the running frame.

#include "FrameFixture.h"

#include "app/LinkSettings.h"
#include "link/ConnectDialog.h"
#include "link/ModemDialog.h"
#include "link/PlcDocumentDialog.h"
#include "link/TransferSelection.h"
#include "link/RtcDialog.h"
#include "app/ui/CJTreeCtrl.h"
#include "app/ui/ListCtrls.h"
#include "il/ui/AppInstrListDlg.h"
#include "link/ui/LinkDialogs.h"
#include "ModalAnswers.h"
#include "tests/support/FakePlc.h"
#include "tests/support/RecordingSerialDevice.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <filesystem>

namespace {

// Where the screenshots go, to be looked at.
std::string ShotPath(const std::string& name) {
    // The folder is shared by the tests and may already be there, which create_directories
    // accepts.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantor-shots";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// Pumps events until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asks once more after the loop, so a condition met by the last pumped events still counts
    // when the time has run out.
    return condition();
}

// Runs the frame's link against a FakePlc: each serial device the frame makes is a recording one
// tied to `plc`. Some tests connect through the dialog; the others make the link, call InitComm
// and set m_bConnected themselves. The global link settings are saved, replaced by defaults and
// restored around each test.
class LinkWindowsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Captures `this` for `record` and `plc`, so TearDown takes the factory out again before
        // the fixture goes.
        frame->m_makeSerialDevice = [this] { return std::make_unique<RecordingSerialDevice>(record, &plc); };
        m_saved = g_linkSettings;
        g_linkSettings = LinkSettings{};
        plc.SetFormat({19200, 8, platform::Parity::None, 2});
    }
    void TearDown() override {
        // Dropped first, while `plc` is still alive, because the link's device was given a pointer
        // to it.
        frame->m_pLink.reset();
        frame->m_bConnected = 0;
        frame->m_makeSerialDevice = nullptr;
        g_linkSettings = m_saved;
        FrameTest::TearDown();
    }

    FakePlc plc;
    std::shared_ptr<RecordingSerialDevice::Record> record = std::make_shared<RecordingSerialDevice::Record>();
    LinkSettings m_saved;
};

TEST_F(LinkWindowsTest, ConnectionDialogSearchesUnderItsTimer) {
    // The PLC is set to even parity and one stop bit, unlike the format from SetUp, and the dialog
    // isn't told so; the format reported below has to be found by the search.
    plc.SetFormat({19200, 8, platform::Parity::Even, 1});
    g_linkSettings.nBaud = 0;
    CConnectDlg model(*frame);
    model.m_ports = {{plc.DevicePath(), "ttyUSB0 (pty)"}};
    model.OnInitDialog();
    // Short timeouts, so that the formats tried without a reply don't hold up the test.
    model.m_nReplyTimeoutMs = 500;
    model.m_nTrialTimeoutMs = 100;
    CConnectWindow window(model, frame);
    window.show();
    ASSERT_TRUE(window.grab().save(QString::fromStdString(ShotPath("connect-dialog.png"))));
    EXPECT_TRUE(window.ConnectButton()->isEnabled());
    EXPECT_FALSE(window.DisconnectButton()->isEnabled());
    // The found format is told, then the connection.
    script.answers.clear();
    window.ConnectButton()->click();
    // Checked straight after click(), with no events pumped in between, so search and connection
    // must both be over when the click returns.
    EXPECT_EQ(frame->m_bConnected, 1);
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[0], "当前波特率为19200,8位数据位,偶校验,1位停止位!");
    EXPECT_EQ(script.messages[1], "连接成功!");
    EXPECT_EQ(frame->GetStatusText(2).toStdString(), "连接状态:" + plc.DevicePath() + ",19200,8,E,1");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(LinkWindowsTest, ClockDialogShowsThePlcsClock) {
    frame->m_pLink = frame->MakeLink();
    ASSERT_TRUE(frame->m_pLink->InitComm(plc.DevicePath(), plc.Format(), 500, 2048, 2048));
    frame->m_bConnected = 1;
    // The registers run from the second upwards, with the year at offset 5. The window's boxes run
    // the other way, from the year to the second.
    const uint16_t clock[] = {42, 5, 17, 9, 3, 2024, 6};
    for (uint16_t k = 0; k < 7; ++k) {
        plc.SetRegister(static_cast<uint16_t>(kRegClock + k), clock[k]);
    }
    CRtcDlg model(*frame);
    model.OnInitDialog();
    CRtcWindow window(model, frame);
    window.show();
    // The timer reads the PLC again each second.
    plc.SetRegister(kRegClock, 43);
    // The register was changed after the window opened, so 43 can only come from a later reading.
    // Five seconds leave room for several of them.
    ASSERT_TRUE(WaitFor([&] { return model.m_time.nSecond == 43; }, 5000));
    QApplication::processEvents();
    const QList<QSpinBox*> fields = window.findChildren<QSpinBox*>();
    // Seven registers are set but only six boxes are shown. Box 0 holds the year 2024 and box 5
    // the second.
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[0]->value(), 2024);
    EXPECT_EQ(fields[5]->value(), 43);
    ASSERT_TRUE(window.grab().save(QString::fromStdString(ShotPath("clock-dialog.png"))));
}

TEST_F(LinkWindowsTest, ModemDialogDialsUnderItsTimers) {
    plc.SetModem(true);
    CModemDlg model(*frame, plc.DevicePath(), plc.Format());
    ASSERT_TRUE(model.OnInitDialog());
    CModemWindow window(model, frame);
    window.show();
    // Set in the model, not typed into the window, so it has to be there before the dial button is
    // pressed.
    model.m_strPhone = "5551234";
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // The button is found by its caption. If none matched, nothing would be dialled and the
        // wait below would fail.
        if (button->text() == "拨号") {
            button->click();
        }
    }
    ASSERT_TRUE(WaitFor([&] { return frame->m_bModemConnected != 0; }));
    EXPECT_EQ(model.m_nStatusId, 62867);
    ASSERT_TRUE(window.grab().save(QString::fromStdString(ShotPath("modem-dialog.png"))));
    // TearDown resets m_bConnected but not this flag, so the test clears it itself.
    frame->m_bModemConnected = 0;
}

TEST_F(LinkWindowsTest, SelectionAndDocumentDialogs) {
    NewProject();
    CWriteSelectDlg write(*frame);
    write.OnInitDialog();
    CTransferSelectWindow tree(
        write, [](CTransferSelectDlg& model) { return static_cast<CWriteSelectDlg&>(model).OnOK(); }, frame);
    tree.show();
    ASSERT_NE(tree.Tree()->WidgetItem(write.Root()), nullptr);
    EXPECT_EQ(tree.Tree()->WidgetItem(write.Root())->child(0)->text(0), "程式");
    ASSERT_TRUE(tree.grab().save(QString::fromStdString(ShotPath("write-select.png"))));

    // Filled before the dialog model is initialised, so that the list shows it.
    frame->m_pDoc->m_documentTable[0] = "abc";
    CPlcDocumentDlg documents(*frame, *frame->m_pDoc);
    documents.OnInitDialog();
    CPlcDocumentWindow window(documents, frame);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.List()->Core().GetText(0, 2), "abc");
    // Rows count from 0 and the labels from 1, so row 129 reads 130. The list core holds GBK
    // bytes, hence the conversion.
    EXPECT_EQ(window.List()->Core().GetText(129, 1), platform::Utf8ToGbk("文档130"));
    ASSERT_TRUE(window.grab().save(QString::fromStdString(ShotPath("documents.png"))));
}

TEST_F(LinkWindowsTest, ClosingTheDocumentsDialogByItsTitleBarKeepsTheEditsAsOkDoes) {
    NewProject();
    // Turns a standard button into a function that clicks it, so that the table can hold button
    // clicks and the title bar's close() alike.
    const auto press = [](QDialogButtonBox::StandardButton which) {
        return [which](CPlcDocumentWindow& window) {
            QTest::mouseClick(window.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
        };
    };
    const struct {
        const char* name;
        std::function<void(CPlcDocumentWindow&)> end;
        const char* kept;
    } endings[] = {
        {"OK", press(QDialogButtonBox::Ok), "pump"},
        {"title bar", [](CPlcDocumentWindow& window) { window.close(); }, "pump"},
        {"Cancel", press(QDialogButtonBox::Cancel), ""},
    };
    for (const auto& ending : endings) {
        // Cleared for each pass, so that the text kept by one ending can't be taken for the result
        // of the next.
        frame->m_pDoc->m_documentTable[0].clear();
        CPlcDocumentDlg documents(*frame, *frame->m_pDoc);
        documents.OnInitDialog();
        CPlcDocumentWindow window(documents, frame);
        window.show();
        QApplication::processEvents();
        // Typed into the content cell of the first document.
        CEditListCtrl* list = window.List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
        // One click must open the cell's editor; without it there would be nowhere to type.
        ASSERT_NE(list->CurrentEditor(), nullptr) << ending.name;
        QTest::keyClicks(list->CurrentEditor(), "pump");
        // The editor is still open here, as neither Enter nor a change of cell has closed it, so
        // the ending itself has to deal with the typed text.
        ending.end(window);
        EXPECT_FALSE(window.isVisible()) << ending.name;
        EXPECT_EQ(frame->m_pDoc->m_documentTable[0], ending.kept) << ending.name;
    }
}

TEST_F(LinkWindowsTest, TheModemHelpIsItsTextInAWindowOfItsOwn) {
    CModemDlg model(*frame, plc.DevicePath(), plc.Format());
    CModemWindow window(model, frame);
    window.show();
    ModalAnswers modals;
    // Set up before the help button is pressed, as the dialog is answered while that click is
    // still running.
    modals.Expect([](QWidget* modal) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(modal), nullptr);
        auto* help = qobject_cast<CModemHelpDlg*>(modal);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->Text()->text().startsWith("请先将调制解调器与电脑的串口连接"));
        // The label must not be given carriage returns along with its line breaks.
        EXPECT_FALSE(help->Text()->text().contains('\r'));
        EXPECT_TRUE(help->grab().save(QString::fromStdString(ShotPath("modem-help.png"))));
        QTest::mouseClick(help->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "帮助") {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    // Also fails if no button bore the caption, since the expected dialog then never came up.
    EXPECT_TRUE(modals.Done());
}

TEST_F(LinkWindowsTest, PlcMenuCommandsFollowTheLink) {
    NewProject();
    QAction* run = frame->GetAction(32762);
    QAction* connect = frame->GetAction(32763);
    QAction* password = frame->GetAction(32962);
    // Without a link only the connect command may be enabled; the states are refreshed here and
    // again once the link is up.
    frame->UpdateCommandUi();
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_FALSE(run->isEnabled());
    EXPECT_FALSE(password->isEnabled());
    frame->m_pLink = frame->MakeLink();
    ASSERT_TRUE(frame->m_pLink->InitComm(plc.DevicePath(), plc.Format(), 500, 2048, 2048));
    frame->m_bConnected = 1;
    frame->UpdateCommandUi();
    EXPECT_TRUE(run->isEnabled());
    EXPECT_TRUE(password->isEnabled());
    // Starts from the stopped state, so that the R read after the command shows a change.
    plc.SetRunState('S');
    run->trigger();
    EXPECT_EQ(plc.RunState(), 'R');
    EXPECT_EQ(frame->GetStatusText(3).toStdString(), "运行");
    // The PLC menu lists them.
    QStringList titles;
    for (QAction* menu : frame->menuBar()->actions()) {
        titles << menu->text();
    }
    EXPECT_TRUE(titles.contains("PLC(&P)"));
}

} // namespace

namespace {

TEST_F(LinkWindowsTest, SyncUpdateAndDumpAreInThePlcMenu) {
    NewProject();
    QAction* sync = frame->GetAction(32905);
    QAction* dump = frame->GetAction(33006);
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(dump, nullptr);
    EXPECT_TRUE(sync->isCheckable());
    // Switched on with no link, to show that refreshing the command states also ends the mode and
    // doesn't merely grey out its command.
    frame->m_pDoc->m_bSyncUpdate = 1;
    frame->UpdateCommandUi();
    EXPECT_FALSE(sync->isEnabled());
    EXPECT_FALSE(dump->isEnabled());
    EXPECT_EQ(frame->m_pDoc->m_bSyncUpdate, 0);  // no link: the mode ends
    frame->m_pLink = frame->MakeLink();
    ASSERT_TRUE(frame->m_pLink->InitComm(plc.DevicePath(), plc.Format(), 500, 2048, 2048));
    frame->m_bConnected = 1;
    frame->UpdateCommandUi();
    EXPECT_TRUE(dump->isEnabled());
    // Sync update is offered for a ladder program only. The check compares with the current type,
    // so it holds whichever kind of project NewProject opens.
    EXPECT_EQ(sync->isEnabled(), frame->CurrentProgramType() == kProgramLadder);
}

TEST_F(LinkWindowsTest, SwitchingSyncUpdateOnShowsTheApplicationInstructionsFirst) {
    CWindowLinkPrompts prompts(frame);
    ModalAnswers modals;
    // The first pass cancels the list and the second accepts it; each needs an expectation of its
    // own.
    for (const bool ok : {false, true}) {
        // `ok` is captured by value, so the answer keeps the choice of its own pass.
        modals.Expect([ok](QWidget* modal) {
            auto* list = qobject_cast<CAppInstrListDlg*>(modal);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->List()->topLevelItemCount(), 33);
            if (ok) {
                list->grab().save(QString::fromStdString(ShotPath("app-instruction-list.png")));
                list->accept();
            } else {
                list->reject();
            }
        });
        // The result must follow the way the list was closed: false after reject, true after
        // accept.
        EXPECT_EQ(prompts.ShowAppInstructionList(), ok);
        ASSERT_TRUE(modals.Done());
    }
}

} // namespace
