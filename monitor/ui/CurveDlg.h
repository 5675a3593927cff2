#pragma once
// The curve dialog of the graph monitor over its model: the choice of a
// bit or a word element, and the page of that kind with the element, its
// width and format, and the range.

#include "monitor/CurveDlgModel.h"

#include <QDialog>
#include <QWidget>

class QLineEdit;
class QRadioButton;
class QStackedWidget;

class CCurveWordPageDlg : public QWidget {
    Q_OBJECT

public:
    CCurveWordPageDlg(CCurveWordPageModel& page, QWidget* parent);
    void ShowModel();
    void TakeFields();

private:
    void ShowFormat();

    CCurveWordPageModel& m_page;
    QLineEdit* m_pElement = nullptr;
    QRadioButton* m_p16Bit = nullptr;
    QRadioButton* m_p32Bit = nullptr;
    QRadioButton* m_pUnsigned = nullptr;
    QRadioButton* m_pFloat = nullptr;
    QLineEdit* m_pMax = nullptr;
    QLineEdit* m_pMin = nullptr;
};

class CCurveBitPageDlg : public QWidget {
    Q_OBJECT

public:
    CCurveBitPageDlg(CCurveBitPageModel& page, QWidget* parent);
    void ShowModel();
    void TakeFields();

private:
    CCurveBitPageModel& m_page;
    QLineEdit* m_pElement = nullptr;
    QLineEdit* m_pMax = nullptr;
    QLineEdit* m_pMin = nullptr;
};

class CCurveDlg : public QDialog {
    Q_OBJECT

public:
    CCurveDlg(CCurveDlgModel& model, QWidget* parent);

    CCurveWordPageDlg* WordPage() const { return m_pWordPage; }
    CCurveBitPageDlg* BitPage() const { return m_pBitPage; }
    // OK: the page shown and the range checked; a refusal keeps the dialog open.
    void accept() override;

private:
    void ShowPage();

    CCurveDlgModel& m_model;
    QRadioButton* m_pBitDevice = nullptr;
    QRadioButton* m_pWordDevice = nullptr;
    QStackedWidget* m_pPages = nullptr;
    CCurveWordPageDlg* m_pWordPage = nullptr;
    CCurveBitPageDlg* m_pBitPage = nullptr;
};
