/*
 * Shows the PLC parameter sheet and the channel and module option dialogs opened from its I/O
 * page. The sheet's model owns one model for each of the four pages, and the page widgets work on
 * these by reference. Values travel from model to widgets through ShowValues or an attached list
 * or tree, and return when a control is used or OK is pressed. An open cell editor on the latch
 * page has to be ended before the sheet is accepted or reset. The smaller dialogs work on the
 * document through their own models and run one after another.
 */
#include "document/ui/PlcParamDlg.h"

#include "app/MainFrameState.h"
#include "app/ui/CJTreeCtrl.h"
#include "app/ui/ListCtrls.h"
#include "app/ui/ResourceMenus.h"
#include "app/ui/UiText.h"
#include "document/QY700Doc.h"
#include "document/ui/ModelDialogs.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Texts marked "%d" are meant for Numbered, which fills in the number; the others are loaded as
// they stand.
enum ParameterDialogTextId : int32_t {
    kStrAppTitle = 128,
    kStrProgramCapacity = 63450,
    kStrProgramFree = 63451,
    kStrCommentUnits = 63452,
    kStrApply = 63453,
    kStrRestoreDefaults = 63454,
    kStrModuleSettings = 63455,
    kStrSheetTitle = 63456,
    kStrPrevChannel = 63457,
    kStrNextChannel = 63458,
    kStrModeButton = 63459,    // "%d", the mode
    kStrCommonChoice = 63460,  // "%d", the choice + 1
    kStrAdTitle = 63461,
    kStrDaTitle = 63462,
    kStrOptionTitle = 63463,
    kStrOptionChoice = 63464,  // "%d", the choice + 1
    kStrUseValue = 63465,
    kStrNoValue = 63466,
    kStrOptionValue = 63467,
    kStrPlcId = 63468,
    kStrSetPassword = 63469,
    kStrUnlock = 63470,
    kStrDeletePassword = 63471,
};

constexpr int32_t kCommonChoices = 2;

// Replaces the literal "%d" rather than formatting, so a text without it comes back unchanged. For
// the second common choice the caller passes 1 + 1, and the button shows 2.
QString Numbered(int32_t id, int number) { return LoadQString(id).replace(QStringLiteral("%d"), QString::number(number)); }

void ShowText(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, LoadQString(kStrAppTitle), ToQString(text), QMessageBox::Ok, parent);
    box.exec();
}

// A message of the models; 62851 carries the largest value it takes.
void ShowModelMessage(QWidget* parent, int32_t id, int largest = 0) {
    if (id == kMsgIntegerRange) {
        ShowText(parent, FromQString(Numbered(id, largest)));
        return;
    }
    ShowDialogMessage(parent, id);
}

// Radio buttons in a row, their ids the index.
QButtonGroup* MakeRadioRow(QWidget* parent, QBoxLayout* layout, const QStringList& texts) {
    // Callers hand these ids straight to the models as mode, choice or action numbers, so the
    // order of the texts is part of the meaning. The group is a child of the parent and needs no
    // deleting.
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new QRadioButton(texts[i], parent);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

// Checks the button of `id`, or none for an id the group lacks.
void CheckButton(QButtonGroup* group, int id) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the states are set. With id -1 each comparison fails and the whole row ends up clear.
    // setChecked does not emit clicked, so handlers tied to clicks stay quiet here.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        button->setChecked(group->id(button) == id);
    }
    group->setExclusive(true);
}

// The parts the two channel dialogs share: the channel's title, one mode
// button a mode, the step buttons, OK and Cancel.
struct ChannelDialogParts {
    // The widgets belong to the dialog through Qt's parent links; this struct only carries
    // pointers out of the builder and may be dropped afterwards.
    QVBoxLayout* layout;
    QLabel* title;
    QButtonGroup* modes;
    QPushButton* previous;
    QPushButton* next;
};

