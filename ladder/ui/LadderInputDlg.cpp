/*
 * Asks for one ladder instruction: a prefix chosen by picture and a statement typed with
 * completion. The constructor fills both fields from the caller's model, and TakeFields copies
 * them back before the model is used, by OK or by the help. The model judges the input; on refusal
 * it leaves a message code and a focus flag, which accept acts on while the dialog stays open. The
 * model must outlive the dialog.
 */
#include "ladder/ui/LadderInputDlg.h"

#include "app/ui/AutoComplete.h"
#include "app/ui/QtDrawContext.h"
#include "app/ui/UiText.h"
#include "il/ui/InstrHelpSheet.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderPainter.h"
#include "program/ResourceTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kPictureWidth = 60;
constexpr int kPictureHeight = 30;

// The cell kind each prefix picture shows.
constexpr int32_t kPrefixKinds[] = {kCellEmpty, kCellOpenContact, kCellClosedContact, kCellRisingContact,
                                    kCellFallingContact, kCellCoil, kCellClosedCoil};

} // namespace

QPixmap CLadderInputDlg::PrefixPicture(int index)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Prefix 0 and any index outside the table leave the picture white; 1 to 6 draw their symbol.
    // The block also ends the painter before the image is converted.
    if (index > 0 && index < static_cast<int>(std::size(kPrefixKinds))) {
        QPainter painter(&image);
        CQtDrawContext dc(painter, false);
        CLadderPainter symbols;
        symbols.m_pen = DrawPen::Solid(kDrawBlack, 1);
        // The symbol of a cell 60 wide, its band filling the picture.
        const LadderRect cell{0, -9, kPictureWidth, kPictureHeight + 9};
        symbols.m_strOperand.clear();
        symbols.DrawCellKind(dc, kPrefixKinds[index], false, cell, false, false, false);
    }
    return QPixmap::fromImage(image);
}

CLadderInputDlg::CLadderInputDlg(CLadderInputModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(ToQString(model.m_strTitle));
    m_pPrefix = new QComboBox(this);
    m_pPrefix->setIconSize(QSize(kPictureWidth, kPictureHeight));
    // Items are added in the order of the model's prefixes, so the combo's index is the prefix
    // number itself and TakeFields needs no mapping.
    for (int i = 0; i < static_cast<int>(CLadderInputModel::kPrefixes.size()); ++i) {
        m_pPrefix->addItem(QIcon(PrefixPicture(i)), QString());
    }
    // An out-of-range prefix is pulled to the nearest valid one: with seven prefixes, 9 selects 6
    // and -1 selects 0.
    m_pPrefix->setCurrentIndex(std::clamp(model.m_nPrefix, 0, static_cast<int32_t>(CLadderInputModel::kPrefixes.size()) - 1));
    m_pPrefix->setEnabled(model.m_bPrefixEnabled);

    m_pStatement = new QComboBox(this);
    m_pStatement->setEditable(true);
    // Without this, pressing Enter in the editable combo would add the typed text to its list.
    m_pStatement->setInsertPolicy(QComboBox::NoInsert);
    m_pStatement->setMinimumWidth(260);
    m_pStatement->lineEdit()->setMaxLength(static_cast<int>(CLadderInputModel::kMaxStatement));
    m_pAutoComplete = new CAutoComplete(this);
    m_pAutoComplete->Init(m_pStatement);
    m_pAutoComplete->AddInstructionMnemonics();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLadderInputDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLadderInputDlg::reject);
    m_pHelp = buttons->addButton(LoadQString(kStrInstructionHelp), QDialogButtonBox::HelpRole);
    connect(m_pHelp, &QPushButton::clicked, this, &CLadderInputDlg::OnHelp);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_pPrefix);
    row->addWidget(m_pStatement, 1);
    row->addWidget(buttons);

    m_pAutoComplete->StartEntry(ToQString(model.m_strStatement));
}

// The completion goes before the field it watches.
CLadderInputDlg::~CLadderInputDlg() { delete m_pAutoComplete; }

// Writes into the caller's model at once, so after the help was opened the model holds the typed
// input even if the dialog is then cancelled.
void CLadderInputDlg::TakeFields()
{
    m_model.m_strStatement = FromQString(m_pStatement->currentText());
    m_model.m_nPrefix = m_pPrefix->currentIndex();
}

// The help opens on what is typed so far; the dialog stays open.
void CLadderInputDlg::OnHelp()
{
    TakeFields();
    CInstrHelpSheet::Open(m_model.HelpSearchText(), window());
}

void CLadderInputDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CLadderInputDlg::accept()
{
    TakeFields();
    if (m_model.OnOK()) {
        QDialog::accept();
        return;
    }
    // A refusal with code 0 shows no box; the focus flag below still applies.
    if (m_model.m_nMessageCode != 0) {
        const CResourceTexts* texts = CResourceTexts::GetInstance();
        QString text;
        if (texts != nullptr) {
            // The too-long message is an ordinary string resource, while the other codes are
            // looked up among the ladder errors.
            text = m_model.m_nMessageCode == kStrInputTooLong
                       ? ToQString(texts->LoadString(kStrInputTooLong))
                       : ToQString(texts->FindLadErrorStr(m_model.m_nMessageCode));
        }
        QMessageBox::critical(this, windowTitle(), text);
    }
    if (m_model.m_bFocusStatement) {
        m_pStatement->setFocus();
    }
}
