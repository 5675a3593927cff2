/*
 * The tests call the wizard's pages and dialog methods directly, with no view, and check enabled
 * controls, refusals and the rungs that result. The usual path is to fill the counter page, pass
 * OnNext, fill the instruction page and pass OnOK, after which Networks() is either compared as it
 * is or written into a small unit and turned into an instruction list. Tables of refused or
 * accepted input on the counter page build a fresh dialog for each case, so no value carries over.
 */
#include "tests/app/LingvarTexts.h"
#include "tests/ladder/LadderDiagram.h"
#include "wizards/HscWizard.h"
#include "wizards/WizardRungs.h"

#include "program/ResourceTexts.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

std::string Text(int32_t id) { return CResourceTexts::GetInstance()->LoadString(id); }

// The wizard as a user leaves it after Next and OK; both steps pass.
class HscWizardTest : public LingvarTextsTest {
protected:
    void SetUp() override
    {
        LingvarTextsTest::SetUp();
        wizard.OnInitDialog();
    }
    CHscCounterPage& counter() { return wizard.m_counterPage; }
    CHscInstrPage& instr() { return wizard.m_instrPage; }
    // The assertions leave only this function, not the test that called it, so a test goes on
    // after a refusal here. OnOK is not tried when OnNext was refused.
    void Finish()
    {
        const WizardStep next = wizard.OnNext();
        ASSERT_TRUE(next.done) << next.message << " at " << next.field;
        const WizardStep ok = wizard.OnOK();
        ASSERT_TRUE(ok.done) << ok.message << " at " << ok.field;
    }
    // The rungs written into a unit below two rows of its own, and its list.
    Texts WrittenList(int32_t* firstRow = nullptr, bool atLastRow = false)
    {
        auto unit = laddertest::MakeDiagram({"X010 (Y010)"});
        // The cursor decides where the networks go: row 0 puts them above the unit's own rung, the
        // last row below it.
        unit->m_nCursorRow = atLastRow ? unit->RungCount() - 1 : 0;
        EXPECT_TRUE(WriteWizardNetworks(*unit, nullptr, wizard.Networks()));
        // Despite its name, `firstRow` receives the kind of the cell at column 1 of the top rung,
        // which shows whether a new contact now stands there.
        if (firstRow != nullptr)
            *firstRow = unit->GetRung(0)->m_cells[1].m_nKind;
        EXPECT_EQ(unit->GenerateInstructionList(), 1) << unit->m_nErrorCode;
        return laddertest::LineTexts(*unit);
    }

    CHscWizardDlg wizard;
};

TEST_F(HscWizardTest, DefaultsWriteTheDirectionResetAndTheCoil)
{
    Finish();
    // The reset relay's number follows the counter's: C235 gives M8235, that is 8000 + 235. Both
    // rungs have the default condition, M0 with a plain contact.
    EXPECT_EQ(wizard.Networks(), (std::vector<WizardNetwork>{{"LD M0", {{{"RST", "M8235"}}}},
                                                             {"LD M0", {{{"OUT", "C235", "K0"}, true}}}}));
    // The rungs stand from the cursor row on, above what was there.
    int32_t firstKind = 0;
    EXPECT_EQ(WrittenList(&firstKind), (Texts{"LD M0", "RST M8235", "LD M0", "OUT C235 K0", "LD X010", "OUT Y010"}));
    EXPECT_EQ(firstKind, kCellOpenContact);
    // On the empty last row they go below what was there.
    EXPECT_EQ(WrittenList(nullptr, true), (Texts{"LD X010", "OUT Y010", "LD M0", "RST M8235", "LD M0", "OUT C235 K0"}));
}

