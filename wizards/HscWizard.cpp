/*
 * Turns the settings of a high-speed counter dialog into ladder networks. The counter page picks a
 * counting mode, which decides the counters and input labels offered; the instruction page holds
 * three compare lines whose value texts are tried as instructions while being typed. OnInitDialog
 * comes first, since it fills the counter list and sets the enabled states. OnNext then checks the
 * first page and keeps its conditions, counter and set value as strings, and OnOK keeps the
 * conditions and operands of the compare lines. Networks joins those strings with the pages' check
 * boxes, so both steps must have succeeded before its rungs are complete.
 */
#include "wizards/HscWizard.h"

#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"
#include "program/ResourceTexts.h"

#include <algorithm>

namespace {

// Resource text ids of the input roles. HscLabelTexts reads id 0 as an unused place, so a role's
// id must not be 0.
constexpr int32_t kPulse = 62785, kReset = 62786, kStart = 62787, kUp = 62788, kDown = 62789, kPhaseA = 62790,
                  kPhaseB = 62791;

// The counters of the three modes and the label row of each one's first.
struct ModeCounters {
    int32_t nFirst;
    int32_t nCount;
    int32_t nFirstRow;
};
// Rows follow the counter numbers from C235, so a first row is the mode's first counter minus 235:
// 246 - 235 = 11 and 251 - 235 = 16. C250 and C255 lie outside the three ranges, so no mode offers
// them.
constexpr std::array<ModeCounters, 3> kModes = {{{235, 11, 0}, {246, 4, 11}, {251, 4, 16}}};

}  // namespace

// Indexed by counter number minus 235. Places left out of a row get the default text id 0, and the
// empty row of C250 keeps the counters after it at their index.
const std::array<HscLabelRow, kHscLabelRows> kHscInputLabels = {{
    {{{kPulse, "X0"}}},                                                   // C235
    {{{kPulse, "X1"}}},                                                   // C236
    {{{kPulse, "X2"}}},                                                   // C237
    {{{kPulse, "X3"}}},                                                   // C238
    {{{kPulse, "X4"}}},                                                   // C239
    {{{kPulse, "X5"}}},                                                   // C240
    {{{kPulse, "X0"}, {kReset, "X1"}}},                                   // C241
    {{{kPulse, "X2"}, {kReset, "X3"}}},                                   // C242
    {{{kPulse, "X4"}, {kReset, "X5"}}},                                   // C243
    {{{kPulse, "X0"}, {kReset, "X1"}, {kStart, "X4"}}},                   // C244
    {{{kPulse, "X2"}, {kReset, "X3"}, {kStart, "X5"}}},                   // C245
    {{{kUp, "X0"}, {kDown, "X1"}}},                                       // C246
    {{{kUp, "X0"}, {kDown, "X1"}, {kReset, "X2"}}},                       // C247
    {{{kUp, "X3"}, {kDown, "X4"}, {kReset, "X5"}}},                       // C248
    {{{kUp, "X0"}, {kDown, "X1"}, {kReset, "X2"}, {kStart, "X5"}}},       // C249
    {},                                                                   // C250
    {{{kPhaseA, "X0"}, {kPhaseB, "X1"}}},                                 // C251
    {{{kPhaseA, "X0"}, {kPhaseB, "X1"}, {kReset, "X2"}}},                 // C252
    {{{kPhaseA, "X2"}, {kPhaseB, "X3"}, {kReset, "X4"}}},                 // C253
    {{{kPhaseA, "X0"}, {kPhaseB, "X1"}, {kReset, "X2"}, {kStart, "X5"}}}, // C254
    {},                                                                   // C255
}};

// Names run on from the mode's first counter: mode 1 starts at 246 and counts 4, giving C246 to
// C249. List position n therefore belongs to label row nFirstRow + n, which OnCounterChange relies
// on.
std::vector<std::string> HscCountersOfMode(int32_t mode)
{
    std::vector<std::string> counters;
    if (mode < 0 || mode >= static_cast<int32_t>(kModes.size()))
        return counters;
    const ModeCounters& counted = kModes[static_cast<size_t>(mode)];
    for (int32_t n = 0; n < counted.nCount; ++n)
        counters.push_back("C" + std::to_string(counted.nFirst + n));
    return counters;
}

