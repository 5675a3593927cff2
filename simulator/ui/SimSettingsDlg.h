#pragma once
// The simulation settings dialog: the rules as a tree on the left, the
// page of the selected rule on the right. Its rules are those of the
// Qt-free CSimSettingsDlgModel; this shows them and takes the fields.

#include "simulator/SimSettingsModel.h"

#include <QDialog>

class CCJTreeCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// The fields of one rule.
class CSimRulePageDlg : public QWidget {
    Q_OBJECT

public:
    explicit CSimRulePageDlg(QWidget* parent = nullptr);

    void Show(const SimRulePageTexts& page);
    SimRulePageTexts Take() const;
    // The B fields follow the check box.
    void EnableB(bool on);

    QLineEdit* ElementA() const { return m_pElementA; }
    QLineEdit* Delay() const { return m_pDelay; }
    QCheckBox* UseB() const { return m_pUseB; }

signals:
    // A field was changed by the user.
    void edited();

private:
    QLineEdit* m_pElementA = nullptr;
    QLineEdit* m_pValueA = nullptr;
    QComboBox* m_pWidthA = nullptr;
    QCheckBox* m_pUseB = nullptr;
    QLineEdit* m_pElementB = nullptr;
    QLineEdit* m_pValueB = nullptr;
    QComboBox* m_pWidthB = nullptr;
    QLineEdit* m_pDelay = nullptr;
    QLineEdit* m_pActionElement = nullptr;
    QLineEdit* m_pActionValue = nullptr;
    QComboBox* m_pWidthAction = nullptr;
};

class CSimSettingsDlg : public QDialog {
    Q_OBJECT

public:
    CSimSettingsDlg(std::vector<SimRule> rules, bool jqxModel, QWidget* parent = nullptr);

    CSimSettingsDlgModel& Model() { return m_model; }
    CSimRulePageDlg* Page() const { return m_pPage; }
    CCJTreeCtrl* Tree() const { return m_pTree; }

    void OnAddRule();
    void OnDeleteRule();
    void OnRuleItemClicked(int32_t item);
    void accept() override;

private:
    void RebuildTree();
    void ShowSelection();
    void Refuse(int32_t message, const std::vector<int32_t>& arguments);

    CSimSettingsDlgModel m_model;
    CCJTreeCtrl* m_pTree = nullptr;
    QTabWidget* m_pTab = nullptr;
    CSimRulePageDlg* m_pPage = nullptr;
};