TEST_F(HscWizardTest, EveryBoxCheckedWritesSevenRungsInOrder)
{
    // The kind has to be chosen before the text, because a change of kind puts the text back to
    // "0". The register then appears twice in the list: D200 is loaded by the DMOV rung and is the
    // set value of the OUT.
    counter().OnSetValueKindChange(kHscRegisterSetValue);
    counter().m_strSetValue = "200";
    counter().OnCheck(kHscInitCheck, true);
    counter().m_nInitValue = 1000;
    counter().OnCheck(kHscSetCheck, true);
    // A condition is contact kind, letter and number. {1, 0, 17} becomes LDI X017 and {2, 2, 100}
    // becomes LDP M100; kind 3, used further down, gives LDF.
    counter().m_dirSet = {1, 0, 17};
    counter().m_init = {2, 2, 100};
    for (int32_t line = 0; line < 3; ++line)
        instr().OnCheck(line, true);
    instr().m_lines[kHscDhscs].condition = {3, 0, 1};
    instr().OnValueChange(kHscDhscs, 0, "100");
    instr().OnOutNumberChange(kHscDhscs, 17);
    // Kind 8 is a group of M bits. The text is left at "0" and the digit count is raised to 2, so
    // the operand comes out as K2M0.
    instr().OnKindChange(kHscDhscr, 0, 8);
    instr().OnDigitsChange(kHscDhscr, 0, 2);
    // Letter first, then number: a change of letter sets the output number to 0, which would lose
    // a number entered earlier.
    instr().OnOutLetterChange(kHscDhscr, 1);
    instr().OnOutNumberChange(kHscDhscr, 10);
    instr().OnKindChange(kHscDhsz, 0, 2);
    instr().OnValueChange(kHscDhsz, 0, "10");
    instr().m_lines[kHscDhsz].values[0].nIndex = 9;  // Z0
    instr().OnValueChange(kHscDhsz, 1, "500");
    instr().OnOutLetterChange(kHscDhsz, 2);
    instr().OnOutNumberChange(kHscDhsz, 20);
    Finish();
    // The order is fixed: register load, direction reset, direction set, counter coil, then the
    // three compare lines. The unit's own rung follows as the last two instructions.
    EXPECT_EQ(WrittenList(), (Texts{"LDP M100", "DMOV K1000 D200", "LD M0", "RST M8235", "LDI X017", "SET M8235",
                                    "LD M0", "OUT C235 D200", "LDF X001", "DHSCS K100 C235 Y017", "LD X000",
                                    "DHSCR K2M0 C235 M10", "LD X000", "DHSZ D10Z0 K500 C235 S20", "LD X010",
                                    "OUT Y010"}));
}

TEST_F(HscWizardTest, TheLabelsFollowTheCounterAndTheMode)
{
    EXPECT_EQ(counter().Labels(), (std::array<std::string, 4>{Text(62785) + "X0", "", "", ""}));
    // The argument is a row in the list of the current mode, not a counter number. Mode 0 starts
    // at C235, so row 9 is C244; in mode 1, which starts at C246, row 3 is C249.
    counter().OnCounterChange(9);
    EXPECT_EQ(counter().CounterName(), "C244");
    EXPECT_EQ(counter().Labels(),
              (std::array<std::string, 4>{Text(62785) + "X0", Text(62786) + "X1", Text(62787) + "X4", ""}));
    counter().OnModeChange(1);
    EXPECT_EQ(counter().Counters(), (Texts{"C246", "C247", "C248", "C249"}));
    counter().OnCounterChange(3);
    EXPECT_EQ(counter().Labels(), (std::array<std::string, 4>{Text(62788) + "X0", Text(62789) + "X1",
                                                              Text(62786) + "X2", Text(62787) + "X5"}));
    counter().OnModeChange(2);
    EXPECT_EQ(counter().Counters(), (Texts{"C251", "C252", "C253", "C254"}));
    EXPECT_EQ(counter().Labels()[0], Text(62790) + "X0");
    // C250 and C255 take no inputs the page names.
    for (int32_t row : {15, 20})
        EXPECT_EQ(HscLabelTexts(row), (std::array<std::string, 4>{}));
    EXPECT_EQ(HscCountersOfMode(0).size(), 11u);
    EXPECT_EQ(HscCountersOfMode(0).back(), "C245");
}

TEST_F(HscWizardTest, DirectionBoxesFollowTheMode)
{
    // The direction-set box is unchecked by default, so clearing the reset box leaves mode 0 with
    // no direction at all. OnNext then refuses and the wizard stays on its first page.
    counter().OnCheck(kHscResetCheck, false);
    EXPECT_FALSE(counter().IsEnabled(kHscResetNumber));
    EXPECT_EQ(wizard.OnNext().message, kStrNoCountDirection);
    EXPECT_EQ(wizard.Page(), 0);

    // In the two-input modes the boxes are disabled and keep their state,
    // and their rungs are written all the same.
    counter().OnCheck(kHscResetCheck, true);
    counter().OnModeChange(1);
    for (int32_t control : {kHscResetCheck, kHscSetCheck, kHscResetNumber, kHscSetNumber, kHscResetKind})
        EXPECT_FALSE(counter().IsEnabled(control)) << control;
    EXPECT_TRUE(counter().m_bDirectionReset);
    // OnCheck works on the disabled box too: the reset box is cleared here and checked again
    // below, and its rung then appears in the networks.
    counter().OnCheck(kHscResetCheck, false);
    EXPECT_TRUE(wizard.OnNext().done) << "no direction is needed outside mode 0";
    // The wizard has to return to its first page, since Finish starts with OnNext.
    wizard.OnBack();
    counter().OnCheck(kHscResetCheck, true);
    Finish();
    // Changing the mode also selected the first counter of its list, C246, and the reset relay
    // moved with it to M8246.
    EXPECT_EQ(wizard.Networks().front(), (WizardNetwork{"LD M0", {{{"RST", "M8246"}}}}));

    // Mode 0 again enables each row by its box.
    counter().OnModeChange(0);
    EXPECT_TRUE(counter().IsEnabled(kHscResetNumber));
    EXPECT_FALSE(counter().IsEnabled(kHscSetNumber));
}