ChannelDialogParts BuildChannelDialog(QDialog& dialog, int32_t captionId, int modeCount) {
    dialog.setWindowTitle(LoadQString(captionId));
    ChannelDialogParts parts{};
    parts.layout = new QVBoxLayout(&dialog);
    parts.title = new QLabel(&dialog);
    parts.layout->addWidget(parts.title);
    auto* box = new QGroupBox(&dialog);
    auto* column = new QVBoxLayout(box);
    QStringList texts;
    for (int mode = 0; mode < modeCount; ++mode) {
        // Modes are numbered from 0 on their buttons, matching their ids, unlike the choices
        // elsewhere that show the id plus one.
        texts << Numbered(kStrModeButton, mode);
    }
    parts.modes = MakeRadioRow(box, column, texts);
    parts.layout->addWidget(box);
    auto* steps = new QHBoxLayout;
    parts.previous = new QPushButton(LoadQString(kStrPrevChannel), &dialog);
    parts.next = new QPushButton(LoadQString(kStrNextChannel), &dialog);
    steps->addWidget(parts.previous);
    steps->addWidget(parts.next);
    parts.layout->addLayout(steps);
    parts.layout->addWidget(MakeOkCancelButtons(&dialog));
    return parts;
}

} // namespace

// --- Capacity -----------------------------------------------------------------------

CParamCapacityPage::CParamCapacityPage(CParamCapacityPageModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* form = new QFormLayout(this);
    m_pCapacity = new QLabel(this);
    m_pFree = new QLabel(this);
    form->addRow(LoadQString(kStrProgramCapacity), m_pCapacity);
    form->addRow(LoadQString(kStrProgramFree), m_pFree);
    auto* row = new QHBoxLayout;
    m_pUnits = new QLineEdit(this);
    auto* apply = new QPushButton(LoadQString(kStrApply), this);
    row->addWidget(m_pUnits);
    row->addWidget(apply);
    form->addRow(LoadQString(kStrCommentUnits), row);
    m_pComment = new QLabel(this);
    form->addRow(m_pComment);
    connect(apply, &QPushButton::clicked, this, &CParamCapacityPage::OnApply);
    // Needs the three labels and the edit to exist, as it writes to each of them.
    ShowValues();
}

void CParamCapacityPage::ShowValues() {
    // Overwrites whatever is typed in the field, so units that were not applied are lost whenever
    // the page is shown anew.
    m_pUnits->setText(QString::number(m_model.m_nCommentUnits));
    m_pCapacity->setText(ToQString(m_model.m_strProgramCapacity));
    m_pFree->setText(ToQString(m_model.m_strProgramFree));
    m_pComment->setText(ToQString(m_model.m_strCommentCapacity));
}

void CParamCapacityPage::OnApply() {
    // One apply can yield several messages, shown one after another in the model's order.
    // Afterwards the field shows the number the model holds, whether or not it took the entry.
    for (const int32_t message : m_model.OnApply(FromQString(m_pUnits->text().trimmed()))) {
        ShowDialogMessage(this, message);
    }
    ShowValues();
}

// --- Latched ranges -----------------------------------------------------------------

CParamLatchPage::CParamLatchPage(CParamLatchPageModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* layout = new QVBoxLayout(this);
    m_list = new CEditListCtrl(this);
    m_list->Attach(&m_model.m_list);
    m_list->SetGridLines(true);
    m_list->setStyleSheet(QStringLiteral("QTableView { background: rgb(192, 192, 192); }"));
    layout->addWidget(m_list);
    const QFontMetrics metrics(m_list->font());
    // Column 0 has no heading and no width, so the first column the user sees is number 1.
    m_list->InsertColumn(0, QString(), Qt::AlignHCenter, 0);
    m_list->InsertColumn(1, LoadQString(kStrLatchColumnFirst), Qt::AlignLeft, 110);
    for (int column = 2; column < CParamLatchPageModel::kColumns; ++column) {
        // Text ids lag the column number by one because column 0 has no text: column 1 uses
        // kStrLatchColumnFirst and column 2 the id after it. Adding a column therefore needs a
        // further text directly behind the present ones.
        const QString heading = LoadQString(kStrLatchColumnFirst + column - 1);
        // The width follows the heading in the list's font, with 16 pixels to spare, so longer
        // translations still fit.
        m_list->InsertColumn(column, heading, Qt::AlignLeft, metrics.horizontalAdvance(heading) + 16);
    }
    m_model.OnInitDialog();
    connect(m_list, &CEditListCtrl::leftPressed, this, &CParamLatchPage::OnLButtonDown);
}

void CParamLatchPage::OnLButtonDown(const QPoint& point) {
    int column = 0;
    const int row = m_list->HitTestEx(point, &column);
    // A negative row means the press missed the rows; it is tested first so that the model is
    // asked about real rows only.
    if (row >= 0 && CParamLatchPageModel::IsEditableCell(row, column)) {
        m_list->EditSubItem(row, column);
    }
}

