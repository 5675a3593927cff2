/*
 * Shows the settings of one curve in a dialog with two stacked pages, one for bit and one for word
 * elements. Each page copies its model's fields into controls with ShowModel and back with
 * TakeFields; the rules stay in the models. Radio clicks go to the model first and the controls
 * are then set from its answer. Pressing OK collects both pages and closes the dialog only if the
 * model accepts them.
 */
#include "monitor/ui/CurveDlg.h"

#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

enum CurveDialogTextId : int {
    kStrBitDevice = 64901,
    kStrWordDevice = 64902,
    kStrElementLabel = 64903,
    kStrMaximumLabel = 64904,
    kStrMinimumLabel = 64905,
    kStrWidthLabel = 64116,
    kStrFormatLabel = 64124,
    kStrWidth16 = 64110,
    kStrWidth32 = 64111,
};

// Two options side by side in a group of their own.
QHBoxLayout* OptionRow(QWidget* parent, QRadioButton* first, QRadioButton* second)
{
    // Qt makes radio buttons with the same parent exclusive among themselves. Without a group for
    // each pair, choosing a format on the word page would clear the chosen width.
    auto* group = new QButtonGroup(parent);
    group->addButton(first);
    group->addButton(second);
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch();
    return row;
}

} // namespace

// The controls start empty; the owner calls ShowModel once to fill them. The page model is held by
// reference and must outlive the widget.
CCurveWordPageDlg::CCurveWordPageDlg(CCurveWordPageModel& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    auto* form = new QFormLayout(this);
    m_pElement = new QLineEdit(this);
    m_pElement->setObjectName(QStringLiteral("element"));
    m_p16Bit = new QRadioButton(LoadQString(kStrWidth16), this);
    m_p32Bit = new QRadioButton(LoadQString(kStrWidth32), this);
    m_pUnsigned = new QRadioButton(LoadQString(kStrCurveUnsigned), this);
    m_pFloat = new QRadioButton(LoadQString(kStrCurveFloat), this);
    m_pMax = new QLineEdit(this);
    m_pMax->setObjectName(QStringLiteral("maximum"));
    m_pMin = new QLineEdit(this);
    m_pMin->setObjectName(QStringLiteral("minimum"));
    form->addRow(LoadQString(kStrElementLabel), m_pElement);
    form->addRow(LoadQString(kStrWidthLabel), OptionRow(this, m_p16Bit, m_p32Bit));
    form->addRow(LoadQString(kStrFormatLabel), OptionRow(this, m_pUnsigned, m_pFloat));
    form->addRow(LoadQString(kStrMaximumLabel), m_pMax);
    form->addRow(LoadQString(kStrMinimumLabel), m_pMin);
    connect(m_pFloat, &QRadioButton::clicked, this, [this] {
        // The fields are taken first so that the model decides on the width chosen now and
        // ShowFormat does not bring back an older one. Setting a button in ShowFormat does not
        // emit clicked, so this handler is not entered again.
        TakeFields();
        m_page.OnFloat();
        ShowFormat();
    });
    connect(m_pUnsigned, &QRadioButton::clicked, this, [this] {
        TakeFields();
        m_page.OnUnsigned();
        ShowFormat();
    });
}

// Touches only the radio buttons, so text being typed in the other fields is left alone.
void CCurveWordPageDlg::ShowFormat()
{
    (m_page.m_n32Bit != 0 ? m_p32Bit : m_p16Bit)->setChecked(true);
    (m_page.m_nFormat != 0 ? m_pFloat : m_pUnsigned)->setChecked(true);
    m_p16Bit->setEnabled(m_page.Is16BitEnabled());
}

void CCurveWordPageDlg::ShowModel()
{
    m_pElement->setText(ToQString(m_page.m_strElement));
    m_pMax->setText(ToQString(m_page.m_strMax));
    m_pMin->setText(ToQString(m_page.m_strMin));
    ShowFormat();
}