TEST_F(HscWizardTest, NextChecksEveryConditionInOrder)
{
    struct Case {
        // A pointer to member names the row to spoil, so one loop can put a bad condition into any
        // of the four rows while the others keep their defaults.
        WizardCondition CHscCounterPage::*row;
        WizardCondition value;
        int32_t message;
        int32_t focus;
    };
    // The X number 8 is refused because X numbers have octal digits only, and M numbers end at
    // 7679 here. The initialisation row is checked as well, although its box is unchecked in a
    // fresh dialog.
    const Case cases[] = {
        {&CHscCounterPage::m_drive, {0, 0, 8}, 62782, kHscDriveNumber},
        {&CHscCounterPage::m_init, {0, 2, 7680}, 62780, kHscInitNumber},
        {&CHscCounterPage::m_dirReset, {0, 4, 512}, 62780, kHscResetNumber},
        // Unchecked, the direction-set row is still checked.
        {&CHscCounterPage::m_dirSet, {0, 1, 400}, 62780, kHscSetNumber},
        // A number of 20 digits stops at the int range.
        {&CHscCounterPage::m_drive, {0, 2, *ParseIntegerField("99999999999999999999")}, 62782, kHscDriveNumber},
    };
    for (const Case& c : cases) {
        CHscWizardDlg fresh;
        fresh.OnInitDialog();
        fresh.m_counterPage.*c.row = c.value;
        const WizardStep refusal = fresh.OnNext();
        EXPECT_EQ(refusal.message, c.message) << c.value.number;
        EXPECT_EQ(refusal.field, c.focus) << c.value.number;
        EXPECT_EQ(fresh.Page(), 0);
    }
}

TEST_F(HscWizardTest, TheSetValueAndItsInitialisation)
{
    // Only the register kind offers the initialisation rung.
    EXPECT_FALSE(counter().IsEnabled(kHscInitCheck));
    // This text is there to be discarded: the change to the register kind below must replace it
    // with "0".
    counter().m_strSetValue = "123";
    counter().OnSetValueKindChange(kHscRegisterSetValue);
    EXPECT_EQ(counter().m_strSetValue, "0");
    EXPECT_TRUE(counter().IsEnabled(kHscInitCheck));
    EXPECT_FALSE(counter().IsEnabled(kHscInitValue));
    counter().OnCheck(kHscInitCheck, true);
    EXPECT_TRUE(counter().IsEnabled(kHscInitValue));
    // Leaving the register kind clears the initialisation box as well as disabling it, so that
    // rung cannot remain from an earlier choice.
    counter().OnSetValueKindChange(1);
    EXPECT_FALSE(counter().m_bInitRegister);
    EXPECT_FALSE(counter().IsEnabled(kHscInitCheck));
    EXPECT_FALSE(counter().IsEnabled(kHscInitNumber));

    struct Case {
        int32_t kind;
        const char* text;
        int32_t initValue;
        int32_t message;
        const char* kept;
    };
    // The string must outlive the table, which holds only a pointer to its characters.
    const std::string long99(99, '9');
    // Kinds 0, 1 and 2 put K, H and D before the text. The initial value may be 0 to 65535, and it
    // is checked for the register kind even though the initialisation box is unchecked.
    const Case cases[] = {
        {1, "1f", 0, 0, "H1F"},                       // lower case is upper-cased
        {0, "2147483647", 0, 0, "K2147483647"},
        {2, "7999", 65535, 0, "D7999"},
        {0, "99999999999999999999", 0, kStrSetValueWrong, ""},
        {0, " 5", 0, kStrSetValueWrong, ""},            // a blank splits the operand
        {0, long99.c_str(), 0, kStrSetValueWrong, ""},
        {2, "8512", 0, kStrSetValueWrong, ""},
        {0, "", 0, kStrSetValueWrong, ""},
        {2, "10", 65536, kStrIntegerRange, ""},
        {2, "10", -1, kStrIntegerRange, ""},
    };
    for (const Case& c : cases) {
        CHscWizardDlg fresh;
        fresh.OnInitDialog();
        // The kind goes first, since changing it would overwrite the case's text.
        fresh.m_counterPage.OnSetValueKindChange(c.kind);
        fresh.m_counterPage.m_strSetValue = c.text;
        fresh.m_counterPage.m_nInitValue = c.initValue;
        const WizardStep refusal = fresh.OnNext();
        EXPECT_EQ(refusal.message, c.message) << c.text;
        // An accepted case is judged by the operand the dialog built, a refused one by the control
        // that should get the focus.
        if (c.message == 0)
            EXPECT_EQ(fresh.m_strSetValue, c.kept);
        else
            EXPECT_EQ(refusal.field, c.message == kStrSetValueWrong ? kHscSetValueText : kHscInitValue) << c.text;
    }
}