void CParamLatchPage::CommitEditor() {
    // There is no editor unless a cell is being edited. The sheet calls this before OK and before
    // restoring defaults, so that no edit is still open when the model is read or reset.
    if (CListCellEdit* editor = m_list->CurrentEditor()) {
        editor->Close();
    }
}

// --- I/O configuration --------------------------------------------------------------

CParamIoConfigPage::CParamIoConfigPage(CParamIoConfigPageModel& model, CQY700Doc& doc, bool jqxModel,
                                       QWidget* parent)
    : QWidget(parent), m_model(model), m_doc(doc), m_bJqxModel(jqxModel) {
    // Dialogs opened from the tree run through this replaceable function. They live on the stack
    // of OnDblClkTree, so a replacement must be finished with the dialog when it returns.
    m_runDialog = [](QDialog& dialog) { dialog.exec(); };
    auto* layout = new QHBoxLayout(this);
    m_tree = new CCJTreeCtrl(this);
    m_tree->Attach(&m_model.m_tree);
    m_pInfo = new QLabel(this);
    m_pInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pInfo->setMinimumWidth(200);
    m_pInfo->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_pInfo, 1);
    m_model.OnInitDialog();
    connect(m_tree, &CCJTreeCtrl::rightPressed, this, &CParamIoConfigPage::OnContextMenu);
    // The model works out the text for the pressed item first; ShowValues then only copies it into
    // the label.
    connect(m_tree, &CCJTreeCtrl::rowPressed, this, [this](TreeItem* item) {
        m_model.OnShowItemInfo(item);
        ShowValues();
    });
    connect(m_tree, &CCJTreeCtrl::doubleClicked, this, [this](int) { OnDblClkTree(); });
    connect(m_tree, &CCJTreeCtrl::keyPressed, this, [this](int key, Qt::KeyboardModifiers) {
        // Other keys do nothing here. The handler passes no item, so the model itself decides
        // which module is deleted.
        if (key == Qt::Key_Delete) {
            m_model.OnDeleteModule();
            ShowValues();
        }
    });
    ShowValues();
}

void CParamIoConfigPage::ShowValues() { m_pInfo->setText(ToQString(m_model.m_strInfo)); }

void CParamIoConfigPage::OnContextMenu(TreeItem* item) {
    // The model decides whether this item gets a menu; on false any earlier popup is left as it
    // is.
    if (!m_model.OnContextMenu(item)) {
        return;
    }
    // The popup's commands are the page's own, not the frame's.
    delete m_pMenu.data();
    QMenu* popup = MakeResourcePopup(kIoModuleMenu, this);
    for (QAction* action : popup->actions()) {
        // The command number is copied into the handler, which then does not depend on the action.
        // Only actions present now are connected, so the menu must be complete at this point.
        const int32_t command = action->data().toInt();
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    // popup() returns at once, unlike exec(), so the menu has to outlive this function. It is
    // remembered here and deleted when the next one is requested.
    m_pMenu = popup;
    popup->popup(QCursor::pos());
}

void CParamIoConfigPage::RunCommand(int32_t command) {
    // Every command other than deletion goes to the model as an insertion. Zero means it was
    // taken; any other value is the id of the message to show. The info text is refreshed in both
    // cases.
    if (command == kCmdDeleteModule) {
        m_model.OnDeleteModule();
    } else if (const int32_t refused = m_model.OnInsertCommand(command)) {
        ShowDialogMessage(this, refused);
    }
    ShowValues();
}

void CParamIoConfigPage::OnDblClkTree() {
    // The three tests are independent, so one call may open several dialogs in turn, each waiting
    // for the one before. A channel of zero or less opens none. The sheet's module button comes
    // through here too.
    const ModuleSettingRun run = m_model.OnDblClkTree();
    if (run.nAdChannel > 0) {
        CAdChannelDlg dialog(m_doc, run.nAdChannel, this);
        m_runDialog(dialog);
    }
    if (run.nDaChannel > 0) {
        CDaChannelDlg dialog(m_doc, run.nDaChannel, this);
        m_runDialog(dialog);
    }
    if (run.bOptions) {
        CModuleOptionDlg dialog(m_doc, m_bJqxModel, this);
        m_runDialog(dialog);
    }
}

// --- ID and password ----------------------------------------------------------------

CParamPasswordPage::CParamPasswordPage(CParamPasswordPageModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pId = new QLineEdit(this);
    form->addRow(LoadQString(kStrPlcId), m_pId);
    layout->addLayout(form);
    auto* buttons = new QVBoxLayout;
    // The order of the texts fixes the action ids that the click handler tests: 0 sets a password,
    // 1 unlocks, 2 deletes.
    m_pActions = MakeRadioRow(this, buttons,
                              {LoadQString(kStrSetPassword), LoadQString(kStrUnlock), LoadQString(kStrDeletePassword)});
    layout->addLayout(buttons);
    layout->addStretch();
    // Must precede the next two lines, which copy the model's id and action into the widgets.
    m_model.OnInitDialog();
    m_pId->setText(QString::number(m_model.m_nPlcId));
    CheckButton(m_pActions, m_model.m_nAction);
    // textEdited reports typing only, so the setText calls of this page do not come back into
    // OnIdChanged.
    connect(m_pId, &QLineEdit::textEdited, this, &CParamPasswordPage::OnIdChanged);
    // A click on the button already checked is reported as well, so the same action can be run
    // twice in a row. Setting the check from code does not start one.
    connect(m_pActions, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.m_nAction = id;
        if (id == 0) {
            m_model.OnSetPassword();
        } else if (id == 1) {
            m_model.OnUnlock();
        } else {
            m_model.OnDeletePassword();
        }
    });
}

