#pragma once
// The RS wizard (free-protocol send and receive) and the MBUS wizard
// (Modbus master): the communication page, a data page each, and their
// networks: the port set-up under the enable condition, the send flag,
// the instruction, and the optional flag resets.

#include "wizards/WizardFrame.h"

#include <string>
#include <vector>

// Start or end character in use without a character.
inline constexpr int32_t kStrStartCharacterMissing = 64130;
inline constexpr int32_t kStrEndCharacterMissing = 64131;

// The register fields of the data pages hold 0 to 7999.
inline constexpr int32_t kLastDataRegister = 7999;
int32_t LimitDataRegister(int32_t number);

// What the RS and MBUS data pages share: the send and start conditions and
// the instruction's send and receive areas.
class CCommDataPage {
public:
    WizardCondition m_send;               // lists 1181, 1182, number 1022
    WizardCondition m_start;              // lists 1184, 1185, number 1023
    int32_t m_nSendRegister = 0;          // 1024
    int32_t m_nSendIndex = 0;             // 1197
    int32_t m_nSendRadix = 0;             // 1198
    std::string m_strSendCount = "0";     // 1025
    int32_t m_nReceiveRegister = 0;       // 1026
    int32_t m_nReceiveIndex = 0;          // 1199
    int32_t m_nReceiveRadix = 0;          // 1200
    std::string m_strReceiveCount = "0";  // 1027

    // The instruction with both areas and the port's operand.
    WizardOutput InstructionBox(const char* mnemonic, const std::string& port) const;
};

class CRsDataPage : public CCommDataPage {
public:
    int32_t m_nCrcStartIndex = 0;    // 1202
    int32_t m_nCrcResultIndex = 0;   // 1203
    int32_t m_nCrcRadix = 0;         // 1204
    bool m_bStartCharacter = false;  // 1195
    bool m_bEndCharacter = false;    // 1196
    bool m_bCrc = false;             // 1201
    int32_t m_nCrcStart = 0;         // 1028
    int32_t m_nCrcResult = 0;        // 1029
    std::string m_strStartCharacter = "2";  // 1093, hexadecimal
    std::string m_strEndCharacter = "3";    // 1141
    std::string m_strCrcCount = "0";        // 1030

    // Whether a field may be edited: the characters and the CRC fields
    // follow their check boxes.
    bool IsEnabled(int32_t field) const;
    // A character field after typing: the text typed when it is at most
    // two hexadecimal digits, else the text before.
    static std::string AcceptCharacterText(const std::string& before, const std::string& typed);
    // A character in use needs one or two digits.
    WizardStep CheckCharacters() const;
};

class CMbusDataPage : public CCommDataPage {
public:
    int32_t m_nMode = 0;  // 1030: 0 RTU, 1 ASCII
};

// The frame of both: the communication page, then the data page.
template <typename DataPage>
class CCommWizard : public CTwoPageWizard {
public:
    CWizardCommPage m_comm;
    DataPage m_data;

protected:
    WizardCondition EnableCondition() const override { return m_comm.m_enable; }
    WizardCondition SecondCondition() const override { return m_data.m_send; }
    WizardCondition StartCondition() const override { return m_data.m_start; }
    int32_t SecondConditionMessage() const override { return kStrSendConditionWrong; }
    WizardStep CheckFirstPage() const override { return m_comm.CheckRanges(); }
};

class CRsWizard final : public CCommWizard<CRsDataPage> {
public:
    WizardKind Kind() const override { return WizardKind::Rs; }
    std::vector<WizardNetwork> Networks() const override;

private:
    WizardStep CheckSecondPage() const override { return m_data.CheckCharacters(); }
    WizardStep NextStep() override;
    void BackStep() override;
    WizardStep OKStep() override;

    // The pages' values as the steps took them: the networks come from these.
    CWizardCommPage m_commCopy;
    CRsDataPage m_dataCopy;
};

class CMbusWizard final : public CCommWizard<CMbusDataPage> {
public:
    WizardKind Kind() const override { return WizardKind::Mbus; }
    std::vector<WizardNetwork> Networks() const override;

private:
    // The data page has no ranged field.
    WizardStep CheckSecondPage() const override { return WizardStep::Done(); }
    // Next and Back have no steps of their own here.
    WizardStep NextStep() override { return WizardStep::Done(); }
    void BackStep() override {}
    WizardStep OKStep() override;
};
