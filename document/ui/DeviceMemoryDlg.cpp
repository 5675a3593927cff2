/*
 * Holds the window that edits one block of device values, the dialogs that make and rename a
 * block, and a reader for integer fields. The block window is its own model: a handler changes the
 * model part first, then ShowRows and ShowControls copy the result into the widgets. Typed values
 * come back through the list's cellEdited signal, and accept hands the block to OnOK after the
 * last edit has reported. The other two dialogs copy their fields into model members and close as
 * accepted only when OnOK returns 0.
 */
#include "document/ui/DeviceMemoryDlg.h"

#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"
#include "monitor/ui/MonitorListCtrl.h"
#include "platform/Numbers.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

enum DeviceMemoryDialogTextId : int32_t {
    kStrElementColumn = 61600,
    kStrValueColumn = 62753,
    kMsgNotAnInteger = 63400,
    kStrNewBlockTitle = 63401,
    kStrKindLabel = 63402,
    kStrFirstLabel = 63403,
    kStrLastLabel = 63404,
    kStrNameLabel = 63405,
    kStrRenameTitle = 63406,
    kStrWindowTitle = 63407,
    kStrApply = 63408,
    kStrAllZero = 63409,
    kStrFormatGroup = 63410,
    kStrWidthGroup = 63411,
    kStrWidth16 = 63412,
    kStrWidth32 = 63413,
    kStrFirstKindName = 63414,  // six, in the order of the kind codes
    kStrHex = 63420,
    kStrDec = 63421,
    kStrFloat = 63422,
};

constexpr int kScrollTimerMs = 100;
constexpr int kKindCount = 6;
// The kinds a new block may have, by their index in its selector.
constexpr int32_t kNewBlockKindCodes[] = {kDeviceData, kDeviceRelay, kDeviceStep};

QLineEdit* MakeIntegerField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    // The pattern admits a sign and up to ten digits, so 9999999999 can still be typed;
    // ReadIntegerField checks the 32-bit range.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]{0,10}")), field));
    field->setMaxLength(11);
    return field;
}

QLineEdit* MakeNameField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    // The limit counts GBK bytes, not characters: a Chinese character takes two.
    LimitToGbkBytes(field, kDeviceNameLimit);
    return field;
}

} // namespace

// On failure value keeps what it had, the message has been shown and the field has the focus with
// its text selected, so a caller can just return.
bool ReadIntegerField(QLineEdit* field, int32_t& value) {
    const std::optional<int64_t> number = platform::ParseInteger(FromQString(field->text().trimmed()));
    if (!number || *number < INT32_MIN || *number > INT32_MAX) {
        ShowDialogMessage(field->window(), kMsgNotAnInteger);
        field->setFocus();
        field->selectAll();
        return false;
    }
    value = static_cast<int32_t>(*number);
    return true;
}

// --- The block window ---------------------------------------------------------------

