/*
 * Builds the dialogs that start a project, choose a model, add a program and name one, along with
 * the button, text-limit and message helpers that dialogs share. Each dialog passes its fields to
 * the model class it derives from and shows the message id that comes back, where 0 means there is
 * nothing to report. The two dialogs with a model list need their OnInitDialog() called after
 * construction, since their constructors leave the list empty. The others are ready once built,
 * and keep their own copy of the program names to check an entry against.
 */
#include "document/ui/ModelDialogs.h"

#include "app/MainFrameState.h"
#include "app/ui/UiText.h"
#include "document/QY700Doc.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum DialogTextId : int32_t {
    kStrAppTitle = 128,
    kStrNewProjectTitle = 63103,
    kStrProgramKindLabel = 63104,
    kStrModelLabel = 63105,
    kStrDescriptionLabel = 63106,
    kStrKindIl = 63107,
    kStrKindLadder = 63108,
    kStrKindFbd = 63109,
    kStrKindSfc = 63110,
    kStrModelSelectTitle = 63111,
    kStrNewProgramTitle = 63112,
    kStrProgramTitleLabel = 63113,
    kStrProgramKindGroup = 63114,
    kStrProgramNameTitle = 63115,
    kStrProgramNameLabel = 63116,
    kStrOk = 63118,
    kStrCancel = 63119,
};

QPlainTextEdit* MakeDescription(QWidget* parent) {
    auto* description = new QPlainTextEdit(parent);
    description->setReadOnly(true);
    description->setMinimumHeight(90);
    return description;
}

// Clearing and adding both move the current index and so emit currentIndexChanged. The callers
// block the combo's signals around this.
void FillModels(QComboBox* combo, const std::vector<std::string>& names) {
    combo->clear();
    for (const std::string& name : names) {
        combo->addItem(ToQString(name));
    }
}

} // namespace

// The signals are tied to the virtual accept() and reject(), so a dialog's own accept() runs on OK
// and decides whether the window closes.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadQString(kStrOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadQString(kStrCancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The limit counts bytes after conversion, not characters. With a limit of 8, four two-byte
// characters fit; a one-byte letter added to them makes 9, and one character is dropped.
// Characters go from the end, even when the new one was typed in the middle.
void LimitToGbkBytes(QLineEdit* edit, std::size_t limit) {
    // textEdited fires only for the user's typing, so the setText() below does not start this
    // handler again. Text set by code is therefore not limited.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, limit](const QString& text) {
        QString kept = text;
        while (!kept.isEmpty() && FromQString(kept).size() > limit) {
            kept.chop(1);
        }
        // Left alone when nothing was cut, since setText() would move the cursor to the end.
        if (kept != text) {
            edit->setText(kept);
        }
    });
}

