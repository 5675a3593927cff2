/*
 * Builds the windows for finding, replacing, going to a step and listing search hits. Each dialog
 * is both a QDialog and its model: it copies its widgets into the inherited fields, runs the
 * model's rule, and shows what the model left there. Find and replace ask a function for the
 * receiver on each press, so they follow the active editor and may pass null. The go-to dialog
 * closes by OK only when the model accepts the step, while the list find stays open as hits are
 * visited.
 */
#include "document/ui/FindDialogs.h"

#include "app/MainFrameCore.h"
#include "app/ui/ListCtrls.h"
#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The gaps in the numbers matter: AddChoices() loads consecutive texts from the first one. Three
// directions from 64617 also use 64618 and 64619, and two kinds from 64621 also use 64622, so
// those ids have to stay in sequence.
enum FindDialogTextId : int32_t {
    kStrFindTitle = 64614,
    kStrFindLabel = 64615,
    kStrDirectionGroup = 64616,
    kStrDirectionUp = 64617,
    kStrKindGroup = 64620,
    kStrKindElement = 64621,
    kStrFindNext = 64623,
    kStrRestart = 64624,
    kStrClose = 64625,
    kStrReplaceTitle = 64626,
    kStrReplaceLabel = 64627,
    kStrMoveComment = 64628,
    kStrReplace = 64629,
    kStrReplaceInProject = 64630,
    kStrReplaceInProgram = 64631,
    kStrGotoTitle = 64632,
    kStrGotoLabel = 64633,
    kStrListFindTitle = 64634,
    kStrListFindLabel = 64635,
    kStrSearch = 64636,
    kStrProgramName = 61646,
    kStrSteps = 61615,
    kStrInstructionName = 62798,
};

// A group of radio buttons with the texts firstText, firstText + 1, ...;
// the buttons' ids are their values.
QButtonGroup* AddChoices(QWidget* dialog, QBoxLayout* layout, int titleId, int firstText, int count, int chosen) {
    auto* box = new QGroupBox(LoadQString(titleId), dialog);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(dialog);
    for (int value = 0; value < count; ++value) {
        auto* button = new QRadioButton(LoadQString(firstText + value), box);
        // The id is the value itself, counted from 0, so checkedId() can later go straight into a
        // model field.
        group->addButton(button, value);
        row->addWidget(button);
    }
    // A chosen value outside 0 to count - 1 has no button. The group then starts with nothing
    // checked, and checkedId() gives -1.
    if (QAbstractButton* button = group->button(chosen)) {
        button->setChecked(true);
    }
    layout->addWidget(box);
    return group;
}

// The action role keeps a click from closing the dialog. With auto-default off, Enter does not
// pick the button unless the dialog makes it the default.
QPushButton* AddButton(QDialogButtonBox* buttons, int textId) {
    QPushButton* button = buttons->addButton(LoadQString(textId), QDialogButtonBox::ActionRole);
    button->setAutoDefault(false);
    return button;
}