// An unknown mode falls back to row 0, the labels of C235.
int32_t HscFirstLabelRow(int32_t mode)
{
    return mode >= 0 && mode < static_cast<int32_t>(kModes.size()) ? kModes[static_cast<size_t>(mode)].nFirstRow : 0;
}

// Unused places, and a row outside the table, come back as empty strings, so assigning the result
// also wipes labels left from the counter shown before.
std::array<std::string, 4> HscLabelTexts(int32_t row)
{
    std::array<std::string, 4> texts;
    if (row < 0 || row >= kHscLabelRows)
        return texts;
    const CResourceTexts* resources = CResourceTexts::GetInstance();
    for (size_t i = 0; i < texts.size(); ++i) {
        const HscInputLabel& label = kHscInputLabels[static_cast<size_t>(row)][i];
        // Without the resource texts the role is dropped and the input name alone remains, such as
        // X0.
        if (label.nText != 0)
            texts[i] = (resources != nullptr ? resources->LoadString(label.nText) : std::string()) + label.szInput;
    }
    return texts;
}

// --- the counter page -------------------------------------------------------------

CHscCounterPage::CHscCounterPage() = default;

void CHscCounterPage::ShowLabelRow(int32_t row) { m_labels = HscLabelTexts(row); }

// Empty before OnInitDialog has run, because the index starts at -1. The sign is tested first, as
// -1 would turn into a huge size_t.
std::string CHscCounterPage::CounterName() const
{
    return m_nCounter >= 0 && static_cast<size_t>(m_nCounter) < m_counters.size()
               ? m_counters[static_cast<size_t>(m_nCounter)]
               : std::string();
}

// Puts mode and counter back to the first entry; conditions, boxes and values keep what they hold.
// The disabled groups match the members' starting values: kind K has no register to initialise and
// the set box is off. The reset fields are not listed because m_bDirectionReset starts true.
void CHscCounterPage::OnInitDialog()
{
    m_enabled.Enable({kHscInitCheck, kHscInitValue, kHscInitNumber, kHscInitKind, kHscInitLetter, kHscSetKind, kHscSetLetter,
            kHscSetNumber},
           false);
    m_nMode = 0;
    m_counters = HscCountersOfMode(0);
    m_nCounter = 0;
    ShowLabelRow(0);
}

// The new mode replaces the counter list, so the index returns to 0: index 9 of mode 0 would lie
// past the four entries of the other modes.
void CHscCounterPage::OnModeChange(int32_t mode)
{
    if (mode < 0 || mode >= static_cast<int32_t>(kModes.size()))
        return;
    m_nMode = mode;
    m_counters = HscCountersOfMode(mode);
    m_nCounter = 0;
    ShowLabelRow(HscFirstLabelRow(mode));
    if (mode == 0) {
        m_enabled.Enable({kHscResetCheck, kHscSetCheck}, true);
        // The fields follow the boxes' kept states, so coming back from another mode frees just
        // the groups whose box is ticked.
        m_enabled.Enable({kHscResetKind, kHscResetLetter, kHscResetNumber}, m_bDirectionReset);
        m_enabled.Enable({kHscSetKind, kHscSetLetter, kHscSetNumber}, m_bDirectionSet);
    } else {
        // The boxes keep their state: their rungs are still written.
        m_enabled.Enable({kHscResetCheck, kHscSetCheck, kHscResetKind, kHscResetLetter, kHscSetKind, kHscSetLetter,
                kHscResetNumber, kHscSetNumber},
               false);
    }
}

// The index counts within the mode's list, so the mode's first row is added: mode 1 with index 2
// gives row 11 + 2 = 13, the labels of C248.
void CHscCounterPage::OnCounterChange(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_counters.size())
        return;
    m_nCounter = index;
    ShowLabelRow(HscFirstLabelRow(m_nMode) + index);
}

void CHscCounterPage::OnSetValueKindChange(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= kHscSetValueKinds.size())
        return;
    m_nSetValueKind = index;
    // A text typed for one prefix need not fit another: 1F is a number under H but not under K.
    m_strSetValue = "0";
    if (index == kHscRegisterSetValue) {
        m_enabled.Enable({kHscInitCheck}, true);
        m_enabled.Enable({kHscInitValue, kHscInitNumber, kHscInitKind, kHscInitLetter}, m_bInitRegister);
    } else {
        // Networks writes the initial value into the operand m_strSetValue. With K or H that is a
        // constant and no destination for a move, so the box is cleared as well as disabled.
        m_bInitRegister = false;
        m_enabled.Enable({kHscInitCheck, kHscInitValue, kHscInitNumber, kHscInitKind, kHscInitLetter}, false);
    }
}

