/*
 * Builds one password window for six kinds of dialog, creating just the fields, level buttons and
 * option box that the model reports for the kind. The constructor lays out the text fields, lets
 * the model initialise, then sets the level and option from the model's values. On OK the widgets
 * are copied back into the model, which checks them against the context stored at construction.
 * Its answer decides separately whether a message appears and whether the window closes.
 */
#include "document/ui/PasswordDialogs.h"

#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum PasswordTextId : int32_t {
    kStrEnterTitle = 63122,
    kStrEnterLabel = 63123,
    kStrSetPlcTitle = 64601,
    kStrChangePlcTitle = 64602,
    kStrProgramTitle = 64603,
    kStrSetProjectTitle = 64604,
    kStrChangeProjectTitle = 64605,
    kStrOldLabel = 64606,
    kStrNewLabel = 64607,
    kStrConfirmLabel = 64608,
    kStrLevelGroup = 64609,
    kStrFirstLevel = 64610,
    kStrOptionBox = 64613,
};

// Level texts are found by adding the level to kStrFirstLevel, so levels 0 to 2 use 64610 to
// 64612. A fourth level would run into 64613, the option box's text.
constexpr int kLevelCount = 3;

int TitleOf(CPasswordDlgModel::Kind kind) {
    switch (kind) {
    case CPasswordDlgModel::Kind::Enter: return kStrEnterTitle;
    case CPasswordDlgModel::Kind::Set: return kStrSetPlcTitle;
    case CPasswordDlgModel::Kind::Change: return kStrChangePlcTitle;
    case CPasswordDlgModel::Kind::Subprogram: return kStrProgramTitle;
    case CPasswordDlgModel::Kind::SetProject: return kStrSetProjectTitle;
    case CPasswordDlgModel::Kind::ChangeProject: return kStrChangeProjectTitle;
    }
    return kStrEnterTitle;
}

// A field this kind lacks is null and reads as an empty string, so ReadFields can go through all
// four without asking for the kind.
std::string FieldText(const QLineEdit* edit) { return edit != nullptr ? FromQString(edit->text()) : std::string(); }

} // namespace

CPasswordDlg::CPasswordDlg(Kind kind, const PasswordContext& context, QWidget* parent)
    : QDialog(parent), CPasswordDlgModel(kind), m_context(context) {
    setWindowTitle(LoadQString(TitleOf(kind)));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    if (kind == Kind::Enter) {
        m_pPassword = AddField(form, kStrEnterLabel);
    }
    if (HasOld()) {
        m_pOld = AddField(form, kStrOldLabel);
    }
    if (HasNew()) {
        m_pNew = AddField(form, kStrNewLabel);
        m_pConfirm = AddField(form, kStrConfirmLabel);
    }
    // Has to come before the level and option parts, which take their first state from m_nLevel
    // and m_bOption.
    OnInitDialog();
    if (HasLevel()) {
        auto* group = new QGroupBox(LoadQString(kStrLevelGroup), this);
        auto* levels = new QHBoxLayout(group);
        m_pLevels = new QButtonGroup(this);
        for (int level = 0; level < kLevelCount; ++level) {
            auto* button = new QRadioButton(LoadQString(kStrFirstLevel + level), group);
            m_pLevels->addButton(button, level);
            levels->addWidget(button);
        }
        // button() gives null for an id outside the group, so a level other than 0 to 2 leaves no
        // button checked.
        if (QAbstractButton* chosen = m_pLevels->button(m_nLevel)) {
            chosen->setChecked(true);
        }
        layout->addWidget(group);
    }
    if (HasOption()) {
        m_pOption = new QCheckBox(LoadQString(kStrOptionBox), this);
        m_pOption->setChecked(m_bOption != 0);
        layout->addWidget(m_pOption);
    }
    layout->addWidget(MakeOkCancelButtons(this));
    setMinimumWidth(300);
}

CPasswordDlg::~CPasswordDlg() {
    // The fields go with the dialog; the model forgets its copies itself.
    for (QLineEdit* edit : {m_pPassword, m_pOld, m_pNew, m_pConfirm}) {
        // Runs before QDialog deletes its children, so the edits that exist are still alive here.
        if (edit != nullptr) {
            edit->clear();
        }
    }
}

QLineEdit* CPasswordDlg::AddField(QFormLayout* form, int labelId) {
    auto* edit = new QLineEdit(this);
    edit->setEchoMode(QLineEdit::Password);
    LimitToGbkBytes(edit, kPasswordLength);
    form->addRow(LoadQString(labelId), edit);
    return edit;
}

void CPasswordDlg::ReadFields() {
    m_strPassword = FieldText(m_pPassword);
    m_strOld = FieldText(m_pOld);
    m_strNew = FieldText(m_pNew);
    m_strConfirm = FieldText(m_pConfirm);
    if (m_pLevels != nullptr) {
        // Ids equal the level; with no button checked this stores -1.
        m_nLevel = m_pLevels->checkedId();
    }
    if (m_pOption != nullptr) {
        m_bOption = m_pOption->isChecked() ? 1 : 0;
    }
}

void CPasswordDlg::accept() {
    ReadFields();
    const PasswordCheck check = OnOK(m_context);
    if (check.nMessage != 0) {
        // The message does not imply refusal: a check may show one and still accept.
        ShowDialogMessage(this, check.nMessage);
    }
    if (check.bAccept) {
        QDialog::accept();
    }
}
