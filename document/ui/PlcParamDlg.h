#pragma once
// The PLC parameter sheet and its pages, and the module setting dialogs.
// Their rules are the Qt-free models of document/ParameterSheet.h and
// document/IoConfigPage.h; these show the fields and take them.

#include "document/IoConfigPage.h"
#include "document/ParameterSheet.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

class CCJTreeCtrl;
class CEditListCtrl;
class CMainFrameState;
class CQY700Doc;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

class CParamCapacityPage : public QWidget {
    Q_OBJECT

public:
    CParamCapacityPage(CParamCapacityPageModel& model, QWidget* parent);
    void ShowValues();
    void OnApply();

    QLineEdit* UnitsEdit() const { return m_pUnits; }
    QLabel* FreeLabel() const { return m_pFree; }

private:
    CParamCapacityPageModel& m_model;
    QLineEdit* m_pUnits = nullptr;
    QLabel* m_pCapacity = nullptr;
    QLabel* m_pFree = nullptr;
    QLabel* m_pComment = nullptr;
};

class CParamLatchPage : public QWidget {
    Q_OBJECT

public:
    CParamLatchPage(CParamLatchPageModel& model, QWidget* parent);
    // A press on the list: the editor opens over the latched cells only.
    void OnLButtonDown(const QPoint& point);
    // Ends an open cell editor, its text kept.
    void CommitEditor();

    CEditListCtrl* List() const { return m_list; }

private:
    CParamLatchPageModel& m_model;
    CEditListCtrl* m_list = nullptr;
};

class CParamIoConfigPage : public QWidget {
    Q_OBJECT

public:
    CParamIoConfigPage(CParamIoConfigPageModel& model, CQY700Doc& doc, bool jqxModel, QWidget* parent);

    void ShowValues();
    // The tree's right press: menu 171 for the main unit and the modules.
    void OnContextMenu(TreeItem* item);
    // The setting dialogs of the selected module, one after another.
    void OnDblClkTree();

    CCJTreeCtrl* Tree() const { return m_tree; }
    QLabel* InfoLabel() const { return m_pInfo; }
    // The menu the last right press showed, null when none.
    QMenu* ContextMenu() const { return m_pMenu; }
    // Runs a setting dialog; tests answer it without a modal run.
    std::function<void(QDialog&)> m_runDialog;

private:
    void RunCommand(int32_t command);

    CParamIoConfigPageModel& m_model;
    CQY700Doc& m_doc;
    bool m_bJqxModel;
    CCJTreeCtrl* m_tree = nullptr;
    QLabel* m_pInfo = nullptr;
    QPointer<QMenu> m_pMenu;
};

class CParamPasswordPage : public QWidget {
    Q_OBJECT

public:
    CParamPasswordPage(CParamPasswordPageModel& model, QWidget* parent);
    void OnIdChanged();

    QLineEdit* IdEdit() const { return m_pId; }
    QButtonGroup* Actions() const { return m_pActions; }

private:
    CParamPasswordPageModel& m_model;
    QLineEdit* m_pId = nullptr;
    QButtonGroup* m_pActions = nullptr;
};

class CPlcParamDlg : public QDialog, public CPlcParamDlgModel {
    Q_OBJECT

public:
    CPlcParamDlg(CQY700Doc& doc, CMainFrameState& frame, QWidget* parent = nullptr);
    // The pages go first: their list and tree show the model's cells.
    ~CPlcParamDlg() override;

    void accept() override;
    void OnSelChangeTab(int tab);
    // Asks 62852 first.
    void OnRestoreDefaults();
    void OnModuleSettings();

    QTabBar* Tabs() const { return m_pTabs; }
    QPushButton* ModuleButton() const { return m_pModuleButton; }
    CParamCapacityPage* CapacityPage() const { return m_pCapacity; }
    CParamLatchPage* LatchPage() const { return m_pLatch; }
    CParamIoConfigPage* IoPage() const { return m_pIo; }
    CParamPasswordPage* PasswordPage() const { return m_pPassword; }

private:
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pPages = nullptr;
    QPushButton* m_pModuleButton = nullptr;
    CParamCapacityPage* m_pCapacity = nullptr;
    CParamLatchPage* m_pLatch = nullptr;
    CParamIoConfigPage* m_pIo = nullptr;
    CParamPasswordPage* m_pPassword = nullptr;
};

class CAdChannelDlg : public QDialog, public CAdChannelDlgModel {
    Q_OBJECT

public:
    CAdChannelDlg(CQY700Doc& doc, int32_t channel, QWidget* parent = nullptr);
    void accept() override;
    void OnNextChannel();
    void OnPrevChannel();

    QButtonGroup* Modes() const { return m_pModes; }
    QLabel* Title() const { return m_pTitle; }

private:
    void ShowValues();
    int32_t CommonChoice() const;

    QLabel* m_pTitle = nullptr;
    QButtonGroup* m_pModes = nullptr;
    QButtonGroup* m_pCommon = nullptr;
};

class CDaChannelDlg : public QDialog, public CDaChannelDlgModel {
    Q_OBJECT

public:
    CDaChannelDlg(CQY700Doc& doc, int32_t channel, QWidget* parent = nullptr);
    void accept() override;

    QButtonGroup* Modes() const { return m_pModes; }
    QLabel* Title() const { return m_pTitle; }

private:
    void ShowValues();

    QLabel* m_pTitle = nullptr;
    QButtonGroup* m_pModes = nullptr;
};

class CModuleOptionDlg : public QDialog, public CModuleOptionDlgModel {
    Q_OBJECT

public:
    CModuleOptionDlg(CQY700Doc& doc, bool jqxModel, QWidget* parent = nullptr);
    void accept() override;

    QLineEdit* ValueEdit() const { return m_pValue; }

private:
    QButtonGroup* m_pChoices = nullptr;
    QButtonGroup* m_pModes = nullptr;
    QLineEdit* m_pValue = nullptr;
};