// The stored state has two uses: it frees the fields beside the box now, and it later decides
// whether Networks writes that optional rung.
void CHscCounterPage::OnCheck(int32_t control, bool checked)
{
    switch (control) {
    case kHscInitCheck:
        m_bInitRegister = checked;
        m_enabled.Enable({kHscInitValue, kHscInitNumber, kHscInitKind, kHscInitLetter}, checked);
        break;
    case kHscResetCheck:
        m_bDirectionReset = checked;
        m_enabled.Enable({kHscResetKind, kHscResetLetter, kHscResetNumber}, checked);
        break;
    case kHscSetCheck:
        m_bDirectionSet = checked;
        m_enabled.Enable({kHscSetKind, kHscSetLetter, kHscSetNumber}, checked);
        break;
    default:
        break;
    }
}

// Null for a control that is not one of the four number edits. The pointer leads into the page
// itself, so it must not outlive the page.
WizardCondition* CHscCounterPage::RowOfNumber(int32_t control)
{
    switch (control) {
    case kHscDriveNumber:
        return &m_drive;
    case kHscInitNumber:
        return &m_init;
    case kHscResetNumber:
        return &m_dirReset;
    case kHscSetNumber:
        return &m_dirSet;
    default:
        return nullptr;
    }
}

void CHscCounterPage::OnSpin(int32_t spin, int32_t delta)
{
    // Each spin sits right after its number's list pair.
    static constexpr std::array<std::pair<int32_t, int32_t>, 4> kSpins = {
        {{kHscDriveSpin, kHscDriveNumber}, {kHscInitSpin, kHscInitNumber},
         {kHscResetSpin, kHscResetNumber}, {kHscSetSpin, kHscSetNumber}}};
    // The pairs name just the numbers RowOfNumber knows, so its result is used without a null
    // test; a new pair needs a case there too. An unknown spin changes nothing.
    for (const auto& [id, number] : kSpins) {
        if (id == spin)
            RowOfNumber(number)->Step(delta);
    }
}

// --- the instruction page ------------------------------------------------------------

const std::array<HscLineIds, 3> kHscLineIds = {{
    {1195, 1181, 1182, 1022, 1183, {{{1184, 1185, 1093, 1197}, {0, 0, 0, 0}}}, 1, 1198, 1025},
    {1196, 1186, 1187, 1023, 1188, {{{1189, 1190, 1094, 1200}, {0, 0, 0, 0}}}, 1, 1199, 1026},
    {1201, 1191, 1192, 1024, 1193, {{{1194, 1203, 1095, 1204}, {1205, 1206, 1096, 1207}}}, 2, 1202, 1027},
}};

namespace {

// Kinds 6 to 9, KnX to KnS, carry a digit count; kinds 0 to 5 are written with their prefix as it
// stands.
bool IsBitGroup(int32_t kind) { return kind > kHscLastWordKind; }

bool ValidLine(int32_t line) { return line >= 0 && line < static_cast<int32_t>(kHscLineIds.size()); }

// The slot is tested against the line's own count, not the array size: DHSCS and DHSCR have slot
// 0, DHSZ has slots 0 and 1.
bool ValidSlot(int32_t line, int32_t slot)
{
    return ValidLine(line) && slot >= 0 && slot < kHscLineIds[static_cast<size_t>(line)].nValueCount;
}

// The prefix a compare text is probed with: a bit group as one digit.
std::string ProbePrefix(int32_t kind)
{
    // The last letter of the list text is taken, so KnM becomes K1M whatever digit count is
    // chosen.
    if (IsBitGroup(kind))
        return std::string("K1") + std::string(ListItem(kHscCompareKinds, kind)).back();
    return ListItem(kHscCompareKinds, kind);
}

}  // namespace