// A captionId of 0 gives the application title. The call returns only after the box is closed.
void ShowDialogMessage(QWidget* parent, int32_t messageId, int32_t captionId) {
    QMessageBox box(QMessageBox::Warning, LoadQString(captionId != 0 ? captionId : kStrAppTitle),
                    LoadQString(messageId), QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(LoadQString(kStrOk));
    box.exec();
}

// --- New project ---------------------------------------------------------

CNewProjectDlg::CNewProjectDlg(const std::string& programDir, QWidget* parent)
    : QDialog(parent), m_strProgramDir(programDir) {
    setWindowTitle(LoadQString(kStrNewProjectTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pKinds = new QComboBox(this);
    // The order sets the combo index that is stored as m_nProgramKind: 0 for IL, 1 for ladder, 2
    // for FBD.
    for (int32_t id : {kStrKindIl, kStrKindLadder, kStrKindFbd}) {
        m_pKinds->addItem(LoadQString(id));
    }
    m_pModels = new QComboBox(this);
    form->addRow(LoadQString(kStrProgramKindLabel), m_pKinds);
    form->addRow(LoadQString(kStrModelLabel), m_pModels);
    layout->addLayout(form);
    layout->addWidget(new QLabel(LoadQString(kStrDescriptionLabel), this));
    m_pDescription = MakeDescription(this);
    layout->addWidget(m_pDescription);
    layout->addWidget(MakeOkCancelButtons(this));
    // OnModelChange() has to come first, because the description is then read from the model.
    connect(m_pModels, &QComboBox::currentIndexChanged, this, [this](int index) {
        OnModelChange(index);
        m_pDescription->setPlainText(ToQString(m_strDescription));
    });
    setMinimumWidth(360);
}

// A message from the model is shown but does not stop the setup; the list is filled with whatever
// names there are.
void CNewProjectDlg::OnInitDialog() {
    const int32_t message = CNewProjectDlgModel::OnInitDialog(m_strProgramDir);
    if (message != 0) {
        ShowDialogMessage(this, message);
    }
    // Without the blocker, filling the list would run OnModelChange() for indexes passed on the
    // way. The description is therefore set by hand below.
    const QSignalBlocker blocker(m_pModels);
    FillModels(m_pModels, m_names);
    // With no names, -1 leaves nothing selected, and accept() would pass that -1 on as the model
    // index.
    m_pModels->setCurrentIndex(m_names.empty() ? -1 : 0);
    m_pDescription->setPlainText(ToQString(m_strDescription));
    m_pKinds->setCurrentIndex(m_nProgramKind);
}

// Unlike the other dialogs here, this one closes on every OK; no result of OnOK() is looked at.
void CNewProjectDlg::accept() {
    m_nProgramKind = m_pKinds->currentIndex();
    m_nModelIndex = m_pModels->currentIndex();
    OnOK();
    QDialog::accept();
}

// --- Model selection -------------------------------------------------------

CModelSelectDlg::CModelSelectDlg(CMainFrameState& frame, QWidget* parent) : QDialog(parent), m_frame(frame) {
    setWindowTitle(LoadQString(kStrModelSelectTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pModels = new QComboBox(this);
    form->addRow(LoadQString(kStrModelLabel), m_pModels);
    layout->addLayout(form);
    layout->addWidget(new QLabel(LoadQString(kStrDescriptionLabel), this));
    m_pDescription = MakeDescription(this);
    layout->addWidget(m_pDescription);
    layout->addWidget(MakeOkCancelButtons(this));
    connect(m_pModels, &QComboBox::currentIndexChanged, this, [this](int index) {
        OnModelChange(index);
        m_pDescription->setPlainText(ToQString(m_strDescription));
    });
    setMinimumWidth(360);
}

// The frame's program folder and present model code go to the model, and the row it gives as
// m_nSelected is the one shown first, not simply row 0.
void CModelSelectDlg::OnInitDialog() {
    const int32_t message = CModelSelectDlgModel::OnInitDialog(m_frame.m_strProgramDir, m_frame.m_nModelCode);
    if (message != 0) {
        ShowDialogMessage(this, message);
    }
    const QSignalBlocker blocker(m_pModels);
    FillModels(m_pModels, m_names);
    m_pModels->setCurrentIndex(m_nSelected);
    m_pDescription->setPlainText(ToQString(m_strDescription));
}

void CModelSelectDlg::accept() {
    // Run once more because the signals were blocked during setup: a user who never touches the
    // list would otherwise press OK without a change having been reported.
    OnModelChange(m_pModels->currentIndex());
    // The frame is passed in for the model to work on. A message means refusal, and the dialog
    // stays open.
    const int32_t message = OnOK(m_frame);
    if (message != 0) {
        ShowDialogMessage(this, message);
        return;
    }
    QDialog::accept();
}

// --- New program and program name ----------------------------------------

CNewProgramDlg::CNewProgramDlg(std::vector<std::string> programNames, QWidget* parent)
    : QDialog(parent), m_programNames(std::move(programNames)) {
    setWindowTitle(LoadQString(kStrNewProgramTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pTitle = new QLineEdit(this);
    LimitToGbkBytes(m_pTitle, kMaxProgramNameBytes);
    form->addRow(LoadQString(kStrProgramTitleLabel), m_pTitle);
    layout->addLayout(form);
    auto* group = new QGroupBox(LoadQString(kStrProgramKindGroup), this);
    auto* kinds = new QVBoxLayout(group);
    m_pKinds = new QButtonGroup(this);
    int32_t kind = 0;
    // The ids run 0 SFC, 1 ladder, 2 IL, 3 FBD. This is not the order of the new-project combo,
    // where 0 is IL, so the two kind values must not be exchanged.
    for (int32_t id : {kStrKindSfc, kStrKindLadder, kStrKindIl, kStrKindFbd}) {
        auto* button = new QRadioButton(LoadQString(id), group);
        m_pKinds->addButton(button, kind++);
        kinds->addWidget(button);
    }
    layout->addWidget(group);
    layout->addWidget(MakeOkCancelButtons(this));
    OnInitDialog();
    // m_nKind has to be 0 to 3 here, as button() gives null for any other id. The line must also
    // follow the loop that adds the buttons.
    m_pKinds->button(m_nKind)->setChecked(true);
}

void CNewProgramDlg::accept() {
    m_strTitle = FromQString(m_pTitle->text());
    m_nKind = m_pKinds->checkedId();
    const int32_t message = OnOK(m_programNames);
    // Done before the message is looked at, so even a refused title shows in the field as the
    // model left it.
    m_pTitle->setText(ToQString(m_strTitle));
    if (message != 0) {
        // Only the message asking for a title has a caption of its own; the rest pass 0 and get
        // the application title.
        ShowDialogMessage(this, message, message == kMsgEnterProgramTitle ? kCaptionErrorMessage : 0);
        return;
    }
    QDialog::accept();
}

// The names are moved into a member because they are needed later, when accept() checks the entry.
CProgramNameDlg::CProgramNameDlg(std::vector<std::string> programNames, QWidget* parent)
    : QDialog(parent), m_programNames(std::move(programNames)) {
    setWindowTitle(LoadQString(kStrProgramNameTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pName = new QLineEdit(this);
    LimitToGbkBytes(m_pName, kMaxProgramNameBytes);
    form->addRow(LoadQString(kStrProgramNameLabel), m_pName);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons(this));
}

// A refused name stays in the field as typed, since nothing is written back here.
void CProgramNameDlg::accept() {
    m_strName = FromQString(m_pName->text());
    const int32_t message = OnOK(m_programNames);
    if (message != 0) {
        ShowDialogMessage(this, message);
        return;
    }
    QDialog::accept();
}
