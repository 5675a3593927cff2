#pragma once
// The element set dialog over its model, and the frame's opener of it for
// the editors (a double-click on a watched element).

#include "ladder/LadderValueSource.h"
#include "monitor/ElementSetDlgModel.h"

#include <QDialog>

class CMainFrameState;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class CElementSetDlg : public QDialog {
    Q_OBJECT

public:
    CElementSetDlg(CMainFrameState& frame, QWidget* parent);

    CElementSetDlgModel& Model() { return m_model; }
    // The fields from the model (after the opener filled it in) and the
    // initial focus.
    void ShowModel();

private:
    void TakeFields();
    void ShowValueField();
    // Runs one action on the fields; its refusal in a message box.
    void Run(int32_t (CElementSetDlgModel::*action)());

    CElementSetDlgModel m_model;
    QLineEdit* m_pBitElement = nullptr;
    QLineEdit* m_pWordElement = nullptr;
    QComboBox* m_pWidth = nullptr;
    QComboBox* m_pRadix = nullptr;
    QStackedWidget* m_pValues = nullptr;
    QLineEdit* m_pValueFields[3] = {};
};

// Opens the dialog modally over the frame's window; lives as its child.
class CElementSetOpener : public QObject, public IElementSetDialog {
public:
    CElementSetOpener(CMainFrameState& frame, QWidget* parent) : QObject(parent), m_frame(frame), m_pParent(parent) {}
    void OpenElementSet(const std::string& bitElement, const std::string& wordElement) override;

private:
    CMainFrameState& m_frame;
    QWidget* m_pParent;
};
