#pragma once
// The pages of the communication wizards over their models.

#include "wizards/CommWizards.h"
#include "wizards/LinkWizards.h"
#include "wizards/ui/WizardDlg.h"

class QLabel;

// RS and MBUS: the enable condition and the port.
class CWizardCommPageView final : public CWizardPageView {
public:
    CWizardCommPageView(CWizardCommPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    CWizardCommPage& m_model;
    ConditionFields m_enable;
    LineFields m_line;
    QButtonGroup* m_pM8161 = nullptr;
    QCheckBox* m_pResetM8123 = nullptr;
    QCheckBox* m_pResetM8129 = nullptr;
};

// DTLK and RMIO: the enable condition and the line.
class CWizardLinkPageView final : public CWizardPageView {
public:
    CWizardLinkPageView(CWizardLinkPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    CWizardLinkPage& m_model;
    ConditionFields m_enable;
    LineFields m_line;
};

class CRsDataPageView final : public CWizardPageView {
public:
    CRsDataPageView(CRsDataPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    void ShowEnabling();

    CRsDataPage& m_model;
    ConditionFields m_send;
    ConditionFields m_start;
    QCheckBox* m_pStartCharacter = nullptr;
    QCheckBox* m_pEndCharacter = nullptr;
    QCheckBox* m_pCrc = nullptr;
};

class CMbusDataPageView final : public CWizardPageView {
public:
    CMbusDataPageView(CMbusDataPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    CMbusDataPage& m_model;
    ConditionFields m_send;
    ConditionFields m_start;
    QButtonGroup* m_pMode = nullptr;
};

class CDtlkStationPageView final : public CWizardPageView {
public:
    CDtlkStationPageView(CDtlkStationPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    void ShowAreas();

    CDtlkStationPage& m_model;
    ConditionFields m_config;
    ConditionFields m_start;
    QComboBox* m_pStation = nullptr;
    QButtonGroup* m_pOption = nullptr;
    QLabel* m_pRelays = nullptr;
    QLabel* m_pRegisters = nullptr;
};

class CRmioStationPageView final : public CWizardPageView {
public:
    CRmioStationPageView(CRmioStationPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    void ShowAreas();

    CRmioStationPage& m_model;
    ConditionFields m_config;
    ConditionFields m_start;
    QComboBox* m_pStation = nullptr;
    QLabel* m_pFirst = nullptr;
    QLabel* m_pSecond = nullptr;
};
