/*
 * Builds four report dialogs over Qt-free model bases: each constructor makes the widgets,
 * attaches the model's m_list to a CEditListCtrl where there is a list, and has the model fill its
 * data. List columns are made at the first show, as their widths come from the viewport. Presses
 * and keys go to the model, which answers with rows and message ids that the dialog turns into
 * scrolling, cell editors and message boxes. Used-element comments and aliases are handed over at
 * the closing button, project title and comment at each edit. The list dialogs detach the rows in
 * their destructors.
 */
#include "document/ui/ReportDialogs.h"

#include "app/MainFrameCore.h"
#include "app/ui/ListCtrls.h"
#include "app/ui/QtTextClipboard.h"
#include "app/ui/UiText.h"
#include "document/QY700Doc.h"
#include "document/ui/ModelDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Text ids for LoadQString, which supplies the titles, headings and button captions. kStrElement
// heads a column both in the used-element list and in the alias list.
enum ReportDialogTextId : int32_t {
    kStrElement = 61600,
    kStrComment = 61656,
    kStrUsed = 61657,
    kStrStep = 61580,
    kStrStatement = 61581,
    kStrAliasName = 61666,
    kStrCovered = 62872,
    kStrCancel = 63119,
    kStrClose = 64625,
    kStrUsedElementTitle = 64640,
    kStrElementType = 64641,
    kStrGoto = 64642,
    kStrSaveAndClose = 64643,
    kStrAliasTitle = 64644,
    kStrMemoryProgramTitle = 64645,
    kStrProjectInfoTitle = 64646,
    kStrProjectTitle = 64647,
    kStrProjectComment = 64648,
    kStrCreated = 64649,
    kStrModified = 64650,
};

// Room for a name such as M8511, one letter and four digits. The same constant limits what can be
// typed and, with 2 added, sets the combo's minimum width.
constexpr int kTypeFieldCharacters = 5;

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are tested.
bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

bool IsCtrlV(const QKeyEvent* key) {
    return key->key() == Qt::Key_V && (key->modifiers() & Qt::ControlModifier) != 0;
}

// A column as wide as its heading.
int HeadingWidth(const QWidget* list, const QString& heading) {
    // The heading's width in the list's own font, plus 16 pixels so that the text does not touch
    // the column's edges.
    return QFontMetrics(list->font()).horizontalAdvance(heading) + 16;
}