// Kind 8 with 2 digits, text 10 and index 9 gives K2M10Z0; kind 2 with text 100 and index 0 gives
// D100. The digit count is ignored for kinds 0 to 5.
std::string HscCompareOperand(const HscCompareValue& value)
{
    std::string operand;
    if (IsBitGroup(value.nKind))
        operand = "K" + std::to_string(value.nDigits) + std::string(ListItem(kHscCompareKinds, value.nKind)).back();
    else
        operand = ListItem(kHscCompareKinds, value.nKind);
    return platform::ToUpperAscii(operand + value.strText + ListItem(kHscIndexRegisters, value.nIndex));
}

// The line must be valid; both callers see to that. The check box is not among the controls
// switched here, so a line turned off can be turned on again.
void CHscInstrPage::EnableLine(int32_t line, bool on)
{
    const HscLineIds& ids = kHscLineIds[static_cast<size_t>(line)];
    const HscInstrLine& held = m_lines[static_cast<size_t>(line)];
    for (int32_t control : {ids.nKind, ids.nLetter, ids.nNumber, ids.nOutLetter, ids.nOutNumber})
        m_enabled.Enable(control, on);
    for (int32_t slot = 0; slot < ids.nValueCount; ++slot) {
        const HscCompareIds& value = ids.values[static_cast<size_t>(slot)];
        const int32_t kind = held.values[static_cast<size_t>(slot)].nKind;
        m_enabled.Enable(value.nKind, on);
        m_enabled.Enable(value.nText, on);
        m_enabled.Enable(value.nDigits, on && IsBitGroup(kind));
        // Z takes no index, as its kind change set it.
        m_enabled.Enable(value.nIndex, on && kind != kHscIndexKind);
    }
}

// Matches the bOn of false that the lines start with.
void CHscInstrPage::OnInitDialog()
{
    for (int32_t line = 0; line < static_cast<int32_t>(m_lines.size()); ++line)
        EnableLine(line, false);
}

// Turning a line off keeps its condition, values and output, so turning it on again brings them
// back.
void CHscInstrPage::OnCheck(int32_t line, bool checked)
{
    if (!ValidLine(line))
        return;
    m_lines[static_cast<size_t>(line)].bOn = checked;
    EnableLine(line, checked);
}

void CHscInstrPage::OnSpin(int32_t line, int32_t delta)
{
    if (ValidLine(line))
        m_lines[static_cast<size_t>(line)].condition.Step(delta);
}

void CHscInstrPage::OnKindChange(int32_t line, int32_t slot, int32_t kind)
{
    if (!ValidSlot(line, slot) || kind < 0 || static_cast<size_t>(kind) >= kHscCompareKinds.size())
        return;
    const HscCompareIds& ids = kHscLineIds[static_cast<size_t>(line)].values[static_cast<size_t>(slot)];
    HscCompareValue& value = m_lines[static_cast<size_t>(line)].values[static_cast<size_t>(slot)];
    value.nKind = kind;
    // The old text was probed with another prefix and may not be valid with this one.
    value.strText = "0";
    // A bit group needs at least one digit; OnDigitsChange keeps the same lower limit.
    value.nDigits = IsBitGroup(kind) ? 1 : 0;
    m_enabled.Enable(ids.nDigits, IsBitGroup(kind));
    // The index is cleared before its list is disabled, or an earlier choice would still be
    // appended to the operand by HscCompareOperand.
    if (kind == kHscIndexKind)
        value.nIndex = 0;
    m_enabled.Enable(ids.nIndex, kind != kHscIndexKind);
}

void CHscInstrPage::OnDigitsChange(int32_t line, int32_t slot, int32_t digits)
{
    if (!ValidSlot(line, slot) || digits < 0 || digits >= kHscDigitCounts)
        return;
    HscCompareValue& value = m_lines[static_cast<size_t>(line)].values[static_cast<size_t>(slot)];
    // Index 0 becomes 1 for a bit group, so its operand never starts with K0.
    value.nDigits = IsBitGroup(value.nKind) && digits == 0 ? 1 : digits;
}

void CHscInstrPage::OnOutLetterChange(int32_t line, int32_t letter)
{
    if (!ValidLine(line) || letter < 0 || static_cast<size_t>(letter) >= kHscOutputLetters.size())
        return;
    m_lines[static_cast<size_t>(line)].nOutLetter = letter;
    // The limits differ by letter, so the number restarts: 5000 fits M but neither Y nor S.
    m_lines[static_cast<size_t>(line)].nOutNumber = 0;
}

