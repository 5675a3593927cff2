/*
 * Checks the completion of instruction mnemonics at three depths: the matcher alone, the widget
 * version attached to a combo box or a line edit, and the two instruction dialogs that offer it.
 * The matcher is driven by calls, the widgets by simulated keys. Some keys go to the line edit and
 * others to the view of the open list, because an open popup takes the keyboard; both ways must
 * end in the typed text.
 */
#include "FrameFixture.h"
#include "WindowShots.h"

#include "app/ui/AutoComplete.h"
#include "il/ui/IlInstrDlg.h"
#include "ladder/LadderInputModel.h"
#include "ladder/ui/LadderInputDlg.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Texts = std::vector<std::string>;

// Records instead of showing. A text that leads to no ShowMatches call leaves both fields as they
// were, which is how a test sees that nothing was offered.
class RecordingMatcher : public CAutoCompleteMatcher {
public:
    void ShowMatches(const std::string& typed, const Texts& matches) override {
        shown.push_back(typed);
        last = matches;
    }
    Texts shown;
    Texts last;
};

TEST(AutoCompleteMatcher, OffersTheMnemonicsThatBeginWithTheTextInTableOrder) {
    RecordingMatcher matcher;
    matcher.m_nKind = CAutoCompleteMatcher::kComboBox;
    matcher.AddInstructionMnemonics();
    ASSERT_EQ(matcher.m_candidates.size(), 362u);
    matcher.OnTextChanged("ld");
    // Table order, not alphabetical: LD<= stands before LD<, and LD>= comes last.
    EXPECT_EQ(matcher.last, (Texts{"LD", "LDI", "LDP", "LDF", "LD=", "LD<>", "LD>", "LD<=", "LD<", "LD>="}));
    matcher.OnTextChanged("ldp");
    EXPECT_EQ(matcher.last, (Texts{"LDP"}));
    // An emptied text shows nothing and is remembered.
    matcher.OnTextChanged("");
    EXPECT_EQ(matcher.shown, (Texts{"ld", "ldp"}));
    EXPECT_EQ(matcher.m_strPrevious, "");
    // An edit takes the first match only.
    matcher.m_nKind = CAutoCompleteMatcher::kEdit;
    matcher.OnTextChanged("ld");
    EXPECT_EQ(matcher.last, (Texts{"LD"}));
}

TEST(AutoCompleteMatcher, UpperCasingStepsOverTrailBytes) {
    RecordingMatcher matcher;
    // A candidate with a trail byte 0x61 ('a'); typed as it stands it
    // matches, since the trail byte is not upper-cased.
    matcher.m_candidates = {"\xB0\x61X", "\xB0\x41X"};
    // After the lead byte 0xB0 the 0x61 is skipped and only the x becomes X, which gives the first
    // candidate. Upper-casing 0x61 to 0x41 would match the second one.
    matcher.OnTextChanged("\xB0\x61x");
    EXPECT_EQ(matcher.last, (Texts{"\xB0\x61X"}));
    // The previous text is now the typed one. A shorter beginning of it answers true, a longer
    // text false.
    EXPECT_TRUE(matcher.ExtendsPrevious("\xB0"));
    EXPECT_FALSE(matcher.ExtendsPrevious("\xB0\x61xy"));
}

class AutoCompleteWindow : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        other = new QComboBox(&window);
        other->setEditable(true);
        layout->addWidget(combo);
        layout->addWidget(other);
        completion.Init(combo);
        completion.AddInstructionMnemonics();
        window.show();
        window.activateWindow();
        // setFocus takes effect only in an active window, so the wait comes before it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->lineEdit()->setFocus();
    }
    void TearDown() override { combo->hidePopup(); }

    QStringList Items(QComboBox* box) const {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
        }
        return items;
    }

    QWidget window;
    QComboBox* combo = nullptr;
    QComboBox* other = nullptr;
    // Declared last, so it is destroyed before the window and the combo boxes it works on.
    CAutoComplete completion;
};

TEST_F(AutoCompleteWindow, TypingDropsTheListDownAndKeepsTheTypedText) {
    QTest::keyClicks(combo->lineEdit(), "ld");
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(Items(combo), (QStringList{"LD", "LDI", "LDP", "LDF", "LD=", "LD<>", "LD>", "LD<=", "LD<", "LD>="}));
    EXPECT_EQ(combo->currentText(), "ld");
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 2);
    window.grab().save(QStringLiteral("/tmp/vantor-shots/auto-complete.png"));

    // Typing on while the list is down goes into the field.
    QTest::keyClicks(combo->view(), "p");
    EXPECT_EQ(combo->currentText(), "ldp");
    EXPECT_EQ(Items(combo), (QStringList{"LDP"}));

    // Emptied: the list stays as it was.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(Items(combo), (QStringList{"LDP"}));
    EXPECT_EQ(completion.m_strPrevious, "");
}

TEST_F(AutoCompleteWindow, NoMatchClosesTheListAndPutsTheCaretBack) {
    QTest::keyClicks(combo->lineEdit(), "m");
    EXPECT_TRUE(combo->view()->isVisible());
    // The list is down, so the Q goes to its view; mQ begins no mnemonic, and the list closes.
    QTest::keyClicks(combo->view(), "Q");
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(combo->currentText(), "mQ");
    QTest::keyClicks(combo->lineEdit(), "Q");
    EXPECT_EQ(combo->currentText(), "mQQ");
    EXPECT_EQ(combo->count(), 0);
    // Typed in the middle, the caret stays after the typed character.
    combo->lineEdit()->setCursorPosition(1);
    // Z goes in after the m, so the caret belongs at 2 and not at the end, 4.
    QTest::keyClicks(combo->lineEdit(), "Z");
    EXPECT_EQ(combo->currentText(), "mZQQ");
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 2);
}