// Adds a button with its role and returns it for further wiring. Auto-default is turned off
// because Qt gives it to push buttons inside a dialog, where a focused one would then answer
// Enter.
QPushButton* AddButton(QDialogButtonBox* buttons, int textId, QDialogButtonBox::ButtonRole role) {
    QPushButton* button = buttons->addButton(LoadQString(textId), role);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// --- Used-element list ------------------------------------------------------------

CUsedElementListDlg::CUsedElementListDlg(CMainFrameCore& frame, QWidget* parent)
    : QDialog(parent), CUsedElementListModel(frame) {
    // The document may be missing; the window is then still built, without Open having run.
    if (frame.m_pDoc != nullptr) {
        Open(*frame.m_pDoc);
    }
    setWindowTitle(LoadQString(kStrUsedElementTitle));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_pType = new QComboBox(this);
    m_pType->setEditable(true);
    // Without NoInsert, Qt would add text confirmed with Enter to the combo as a new item, and the
    // item indexes would no longer match UsedElementTypes().
    m_pType->setInsertPolicy(QComboBox::NoInsert);
    m_pType->lineEdit()->setMaxLength(kTypeFieldCharacters);
    m_pType->setMinimumContentsLength(kTypeFieldCharacters + 2);
    m_pType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const UsedElementType& type : UsedElementTypes()) {
        m_pType->addItem(QString(QChar::fromLatin1(type.cLetter)));
    }
    m_pGoto = new QPushButton(LoadQString(kStrGoto), this);
    m_pGoto->setAutoDefault(false);
    top->addWidget(new QLabel(LoadQString(kStrElementType), this));
    top->addWidget(m_pType);
    top->addWidget(m_pGoto);
    top->addStretch(1);
    layout->addLayout(top);
    m_pList = new CEditListCtrl(this);
    // The control shows the model's rows in place and does not own them, which is why the
    // destructor has to detach them.
    m_pList->Attach(&m_list);
    m_pList->SetGridLines(true);
    layout->addWidget(m_pList, 1);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_pSave = AddButton(buttons, kStrSaveAndClose, QDialogButtonBox::AcceptRole);
    AddButton(buttons, kStrCancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // The combo and its line edit are both watched, so Enter is caught whichever of the two
    // receives the key. The list is watched for Enter and Ctrl+V.
    m_pType->installEventFilter(this);
    m_pType->lineEdit()->installEventFilter(this);
    m_pList->installEventFilter(this);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so the
    // ShowType call here cannot start the handler again.
    connect(m_pType, &QComboBox::activated, this, [this](int index) {
        OnTypeChange(index);
        ShowType();
    });
    connect(m_pGoto, &QPushButton::clicked, this, [this] { OnGotoElement(); });
    connect(m_pSave, &QPushButton::clicked, this, [this] { OnSaveAndClose(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &CEditListCtrl::leftPressed, this, [this](const QPoint& point) { OnListPressed(point); });
    connect(m_pList, &CEditListCtrl::cellCleared, this, [this](int row, int) { OnCellCleared(row); });
    connect(m_pList, &CEditListCtrl::keyPressed, this, [this](int key) {
        if (key == 'V') {
            InsertClipboardComments();
        }
    });
    connect(m_pList, &CEditListCtrl::pasteRequested, this, [this] { InsertClipboardComments(); });
    OnInitDialog();
    resize(520, 480);
}

// The rows are the model's, which goes before the window's children.
CUsedElementListDlg::~CUsedElementListDlg() { m_pList->Attach(nullptr); }

// A window can be shown more than once, so m_bColumnsMade keeps the columns from being inserted
// again. The base class runs first, and the viewport is measured after it.
void CUsedElementListDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bColumnsMade) {
        return;
    }
    m_bColumnsMade = true;
    // A column of zero width holds place 0, so the visible columns start behind it at their
    // kColumn places.
    m_pList->InsertColumn(kColumnNone, QString(), Qt::AlignCenter, 0);
    const QString name = LoadQString(kStrElement);
    const QString used = LoadQString(kStrUsed);
    const QString covered = LoadQString(kStrCovered);
    // Wide enough for the longest element name too.
    const int nameWidth = std::max(HeadingWidth(m_pList, name), HeadingWidth(m_pList, QStringLiteral("M8511")));
    m_pList->InsertColumn(kColumnName, name, Qt::AlignLeft, nameWidth);
    m_pList->InsertColumn(kColumnComment, LoadQString(kStrComment), Qt::AlignLeft, m_pList->viewport()->width() / 2);
    m_pList->InsertColumn(kColumnNamed, used, Qt::AlignCenter, HeadingWidth(m_pList, used));
    m_pList->InsertColumn(kColumnCovered, covered, Qt::AlignCenter, HeadingWidth(m_pList, covered));
}

// Brings the combo in line with the model's current type. Setting the index also replaces the text
// in the edit field, which OnGotoElement has to make good.
void CUsedElementListDlg::ShowType() {
    const QSignalBlocker blocker(m_pType);
    m_pType->setCurrentIndex(ComboIndex());
}

// Lets the model look up the typed element, then shows its answer. The model may have changed the
// type, so the combo is updated before scrolling. A negative nTopRow means no scrolling and a zero
// nMessage no message; the two are tested separately, so a result can bring both.
void CUsedElementListDlg::OnGotoElement() {
    const std::string text = FromQString(m_pType->currentText());
    const ElementGoto result = CUsedElementListModel::OnGotoElement(text);
    // Kept before ShowType overwrites the field with the type's letter: after typing M100 the user
    // still sees M100, not M.
    const QString typed = m_pType->currentText();
    ShowType();
    m_pType->setEditText(typed);
    if (result.nTopRow >= 0) {
        // The row at the top, as far as the list scrolls; not selected.
        // The rows of a type just switched to are laid out first.
        m_pList->doItemsLayout();
        m_pList->scrollTo(m_pList->model()->index(result.nTopRow, kColumnName), QAbstractItemView::PositionAtTop);
    }
    if (result.nMessage != 0) {
        ShowDialogMessage(this, result.nMessage);
    }
}

// Shared end of the paste paths: the key handler, the event filter and two signals of the list.
// The dialog's method hides the model's of the same name, hence the qualified call with the Qt
// clipboard passed in.
void CUsedElementListDlg::InsertClipboardComments() {
    CQtTextClipboard clipboard;
    CUsedElementListModel::InsertClipboardComments(clipboard);
}

// An open cell editor is closed first, so that SaveComments does not run while a cell is still
// being edited. Cancel goes to reject and does not call SaveComments.
void CUsedElementListDlg::OnSaveAndClose() {
    if (CListCellEdit* editor = m_pList->CurrentEditor()) {
        editor->Close();
    }
    SaveComments();
    accept();
}

// HitTestEx returns the row and writes the column through the pointer. The model's OnPress sees
// every press and decides whether an editor opens on that cell.
void CUsedElementListDlg::OnListPressed(const QPoint& point) {
    int column = 0;
    const int row = m_pList->HitTestEx(point, &column);
    if (OnPress(row, column)) {
        m_pList->EditSubItem(row, column);
    }
}

void CUsedElementListDlg::keyPressEvent(QKeyEvent* event) {
    // Enter goes to the element typed; it never closes the dialog.
    if (IsEnter(event)) {
        OnGotoElement();
        event->accept();
        return;
    }
    // Reached when the focused child has not used the key itself.
    if (IsCtrlV(event)) {
        InsertClipboardComments();
        event->accept();
        return;
    }
    // Other keys keep the dialog's usual handling, such as Escape to cancel.
    QDialog::keyPressEvent(event);
}

// Sees keys before the watched widgets do; returning true stops them there. Enter therefore never
// reaches the combo or the list, and a paste taken here is not handled a second time by the list.
bool CUsedElementListDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key)) {
            OnGotoElement();
            return true;
        }
        // On the list, Ctrl+V pastes the clipboard's lines from the anchor.
        if (IsCtrlV(key) && watched == m_pList) {
            InsertClipboardComments();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- P-label aliases ----------------------------------------------------------------

CPLabelAliasDlg::CPLabelAliasDlg(CMainFrameCore& frame, QWidget* parent) : QDialog(parent), m_frame(frame) {
    setWindowTitle(LoadQString(kStrAliasTitle));
    auto* layout = new QVBoxLayout(this);
    m_pList = new CEditListCtrl(this);
    m_pList->Attach(&m_list);
    m_pList->SetGridLines(true);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_pList, 1);
    layout->addWidget(MakeOkCancelButtons(this));
    connect(m_pList, &CEditListCtrl::leftPressed, this, [this](const QPoint& point) { OnListPressed(point); });
    // Without a document the aliases are not loaded, and accept ends the dialog as a cancel.
    if (frame.m_pDoc != nullptr) {
        OnInitDialog(frame.m_pDoc->m_aliases);
    }
    resize(320, 440);
}

