#pragma once
// The windows of the print setup and the preview choice. Their rules are
// the Qt-free models of app/PrintSetupModel.h; these show and take the
// fields.

#include "app/PrintSetupModel.h"

#include <QDialog>

class CCJTreeCtrl;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What to print.
class CPrintContentPage : public QWidget {
    Q_OBJECT

public:
    CPrintContentPage(CPrintContentModel& model, QWidget* parent = nullptr);

    CCJTreeCtrl* Tree() const { return m_pTree; }
    QLineEdit* FirstEdit() const { return m_pFirst; }
    QLineEdit* LastEdit() const { return m_pLast; }
    QPushButton* ApplyButton() const { return m_pApply; }
    // The range fields and their button follow the model.
    void ShowRange();
    void OnApplyRange();

private:
    CPrintContentModel& m_model;
    CCJTreeCtrl* m_pTree = nullptr;
    QLineEdit* m_pFirst = nullptr;
    QLineEdit* m_pLast = nullptr;
    QPushButton* m_pApply = nullptr;
};

// The page margins, typed in centimetres.
class CPrintMarginPage : public QWidget {
    Q_OBJECT

public:
    CPrintMarginPage(CPrintMarginModel& model, QWidget* parent = nullptr);

    QLineEdit* TopEdit() const { return m_pTop; }
    QLineEdit* BottomEdit() const { return m_pBottom; }
    QLineEdit* LeftEdit() const { return m_pLeft; }
    QLineEdit* RightEdit() const { return m_pRight; }
    // The fields into the model: 0 when taken, else the message number.
    int32_t Take(const PrintPaper& paper);

private:
    CPrintMarginModel& m_model;
    QLineEdit* m_pTop = nullptr;
    QLineEdit* m_pBottom = nullptr;
    QLineEdit* m_pLeft = nullptr;
    QLineEdit* m_pRight = nullptr;
};

// The header and footer slots.
class CPrintHeaderFooterPage : public QWidget {
    Q_OBJECT

public:
    CPrintHeaderFooterPage(CPrintHeaderFooterModel& model, QWidget* parent = nullptr);

    QComboBox* SlotCombo() const { return m_pSlots; }
    QListWidget* ContentList() const { return m_pContents; }
    QLineEdit* TextEdit() const { return m_pText; }
    QRadioButton* HeaderRadio() const { return m_pHeader; }
    QRadioButton* FooterRadio() const { return m_pFooter; }
    QPushButton* ApplyButton() const { return m_pApply; }
    void ShowModel();

private:
    void TakeFields();

    CPrintHeaderFooterModel& m_model;
    QComboBox* m_pSlots = nullptr;
    QListWidget* m_pContents = nullptr;
    QLineEdit* m_pText = nullptr;
    QRadioButton* m_pHeader = nullptr;
    QRadioButton* m_pFooter = nullptr;
    QPushButton* m_pApply = nullptr;
};

class CPrintSetupDlg : public QDialog {
    Q_OBJECT

public:
    // paper: the chosen printer's, against which the margins are checked.
    CPrintSetupDlg(CPrintSetupModel& model, const PrintPaper& paper, QWidget* parent = nullptr);

    // OK: the margins must leave room; a refused entry keeps the dialog open.
    void accept() override;

    QTabWidget* Tabs() const { return m_pTabs; }
    CPrintContentPage* ContentPage() const { return m_pContent; }
    CPrintMarginPage* MarginPage() const { return m_pMargins; }
    CPrintHeaderFooterPage* HeaderFooterPage() const { return m_pHeaderFooter; }
    QPushButton* PrinterButton() const { return m_pPrinter; }
    void SetPaper(const PrintPaper& paper) { m_paper = paper; }

signals:
    // Button 3: the printer's own set-up.
    void printerSetupRequested();

private:
    CPrintSetupModel& m_model;
    PrintPaper m_paper;
    QTabWidget* m_pTabs = nullptr;
    CPrintContentPage* m_pContent = nullptr;
    CPrintMarginPage* m_pMargins = nullptr;
    CPrintHeaderFooterPage* m_pHeaderFooter = nullptr;
    QPushButton* m_pPrinter = nullptr;
};

// Which pages to preview: the program, the comment list or the parameter list.
class CPrintPreviewDlg : public QDialog {
    Q_OBJECT

public:
    CPrintPreviewDlg(CPrintPreviewModel& model, QWidget* parent = nullptr);
    void accept() override;

    QRadioButton* ChoiceRadio(int32_t choice) const;

private:
    CPrintPreviewModel& m_model;
    QButtonGroup* m_pChoices = nullptr;
};