CDeviceMemoryDlg::CDeviceMemoryDlg(DeviceMemoryBlock& block, bool jqxModel, QWidget* parent)
    : QDialog(parent), CDeviceMemoryDlgModel(jqxModel), m_block(block) {
    setWindowTitle(LoadQString(kStrWindowTitle) + QStringLiteral(" - ") + ToQString(block.szName));

    m_list = new CMonitorListCtrl(this);
    m_list->setColumnCount(3);
    m_list->setHorizontalHeaderLabels({QString(), LoadQString(kStrElementColumn), LoadQString(kStrValueColumn)});
    // Column 0 is hidden but still counts, so elements are column 1 and values column 2 in the
    // handlers below.
    m_list->setColumnHidden(0, true);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The column width below is taken from this minimum, so it has to be set first: 260 / 5 is 52
    // pixels, or the width of D00000 plus 12 where that is larger.
    m_list->setMinimumSize(260, 360);
    // The element column takes a fifth of the list, the values the rest.
    m_list->setColumnWidth(1, std::max(m_list->minimumWidth() / 5,
                                       m_list->fontMetrics().horizontalAdvance(QStringLiteral("D00000")) + 12));

    m_pKind = new QComboBox(this);
    for (int n = 0; n < kKindCount; ++n) {
        m_pKind->addItem(LoadQString(kStrFirstKindName + n));
    }
    // The rows keep the letter of the block's kind: the kind is shown only.
    m_pKind->setEnabled(false);
    m_pFirst = MakeIntegerField(this);
    m_pLast = MakeIntegerField(this);
    m_pApply = new QPushButton(LoadQString(kStrApply), this);
    // Keeps Enter in a range field from pressing this button.
    m_pApply->setAutoDefault(false);
    m_pAllZero = new QPushButton(LoadQString(kStrAllZero), this);
    m_pAllZero->setAutoDefault(false);

    auto* range = new QFormLayout;
    range->addRow(LoadQString(kStrKindLabel), m_pKind);
    range->addRow(LoadQString(kStrFirstLabel), m_pFirst);
    range->addRow(LoadQString(kStrLastLabel), m_pLast);

    auto* formats = new QGroupBox(LoadQString(kStrFormatGroup), this);
    auto* formatLayout = new QHBoxLayout(formats);
    m_pFormats = new QButtonGroup(this);
    for (const auto& [format, text] : {std::pair{kDeviceHex, kStrHex}, {kDeviceDec, kStrDec}, {kDeviceFloat, kStrFloat}}) {
        auto* button = new QRadioButton(LoadQString(text), formats);
        // The button id is the format code itself, so idClicked delivers the code and
        // button(m_nFormat) finds the button. The width group works the same way.
        m_pFormats->addButton(button, format);
        formatLayout->addWidget(button);
    }
    auto* widths = new QGroupBox(LoadQString(kStrWidthGroup), this);
    auto* widthLayout = new QHBoxLayout(widths);
    m_pWidths = new QButtonGroup(this);
    for (const auto& [width, text] : {std::pair{kDevice16, kStrWidth16}, {kDevice32, kStrWidth32}}) {
        auto* button = new QRadioButton(LoadQString(text), widths);
        m_pWidths->addButton(button, width);
        widthLayout->addWidget(button);
    }

    auto* side = new QVBoxLayout;
    side->addLayout(range);
    side->addWidget(m_pApply);
    side->addWidget(formats);
    side->addWidget(widths);
    side->addWidget(m_pAllZero);
    side->addStretch(1);
    side->addWidget(MakeOkCancelButtons(this));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(side);

    connect(m_list, &CMonitorListCtrl::leftButtonPressed, this, &CDeviceMemoryDlg::OnLButtonDown);
    connect(m_list, &CMonitorListCtrl::keyPressed, this, [this](QKeyEvent* event) {
        if (OnKeyDown(event)) {
            event->accept();
        }
    });
    connect(m_list, &CMonitorListCtrl::cellEdited, this, [this](int row, int column, const QString& text) {
        if (column == 2) {
            SetRowText(static_cast<std::size_t>(row), FromQString(text));
        } else if (static_cast<std::size_t>(row) < Rows().size()) {
            // Only values are typed; an element name stays as it is.
            m_list->SetItemText(row, column, column == 1 ? ToQString(Rows()[static_cast<std::size_t>(row)].strElement)
                                                         : QString());
        }
    });
    connect(m_pFormats, &QButtonGroup::idClicked, this, &CDeviceMemoryDlg::OnFormat);
    connect(m_pWidths, &QButtonGroup::idClicked, this, &CDeviceMemoryDlg::OnWidth);
    connect(m_pApply, &QPushButton::clicked, this, &CDeviceMemoryDlg::OnApplyRange);
    connect(m_pAllZero, &QPushButton::clicked, this, [this] {
        OnAllZero();
        ShowRows();
    });

    // The model has to be loaded before the two Show calls read it, and the widgets they write to
    // must exist by now.
    OnInitDialog(block);
    ShowRows();
    ShowControls();
    m_pScrollTimer = new QTimer(this);
    connect(m_pScrollTimer, &QTimer::timeout, m_list, &CMonitorListCtrl::AutoScrollStep);
    // Runs as long as the window does, ten ticks a second.
    m_pScrollTimer->start(kScrollTimerMs);
}

CDeviceMemoryDlg::~CDeviceMemoryDlg() {
    // An editor still open reports nothing to a window being destroyed.
    m_list->disconnect(this);
    // The list itself is a child widget and goes only with the QWidget base, after this class's
    // own members, so its editor is removed here. With no edit open the pointer is null and delete
    // does nothing.
    delete m_list->m_pEditor.data();
}

QAbstractButton* CDeviceMemoryDlg::FormatButton(int format) const { return m_pFormats->button(format); }

QAbstractButton* CDeviceMemoryDlg::WidthButton(int width) const { return m_pWidths->button(width); }