// Init was called for combo alone, so typing in other must fill neither list.
TEST_F(AutoCompleteWindow, AnotherControlsChangePassesThrough) {
    other->lineEdit()->setFocus();
    QTest::keyClicks(other->lineEdit(), "ld");
    EXPECT_EQ(other->count(), 0);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(completion.m_strPrevious, "");
    // A text set by the program is no typing either.
    combo->setEditText(QStringLiteral("mov"));
    EXPECT_EQ(combo->count(), 0);
}

TEST(AutoCompleteEdit, AnEditGetsTheRestOfItsFirstMatchWhileTypingForward) {
    QLineEdit edit;
    CAutoComplete completion;
    completion.Init(&edit);
    completion.AddInstructionMnemonics();
    QTest::keyClicks(&edit, "mo");
    // The first match MOV adds only its missing V, in the table's case and selected, so that the
    // next key replaces it.
    EXPECT_EQ(edit.text(), "moV");
    EXPECT_EQ(edit.selectedText(), "V");
    // Backspace deletes the selected V, and the same completion must not come back at once.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "mo");
    // A plain widget takes no completion.
    QWidget plain;
    CAutoComplete none;
    none.Init(&plain);
    EXPECT_EQ(none.m_nKind, CAutoCompleteMatcher::kNone);
}

// The two instruction dialogs as the editors run them: the statement field
// as OK took it (empty while the dialog stays open).
class InstructionDialog {
public:
    explicit InstructionDialog(bool ladder) {
        if (ladder) {
            m_ladder = std::make_unique<CLadderInputDlg>(m_ladderModel);
            m_dialog = m_ladder.get();
            m_combo = m_ladder->StatementCombo();
        } else {
            m_il = std::make_unique<CIlInstrDlg>(m_ilModel);
            m_dialog = m_il.get();
            m_combo = m_il->StatementCombo();
        }
        // show is used because exec would block the test in an event loop of its own.
        m_dialog->show();
        QApplication::processEvents();
    }
    ~InstructionDialog() { m_combo->hidePopup(); }

    QComboBox* Combo() const { return m_combo; }
    bool Accepted() const { return m_dialog->result() == QDialog::Accepted; }
    // The ladder pointer tells which model to read, as only one of the two dialogs is made.
    std::string Entered() const {
        return !Accepted() ? std::string() : m_ladder ? m_ladderModel.m_strStatement : m_ilModel.m_strStatement;
    }
    QDialog* Window() const { return m_dialog; }

private:
    // The models stand before the dialogs that are built on them, so they are destroyed after
    // them.
    CIlInstrDlgModel m_ilModel;
    CLadderInputModel m_ladderModel;
    std::unique_ptr<CIlInstrDlg> m_il;
    std::unique_ptr<CLadderInputDlg> m_ladder;
    QDialog* m_dialog = nullptr;
    QComboBox* m_combo = nullptr;
};

using InstructionDialogKeys = FrameTest;

TEST_F(InstructionDialogKeys, EnterEntersTheTypedStatementWhileTheListIsOpen) {
    for (const bool ladder : {false, true}) {
        for (const char* typed : {"mps", "mpp", "end"}) {
            SCOPED_TRACE(std::string(ladder ? "ladder " : "instruction list ") + typed);
            InstructionDialog dialog(ladder);
            QTest::keyClicks(dialog.Combo()->lineEdit(), typed);
            ASSERT_TRUE(dialog.Combo()->view()->isVisible()) << "the list offers the mnemonic";
            // Of the three texts only mps passes: mpp ends in p, and end has n second.
            if (ladder && typed[1] == 'p' && typed[2] == 's') {
                dialog.Window()->grab().save(QString::fromStdString(ShotPath("ladder-input-mps.png")));
            }
            QTest::keyClick(dialog.Combo()->view(), Qt::Key_Return);
            EXPECT_TRUE(dialog.Accepted());
            // The statement is the text as typed, in lower case; the offered mnemonic is not
            // taken, since no entry was picked.
            EXPECT_EQ(dialog.Entered(), typed);
        }
    }
}

TEST_F(InstructionDialogKeys, EnterOnAPickedEntryTakesItAndLeavesTheDialogOpen) {
    for (const bool ladder : {false, true}) {
        SCOPED_TRACE(ladder ? "ladder" : "instruction list");
        InstructionDialog dialog(ladder);
        QTest::keyClicks(dialog.Combo()->lineEdit(), "mo");
        // Down picks the entry, and that is what makes the next Return take it rather than press
        // OK.
        QTest::keyClick(dialog.Combo()->view(), Qt::Key_Down);
        QTest::keyClick(dialog.Combo()->view(), Qt::Key_Return);
        EXPECT_FALSE(dialog.Accepted());
        EXPECT_FALSE(dialog.Combo()->view()->isVisible());
        EXPECT_EQ(dialog.Combo()->currentText(), "MOV");
        EXPECT_EQ(dialog.Combo()->lineEdit()->cursorPosition(), 3);
        // Typed on to a statement no mnemonic begins with: Enter presses OK.
        QTest::keyClicks(dialog.Combo()->lineEdit(), " k1 d0");
        QTest::keyClick(dialog.Combo()->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog.Accepted());
        EXPECT_EQ(dialog.Entered(), "MOV k1 d0");
    }
}

} // namespace