// Base classes are destroyed in reverse order: the alias model with its rows goes before QDialog
// deletes the child list, which must no longer point at them by then.
CPLabelAliasDlg::~CPLabelAliasDlg() { m_pList->Attach(nullptr); }

void CPLabelAliasDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bColumnsMade) {
        return;
    }
    m_bColumnsMade = true;
    // The alias column takes what the division leaves, so the widths add up to the viewport: 320
    // pixels give 106 and 214.
    const int third = m_pList->viewport()->width() / 3;
    m_pList->InsertColumn(kColumnNone, QString(), Qt::AlignCenter, 0);
    m_pList->InsertColumn(kColumnLabel, LoadQString(kStrElement), Qt::AlignLeft, third);
    m_pList->InsertColumn(kColumnAlias, LoadQString(kStrAliasName), Qt::AlignLeft,
                          m_pList->viewport()->width() - third);
}

// No model check comes between, unlike in the used-element list; the hit row and column go
// straight to EditSubItem.
void CPLabelAliasDlg::OnListPressed(const QPoint& point) {
    int column = 0;
    const int row = m_pList->HitTestEx(point, &column);
    m_pList->EditSubItem(row, column);
}

// Runs for OK in place of QDialog's own accept. The open editor is closed first, so the check does
// not run while a cell is being edited.
void CPLabelAliasDlg::accept() {
    if (CListCellEdit* editor = m_pList->CurrentEditor()) {
        editor->Close();
    }
    if (m_frame.m_pDoc == nullptr) {
        QDialog::reject();
        return;
    }
    // OnOK receives the document's own table, so a copy taken beforehand is needed to see whether
    // anything changed.
    const std::vector<PLabelAlias> before = m_frame.m_pDoc->m_aliases;
    const AliasCheck check = OnOK(m_frame.m_pDoc->m_aliases);
    // A nonzero message means a refused alias: after the box the list scrolls to its row, and
    // returning before QDialog::accept keeps the dialog open for correction.
    if (check.nMessage != 0) {
        QMessageBox box(QMessageBox::Warning, LoadQString(kStrAliasTitle), ToQString(MessageText(check)),
                        QMessageBox::Ok, this);
        box.exec();
        // The rows of a type just switched to are laid out first.
        m_pList->doItemsLayout();
        m_pList->scrollTo(m_pList->model()->index(check.nRow, kColumnAlias));
        return;
    }
    // Pressing OK without a change neither marks the project modified nor refreshes the view.
    if (m_frame.m_pDoc->m_aliases != before) {
        m_frame.SetModified();
        m_frame.RefreshCurrentView();
    }
    QDialog::accept();
}