// Copies the model's rows into the table, with updates off so that it repaints once at the end.
// The list also gets the format, width and kind, so that it works with the same settings as the
// rows it shows.
void CDeviceMemoryDlg::ShowRows() {
    const std::vector<DeviceMemoryRow>& rows = Rows();
    m_list->setUpdatesEnabled(false);
    m_list->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        m_list->SetItemText(static_cast<int>(row), 1, ToQString(rows[row].strElement));
        m_list->SetItemText(static_cast<int>(row), 2, ToQString(rows[row].strValue));
    }
    m_list->setUpdatesEnabled(true);
    m_list->m_nValueFormat = m_nFormat;
    m_list->m_nValueWidth = m_nWidth;
    m_list->m_nElementKind = m_nKind;
}

void CDeviceMemoryDlg::ShowControls() {
    m_pKind->setCurrentIndex(m_nKind >= 0 && m_nKind < kKindCount ? m_nKind : -1);
    m_pFirst->setText(QString::number(m_nFirst));
    m_pLast->setText(QString::number(m_nLast));
    // setChecked does not emit idClicked, so showing the state does not call OnFormat or OnWidth
    // again.
    if (QAbstractButton* format = m_pFormats->button(m_nFormat)) {
        format->setChecked(true);
    }
    FormatButton(kDeviceFloat)->setEnabled(CanChooseFloat());
    WidthButton(kDevice16)->setEnabled(CanChooseWidth16());
    WidthButton(kDevice32)->setEnabled(CanChooseWidth32());
    // A relay block has no width to choose: neither button is on.
    m_pWidths->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, hence the switch to non-exclusive
    // around these two calls.
    WidthButton(kDevice16)->setChecked(m_nWidth == kDevice16);
    WidthButton(kDevice32)->setChecked(m_nWidth == kDevice32);
    m_pWidths->setExclusive(true);
}

void CDeviceMemoryDlg::OnFormat(int format) {
    switch (format) {
    case kDeviceHex: OnFormatHex(); break;
    case kDeviceDec: OnFormatDec(); break;
    default: OnFormatFloat(); break;
    }
    ShowRows();
    ShowControls();
}

void CDeviceMemoryDlg::OnWidth(int width) {
    width == kDevice16 ? OnWidth16() : OnWidth32();
    ShowRows();
    ShowControls();
}

void CDeviceMemoryDlg::OnApplyRange() {
    int32_t first = 0;
    int32_t last = 0;
    // Both fields are read before the model is touched, and the test stops at the first bad one,
    // so a single message appears.
    if (!ReadIntegerField(m_pFirst, first) || !ReadIntegerField(m_pLast, last)) {
        return;
    }
    // The qualified name is needed: this class's own OnApplyRange hides the model's, which takes
    // the range.
    CDeviceMemoryDlgModel::OnApplyRange(first, last);
    // A row number kept from the old range may mean another element in the new one, so selection,
    // anchor and hover row start afresh.
    m_list->m_selectedRows.clear();
    m_list->m_nAnchorRow = 0;
    m_list->m_nHoverRow = 0;
    ShowRows();
    ShowControls();
}

// A press in the value column opens an editor; elsewhere in a row it selects, with Shift for a
// stretch from the anchor and Ctrl for single rows. Anchor and hover row later bound what a copy
// takes, and a paste starts at the anchor.
void CDeviceMemoryDlg::OnLButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers) {
    int column = 0;
    const int row = m_list->HitTestEx(point, &column);
    if (row < 0) {
        return;
    }
    m_list->m_nEditRow = row;
    m_list->m_nEditColumn = column;
    CMonitorCellEdit* editor = m_list->m_pEditor;
    // While the open editor holds a text the list rejects, the press ends here, with no new editor
    // and no change of selection.
    if (editor != nullptr && !m_list->IsValidValue(editor->text().trimmed())) {
        return;
    }
    if (column == 2) {
        m_list->m_bDragSelect = 0;
        m_list->m_selectedRows.clear();
        m_list->viewport()->update();
        m_list->EditSubItem(row, 2);
        return;
    }
    m_list->m_bDragSelect = 1;
    m_list->setFocus(Qt::MouseFocusReason);  // ends an edit, with its report
    std::vector<int>& selection = m_list->m_selectedRows;
    if ((modifiers & Qt::ShiftModifier) != 0) {
        selection.clear();
        // With the anchor at 5 and a press on 2, step is -1 and the loop adds 5, 4, 3 and 2 before
        // n reaches 1. The anchor stays, so a further Shift press measures from the same row.
        const int step = m_list->m_nAnchorRow <= row ? 1 : -1;
        for (int n = m_list->m_nAnchorRow; n != row + step; n += step) {
            selection.push_back(n);
        }
    } else if ((modifiers & Qt::ControlModifier) != 0) {
        // Taking a row out leaves the anchor where it was; adding one moves the anchor to it.
        const auto found = std::find(selection.begin(), selection.end(), row);
        if (found != selection.end()) {
            selection.erase(found);
        } else {
            selection.push_back(row);
            m_list->m_nAnchorRow = row;
        }
    } else {
        selection.assign(1, row);
        m_list->m_nAnchorRow = row;
    }
    m_list->m_nHoverRow = row;
    m_list->viewport()->update();
}

