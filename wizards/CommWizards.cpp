/*
 * Turns the pages of the RS and MBUS wizards into ladder networks. Both start with a port set-up
 * under the enable condition, then a send request, then the instruction box under the start
 * condition, and end with the flag resets that were ticked. The step methods run before Networks:
 * RS copies its pages in them and builds from the copies, while MBUS reads its pages directly.
 * Operand texts and element numbers come from shared helpers, so both wizards write registers,
 * counts and ports alike.
 */
#include "wizards/CommWizards.h"

#include <algorithm>

namespace {

WizardOutput Box(std::vector<std::string> tokens) { return {std::move(tokens), false}; }

// The port set-up every communication wizard starts with: the format word,
// the D8129 value and the M8161 choice under the enable condition.
WizardNetwork PortSetup(const std::string& enable, const CWizardCommPage& comm, uint16_t extraBits)
{
    WizardNetwork network{enable, {}};
    // PortElement picks the element for the chosen port, such as D8120 or D8320, so the numbers
    // here are those of the first port.
    network.outputs.push_back(
        Box({"MOV", CanonicalOperand(FormatHexWord(comm.FormatWord(extraBits))), comm.PortElement('D', 8120)}));
    network.outputs.push_back(Box({"MOV", FormatConstant(comm.m_nD8129), comm.PortElement('D', 8129)}));
    // M8161 is written without PortElement, so it is the same relay for both ports.
    network.outputs.push_back(Box({comm.m_nM8161 == 1 ? "RST" : "SET", "M8161"}));
    return network;
}

WizardNetwork SendNetwork(const std::string& send, const CWizardCommPage& comm)
{
    return {send, {Box({"SET", comm.PortElement('M', 8122)})}};
}

// The flag-reset networks the first page's options ask for.
void AppendFlagResets(std::vector<WizardNetwork>& networks, const CWizardCommPage& comm)
{
    // The flag is its own condition: LD M8123 drives RST M8123, so it is cleared whenever it is
    // found on.
    const auto reset = [&](int32_t flag) {
        const std::string relay = comm.PortElement('M', flag);
        networks.push_back({"LD " + relay, {Box({"RST", relay})}});
    };
    if (comm.m_bResetM8123)
        reset(8123);
    if (comm.m_bResetM8129)
        reset(8129);
}

// Empty text passes, because it reads as 0; callers that need a digit test for it separately.
bool IsHexText(const std::string& text) { return ParseRadixText(text, 16) >= 0; }

} // namespace

int32_t LimitDataRegister(int32_t number) { return std::clamp(number, 0, kLastDataRegister); }

WizardOutput CCommDataPage::InstructionBox(const char* mnemonic, const std::string& port) const
{
    // Operands go in the order send register, send count, receive register, receive count, port,
    // as in RS D0 K0 D0 K0 K0. Both registers are clamped to the allowed range here, whatever the
    // page holds.
    return Box({mnemonic, FormatIndexedRegister(LimitDataRegister(m_nSendRegister), m_nSendIndex),
                FormatCountOperand(m_nSendRadix, m_strSendCount),
                FormatIndexedRegister(LimitDataRegister(m_nReceiveRegister), m_nReceiveIndex),
                FormatCountOperand(m_nReceiveRadix, m_strReceiveCount), port});
}

// --- RS ------------------------------------------------------------------------------

bool CRsDataPage::IsEnabled(int32_t field) const
{
    switch (field) {
    case 1093:
        return m_bStartCharacter;
    case 1141:
        return m_bEndCharacter;
    case 1028:
    case 1029:
    case 1030:
    case 1202:
    case 1203:
    case 1204:
        return m_bCrc;
    // Fields that belong to no option are enabled at all times.
    default:
        return true;
    }
}

std::string CRsDataPage::AcceptCharacterText(const std::string& before, const std::string& typed)
{
    return typed.size() <= 2 && IsHexText(typed) ? typed : before;
}