void CParamPasswordPage::OnIdChanged() {
    // Runs at every edit, not on leaving the field. When an entry is refused, the text goes back
    // to the id the model holds: if that is 12 and the model refuses "12x", the field shows 12
    // again.
    if (const int32_t refused = m_model.OnIdChanged(FromQString(m_pId->text().trimmed()))) {
        ShowModelMessage(this, refused, CParamPasswordPageModel::kLargestId);
        m_pId->setText(QString::number(m_model.m_nPlcId));
    }
}

// --- The sheet ----------------------------------------------------------------------

CPlcParamDlg::CPlcParamDlg(CQY700Doc& doc, CMainFrameState& frame, QWidget* parent)
    : QDialog(parent), CPlcParamDlgModel(doc, frame) {
    setWindowTitle(LoadQString(kStrSheetTitle));
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabBar(this);
    // Adding the first tab makes it current and emits currentChanged. The signal is connected only
    // further down, because OnSelChangeTab needs the pages and the module button to exist.
    for (const int32_t id : TabTextIds()) {
        m_pTabs->addTab(LoadQString(id));
    }
    m_pPages = new QStackedWidget(this);
    // Read once here; the I/O page keeps this copy and passes it to each option dialog it opens.
    const bool jqx = frame.m_bJQXModel.load() != 0;
    m_pCapacity = new CParamCapacityPage(m_capacityPage, m_pPages);
    m_pLatch = new CParamLatchPage(m_latchPage, m_pPages);
    m_pIo = new CParamIoConfigPage(m_ioPage, doc, jqx, m_pPages);
    m_pPassword = new CParamPasswordPage(m_passwordPage, m_pPages);
    // This order gives the stack indexes that ShownPage() must return: 0 capacity, 1 latch, 2 I/O,
    // 3 password. Changing it here alone would show the wrong page for a tab.
    for (QWidget* page : {static_cast<QWidget*>(m_pCapacity), static_cast<QWidget*>(m_pLatch),
                          static_cast<QWidget*>(m_pIo), static_cast<QWidget*>(m_pPassword)}) {
        m_pPages->addWidget(page);
    }
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pPages, 1);

    auto* buttons = new QHBoxLayout;
    auto* restore = new QPushButton(LoadQString(kStrRestoreDefaults), this);
    m_pModuleButton = new QPushButton(LoadQString(kStrModuleSettings), this);
    buttons->addWidget(restore);
    buttons->addWidget(m_pModuleButton);
    buttons->addStretch();
    buttons->addWidget(MakeOkCancelButtons(this));
    layout->addLayout(buttons);
    // Stays hidden until a tab change for which the model asks for it.
    m_pModuleButton->hide();

    connect(m_pTabs, &QTabBar::currentChanged, this, &CPlcParamDlg::OnSelChangeTab);
    connect(restore, &QPushButton::clicked, this, &CPlcParamDlg::OnRestoreDefaults);
    connect(m_pModuleButton, &QPushButton::clicked, this, &CPlcParamDlg::OnModuleSettings);
    resize(720, 420);
}