// --- Memory program -----------------------------------------------------------------

CMemoryProgramDlg::CMemoryProgramDlg(const CQY700Doc& doc, QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadQString(kStrMemoryProgramTitle));
    auto* layout = new QVBoxLayout(this);
    m_pList = new CEditListCtrl(this);
    m_pList->Attach(&m_list);
    m_pList->SetGridLines(true);
    layout->addWidget(m_pList, 1);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    AddButton(buttons, kStrClose, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Filled once from a const document. No press handler is connected here, so this dialog opens
    // no cell editor.
    Fill(doc);
    resize(420, 480);
}

CMemoryProgramDlg::~CMemoryProgramDlg() { m_pList->Attach(nullptr); }

void CMemoryProgramDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bColumnsMade) {
        return;
    }
    m_bColumnsMade = true;
    // The step column gets a sixth and the statement the remainder, so rounding leaves no gap: 400
    // pixels become 66 and 334.
    const int width = m_pList->viewport()->width();
    m_pList->InsertColumn(kColumnNone, QString(), Qt::AlignCenter, 0);
    m_pList->InsertColumn(kColumnStep, LoadQString(kStrStep), Qt::AlignCenter, width / 6);
    m_pList->InsertColumn(kColumnStatement, LoadQString(kStrStatement), Qt::AlignLeft, width - width / 6);
}

// --- Project information ------------------------------------------------------------

CProjectInfoDlg::CProjectInfoDlg(CMainFrameCore& frame, QWidget* parent) : QDialog(parent), m_frame(frame) {
    setWindowTitle(LoadQString(kStrProjectInfoTitle));
    // The path and the document's data go into the model before the widgets are built, as the
    // edits below take their starting text from the model's strings.
    m_strPath = frame.m_strProjectPath;
    if (frame.m_pDoc != nullptr) {
        OnInitDialog(*frame.m_pDoc);
    }
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pTitle = new QLineEdit(ProjectToQString(m_strTitle), this);
    m_pComment = new QLineEdit(ProjectToQString(m_strComment), this);
    // The dates are read as UTF-8 by fromStdString, while title and comment go through the
    // project's own text conversion in both directions.
    m_pCreated = new QLineEdit(QString::fromStdString(m_strCreated), this);
    m_pModified = new QLineEdit(QString::fromStdString(m_strModified), this);
    for (QLineEdit* date : {m_pCreated, m_pModified}) {
        date->setReadOnly(true);
        // Read-only alone would still let a click or Tab enter the field; NoFocus keeps both dates
        // out of the tab order.
        date->setFocusPolicy(Qt::NoFocus);
    }
    // Limits count GBK bytes, where a Chinese character takes two. They are installed before the
    // textEdited handlers because Qt calls slots in the order of connection.
    LimitToGbkBytes(m_pTitle, kTitleBytes);
    LimitToGbkBytes(m_pComment, kCommentBytes);
    form->addRow(LoadQString(kStrProjectTitle), m_pTitle);
    form->addRow(LoadQString(kStrProjectComment), m_pComment);
    form->addRow(LoadQString(kStrCreated), m_pCreated);
    form->addRow(LoadQString(kStrModified), m_pModified);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons(this));
    // The user's edits only, each after the limit has cut it.
    connect(m_pTitle, &QLineEdit::textEdited, this, [this] {
        // The edit is passed on at once, with the document and the frame, rather than when OK is
        // pressed.
        m_strTitle = ProjectFromQString(m_pTitle->text());
        if (m_frame.m_pDoc != nullptr) {
            OnTitleChange(*m_frame.m_pDoc, m_frame);
        }
    });
    connect(m_pComment, &QLineEdit::textEdited, this, [this] {
        m_strComment = ProjectFromQString(m_pComment->text());
        if (m_frame.m_pDoc != nullptr) {
            OnCommentChange(*m_frame.m_pDoc, m_frame);
        }
    });
    setMinimumWidth(420);
}