TEST_F(HscWizardTest, SpinsStepTheirNumberByTheRowsLetter)
{
    // Spins step to the next valid number, not simply by one. X7 goes to X10 because the digits
    // are octal, and M7679 goes to M8000, over the gap between the two M ranges. At either end, 0
    // for letter 3 and 255 for letter 5, the number stays put.
    counter().m_drive = {0, 0, 7};
    counter().OnSpin(kHscDriveSpin, 1);
    EXPECT_EQ(counter().m_drive.number, 10);
    counter().m_dirReset.number = 7679;
    counter().OnSpin(kHscResetSpin, 1);
    EXPECT_EQ(counter().m_dirReset.number, 8000);
    counter().m_dirSet = {0, 3, 0};
    counter().OnSpin(kHscSetSpin, -1);
    EXPECT_EQ(counter().m_dirSet.number, 0);
    instr().m_lines[kHscDhsz].condition = {0, 5, 255};
    instr().OnSpin(kHscDhsz, 1);
    EXPECT_EQ(instr().m_lines[kHscDhsz].condition.number, 255);
}

TEST_F(HscWizardTest, CompareValueRules)
{
    const HscLineIds& ids = kHscLineIds[kHscDhscs];
    for (int32_t control : {ids.nKind, ids.nNumber, ids.values[0].nText, ids.nOutNumber})
        EXPECT_FALSE(instr().IsEnabled(control));
    instr().OnCheck(kHscDhscs, true);
    EXPECT_TRUE(instr().IsEnabled(ids.values[0].nText));
    // Checking the line is not enough for the digit count: the default kind is no bit group, so
    // that control stays disabled.
    EXPECT_FALSE(instr().IsEnabled(ids.values[0].nDigits));

    // A reference into the page, so each check below sees what the handlers have just changed.
    HscCompareValue& value = instr().m_lines[kHscDhscs].values[0];
    // A bit group takes digit count 1 and refuses 0.
    instr().OnValueChange(kHscDhscs, 0, "5");
    instr().OnKindChange(kHscDhscs, 0, 6);
    EXPECT_EQ(value.strText, "0");
    EXPECT_EQ(value.nDigits, 1);
    EXPECT_TRUE(instr().IsEnabled(ids.values[0].nDigits));
    EXPECT_EQ(HscCompareOperand(value), "K1X0");
    // A count of 0 is ignored and the earlier 1 stays.
    instr().OnDigitsChange(kHscDhscs, 0, 0);
    EXPECT_EQ(value.nDigits, 1);
    // Z takes no index.
    value.nIndex = 3;
    instr().OnKindChange(kHscDhscs, 0, kHscIndexKind);
    EXPECT_EQ(value.nIndex, 0);
    EXPECT_EQ(value.nDigits, 0);
    EXPECT_FALSE(instr().IsEnabled(ids.values[0].nIndex));
    EXPECT_FALSE(instr().IsEnabled(ids.values[0].nDigits));
    // Checking the line again must not enable the index of a Z operand: the line's box and the
    // operand's kind both decide.
    instr().OnCheck(kHscDhscs, false);
    instr().OnCheck(kHscDhscs, true);
    EXPECT_FALSE(instr().IsEnabled(ids.values[0].nIndex));
    instr().OnKindChange(kHscDhscs, 0, 0);
    EXPECT_TRUE(instr().IsEnabled(ids.values[0].nIndex));

    // Typed texts stay only while their probe is valid.
    const std::string long99(99, '1');
    struct Case {
        int32_t line, slot, kind;
        const char* text;
        bool kept;
    };
    // K takes a sign and H takes lower-case digits, which are kept as typed. D8000 is accepted and
    // D8512 is not. After a refusal the text reads "0".
    const Case cases[] = {
        {kHscDhscs, 0, 0, "100", true},  {kHscDhscs, 0, 0, "12A", false}, {kHscDhscs, 0, 1, "1ff", true},
        {kHscDhscs, 0, 2, "8000", true}, {kHscDhscs, 0, 2, "8512", false}, {kHscDhscr, 0, 0, "-5", true},
        {kHscDhscr, 0, 0, "1 2", false}, {kHscDhsz, 0, 2, "100", true},   {kHscDhsz, 1, 3, "600", false},
        {kHscDhsz, 1, 0, long99.c_str(), false},                           {kHscDhsz, 1, 0, "", false},
    };
    for (const Case& c : cases) {
        // The kind change puts the text back to "0", so an earlier case's text cannot be mistaken
        // for this one's.
        instr().OnKindChange(c.line, c.slot, c.kind);
        instr().OnValueChange(c.line, c.slot, c.text);
        EXPECT_EQ(instr().m_lines[static_cast<size_t>(c.line)].values[static_cast<size_t>(c.slot)].strText,
                  c.kept ? c.text : "0")
            << c.text;
    }
    // The zone's first value stands second in its probe, the second first.
    HscCompareValue probe{2, 0, "7", 0};
    // The probe is built without a page object: K0, C235 and Y0 are fixed fillers around the one
    // value under test, whatever counter is chosen.
    EXPECT_EQ(CHscInstrPage::ProbeStatement(kHscDhsz, 0, probe), "DHSZ K0 D7 C235 Y0");
    EXPECT_EQ(CHscInstrPage::ProbeStatement(kHscDhsz, 1, probe), "DHSZ D7 K0 C235 Y0");
    // A bit group is probed with K1, and the 3 held in the value does not show in the statement.
    EXPECT_EQ(CHscInstrPage::ProbeStatement(kHscDhscr, 0, {8, 3, "10", 0}), "DHSCR K1M10 C235 Y0");
}

