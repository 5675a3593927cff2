/*
 * Sets bits and writes word values through a model that holds all the state. The opener fills the
 * model and calls ShowModel to bring it into the fields; from then on each button goes through
 * Run, which copies the fields back, performs one model action and reports a refusal. Each value
 * width has its own edit field on a stacked page, and changing the width swaps the page.
 */
#include "monitor/ui/ElementSetDlg.h"

#include "app/MainFrameState.h"
#include "app/ui/UiText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CElementSetDlg::CElementSetDlg(CMainFrameState& frame, QWidget* parent) : QDialog(parent), m_model(frame)
{
    setWindowTitle(LoadQString(kStrElementSetTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_pBitElement = new QLineEdit(this);
    m_pWordElement = new QLineEdit(this);
    auto* setBit = new QPushButton(LoadQString(kStrSetBit), this);
    auto* resetBit = new QPushButton(LoadQString(kStrResetBit), this);
    auto* invertBit = new QPushButton(LoadQString(kStrInvertBit), this);
    auto* write = new QPushButton(LoadQString(kStrWriteValue), this);
    m_pWidth = new QComboBox(this);
    // The position in this list is the width number used throughout: it is m_nWidth in the model,
    // the index into m_pValueFields and the page of the stack.
    for (const int32_t text : {kStrWidth16, kStrWidth32, kStrWidthFloat}) {
        m_pWidth->addItem(LoadQString(text));
    }
    m_pRadix = new QComboBox(this);
    for (const int32_t text : {kStrRadixDecimal, kStrRadixHex}) {
        m_pRadix->addItem(LoadQString(text));
    }
    m_pValues = new QStackedWidget(this);
    // The loop variable is a reference to the pointer, so each new edit is stored in the member
    // array, and page 0 holds field 0, and so on.
    for (QLineEdit*& field : m_pValueFields) {
        field = new QLineEdit(this);
        m_pValues->addWidget(field);
    }

    grid->addWidget(new QLabel(LoadQString(kStrBitElement), this), 0, 0);
    grid->addWidget(m_pBitElement, 0, 1);
    auto* bitButtons = new QHBoxLayout;
    for (QPushButton* button : {setBit, resetBit, invertBit}) {
        bitButtons->addWidget(button);
    }
    grid->addLayout(bitButtons, 0, 2);
    grid->addWidget(new QLabel(LoadQString(kStrWordElement), this), 1, 0);
    grid->addWidget(m_pWordElement, 1, 1);
    grid->addWidget(new QLabel(LoadQString(kStrValueWidth), this), 2, 0);
    grid->addWidget(m_pWidth, 2, 1);
    grid->addWidget(new QLabel(LoadQString(kStrValueRadix), this), 3, 0);
    grid->addWidget(m_pRadix, 3, 1);
    grid->addWidget(new QLabel(LoadQString(kStrSetValue), this), 4, 0);
    grid->addWidget(m_pValues, 4, 1);
    grid->addWidget(write, 4, 2);
    layout->addLayout(grid);
    // Writes happen at once: closing takes nothing back.
    auto* close = new QPushButton(LoadQString(kStrClose), this);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(close);
    layout->addLayout(closeRow);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    connect(setBit, &QPushButton::clicked, this, [this] { Run(&CElementSetDlgModel::OnSetBit); });
    connect(resetBit, &QPushButton::clicked, this, [this] { Run(&CElementSetDlgModel::OnResetBit); });
    connect(invertBit, &QPushButton::clicked, this, [this] { Run(&CElementSetDlgModel::OnInvertBit); });
    connect(write, &QPushButton::clicked, this, [this] { Run(&CElementSetDlgModel::OnWriteValue); });
    // The typed texts are saved before the width changes, because ShowValueField then rewrites
    // every field from the model. Without TakeFields first, unsaved input would be lost.
    connect(m_pWidth, &QComboBox::currentIndexChanged, this, [this](int index) {
        TakeFields();
        m_model.OnSelChangeWidth(index);
        ShowValueField();
    });
    ShowModel();
}

// Overwrites whatever is in the fields, so it must be called again after the model is changed from
// outside.
void CElementSetDlg::ShowModel()
{
    m_pBitElement->setText(ToQString(m_model.m_strBitElement));
    m_pWordElement->setText(ToQString(m_model.m_strWordElement));
    ShowValueField();
    switch (m_model.InitialFocus()) {
    case CElementSetDlgModel::kFocusBitElement:
        m_pBitElement->setFocus();
        m_pBitElement->selectAll();
        break;
    case CElementSetDlgModel::kFocusValue:
        m_pValueFields[CElementSetDlgModel::kWidth16]->setFocus();
        m_pValueFields[CElementSetDlgModel::kWidth16]->selectAll();
        break;
    default: break;
    }
}

// Setting the width index would fire the width handler, whose TakeFields would copy the fields,
// still old at that point, over the model. The blocker prevents that for the length of the method.
// The radix box has no handler and needs none.
void CElementSetDlg::ShowValueField()
{
    const QSignalBlocker block(m_pWidth);
    m_pWidth->setCurrentIndex(m_model.m_nWidth);
    m_pRadix->setCurrentIndex(m_model.m_nRadix);
    m_pRadix->setEnabled(m_model.IsRadixEnabled());
    for (int32_t width = 0; width < 3; ++width) {
        m_pValueFields[width]->setText(ToQString(m_model.ValueText(width)));
    }
    m_pValues->setCurrentIndex(m_model.m_nWidth);
}

// Takes all three value fields, not only the visible one, so each keeps its own text. The width is
// not taken here: the model learns it from OnSelChangeWidth.
void CElementSetDlg::TakeFields()
{
    m_model.m_strBitElement = FromQString(m_pBitElement->text());
    m_model.m_strWordElement = FromQString(m_pWordElement->text());
    m_model.m_nRadix = m_pRadix->currentIndex();
    for (int32_t width = 0; width < 3; ++width) {
        m_model.ValueText(width) = FromQString(m_pValueFields[width]->text());
    }
}

// The action is a pointer to a model method, so all four buttons share this path. It returns 0 on
// success or the id of the string to show, and the dialog stays open in both cases.
void CElementSetDlg::Run(int32_t (CElementSetDlgModel::*action)())
{
    TakeFields();
    if (const int32_t refused = (m_model.*action)(); refused != 0) {
        QMessageBox::warning(this, windowTitle(), LoadQString(refused));
    }
}

// The constructor has already shown the model as it was, so ShowModel must follow the two
// assignments; otherwise the first button press would overwrite them with the old field texts. The
// call returns only when the dialog is closed.
void CElementSetOpener::OpenElementSet(const std::string& bitElement, const std::string& wordElement)
{
    CElementSetDlg dialog(m_frame, m_pParent);
    dialog.Model().m_strBitElement = bitElement;
    dialog.Model().m_strWordElement = wordElement;
    dialog.ShowModel();
    dialog.exec();
}