// The reject role makes the box emit rejected, which is tied to the dialog's reject(). The box is
// returned so that the call can stand inside addWidget().
QDialogButtonBox* AddCloseButton(QDialog* dialog, QDialogButtonBox* buttons) {
    QPushButton* close = buttons->addButton(LoadQString(kStrClose), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// --- Find -----------------------------------------------------------------------

CFindDlg::CFindDlg(FindReceiverSource receiver, QWidget* parent) : QDialog(parent), m_receiver(std::move(receiver)) {
    setWindowTitle(LoadQString(kStrFindTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pFind = new QLineEdit(this);
    form->addRow(LoadQString(kStrFindLabel), m_pFind);
    layout->addLayout(form);
    // The model's current values decide which buttons start out checked.
    m_pDirections = AddChoices(this, layout, kStrDirectionGroup, kStrDirectionUp, 3, m_nDirection);
    m_pKinds = AddChoices(this, layout, kStrKindGroup, kStrKindElement, 2, m_nSearchKind);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_pFindNext = AddButton(buttons, kStrFindNext);
    m_pRestart = AddButton(buttons, kStrRestart);
    // The one default button here, so Enter in the text field finds the next hit.
    m_pFindNext->setDefault(true);
    layout->addWidget(AddCloseButton(this, buttons));
    connect(m_pFindNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(m_pRestart, &QPushButton::clicked, this, [this] { OnRestart(); });
    // idClicked comes only from the user's clicks, not from setChecked(), so the first choice made
    // in AddChoices() does not count as a change.
    connect(m_pDirections, &QButtonGroup::idClicked, this, [this](int direction) { OnDirectionChange(direction); });
    setMinimumWidth(380);
}

// Must run before a model rule that uses these fields, since the model sees nothing of the
// widgets.
void CFindDlg::ReadFields() {
    m_strFind = FromQString(m_pFind->text());
    m_nDirection = m_pDirections->checkedId();
    m_nSearchKind = m_pKinds->checkedId();
}

void CFindDlg::OnFindNext() {
    ReadFields();
    // The qualified name calls the model's rule; this class's method of the same name hides it.
    // The test of m_receiver guards against an empty std::function, whose call would throw.
    CFindDlgModel::OnFindNext(m_receiver ? m_receiver() : nullptr);
}

// --- Replace --------------------------------------------------------------------

CReplaceDlg::CReplaceDlg(FindReceiverSource receiver, CMainFrameState& frame, QWidget* parent)
    : QDialog(parent), m_receiver(std::move(receiver)), m_frame(frame) {
    setWindowTitle(LoadQString(kStrReplaceTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pFind = new QLineEdit(this);
    m_pReplace = new QLineEdit(this);
    form->addRow(LoadQString(kStrFindLabel), m_pFind);
    form->addRow(LoadQString(kStrReplaceLabel), m_pReplace);
    layout->addLayout(form);
    m_pDirections = AddChoices(this, layout, kStrDirectionGroup, kStrDirectionUp, 3, m_nDirection);
    m_pMoveComment = new QCheckBox(LoadQString(kStrMoveComment), this);
    // The model keeps this flag as an integer, so it is turned into a bool here and back into 1 or
    // 0 in ReadFields().
    m_pMoveComment->setChecked(m_bMoveComment != 0);
    layout->addWidget(m_pMoveComment);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_pFindNext = AddButton(buttons, kStrFindNext);
    m_pReplaceHit = AddButton(buttons, kStrReplace);
    m_pReplaceProject = AddButton(buttons, kStrReplaceInProject);
    m_pReplaceProgram = AddButton(buttons, kStrReplaceInProgram);
    // No button is made the default in this dialog, so Enter in a text field starts no
    // replacement.
    layout->addWidget(AddCloseButton(this, buttons));
    connect(m_pFindNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(m_pReplaceHit, &QPushButton::clicked, this, [this] { OnReplace(kReplaceAtHit); });
    connect(m_pReplaceProject, &QPushButton::clicked, this, [this] { OnReplace(kReplaceInProject); });
    connect(m_pReplaceProgram, &QPushButton::clicked, this, [this] { OnReplace(kReplaceInProgram); });
    // The order counts: the fields are read first so that the model judges the new text, and only
    // then are its enabling flags shown. textChanged also fires for text set by code, so the
    // buttons follow that too.
    connect(m_pFind, &QLineEdit::textChanged, this, [this] {
        ReadFields();
        OnFindTextChange();
        ShowEnabling();
    });
    connect(m_pReplace, &QLineEdit::textChanged, this, [this] {
        ReadFields();
        OnReplaceTextChange();
        ShowEnabling();
    });
    // No change signal has come yet, so the buttons are given their first state by hand.
    ShowEnabling();
    setMinimumWidth(460);
}

void CReplaceDlg::ReadFields() {
    m_strFind = FromQString(m_pFind->text());
    m_strReplace = FromQString(m_pReplace->text());
    m_nDirection = m_pDirections->checkedId();
    m_bMoveComment = m_pMoveComment->isChecked() ? 1 : 0;
}

// Carries the model's two flags to the buttons; the three replace buttons share one flag and are
// enabled or disabled together.
void CReplaceDlg::ShowEnabling() {
    m_pFindNext->setEnabled(m_bFindEnabled);
    for (QPushButton* button : {m_pReplaceHit, m_pReplaceProject, m_pReplaceProgram}) {
        button->setEnabled(m_bReplaceEnabled);
    }
}

void CReplaceDlg::OnFindNext() {
    ReadFields();
    CReplaceDlgModel::OnFindNext(m_receiver ? m_receiver() : nullptr);
}

// The three replace buttons end here and differ only in mode. The fields are read again on each
// press, which also picks up the direction and the comment box, whose changes have no handler of
// their own.
void CReplaceDlg::OnReplace(int32_t mode) {
    ReadFields();
    CReplaceDlgModel::OnReplace(m_receiver ? m_receiver() : nullptr, mode, m_frame);
}

// --- Go to ----------------------------------------------------------------------

CGotoDlg::CGotoDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadQString(kStrGotoTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pStep = new QLineEdit(QString::number(m_nStep), this);
    // With the number selected, the first key typed replaces it.
    m_pStep->selectAll();
    form->addRow(LoadQString(kStrGotoLabel), m_pStep);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons(this));
}

// OnOK() works from m_strStep and gives 0 or the id of a message. On a message the dialog stays
// open with the field focused and selected, ready for retyping.
void CGotoDlg::accept() {
    m_strStep = FromQString(m_pStep->text());
    const int32_t message = OnOK();
    if (message != 0) {
        ShowDialogMessage(this, message);
        m_pStep->setFocus();
        m_pStep->selectAll();
        return;
    }
    // Qualified, because a plain accept() would call this method again.
    QDialog::accept();
}

// The dialog is a local, so its step is copied out before it goes. An empty result means
// cancelled, which keeps it apart from every real step number.
std::optional<int32_t> CGotoDlg::AskStep(QWidget* parent) {
    CGotoDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_nStep;
}

// --- List find ------------------------------------------------------------------

CListFindDlg::CListFindDlg(CMainFrameCore& frame, QWidget* parent) : QDialog(parent), m_frame(frame) {
    setWindowTitle(LoadQString(kStrListFindTitle));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_pFind = new QLineEdit(this);
    m_pSearch = new QPushButton(LoadQString(kStrSearch), this);
    m_pSearch->setAutoDefault(false);
    top->addWidget(new QLabel(LoadQString(kStrListFindLabel), this));
    top->addWidget(m_pFind, 1);
    top->addWidget(m_pSearch);
    layout->addLayout(top);
    m_pList = new CSelectListCtrl(this);
    // The list control shows the model's m_list directly and does not own it, so the destructor
    // has to detach it.
    m_pList->Attach(&m_list);
    m_pList->SetGridLines(true);
    layout->addWidget(m_pList, 1);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    layout->addWidget(AddCloseButton(this, buttons));
    connect(m_pSearch, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(m_pList, &CSelectListCtrl::leftPressed, this, [this](const QPoint& point) { OnListPressed(point); });
    // Enter pressed in the list itself arrives through this signal and searches as well.
    connect(m_pList, &CSelectListCtrl::keyPressed, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnSearch();
        }
    });
    resize(560, 360);
}

// The rows are the model's, which goes before the window's children.
CListFindDlg::~CListFindDlg() { m_pList->Attach(nullptr); }

// The columns are made here rather than in the constructor, because the list's width is settled
// only once the dialog is laid out for showing.
void CListFindDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The columns share the list's width in thirds; column 0 stays hidden.
    const int third = m_pList->viewport()->width() / 3;
    m_pList->InsertColumn(kColumnNone, QString(), Qt::AlignCenter, 0);
    // Integer division can leave up to two pixels over: a viewport 560 wide gives three columns of
    // 186, or 558.
    m_pList->InsertColumn(kColumnProgram, LoadQString(kStrProgramName), Qt::AlignCenter, third);
    m_pList->InsertColumn(kColumnStep, LoadQString(kStrSteps), Qt::AlignCenter, third);
    m_pList->InsertColumn(kColumnText, LoadQString(kStrInstructionName), Qt::AlignCenter, third);
    m_pFind->setText(ProjectToQString(m_strFind));
    m_pFind->setFocus();
}

void CListFindDlg::OnSearch() {
    m_strFind = FromQString(m_pFind->text());
    CListFindDlgModel::OnSearch(m_frame);
    // Written back so that the field shows the text as the model holds it after the search.
    m_pFind->setText(ToQString(m_strFind));
}

// A single press opens the hit. A press off the rows gives a negative row and changes nothing;
// otherwise the old selection is cleared first, so only the pressed row stays marked.
void CListFindDlg::OnListPressed(const QPoint& point) {
    const int row = m_pList->HitTestEx(point, nullptr);
    if (row < 0) {
        return;
    }
    m_pList->ClearRowSelection();
    m_pList->SetRowSelected(row, true);
    GoToResult(row);
}

void CListFindDlg::GoToResult(int row) {
    // A row without a hit gives null and is ignored.
    if (const ListFindHit* hit = HitOfRow(row)) {
        m_frame.OpenListFindHit(*hit);
    }
}

void CListFindDlg::keyPressEvent(QKeyEvent* event) {
    // Enter searches wherever the focus is; it never closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A line edit passes Enter on to its parent, so a press in the search field arrives here
        // too.
        OnSearch();
        event->accept();
        return;
    }
    // Other keys keep the usual dialog behaviour, such as Escape closing it.
    QDialog::keyPressEvent(event);
}