TEST_F(HscWizardTest, OutputNumbersKeepToTheirLetter)
{
    struct Case {
        int32_t letter;
        int32_t before;
        int32_t typed;
        int32_t after;
    };
    // A number that is not octal is dropped for Y and the earlier one stays: 18 leaves 1, 81
    // leaves 7. A number past the end is cut to it instead, 377 for Y, 7679 for M and 4095 for S,
    // and a negative one becomes 0.
    const Case cases[] = {
        {0, 1, 18, 1},     {0, 1, 400, 377},   {0, 1, 17, 17},     {0, 1, -3, 0},
        {0, 7, 81, 7},     {1, 0, 9000, 7679}, {2, 0, 5000, 4095}, {1, 0, -1, 0},
        {0, 0, *ParseIntegerField("99999999999999999999"), 377},
    };
    for (const Case& c : cases) {
        instr().OnOutLetterChange(kHscDhscs, c.letter);
        instr().OnOutNumberChange(kHscDhscs, c.before);
        instr().OnOutNumberChange(kHscDhscs, c.typed);
        EXPECT_EQ(instr().m_lines[kHscDhscs].nOutNumber, c.after) << c.typed;
    }
    // The letter was already 0, yet the number falls from 377 to 0: choosing a letter resets it
    // even when nothing changes.
    instr().OnOutLetterChange(kHscDhscs, 0);
    EXPECT_EQ(instr().m_lines[kHscDhscs].nOutNumber, 0);
    instr().OnOutNumberChange(kHscDhscs, 17);
    EXPECT_EQ(instr().OutputOperand(kHscDhscs), "Y017");
}

TEST_F(HscWizardTest, OkChecksTheLineConditionsWhateverTheBoxes)
{
    ASSERT_TRUE(wizard.OnNext().done);
    // None of the instruction boxes is checked in this test. The DHSCR condition is corrected
    // before the DHSZ one is spoilt, so each refusal can have only one cause.
    instr().m_lines[kHscDhscr].condition = {0, 0, 9};
    WizardStep refusal = wizard.OnOK();
    EXPECT_EQ(refusal.message, 62780);
    EXPECT_EQ(refusal.field, kHscLineIds[kHscDhscr].nNumber);
    instr().m_lines[kHscDhscr].condition.number = 7;
    instr().m_lines[kHscDhsz].condition = {0, 2, 7680};
    EXPECT_EQ(wizard.OnOK().field, kHscLineIds[kHscDhsz].nNumber);
    instr().m_lines[kHscDhsz].condition.number = 0;
    EXPECT_TRUE(wizard.OnOK().done);
    // The condition text keeps the number as entered, X7; the three-digit form X007 appears only
    // in a unit's generated list.
    EXPECT_EQ(wizard.m_strDhscrCond, "LD X7");
}

}  // namespace