// The pages hold references to page models inside the sheet's model base. Deleting them here,
// while that base is still whole, keeps them from being left to QDialog's destructor, which could
// run after the models are gone. Deleting the stack also removes it from its parent, so it is not
// deleted twice.
CPlcParamDlg::~CPlcParamDlg() { delete m_pPages; }

void CPlcParamDlg::OnSelChangeTab(int tab) {
    // The model takes the new tab first, because ShownPage and IsModuleButtonShown are then asked
    // about it. The tab number is not used as a page index directly.
    CPlcParamDlgModel::OnSelChangeTab(tab);
    m_pPages->setCurrentIndex(ShownPage());
    m_pModuleButton->setVisible(IsModuleButtonShown());
    m_pPages->currentWidget()->setFocus();
}

void CPlcParamDlg::OnRestoreDefaults() {
    QMessageBox box(QMessageBox::Question, LoadQString(kStrAppTitle), LoadQString(kMsgRestoreDefaults),
                    QMessageBox::Yes | QMessageBox::No, this);
    // Only an explicit Yes goes on; closing the box counts as No.
    if (box.exec() != QMessageBox::Yes) {
        return;
    }
    // Ends an open cell edit before the reset, so that it cannot be completed later on top of the
    // restored ranges.
    m_pLatch->CommitEditor();
    CPlcParamDlgModel::OnRestoreDefaults();
    // These two pages copy model values into labels and fields, so they must be told to show them
    // again.
    m_pCapacity->ShowValues();
    m_pIo->ShowValues();
}

// Does the same as a double click in the tree, acting on whatever the page's model regards as
// chosen.
void CPlcParamDlg::OnModuleSettings() { m_pIo->OnDblClkTree(); }

void CPlcParamDlg::accept() {
    // Comes before OnOK so that the model is not judged while a cell is still being edited.
    m_pLatch->CommitEditor();
    const ParamSheetOk result = OnOK();
    // Message and closing are separate answers: the sheet may show a message and still close.
    if (result.nMessage != 0) {
        ShowDialogMessage(this, result.nMessage);
    }
    if (result.bClose) {
        QDialog::accept();
    }
}

// --- Analog input channels ----------------------------------------------------------

CAdChannelDlg::CAdChannelDlg(CQY700Doc& doc, int32_t channel, QWidget* parent)
    : QDialog(parent), CAdChannelDlgModel(doc, channel) {
    const ChannelDialogParts parts = BuildChannelDialog(*this, kStrAdTitle, kModes);
    m_pTitle = parts.title;
    m_pModes = parts.modes;
    auto* common = new QHBoxLayout;
    QStringList commonTexts;
    for (int choice = 0; choice < kCommonChoices; ++choice) {
        commonTexts << Numbered(kStrCommonChoice, choice + 1);
    }
    m_pCommon = MakeRadioRow(this, common, commonTexts);
    // The shared layout holds the title at 0 and the mode box at 1, so index 2 puts the choices
    // between the modes and the step buttons. A change to the order in BuildChannelDialog has to
    // be matched here.
    parts.layout->insertLayout(2, common);
    connect(parts.previous, &QPushButton::clicked, this, &CAdChannelDlg::OnPrevChannel);
    connect(parts.next, &QPushButton::clicked, this, &CAdChannelDlg::OnNextChannel);
    OnInitDialog();
    ShowValues();
}

// Gives 0 or 1, or -1 while neither button is checked.
int32_t CAdChannelDlg::CommonChoice() const { return m_pCommon->checkedId(); }

void CAdChannelDlg::ShowValues() {
    m_pTitle->setText(ToQString(m_strTitle));
    // Stepping to another channel reuses the same buttons, so both flags are written for each
    // mode, also to undo what the previous channel hid or disabled. The buttons exist for ids 0 to
    // kModes - 1, as the builder made them from the same count.
    for (int mode = 0; mode < kModes; ++mode) {
        QAbstractButton* button = m_pModes->button(mode);
        button->setVisible(m_buttons[static_cast<std::size_t>(mode)].bShown);
        button->setEnabled(m_buttons[static_cast<std::size_t>(mode)].bEnabled);
    }
    CheckButton(m_pModes, m_nMode);
    CheckButton(m_pCommon, m_nCommonChoice);
}

void CAdChannelDlg::OnNextChannel() {
    // The model is handed the choices on screen before the window shows the channel it moves to;
    // reversing the two steps would replace the user's choices first. With no mode checked, the id
    // passed is -1.
    CAdChannelDlgModel::OnNextChannel(m_pModes->checkedId(), CommonChoice());
    ShowValues();
}