// Wraps the operand in a whole instruction with a fixed counter and output, so that the operand
// alone decides whether it is valid. Kind D with text 100 on the DHSCS line gives DHSCS D100 C235
// Y0. The index register is left out.
std::string CHscInstrPage::ProbeStatement(int32_t line, int32_t slot, const HscCompareValue& value)
{
    const std::string operand = ProbePrefix(value.nKind) + value.strText;
    std::string probe;
    switch (line) {
    case kHscDhscs:
        probe = "DHSCS " + operand + " C235 Y0";
        break;
    case kHscDhscr:
        probe = "DHSCR " + operand + " C235 Y0";
        break;
    default:
        // The first value is probed in the second place, the second in the first.
        probe = slot == 0 ? "DHSZ K0 " + operand + " C235 Y0" : "DHSZ " + operand + " K0 C235 Y0";
        break;
    }
    return platform::ToUpperAscii(probe);
}

void CHscInstrPage::OnValueChange(int32_t line, int32_t slot, const std::string& text)
{
    if (!ValidSlot(line, slot))
        return;
    HscCompareValue& value = m_lines[static_cast<size_t>(line)].values[static_cast<size_t>(slot)];
    // The text is tried on a copy, so a refused one leaves the line as it was.
    HscCompareValue typed = value;
    typed.strText = text;
    if (IsValidCondition(ProbeStatement(line, slot, typed)))
        value = typed;
}

void CHscInstrPage::OnOutNumberChange(int32_t line, int32_t number)
{
    if (!ValidLine(line))
        return;
    HscInstrLine& held = m_lines[static_cast<size_t>(line)];
    switch (held.nOutLetter) {
    case 0:
        // The number is written with octal digits.
        number = std::clamp(number, 0, 377);
        // The decimal value is read digit by digit as octal: 17 stands for Y17 and is not
        // converted. 18 and 80 fail here and bring the old number back. The hundreds digit needs
        // no test, since the clamp keeps it at 3 or below.
        if (number % 10 >= 8 || number / 10 % 10 >= 8)
            number = held.nOutNumber;
        break;
    case 1:
        number = std::clamp(number, 0, 7679);
        break;
    default:
        number = std::clamp(number, 0, 4095);
        break;
    }
    held.nOutNumber = number;
}

// A Y number goes behind the letter unconverted, because its decimal digits already are the octal
// ones.
std::string CHscInstrPage::OutputOperand(int32_t line) const
{
    if (!ValidLine(line))
        return {};
    const HscInstrLine& held = m_lines[static_cast<size_t>(line)];
    return CanonicalOperand(ListItem(kHscOutputLetters, held.nOutLetter) + std::to_string(held.nOutNumber));
}

// --- the wizard ----------------------------------------------------------------------

CHscWizardDlg::CHscWizardDlg() = default;

// The strings kept by an earlier pass are not cleared here; OnNext and OnOK overwrite them.
void CHscWizardDlg::OnInitDialog()
{
    m_counterPage.OnInitDialog();
    m_instrPage.OnInitDialog();
    m_nPage = 0;
}

// Stops at the first refusal, which names the message and the control at fault. The page number
// changes after the last check, so a refused step stays on the counter page.
WizardStep CHscWizardDlg::OnNext()
{
    CHscCounterPage& page = m_counterPage;
    if (WizardStep range = CheckRanges(kFirstPage, {{kHscInitValue, page.m_nInitValue, 0, 65535}}); !range.done)
        return range;
    // Mode 0 counters have a single pulse input, so the relay must give the direction. In the
    // other modes the up and down inputs or the two phases give it.
    if (page.m_nMode == 0 && !page.m_bDirectionReset && !page.m_bDirectionSet)
        return WizardStep::Refused(kStrNoCountDirection, kFirstPage, 0);

    // Every condition is checked whatever the boxes and the mode say.
    struct Checked {
        const WizardCondition& row;
        int32_t nMessage;
        int32_t nFocus;
        std::string& kept;
    };
    // The order decides which wrong condition is reported first. The last three share a message,
    // so the control number tells them apart.
    const Checked conditions[] = {
        {page.m_drive, kStrStartConditionWrong, kHscDriveNumber, m_strDriveCond},
        {page.m_init, kStrEnableConditionWrong, kHscInitNumber, m_strInitCond},
        {page.m_dirReset, kStrEnableConditionWrong, kHscResetNumber, m_strDirResetCond},
        {page.m_dirSet, kStrEnableConditionWrong, kHscSetNumber, m_strDirSetCond},
    };
    for (const Checked& condition : conditions) {
        const std::string statement = condition.row.Statement();
        if (!IsValidCondition(statement))
            return WizardStep::Refused(condition.nMessage, kFirstPage, condition.nFocus);
        condition.kept = statement;
    }

    m_strCounter = page.CounterName();
    // Built before the probe, which needs the finished operand: kind D with text 100 becomes D100.
    m_strSetValue = platform::ToUpperAscii(ListItem(kHscSetValueKinds, page.m_nSetValueKind) + page.m_strSetValue);
    // One probe stands for every counter: their coils take the same set values.
    if (!IsValidCondition("OUT C250 " + m_strSetValue))
        return WizardStep::Refused(kStrSetValueWrong, kFirstPage, kHscSetValueText);
    m_nPage = kSecondPage;
    return WizardStep::Done();
}