// True means the key was used, and the keyPressed handler then accepts the event. That holds even
// when there was nothing to copy or paste.
bool CDeviceMemoryDlg::OnKeyDown(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        const std::string text = CopyRows(m_list->m_nAnchorRow, m_list->m_nHoverRow);
        if (!text.empty()) {
            QGuiApplication::clipboard()->setText(ToQString(text));
        }
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (Paste(m_list->m_nAnchorRow, FromQString(QGuiApplication::clipboard()->text())) > 0) {
            ShowRows();
        }
        return true;
    }
    return false;
}

// Without the focus change OnOK would miss a value still in the editor: leaving the editor sends
// cellEdited, which puts the text into the model.
void CDeviceMemoryDlg::accept() {
    if (m_list->m_pEditor != nullptr) {
        m_list->setFocus(Qt::OtherFocusReason);  // the open edit reports first
    }
    OnOK(m_block);
    QDialog::accept();
}

// --- The new-block and rename dialogs ---------------------------------------------------

CNewDeviceMemoryDlg::CNewDeviceMemoryDlg(std::vector<DeviceMemoryBlock> blocks, bool jqxModel, QWidget* parent)
    : QDialog(parent), m_blocks(std::move(blocks)), m_bJqxModel(jqxModel) {
    setWindowTitle(LoadQString(kStrNewBlockTitle));
    m_pKind = new QComboBox(this);
    for (const int32_t kind : kNewBlockKindCodes) {
        // The text id is the base plus the kind code, while the selector's index is the place in
        // kNewBlockKindCodes; m_nKindIndex holds that index, not the code.
        m_pKind->addItem(LoadQString(kStrFirstKindName + kind));
    }
    m_pLast = MakeIntegerField(this);
    m_pFirst = MakeIntegerField(this);
    m_pName = MakeNameField(this);
    m_pLast->setText(QString::number(m_nLast));
    m_pFirst->setText(QString::number(m_nFirst));
    m_pName->setText(ToQString(m_strName));
    auto* form = new QFormLayout;
    form->addRow(LoadQString(kStrKindLabel), m_pKind);
    form->addRow(LoadQString(kStrFirstLabel), m_pFirst);
    form->addRow(LoadQString(kStrLastLabel), m_pLast);
    form->addRow(LoadQString(kStrNameLabel), m_pName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons(this));
    connect(m_pKind, &QComboBox::currentIndexChanged, this, [this](int index) { m_nKindIndex = index; });
}

void CNewDeviceMemoryDlg::accept() {
    m_nKindIndex = m_pKind->currentIndex();
    if (!ReadIntegerField(m_pLast, m_nLast) || !ReadIntegerField(m_pFirst, m_nFirst)) {
        return;
    }
    m_strName = FromQString(m_pName->text());
    const int32_t message = OnOK(m_blocks, m_bJqxModel);
    // OnOK has three outcomes: above 0 is a message to show, 0 is success, and below 0 is neither,
    // so the dialog stays open without a word.
    if (message > 0) {
        ShowDialogMessage(this, message);
    }
    if (message == 0) {
        QDialog::accept();
    }
}

CRenameDeviceMemoryDlg::CRenameDeviceMemoryDlg(std::vector<DeviceMemoryBlock> blocks, QWidget* parent)
    : QDialog(parent), m_blocks(std::move(blocks)) {
    // The block list was taken by value, so the dialog works on its own copy and does not depend
    // on the caller's list while it is open.
    setWindowTitle(LoadQString(kStrRenameTitle));
    m_pName = MakeNameField(this);
    auto* form = new QFormLayout;
    form->addRow(LoadQString(kStrNameLabel), m_pName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons(this));
}

void CRenameDeviceMemoryDlg::accept() {
    m_strName = FromQString(m_pName->text());
    const int32_t message = OnOK(m_blocks);
    // Any result but 0 is shown as a message and keeps the dialog open with the typed name still
    // in the field; m_strName holds the refused name until the next try.
    if (message != 0) {
        ShowDialogMessage(this, message);
        return;
    }
    QDialog::accept();
}
