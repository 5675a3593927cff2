#pragma once
// The window of the instruction wizards: a dialog over a stack of two
// pages with Back, Next, OK and Cancel. The pages' controls carry their
// control ids as object names; before each step a page hands its fields
// to the wizard's model, which decides, and the window shows what the step
// says: the message through the frame's prompts, the field to correct.

#include "wizards/WizardFrame.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>

class IUserPrompts;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// A number with spin arrows: an arrow or the Up and Down keys report one
// step, which the page applies by its rule; typed text stays as typed.
class CWizardNumberEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit CWizardNumberEdit(QWidget* parent = nullptr);
    void stepBy(int steps) override;
    void SetText(const QString& text);

    std::function<void(int)> onStep;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// One page of a wizard.
class CWizardPageView : public QWidget {
public:
    explicit CWizardPageView(int32_t page, QWidget* parent = nullptr);

    // The fields into the page's model; a refusal (61712 and the field)
    // for an int field that holds no integer.
    virtual WizardStep TakeFields() = 0;
    // The model's values into the fields.
    virtual void ShowFields() = 0;
    // The control of the id; null when the page has none.
    QWidget* Field(int32_t id) const;

protected:
    // Controls named by their ids.
    QComboBox* MakeList(int32_t id, const QStringList& items);
    QComboBox* MakeTextList(int32_t id, std::initializer_list<int32_t> textIds);
    QLineEdit* MakeEdit(int32_t id, int maxLength = 0);
    CWizardNumberEdit* MakeNumber(int32_t id);
    QCheckBox* MakeCheck(int32_t id, int32_t textId);
    // Radio buttons in a row, ids the choice, named "id-choice".
    QButtonGroup* MakeRadios(int32_t id, const QStringList& texts, QBoxLayout* row);
    // A row of a grid: a label, then radio buttons, a list, an edit or a text.
    QButtonGroup* AddRadioRow(QGridLayout* grid, int row, int32_t labelId, int32_t id, const QStringList& texts);
    void AddRow(QGridLayout* grid, int row, int32_t labelId, QWidget* field);
    // A group box with its caption and a grid.
    QGridLayout* MakeGroup(QBoxLayout* layout, int32_t captionId);

    // A condition: mnemonic list, letter list and number in one row of a
    // grid, the number stepped by the spin rule of the chosen letter.
    struct ConditionFields {
        QComboBox* mnemonic = nullptr;
        QComboBox* letter = nullptr;
        CWizardNumberEdit* number = nullptr;
    };
    ConditionFields MakeCondition(QGridLayout* grid, int row, int32_t mnemonicId, int32_t letterId, int32_t numberId);
    static void ShowCondition(const ConditionFields& fields, const WizardCondition& condition);
    WizardStep TakeCondition(const ConditionFields& fields, WizardCondition& condition) const;

    // An int field's value; a refusal when it holds no integer.
    WizardStep TakeInt(int32_t id, int32_t& value) const;
    static void SetInt(QWidget* field, int32_t value);
    static void CheckRadio(QButtonGroup* group, int32_t choice);
    static QStringList Texts(std::initializer_list<int32_t> textIds);
    // The port settings both first pages show, in rows of the grid from `row`.
    struct LineFields {
        QButtonGroup* port = nullptr;
        QButtonGroup* dataBits = nullptr;
        QButtonGroup* parity = nullptr;
        QButtonGroup* stopBits = nullptr;
        QComboBox* baud = nullptr;
    };
    LineFields MakeLineFields(QGridLayout* grid, int row);
    // The enable condition and the line, to and from a first page's model.
    WizardStep TakeLine(const ConditionFields& enable, const LineFields& line, CWizardLinePage& page) const;
    static void ShowLine(const ConditionFields& enable, const LineFields& line, const CWizardLinePage& page);
    // The index list of a register and the radix list of a count.
    QComboBox* MakeIndexList(int32_t id);
    QComboBox* MakeRadixList(int32_t id);
    // The data of a data page: register number and index, count radix and
    // count; the number limited to 0 to 7999, the count to its radix.
    void AddDataGroup(QBoxLayout* layout, int32_t captionId, int32_t registerId, int32_t indexId, int32_t radixId,
                      int32_t countId);

    const int32_t m_nPage;
};

class CWizardDlg : public QDialog {
    Q_OBJECT

public:
    CWizardDlg(CTwoPageWizard& wizard, int32_t titleId, CWizardPageView* first, CWizardPageView* second,
               IUserPrompts* prompts, QWidget* parent = nullptr);

    void OnNext();
    void OnBack();
    void accept() override;

    CWizardPageView* PageView(int32_t page) const { return page == kFirstPage ? m_pFirst : m_pSecond; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The shown page's fields into the model; false, with the refusal
    // shown, when one holds no integer.
    bool TakePage();
    void Report(const WizardStep& step);
    void ShowPage();

    CTwoPageWizard& m_wizard;
    IUserPrompts* m_pPrompts;
    CWizardPageView* m_pFirst;
    CWizardPageView* m_pSecond;
    QStackedWidget* m_pStack = nullptr;
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};

// The wizard's window, modal over the parent; true after OK. The pages'
// messages go to the prompts.
bool RunWizardDialog(CInstructionWizard& wizard, IUserPrompts* prompts, QWidget* parent);