WizardStep CRsDataPage::CheckCharacters() const
{
    // The emptiness test is needed here because IsHexText accepts an empty text.
    const auto usable = [](const std::string& text) { return !text.empty() && text.size() <= 2 && IsHexText(text); };
    // A character is checked only when its option is on, so a bad text left in a switched-off
    // field does not block OK.
    if (m_bStartCharacter && !usable(m_strStartCharacter))
        return WizardStep::Refused(kStrStartCharacterMissing, kSecondPage, 1093);
    if (m_bEndCharacter && !usable(m_strEndCharacter))
        return WizardStep::Refused(kStrEndCharacterMissing, kSecondPage, 1141);
    return WizardStep::Done();
}

WizardStep CRsWizard::NextStep()
{
    m_commCopy = m_comm;
    return WizardStep::Done();
}

void CRsWizard::BackStep()
{
    m_dataCopy = m_data;
    // The first page returns to what it held at the last Next, while the second page's edits stay.
    m_comm = m_commCopy;
}

WizardStep CRsWizard::OKStep()
{
    // Both copies are refreshed at OK, since Networks reads nothing but the copies and the
    // conditions' texts.
    m_commCopy = m_comm;
    m_dataCopy = m_data;
    return WizardStep::Done();
}

std::vector<WizardNetwork> CRsWizard::Networks() const
{
    const CWizardCommPage& comm = m_commCopy;
    const CRsDataPage& data = m_dataCopy;
    uint16_t extra = 0;
    if (data.m_bStartCharacter)
        extra |= kFormatStartCharacter;
    if (data.m_bEndCharacter)
        extra |= kFormatEndCharacter;
    std::vector<WizardNetwork> networks{PortSetup(m_strEnable, comm, extra)};
    // This reference points into the vector's first element, and a later push_back on networks may
    // move it. Everything meant for the set-up has to be added before the send network is
    // appended.
    std::vector<WizardOutput>& setup = networks.front().outputs;
    if (data.m_bCrc)
        setup.push_back(Box({"CRC", FormatIndexedRegister(LimitDataRegister(data.m_nCrcStart), data.m_nCrcStartIndex),
                             FormatIndexedRegister(LimitDataRegister(data.m_nCrcResult), data.m_nCrcResultIndex),
                             FormatCountOperand(data.m_nCrcRadix, data.m_strCrcCount)}));
    // CanonicalOperand drops leading zeros, so a character typed as 0D is written as HD.
    if (data.m_bStartCharacter)
        setup.push_back(Box({"MOV", CanonicalOperand("H" + data.m_strStartCharacter), comm.PortElement('D', 8124)}));
    if (data.m_bEndCharacter)
        setup.push_back(Box({"MOV", CanonicalOperand("H" + data.m_strEndCharacter), comm.PortElement('D', 8125)}));
    networks.push_back(SendNetwork(m_strSecond, comm));
    networks.push_back({m_strStart, {data.InstructionBox("RS", comm.PortConstant())}});
    AppendFlagResets(networks, comm);
    return networks;
}

// --- MBUS ------------------------------------------------------------------------------

WizardStep CMbusWizard::OKStep()
{
    // Mode 0 is RTU and data choice 0 is seven bits. The two settings sit on different pages, so
    // the pair can be judged only at OK.
    if (m_data.m_nMode == 0 && m_comm.m_nDataBits == 0)
        return WizardStep::Refused(kStrRtuNeedsEightBits, kSecondPage, 0);
    return WizardStep::Done();
}

std::vector<WizardNetwork> CMbusWizard::Networks() const
{
    // Mode 1 adds the ASCII bit to the format word, turning H8F into H208F; RTU adds nothing.
    std::vector<WizardNetwork> networks{PortSetup(m_strEnable, m_comm, m_data.m_nMode == 1 ? kFormatAscii : 0)};
    networks.push_back(SendNetwork(m_strSecond, m_comm));
    networks.push_back({m_strStart, {m_data.InstructionBox("MBUS", m_comm.PortConstant())}});
    AppendFlagResets(networks, m_comm);
    return networks;
}