void CAdChannelDlg::OnPrevChannel() {
    CAdChannelDlgModel::OnPrevChannel(m_pModes->checkedId(), CommonChoice());
    ShowValues();
}

void CAdChannelDlg::accept() {
    // The input is radio choices only, with no text to refuse, so the window closes after every
    // OK.
    OnOK(m_pModes->checkedId(), CommonChoice());
    QDialog::accept();
}

// --- Analog output channels ---------------------------------------------------------

CDaChannelDlg::CDaChannelDlg(CQY700Doc& doc, int32_t channel, QWidget* parent)
    : QDialog(parent), CDaChannelDlgModel(doc, channel) {
    const ChannelDialogParts parts = BuildChannelDialog(*this, kStrDaTitle, kModes);
    m_pTitle = parts.title;
    m_pModes = parts.modes;
    // The model's step functions take the mode on screen, which the clicked signal cannot supply,
    // so the lambda reads it at the time of the click.
    connect(parts.previous, &QPushButton::clicked, this, [this] {
        OnPrevChannel(m_pModes->checkedId());
        ShowValues();
    });
    connect(parts.next, &QPushButton::clicked, this, [this] {
        OnNextChannel(m_pModes->checkedId());
        ShowValues();
    });
    // Follows the creation of the title and mode buttons, which ShowValues fills.
    OnInitDialog();
    ShowValues();
}

void CDaChannelDlg::ShowValues() {
    m_pTitle->setText(ToQString(m_strTitle));
    // A mode without a button leaves the row clear, and the next step or OK then passes -1.
    CheckButton(m_pModes, m_nMode);
}

void CDaChannelDlg::accept() {
    OnOK(m_pModes->checkedId());
    QDialog::accept();
}

// --- Module options -----------------------------------------------------------------

CModuleOptionDlg::CModuleOptionDlg(CQY700Doc& doc, bool jqxModel, QWidget* parent)
    : QDialog(parent), CModuleOptionDlgModel(doc, jqxModel) {
    setWindowTitle(LoadQString(kStrOptionTitle));
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    // The texts show 1 and 2, while the ids the model receives are 0 and 1.
    m_pChoices = MakeRadioRow(this, choices, {Numbered(kStrOptionChoice, 1), Numbered(kStrOptionChoice, 2)});
    layout->addLayout(choices);
    auto* modes = new QHBoxLayout;
    // Id 0 means a value is used and id 1 that none is; the click handlers below fetch the buttons
    // by these ids.
    m_pModes = MakeRadioRow(this, modes, {LoadQString(kStrUseValue), LoadQString(kStrNoValue)});
    layout->addLayout(modes);
    auto* form = new QFormLayout;
    m_pValue = new QLineEdit(this);
    form->addRow(LoadQString(kStrOptionValue), m_pValue);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons(this));

    // The model's fields are read into the widgets only after this, including the flags that
    // enable the choices and the value.
    OnInitDialog();
    CheckButton(m_pChoices, m_nChoice);
    CheckButton(m_pModes, m_nMode);
    for (QAbstractButton* button : m_pChoices->buttons()) {
        button->setEnabled(m_bChoiceEnabled);
    }
    m_pValue->setText(QString::number(m_nValue));
    m_pValue->setEnabled(m_bValueEnabled);
    // The model switches the mode and decides whether a value may be entered; the field then just
    // follows m_bValueEnabled. Connecting after the first CheckButton makes no difference, since
    // only real clicks arrive here.
    connect(m_pModes->button(0), &QAbstractButton::clicked, this, [this] {
        OnUseValue();
        m_pValue->setEnabled(m_bValueEnabled);
    });
    connect(m_pModes->button(1), &QAbstractButton::clicked, this, [this] {
        OnNoValue();
        m_pValue->setEnabled(m_bValueEnabled);
    });
}

void CModuleOptionDlg::accept() {
    // The text is passed along even when the value field is disabled, so the model weighs it
    // together with the mode. Zero means accepted; otherwise the message appears, with
    // kLargestValue for the range text, and the window stays open with the entry untouched.
    if (const int32_t refused = OnOK(m_pChoices->checkedId(), m_pModes->checkedId(), FromQString(m_pValue->text().trimmed()))) {
        ShowModelMessage(this, refused, static_cast<int>(kLargestValue));
        return;
    }
    QDialog::accept();
}