void CHscWizardDlg::OnBack() { m_nPage = kFirstPage; }

WizardStep CHscWizardDlg::OnOK()
{
    const auto& lines = m_instrPage.m_lines;
    // Same order as HscInstrLineIndex, so the line number picks the string that belongs to it.
    std::array<std::string*, 3> kept = {&m_strDhscsCond, &m_strDhscrCond, &m_strDhszCond};
    // Every line's condition is checked, on or off.
    for (size_t line = 0; line < lines.size(); ++line) {
        const std::string statement = lines[line].condition.Statement();
        if (!IsValidCondition(statement))
            return WizardStep::Refused(kStrEnableConditionWrong, kSecondPage, kHscLineIds[line].nNumber);
        *kept[line] = statement;
    }
    // OnValueChange has probed the typed texts, so the operands are just put together here. Lines
    // turned off are included; Networks leaves them out.
    m_strDhscsValue = HscCompareOperand(lines[kHscDhscs].values[0]);
    m_strDhscrValue = HscCompareOperand(lines[kHscDhscr].values[0]);
    m_strDhszValue1 = HscCompareOperand(lines[kHscDhsz].values[0]);
    m_strDhszValue2 = HscCompareOperand(lines[kHscDhsz].values[1]);
    return WizardStep::Done();
}

// Conditions, counter, set value and compare values come from the kept strings; the boxes, the
// initial value and the output operands are read from the pages at the time of the call. Ladder
// networks run from top to bottom, so the register load and the direction relay stand before the
// coil that depends on them.
std::vector<WizardNetwork> CHscWizardDlg::Networks() const
{
    const CHscCounterPage& page = m_counterPage;
    const auto& lines = m_instrPage.m_lines;
    // The direction relay carries the counter's number behind M8: C235 gives M8235. The empty name
    // is tested first because substr(1) throws on an empty string.
    const std::string relay = "M8" + (m_strCounter.empty() ? std::string() : m_strCounter.substr(1));
    std::vector<WizardNetwork> networks;
    const auto add = [&](const std::string& condition, std::vector<std::string> tokens, bool coil = false) {
        networks.push_back({condition, {WizardOutput{std::move(tokens), coil}}});
    };
    // DMOV moves 32 bits, the width of these counters' set values.
    if (page.m_bInitRegister)
        add(m_strInitCond, {"DMOV", FormatConstant(page.m_nInitValue), m_strSetValue});
    if (page.m_bDirectionReset)
        add(m_strDirResetCond, {"RST", relay});
    if (page.m_bDirectionSet)
        add(m_strDirSetCond, {"SET", relay});
    // The one rung that depends on no check box, and the one output marked as a coil.
    add(m_strDriveCond, {"OUT", m_strCounter, m_strSetValue}, true);
    if (lines[kHscDhscs].bOn)
        add(m_strDhscsCond, {"DHSCS", m_strDhscsValue, m_strCounter, m_instrPage.OutputOperand(kHscDhscs)});
    if (lines[kHscDhscr].bOn)
        add(m_strDhscrCond, {"DHSCR", m_strDhscrValue, m_strCounter, m_instrPage.OutputOperand(kHscDhscr)});
    if (lines[kHscDhsz].bOn)
        add(m_strDhszCond,
            {"DHSZ", m_strDhszValue1, m_strDhszValue2, m_strCounter, m_instrPage.OutputOperand(kHscDhsz)});
    return networks;
}
