// The communication wizards in the running frame: opened from Help >
// 指令向导, driven with real keys and clicks, their messages through the
// frame's prompts, their networks in the ladder unit as one undo step, and
// their commands enabled only where a wizard may write.

#include "LadderProjectFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "ladder/LadderProgram.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "tests/ladder/LadderDiagram.h"
#include "wizards/ui/WizardDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

using Lines = std::vector<std::string>;

// Each test opens a wizard by the command number of its menu entry and works on it inside the
// dialog's own modal loop, through small helpers that find widgets by page and number. Button
// "1209" goes on to the second page, "1208" goes back, "1" is OK and "2" is Cancel. What came of
// it is then read outside the dialog: the prompts in script.messages, the ladder's bytes and undo
// files, or the lines the ladder compiles to.
class WizardWindowTest : public LadderProjectTest {
protected:
    // The wizard opened from the menu bar's action, each step run on its window.
    void Open(int command, const std::function<void(CWizardDlg&)>& steps)
    {
        QAction* action = MenuEntry(frame->menuBar(), command);
        ASSERT_NE(action, nullptr) << command;
        // Brings the enabled state up to date before it is checked; triggering a disabled action
        // does nothing, and the steps would never run.
        frame->UpdateCommandUi();
        ASSERT_TRUE(action->isEnabled()) << command;
        ModalAnswers modals;
        bool ran = false;
        // Queued before the trigger, because trigger returns only after the dialog has closed. The
        // captured locals are therefore still alive when the steps run.
        modals.Expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<CWizardDlg*>(modal);
            // Stays false when no dialog came up or another kind did, so a test cannot pass with
            // its steps skipped.
            ran = dialog != nullptr;
            if (dialog != nullptr) {
                steps(*dialog);
            }
            // Whatever the steps left open is cancelled.
            if (modal->isVisible()) {
                // A failed ASSERT in the steps leaves only their lambda and the dialog stays open;
                // without the reject, trigger would not return and the test would hang.
                qobject_cast<QDialog*>(modal)->reject();
            }
        });
        action->trigger();
        EXPECT_TRUE(ran) << modals.messages.size();
    }

    template <typename Widget = QWidget>
    static Widget* Field(CWizardDlg& dialog, int32_t page, int32_t id)
    {
        // The page is part of the lookup because numbers recur: 1022 is one field on the first
        // page and another on the second. A widget of a different type than asked for also comes
        // back as null.
        auto* field = qobject_cast<Widget*>(dialog.PageView(page)->Field(id));
        EXPECT_NE(field, nullptr) << id;
        return field;
    }
    static QAbstractSpinBox* Number(CWizardDlg& dialog, int32_t page, int32_t id)
    {
        return Field<QAbstractSpinBox>(dialog, page, id);
    }
    static void Type(QWidget* field, const QString& text)
    {
        // Real keys go in instead of a call to setText, so validators and limits act as they do
        // for a user; setText would pass a line edit's validator by.
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        else if (auto* number = qobject_cast<QAbstractSpinBox*>(field))
            number->selectAll();
        // The old text is deleted on its own, so it is gone even when the first character typed is
        // refused.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    static void Click(CWizardDlg& dialog, const char* name)
    {
        // Buttons carry their number as object name. A failed ASSERT here leaves Click only, and
        // the calling steps go on.
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A click on a check box's box, which a wide row has at its left.
    static void Check(QAbstractButton* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    static QAbstractButton* Radio(CWizardDlg& dialog, int32_t page, int32_t id, int choice)
    {
        // Choices count from 0: id 1030 with choice 0 looks for "1030-0".
        auto* button = dialog.PageView(page)->findChild<QAbstractButton*>(QStringLiteral("%1-%2").arg(id).arg(choice));
        EXPECT_NE(button, nullptr) << id << "-" << choice;
        return button;
    }
    // A widget is visible only while its window is, so this is false after the dialog closes as
    // well.
    static bool OnSecondPage(CWizardDlg& dialog) { return dialog.PageView(kSecondPage)->isVisible(); }

    Lines Compiled()
    {
        unit->m_compiledNetworks.clear();
        // One range from the first rung to the last, both ends included, so the whole ladder is
        // compiled and not just what the wizard wrote.
        unit->m_compileRanges = {RowRange{0, unit->RungCount() - 1}};
        // EXPECT, not ASSERT: the function returns a value, and the lines of a failed compile
        // still help to read the failure.
        EXPECT_EQ(unit->Compile(), 1) << unit->GetErrorText();
        return laddertest::LineTexts(*unit);
    }

};

TEST_F(WizardWindowTest, RsFromTheMenuChecksStepsKeepsEntriesAndWritesOneUndoStep)
{
    const std::vector<uint8_t> before = view->ContentBytes();
    Open(32970, [&](CWizardDlg& dialog) {
        QAbstractSpinBox* enable = Number(dialog, kFirstPage, 1022);
        // X has no 8: the condition is refused, its number focused and selected.
        Type(enable, QStringLiteral("8"));
        Click(dialog, "1209");
        EXPECT_EQ(script.messages, Lines{"使能条件错误!"});
        EXPECT_FALSE(OnSecondPage(dialog));
        EXPECT_EQ(dialog.focusWidget(), enable);
        // The selection lives in the line edit inside the spin box, hence the findChild. With the
        // 8 selected, the next digit typed replaces it.
        EXPECT_EQ(enable->findChild<QLineEdit*>()->selectedText(), QStringLiteral("8"));
        // The spin steps X in octal.
        Type(enable, QStringLiteral("7"));
        // 7 and one more is 8, written 10 in octal; Key_Down then leads back to 7.
        QTest::keyClick(enable, Qt::Key_Up);
        EXPECT_EQ(enable->text(), QStringLiteral("10"));
        QTest::keyClick(enable, Qt::Key_Down);
        EXPECT_EQ(enable->text(), QStringLiteral("7"));
        // Enter on the first page neither advances nor closes.
        QTest::keyClick(enable, Qt::Key_Return);
        EXPECT_FALSE(OnSecondPage(dialog));
        EXPECT_TRUE(dialog.isVisible());
        Check(Field<QAbstractButton>(dialog, kFirstPage, 1189));
        dialog.grab().save(QString::fromStdString(ShotPath("wizard-rs-first-page.png")));
        Click(dialog, "1209");
        ASSERT_TRUE(OnSecondPage(dialog));
        // Not the 1022 of the first page, which still holds 7 and is checked after going back.
        Type(Number(dialog, kSecondPage, 1022), QStringLiteral("1"));
        Type(Number(dialog, kSecondPage, 1023), QStringLiteral("2"));
        // A register past 7999 and below 0 is shown at its end; a count past its radix too.
        Type(Field(dialog, kSecondPage, 1024), QStringLiteral("9000"));
        EXPECT_EQ(Field<QLineEdit>(dialog, kSecondPage, 1024)->text(), QStringLiteral("7999"));
        Type(Field(dialog, kSecondPage, 1026), QStringLiteral("-5"));
        EXPECT_EQ(Field<QLineEdit>(dialog, kSecondPage, 1026)->text(), QStringLiteral("0"));
        Type(Field(dialog, kSecondPage, 1025), QStringLiteral("300"));
        EXPECT_EQ(Field<QLineEdit>(dialog, kSecondPage, 1025)->text(), QStringLiteral("255"));
        // The characters follow their box; a character that is no hex digit is not taken.
        QLineEdit* start = Field<QLineEdit>(dialog, kSecondPage, 1093);
        EXPECT_FALSE(start->isEnabled());
        Check(Field<QAbstractButton>(dialog, kSecondPage, 1195));
        EXPECT_TRUE(start->isEnabled());
        Type(start, QStringLiteral("0G"));
        // Type emptied the field, the 0 was taken and the G dropped, which leaves "0".
        EXPECT_EQ(start->text(), QStringLiteral("0"));
        dialog.grab().save(QString::fromStdString(ShotPath("wizard-rs-second-page.png")));
        // Back and Next keep every entry.
        Click(dialog, "1208");
        EXPECT_FALSE(OnSecondPage(dialog));
        EXPECT_EQ(enable->text(), QStringLiteral("7"));
        EXPECT_TRUE(Field<QAbstractButton>(dialog, kFirstPage, 1189)->isChecked());
        // Changed on the way through, so the compiled lines must start with X000 and not with the
        // 7 entered earlier.
        Type(enable, QStringLiteral("0"));
        Click(dialog, "1209");
        EXPECT_EQ(Number(dialog, kSecondPage, 1022)->text(), QStringLiteral("1"));
        EXPECT_EQ(Field<QLineEdit>(dialog, kSecondPage, 1024)->text(), QStringLiteral("7999"));
        EXPECT_EQ(start->text(), QStringLiteral("0"));
        // Enter on the second page is OK.
        QTest::keyClick(Number(dialog, kSecondPage, 1023), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    // The entries can be followed into the lines: 0 on the first page gives LD X000, 1 and 2 on
    // the second give LD X001 and LD X002, and the limited values 7999, 255 and 0 give RS D7999
    // K255 D0.
    EXPECT_EQ(Compiled(), (Lines{"LD X000", "MOV H18F D8120", "MOV K5 D8129", "SET M8161", "MOV H0 D8124", "LD X001",
                                 "SET M8122", "LD X002", "RS D7999 K255 D0 K0 K0", "LD M8123", "RST M8123"}));
    // All the wizard's networks share a single undo file, so the one undo command below must bring
    // back the very bytes saved at the start.
    EXPECT_EQ(view->UndoFiles().size(), 1u);
    EXPECT_EQ(frame->m_bModified, 1);
    frame->RunCommand(57643);
    EXPECT_EQ(view->ContentBytes(), before);
}

TEST_F(WizardWindowTest, EscapeAndCancelWriteNothing)
{
    const std::vector<uint8_t> before = view->ContentBytes();
    Open(32971, [&](CWizardDlg& dialog) {
        QTest::keyClick(Number(dialog, kFirstPage, 1022), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Here the first page has already been accepted, so the cancel must also discard entries that
    // passed their check.
    Open(32973, [&](CWizardDlg& dialog) {
        Click(dialog, "1209");
        ASSERT_TRUE(OnSecondPage(dialog));
        Click(dialog, "2");
        EXPECT_FALSE(dialog.isVisible());
    });
    // One comparison covers both wizards, as neither may have changed anything since the copy was
    // taken.
    EXPECT_EQ(view->ContentBytes(), before);
    EXPECT_TRUE(view->UndoFiles().empty());
    EXPECT_EQ(frame->m_bModified, 0);
}

TEST_F(WizardWindowTest, DtlkSetsEightDataBitsShowsTheAreasAndChecksItsRanges)
{
    Open(32972, [&](CWizardDlg& dialog) {
        // Picks choice 0 of the data bits, which this wizard cannot use. It reports that, switches
        // to choice 1 by itself and still goes on to the second page.
        QTest::mouseClick(Radio(dialog, kFirstPage, 1030, 0), Qt::LeftButton);
        Click(dialog, "1209");
        EXPECT_EQ(script.messages, Lines{"此通讯需要8位数据位,已设为8位数据位!"});
        ASSERT_TRUE(OnSecondPage(dialog));
        EXPECT_TRUE(Radio(dialog, kFirstPage, 1030, 1)->isChecked());
        auto* relays = Field<QLabel>(dialog, kSecondPage, 1207);
        auto* registers = Field<QLabel>(dialog, kSecondPage, 1208);
        EXPECT_EQ(relays->text(), QStringLiteral("-"));
        EXPECT_EQ(registers->text(), QStringLiteral("D0~D3"));
        auto* station = Field<QComboBox>(dialog, kSecondPage, 1197);
        station->setFocus();
        // From the first entry, three presses reach index 3. With choice 2 of 1044 the areas then
        // span 64 relays (2192 to 2255) and 8 registers (30 to 37).
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(station, Qt::Key_Down);
        QTest::mouseClick(Radio(dialog, kSecondPage, 1044, 2), Qt::LeftButton);
        EXPECT_EQ(relays->text(), QStringLiteral("M2192~M2255"));
        EXPECT_EQ(registers->text(), QStringLiteral("D30~D37"));
        dialog.grab().save(QString::fromStdString(ShotPath("wizard-dtlk-station-page.png")));
        // A count outside its range is refused with the field focused.
        Type(Field(dialog, kSecondPage, 1141), QStringLiteral("16"));
        Click(dialog, "1");
        EXPECT_TRUE(dialog.isVisible());
        // Messages pile up over the whole dialog, so only the last one belongs to this click.
        EXPECT_EQ(script.messages.back(), "请输入一个介于 1 和 15 之间的整数。");
        EXPECT_EQ(dialog.focusWidget(), Field(dialog, kSecondPage, 1141));
        // Text that is no number gets a message of its own, apart from the one for a number out of
        // range.
        Type(Field(dialog, kSecondPage, 1141), QStringLiteral("abc"));
        Click(dialog, "1");
        EXPECT_EQ(script.messages.back(), "请键入一个整数。");
        Type(Field(dialog, kSecondPage, 1141), QStringLiteral("15"));
        // Twenty nines exceed even an unsigned 64-bit integer; the condition must be refused and
        // not wrap round to some valid number.
        Type(Number(dialog, kSecondPage, 1022), QStringLiteral("99999999999999999999"));
        Click(dialog, "1");
        EXPECT_EQ(script.messages.back(), "配置条件错误!");
        Type(Number(dialog, kSecondPage, 1022), QStringLiteral("1"));
        Click(dialog, "1");
        EXPECT_FALSE(dialog.isVisible());
    });
    const Lines lines = Compiled();
    // Only the opening lines are compared. K3 is the station chosen with the three presses above.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 6),
              (Lines{"LD X000", "MOV H8F D8120", "LD X001", "MOV K3 D8176", "LD X000", "DTLK K0"}));
}

TEST_F(WizardWindowTest, RmioShowsTheStationsAreasAndChecksItsRanges)
{
    Open(32973, [&](CWizardDlg& dialog) {
        Click(dialog, "1209");
        ASSERT_TRUE(OnSecondPage(dialog));
        auto* first = Field<QLabel>(dialog, kSecondPage, 1207);
        auto* second = Field<QLabel>(dialog, kSecondPage, 1208);
        auto* station = Field<QComboBox>(dialog, kSecondPage, 1197);
        const struct {
            Qt::Key key;
            int presses;
            const char* first;
            const char* second;
        } moves[] = {
            {Qt::Key_Down, 0, "-", "-"},
            {Qt::Key_Down, 2, "M4240~M4275", "M4624~M4647"},
            {Qt::Key_Down, 2, "M4320~M4355", "M4672~M4695"},
            {Qt::Key_Up, 3, "M4200~M4235", "M4600~M4623"},
            {Qt::Key_Up, 1, "-", "-"},
        };
        station->setFocus();
        // The presses add up from row to row: the list stands at 0, 2, 4, 1 and 0 again. Each
        // station moves the first area by 40 and the second by 24, so station 1 starts at M4200
        // and M4600, station 2 at M4240 and M4624, and station 4 at M4320 and M4672.
        for (const auto& move : moves) {
            for (int i = 0; i < move.presses; ++i)
                QTest::keyClick(station, move.key);
            EXPECT_EQ(first->text().toStdString(), move.first) << station->currentIndex();
            EXPECT_EQ(second->text().toStdString(), move.second) << station->currentIndex();
        }
        dialog.grab().save(QString::fromStdString(ShotPath("wizard-rmio-station-page.png")));
        // Each setting outside its range is refused with its field focused.
        const struct {
            int32_t field;
            const char* refused;
            const char* kept;
            const char* message;
        } ranges[] = {
            {1141, "5", "4", "请输入一个介于 1 和 4 之间的整数。"},
            {1142, "11", "3", "请输入一个介于 0 和 10 之间的整数。"},
            {1143, "4", "5", "请输入一个介于 5 和 255 之间的整数。"},
        };
        // Each refused value lies just outside its range: 5 above 4, 11 above 10, 4 below 5.
        for (const auto& range : ranges) {
            Type(Field(dialog, kSecondPage, range.field), QString::fromLatin1(range.refused));
            Click(dialog, "1");
            EXPECT_TRUE(dialog.isVisible()) << range.field;
            EXPECT_EQ(script.messages.back(), range.message);
            EXPECT_EQ(dialog.focusWidget(), Field(dialog, kSecondPage, range.field));
            // A valid value goes back in, so that the next row is refused for its own field and
            // not for this one.
            Type(Field(dialog, kSecondPage, range.field), QString::fromLatin1(range.kept));
        }
        Type(Number(dialog, kSecondPage, 1022), QStringLiteral("1"));
        Click(dialog, "1");
        EXPECT_FALSE(dialog.isVisible());
    });
    const Lines lines = Compiled();
    // The station list was left at 0, giving K0 in D8376; the kept values 4, 3 and 5 follow as K4,
    // K3 and K5.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 9),
              (Lines{"LD X000", "MOV H8F D8120", "LD X001", "MOV K0 D8376", "MOV K4 D8377", "MOV K3 D8379",
                     "MOV K5 D8380", "LD X000", "RMIO K0"}));
}

TEST_F(WizardWindowTest, MbusLimitsItsRegistersAndRefusesRtuWithSevenDataBits)
{
    const std::vector<uint8_t> before = view->ContentBytes();
    Open(32971, [&](CWizardDlg& dialog) {
        // The same choice of data bits as in the DTLK test, but this wizard lets it pass on the
        // first page and objects only when OK is clicked on the second.
        QTest::mouseClick(Radio(dialog, kFirstPage, 1030, 0), Qt::LeftButton);
        Click(dialog, "1209");
        ASSERT_TRUE(OnSecondPage(dialog));
        auto* send = Field<QLineEdit>(dialog, kSecondPage, 1024);
        Type(send, QStringLiteral("-5"));
        EXPECT_EQ(send->text(), QStringLiteral("0"));
        Type(send, QStringLiteral("8500"));
        EXPECT_EQ(send->text(), QStringLiteral("7999"));
        // A new letter starts the number again; a new radix the count.
        Type(Number(dialog, kSecondPage, 1022), QStringLiteral("5"));
        auto* letter = Field<QComboBox>(dialog, kSecondPage, 1182);
        letter->setFocus();
        QTest::keyClick(letter, Qt::Key_Down);
        EXPECT_EQ(letter->currentText(), QStringLiteral("Y"));
        // The 5 typed for the former letter is dropped, not carried over to Y.
        EXPECT_EQ(Number(dialog, kSecondPage, 1022)->text(), QStringLiteral("0"));
        Type(Field(dialog, kSecondPage, 1027), QStringLiteral("12"));
        auto* radix = Field<QComboBox>(dialog, kSecondPage, 1200);
        radix->setFocus();
        QTest::keyClick(radix, Qt::Key_Down);
        // The 12 is not converted to the new radix; the count starts again at 0.
        EXPECT_EQ(Field<QLineEdit>(dialog, kSecondPage, 1027)->text(), QStringLiteral("0"));
        // RTU needs eight data bits: the page stays.
        Click(dialog, "1");
        EXPECT_EQ(script.messages.back(), "RTU模式必须使用8位数据位!");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(OnSecondPage(dialog));
    });
    // The dialog was still open when the steps ended, so Open cancelled it. Neither the refused OK
    // nor that cancel may leave a trace.
    EXPECT_EQ(view->ContentBytes(), before);
    EXPECT_TRUE(view->UndoFiles().empty());
}

TEST_F(WizardWindowTest, WizardsRunOnlyWhereTheLadderMayBeWritten)
{
    const int commands[] = {32970, 32971, 32972, 32973, 32974, 32992};
    const auto enabled = [&](int command) {
        // The tests set the frame's flags directly, so the commands must be refreshed before their
        // state is read. An entry missing from the menu bar counts as not enabled.
        frame->UpdateCommandUi();
        QAction* action = MenuEntry(frame->menuBar(), command);
        return action != nullptr && action->isEnabled();
    };
    // Checked first with nothing in the way; otherwise the disabled results below would prove
    // nothing.
    for (int command : commands)
        EXPECT_TRUE(enabled(command)) << command;
    // Each entry sets one condition and takes it back, so the situations are tested one at a time.
    // "locked" works the other way round: switching it on clears m_bEditEnabled.
    const std::pair<const char*, std::function<void(bool)>> situations[] = {
        {"simulating", [&](bool on) { frame->m_bSimulating = on ? 1 : 0; }},
        {"locked", [&](bool on) { frame->m_bEditEnabled = on ? 0 : 1; }},
        {"JQX line", [&](bool on) { frame->m_bJQXModel = on ? 1 : 0; }},
    };
    for (const auto& [name, set] : situations) {
        set(true);
        // EXPECT lets the loop run on after a failure, so the condition is still taken back and
        // does not spoil the next situation.
        for (int command : commands)
            EXPECT_FALSE(enabled(command)) << name << " " << command;
        set(false);
    }
    frame->RunCommand(32827);
    // Makes sure the list editor really took over; if the ladder were still in front, the checks
    // below would test the wrong window.
    ASSERT_EQ(frame->m_nEditorKind, kEditorIl);
    for (int command : commands)
        EXPECT_FALSE(enabled(command)) << "list window " << command;
}

} // namespace