// Takes the texts as typed, without checking them; a refusal can only come later, from the dialog
// model's OnOK.
void CCurveWordPageDlg::TakeFields()
{
    m_page.m_strElement = FromQString(m_pElement->text());
    m_page.m_n32Bit = m_p32Bit->isChecked() ? 1 : 0;
    m_page.m_nFormat = m_pFloat->isChecked() ? 1 : 0;
    m_page.m_strMax = FromQString(m_pMax->text());
    m_page.m_strMin = FromQString(m_pMin->text());
}

// A bit element has no width or format, so this page needs no handlers of its own.
CCurveBitPageDlg::CCurveBitPageDlg(CCurveBitPageModel& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    auto* form = new QFormLayout(this);
    m_pElement = new QLineEdit(this);
    m_pElement->setObjectName(QStringLiteral("element"));
    m_pMax = new QLineEdit(this);
    m_pMax->setObjectName(QStringLiteral("maximum"));
    m_pMin = new QLineEdit(this);
    m_pMin->setObjectName(QStringLiteral("minimum"));
    form->addRow(LoadQString(kStrElementLabel), m_pElement);
    form->addRow(LoadQString(kStrMaximumLabel), m_pMax);
    form->addRow(LoadQString(kStrMinimumLabel), m_pMin);
}

void CCurveBitPageDlg::ShowModel()
{
    m_pElement->setText(ToQString(m_page.m_strElement));
    m_pMax->setText(ToQString(m_page.m_strMax));
    m_pMin->setText(ToQString(m_page.m_strMin));
}

void CCurveBitPageDlg::TakeFields()
{
    m_page.m_strElement = FromQString(m_pElement->text());
    m_page.m_strMax = FromQString(m_pMax->text());
    m_page.m_strMin = FromQString(m_pMin->text());
}

CCurveDlg::CCurveDlg(CCurveDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    // Runs before the title, the pages and the device button are read from the model, so they show
    // what it has prepared.
    m_model.OnInitDialog();
    setWindowTitle(LoadQString(m_model.TitleId()));
    auto* layout = new QVBoxLayout(this);
    m_pBitDevice = new QRadioButton(LoadQString(kStrBitDevice), this);
    m_pWordDevice = new QRadioButton(LoadQString(kStrWordDevice), this);
    layout->addLayout(OptionRow(this, m_pBitDevice, m_pWordDevice));
    auto* frame = new QGroupBox(this);
    auto* frameLayout = new QVBoxLayout(frame);
    m_pPages = new QStackedWidget(frame);
    m_pBitPage = new CCurveBitPageDlg(m_model.m_bitPage, m_pPages);
    m_pWordPage = new CCurveWordPageDlg(m_model.m_wordPage, m_pPages);
    // The order matters: ShowPage counts on the bit page at index 0 and the word page at index 1.
    m_pPages->addWidget(m_pBitPage);
    m_pPages->addWidget(m_pWordPage);
    frameLayout->addWidget(m_pPages);
    layout->addWidget(frame);
    layout->addWidget(MakeOkCancelButtons(this));
    m_pBitPage->ShowModel();
    m_pWordPage->ShowModel();
    (m_model.m_nPage == CCurveDlgModel::kBitPage ? m_pBitDevice : m_pWordDevice)->setChecked(true);
    ShowPage();

    connect(m_pBitDevice, &QRadioButton::clicked, this, [this] {
        m_model.OnBitDevice();
        ShowPage();
    });
    connect(m_pWordDevice, &QRadioButton::clicked, this, [this] {
        m_model.OnWordDevice();
        ShowPage();
    });
}

// Only changes which page is visible; entries typed on the hidden page are kept, since neither
// page is filled again.
void CCurveDlg::ShowPage()
{
    m_pPages->setCurrentIndex(m_model.m_nPage == CCurveDlgModel::kBitPage ? 0 : 1);
}

void CCurveDlg::accept()
{
    // Both pages are taken, the hidden one too, before the model judges them.
    m_pBitPage->TakeFields();
    m_pWordPage->TakeFields();
    // A nonzero answer is the id of the text to show. Returning without QDialog::accept keeps the
    // dialog open with the entries in place.
    if (const int32_t refused = m_model.OnOK(); refused != 0) {
        QMessageBox::warning(this, windowTitle(), LoadQString(refused));
        return;
    }
    QDialog::accept();
}
