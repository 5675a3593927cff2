/*
 * Asks for one instruction statement in an editable combo box that completes mnemonics, and stores
 * the typed text in the model on OK. The help button and F1 both end in OnHelp(), which calls an
 * opener installed from outside, so the dialog does not depend on the help window itself.
 */
#include "il/ui/IlInstrDlg.h"

#include "app/ui/AutoComplete.h"
#include "app/ui/UiText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kStrHelpButton = 61626;

// One opener is shared by all the dialogs. As a local static it is constructed on first use, so it
// can be set before any dialog exists, and the returned reference serves both for setting and for
// calling it.
std::function<void(QWidget*, const std::string&)>& HelpOpener()
{
    static std::function<void(QWidget*, const std::string&)> open;
    return open;
}

} // namespace

void CIlInstrDlg::SetHelpOpener(std::function<void(QWidget* parent, const std::string& mnemonic)> open)
{
    HelpOpener() = std::move(open);
}

CIlInstrDlg::CIlInstrDlg(CIlInstrDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("指令输入"));
    m_pStatement = new QComboBox(this);
    m_pStatement->setEditable(true);
    // Without this, Enter in an editable combo box would add the typed text to its list.
    m_pStatement->setInsertPolicy(QComboBox::NoInsert);
    m_pStatement->setMinimumWidth(320);
    m_pStatement->lineEdit()->setMaxLength(static_cast<int>(CIlInstrDlgModel::kMaxStatement));
    m_pAutoComplete = new CAutoComplete(this);
    m_pAutoComplete->Init(m_pStatement);
    m_pAutoComplete->AddInstructionMnemonics();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pHelp = buttons->addButton(LoadQString(kStrHelpButton), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CIlInstrDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CIlInstrDlg::reject);
    connect(m_pHelp, &QPushButton::clicked, this, &CIlInstrDlg::OnHelp);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_pStatement, 1);
    row->addWidget(buttons);

    m_pAutoComplete->StartEntry(ProjectToQString(model.m_strStatement));
}

// The completion goes before the field it watches.
CIlInstrDlg::~CIlInstrDlg() { delete m_pAutoComplete; }

void CIlInstrDlg::accept()
{
    m_model.m_strStatement = ProjectFromQString(m_pStatement->currentText());
    QDialog::accept();
}

void CIlInstrDlg::OnHelp()
{
    // The model takes the typed text first, so that HelpMnemonic() is asked about what the field
    // shows now and not about the statement the dialog opened with.
    m_model.m_strStatement = ProjectFromQString(m_pStatement->currentText());
    if (HelpOpener())
        HelpOpener()(this, m_model.HelpMnemonic());
}

void CIlInstrDlg::keyPressEvent(QKeyEvent* event)
{
    // F1 stops here; other keys must reach QDialog, which handles Escape and Enter.
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}
