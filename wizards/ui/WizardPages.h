#pragma once
// The pages of the communication wizards over their models.

#include "wizards/CommWizards.h"
#include "wizards/LinkWizards.h"
#include "wizards/ui/WizardDlg.h"

class QLabel;
class QVBoxLayout;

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

// What the RS and MBUS data pages show alike: the send and start
// conditions and the instruction's areas.
class CCommDataPageView : public CWizardPageView {
protected:
    CCommDataPageView(CCommDataPage& model, QWidget* parent);
    WizardStep TakeCommonFields();
    void ShowCommonFields();

    QVBoxLayout* m_pLayout;
    ConditionFields m_send;
    ConditionFields m_start;

private:
    CCommDataPage& m_common;
};

class CRsDataPageView final : public CCommDataPageView {
public:
    CRsDataPageView(CRsDataPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    void ShowEnabling();

    CRsDataPage& m_model;
    QCheckBox* m_pStartCharacter = nullptr;
    QCheckBox* m_pEndCharacter = nullptr;
    QCheckBox* m_pCrc = nullptr;
};

class CMbusDataPageView final : public CCommDataPageView {
public:
    CMbusDataPageView(CMbusDataPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    CMbusDataPage& m_model;
    QButtonGroup* m_pMode = nullptr;
};

// What the DTLK and RMIO station pages show alike: the configuration and
// start conditions, the station list, the three settings of station 0 and
// the station's two areas, which the page's own rule fills.
class CStationPageView : public CWizardPageView {
public:
    WizardStep TakeFields() override;
    void ShowFields() override;

protected:
    // Labels of 1141, 1142, 1143 and of the two areas.
    CStationPageView(CLinkStationPage& model, int32_t lastStation, std::initializer_list<int32_t> labels,
                     QWidget* parent);
    virtual void ShowAreas() = 0;

    QComboBox* m_pStation = nullptr;
    QGridLayout* m_pGrid = nullptr;  // row 1 is free for the page's own choice
    QLabel* m_pFirstArea = nullptr;
    QLabel* m_pSecondArea = nullptr;

private:
    CLinkStationPage& m_common;
    ConditionFields m_config;
    ConditionFields m_start;
};

class CDtlkStationPageView final : public CStationPageView {
public:
    CDtlkStationPageView(CDtlkStationPage& model, QWidget* parent = nullptr);
    WizardStep TakeFields() override;
    void ShowFields() override;

private:
    void ShowAreas() override;

    CDtlkStationPage& m_model;
    QButtonGroup* m_pOption = nullptr;
};

class CRmioStationPageView final : public CStationPageView {
public:
    CRmioStationPageView(CRmioStationPage& model, QWidget* parent = nullptr);

private:
    void ShowAreas() override;

    CRmioStationPage& m_model;
};
