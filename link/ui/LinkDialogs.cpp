/*
 * Puts windows in front of the link's dialog models and gives the frame its prompts and its
 * progress display. The models hold the values and take the decisions; a window builds its
 * controls, copies them into the model before a handler that needs them, and shows the model again
 * afterwards. Timers drive the format search, the dialling and the clock, and the model's answer
 * tells the window whether to go on ticking. CWindowLinkPrompts runs the windows on the stack with
 * exec, so a model has to live only as long as that call, while CProgressWindowAdapter shows and
 * hides a window that the frame keeps.
 */
#include "link/ui/LinkDialogs.h"

#include "app/ui/MainFrame.h"
#include "app/ui/ModelessDialogs.h"
#include "app/ui/UiText.h"
#include "app/ui/CJTreeCtrl.h"
#include "app/ui/ListCtrls.h"
#include "il/ui/AppInstrListDlg.h"
#include "link/ConnectDialog.h"
#include "link/PlcDocumentDialog.h"
#include "link/TransferSelection.h"
#include "link/ModemDialog.h"
#include "link/RtcDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Ids passed to LoadQString. The weekday names are reached by adding 0 to 6 to kStrFirstWeekday,
// so those seven must stay consecutive.
enum LinkDialogTextId : int32_t {
    kStrCancel = 63119,
    kStrOk = 63118,
    kStrParityNone = 62806,
    kStrParityOdd = 62807,
    kStrParityEven = 62808,
    kStrModemHelp = 62869,
    kStrConnectTitle = 63707,
    kStrPortLabel = 63708,
    kStrBaudGroup = 63709,
    kStrDataBitsGroup = 63710,
    kStrParityGroup = 63711,
    kStrStopBitsGroup = 63712,
    kStrSpecifyFormat = 63713,
    kStrSpecifyStation = 63714,
    kStrAsciiMode = 63715,
    kStrConnectButton = 63716,
    kStrDisconnectButton = 63717,
    kStrDefaultButton = 63718,
    kStrModemButton = 63719,
    kStrCloseButton = 63720,
    kStrSearchTitle = 63721,
    kStrModemTitle = 63722,
    kStrInitCommandLabel = 63723,
    kStrPhoneLabel = 63724,
    kStrExtensionLabel = 63725,
    kStrDialSecondsLabel = 63726,
    kStrConfigureButton = 63727,
    kStrDialButton = 63728,
    kStrHelpButton = 63729,
    kStrHangUpButton = 63730,
    kStrRtcTitle = 63731,
    kStrHourLabel = 63732,
    kStrMinuteLabel = 63733,
    kStrSecondLabel = 63734,
    kStrYearLabel = 63735,
    kStrMonthLabel = 63736,
    kStrDayLabel = 63737,
    kStrWeekdayLabel = 63738,
    kStrSetClockButton = 63739,
    kStrSyncButton = 63740,
    kStrFirstWeekday = 63741,  // Sunday; 63742 to 63747 Monday to Saturday
    kStrStationTitle = 63748,
    kStrStationLabel = 63749,
    kStrSevenBits = 63750,
    kStrEightBits = 63751,
    kStrOneStopBit = 63752,
    kStrTwoStopBits = 63753,
    kStrReadSelectTitle = 63758,
    kStrWriteSelectTitle = 63759,
    kStrDocumentsTitle = 63760,
    kStrJumpLabel = 63761,
    kStrWriteNumbersLabel = 63762,
    kStrReadNumbersLabel = 63763,
    kStrWriteButton = 63764,
    kStrReadButton = 63765,
    kStrAlignLeftButton = 63766,
    kStrAlignCenterButton = 63767,
    kStrAlignRightButton = 63768,
    kStrDocumentNumberColumn = 61573,
    kStrContentColumn = 61574,
};

// A group of radio buttons in a box, ids 0 up.
QGroupBox* RadioGroup(QWidget* parent, int32_t title, const QStringList& labels, QButtonGroup*& group) {
    auto* box = new QGroupBox(LoadQString(title), parent);
    auto* layout = new QVBoxLayout(box);
    // The group is a child of the box and is deleted with it; the caller gets it through the
    // reference to read and set the choice. The ids follow the order of the labels, so with the
    // four baud rates 19200 is id 1, and reordering labels changes what the model's index means.
    group = new QButtonGroup(box);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QRadioButton(labels[i], box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

QPushButton* Button(QWidget* parent, int32_t text) { return new QPushButton(LoadQString(text), parent); }

// Selects the button with this id. An id without a button, such as -1, leaves the present choice
// standing, because an exclusive group is not cleared here.
void Check(QButtonGroup* group, int32_t id) {
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
    }
}

} // namespace

// --- Connection -----------------------------------------------------------------------

CConnectWindow::CConnectWindow(CConnectDlg& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(LoadQString(kStrConnectTitle));
    auto* layout = new QVBoxLayout(this);
    auto* portRow = new QFormLayout;
    m_pPort = new QComboBox(this);
    // Items are added in the order of m_ports, so the index of the box is an index into that list.
    for (const platform::SerialPortEntry& port : m_model.m_ports) {
        m_pPort->addItem(ToQString(port.strLabel));
    }
    portRow->addRow(LoadQString(kStrPortLabel), m_pPort);
    layout->addLayout(portRow);

    auto* formats = new QHBoxLayout;
    formats->addWidget(RadioGroup(this, kStrBaudGroup, {"9600", "19200", "38400", "57600"}, m_pBaud));
    formats->addWidget(RadioGroup(this, kStrDataBitsGroup, {LoadQString(kStrSevenBits), LoadQString(kStrEightBits)},
                                  m_pDataBits));
    // The order gives the parity ids: even 0, odd 1, none 2.
    formats->addWidget(RadioGroup(
        this, kStrParityGroup, {LoadQString(kStrParityEven), LoadQString(kStrParityOdd), LoadQString(kStrParityNone)},
        m_pParity));
    formats->addWidget(RadioGroup(this, kStrStopBitsGroup,
                                  {LoadQString(kStrOneStopBit), LoadQString(kStrTwoStopBits)}, m_pStopBits));
    layout->addLayout(formats);

    auto* options = new QGridLayout;
    m_pSpecifyFormat = new QCheckBox(LoadQString(kStrSpecifyFormat), this);
    m_pSpecifyStation = new QCheckBox(LoadQString(kStrSpecifyStation), this);
    m_pStation = new QSpinBox(this);
    // The same limits as in AskStationId. The spin box pulls a value from outside them to the
    // nearer end, so a station of 0 in the model shows as 1.
    m_pStation->setRange(1, 255);
    m_pAscii = new QCheckBox(LoadQString(kStrAsciiMode), this);
    options->addWidget(m_pSpecifyFormat, 0, 0);
    options->addWidget(m_pAscii, 0, 1);
    options->addWidget(m_pSpecifyStation, 1, 0);
    options->addWidget(m_pStation, 1, 1);
    layout->addLayout(options);

    auto* buttons = new QHBoxLayout;
    m_pConnect = Button(this, kStrConnectButton);
    m_pDisconnect = Button(this, kStrDisconnectButton);
    QPushButton* defaults = Button(this, kStrDefaultButton);
    QPushButton* modem = Button(this, kStrModemButton);
    QPushButton* close = Button(this, kStrCloseButton);
    for (QPushButton* button : {m_pConnect, m_pDisconnect, defaults, modem, close}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    m_pConnect->setDefault(true);

    // idClicked comes from a click and not from setChecked, so the refill inside the handler does
    // not call it again.
    connect(m_pParity, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.OnParity(id);
        FillFromModel();
    });
    // toggled also fires when the box is set by code, which is why FillFromModel blocks the
    // signals of this box and of the ASCII box.
    connect(m_pSpecifyStation, &QCheckBox::toggled, this, [this](bool on) {
        m_model.OnSpecifyStation(on);
        m_pStation->setEnabled(m_model.IsStationEnabled());
    });
    connect(m_pAscii, &QCheckBox::toggled, this, [this](bool on) { m_model.OnAsciiMode(on); });
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_model.OnDefault();
        FillFromModel();
    });
    // The fields must be in the model before OnOK reads them. The window is refilled whether or
    // not the attempt succeeded, so the buttons follow the new state, and it closes only when OnOK
    // returns true.
    connect(m_pConnect, &QPushButton::clicked, this, [this] {
        TakeFields();
        // Override cursors are stacked, so this one needs exactly one restore, made before the
        // window can close.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ends = m_model.OnOK();
        QApplication::restoreOverrideCursor();
        FillFromModel();
        if (ends) {
            accept();
        }
    });
    connect(m_pDisconnect, &QPushButton::clicked, this, [this] {
        m_model.OnDisconnect();
        FillFromModel();
    });
    // TakeFields and then GetPortSettings run before m_strPort and m_format are handed to the
    // modem dialog, so that it starts from the port and format chosen on screen.
    connect(modem, &QPushButton::clicked, this, [this] {
        TakeFields();
        m_model.GetPortSettings();
        CModemDlg dialog(m_model.Frame(), m_model.m_strPort, m_model.m_format);
        // When OnInitDialog returns false no modem window opens, but the fields below are still
        // refreshed.
        if (dialog.OnInitDialog()) {
            CModemWindow window(dialog, this);
            window.exec();
        }
        FillFromModel();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    FillFromModel();
}

// Shows the whole state of the model, including which controls are enabled. It is run at the end
// of the constructor and after the handlers that may have changed the model.
void CConnectWindow::FillFromModel() {
    // An index past the end selects nothing: with no ports in the list, index 0 is not below a
    // count of 0, so -1 is set and the box stays empty.
    m_pPort->setCurrentIndex(m_model.m_nPortIndex < m_pPort->count() ? m_model.m_nPortIndex : -1);
    Check(m_pBaud, m_model.m_nBaudIndex);
    Check(m_pDataBits, m_model.m_nDataBitsIndex);
    Check(m_pParity, m_model.m_nParityIndex);
    Check(m_pStopBits, m_model.m_nStopBitsIndex);
    // Id 1 is the button for two stop bits; it exists because the constructor gives this group two
    // labels.
    m_pStopBits->button(1)->setEnabled(m_model.IsTwoStopBitsEnabled());
    {
        // Without the blockers setChecked would emit toggled, and OnSpecifyStation and OnAsciiMode
        // would run as if the user had clicked. The format box has no handler and needs no
        // blocker. Since the station handler is held back, the enabling of the station field is
        // done by hand below.
        const QSignalBlocker blockStation(m_pSpecifyStation);
        const QSignalBlocker blockAscii(m_pAscii);
        m_pSpecifyFormat->setChecked(m_model.m_bSpecifyFormat != 0);
        m_pSpecifyStation->setChecked(m_model.m_bSpecifyStation != 0);
        m_pAscii->setChecked(m_model.m_bAsciiMode != 0);
    }
    m_pStation->setValue(m_model.m_nStation);
    m_pStation->setEnabled(m_model.IsStationEnabled());
    m_pConnect->setEnabled(m_model.IsConnectEnabled());
    m_pDisconnect->setEnabled(m_model.IsDisconnectEnabled());
}

// Copies the fields into the model. The ASCII box is left out because its toggled handler has
// already told the model. With no port selected the port index becomes -1, and a group without a
// checked button gives -1 as well.
void CConnectWindow::TakeFields() {
    m_model.m_nPortIndex = m_pPort->currentIndex();
    m_model.m_nBaudIndex = m_pBaud->checkedId();
    m_model.m_nDataBitsIndex = m_pDataBits->checkedId();
    m_model.m_nParityIndex = m_pParity->checkedId();
    m_model.m_nStopBitsIndex = m_pStopBits->checkedId();
    m_model.m_bSpecifyFormat = m_pSpecifyFormat->isChecked() ? 1 : 0;
    m_model.m_bSpecifyStation = m_pSpecifyStation->isChecked() ? 1 : 0;
    m_model.m_nStation = m_pStation->value();
}

// --- Format search ------------------------------------------------------------------------

CFormatSearchWindow::CFormatSearchWindow(CFormatSearchDlg& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
    setWindowTitle(LoadQString(kStrSearchTitle));
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(LoadQString(m_model.m_nTextId), this);
    m_pProgress = new QProgressBar(this);
    // One step of the bar for each format in kSearchFormats.
    m_pProgress->setRange(0, static_cast<int>(kSearchFormats.size()));
    m_pProgress->setValue(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadQString(kStrCancel));
    layout->addWidget(m_pText);
    layout->addWidget(m_pProgress);
    layout->addWidget(buttons);
    // The timer is stopped first, so no further tick can reach the model once it has been told of
    // the cancel.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        m_timer.stop();
        m_model.OnCancel();
        reject();
    });
    // Below the connection dialog, at its left edge.
    if (parent != nullptr) {
        move(parent->frameGeometry().bottomLeft());
    }
    m_timer.setInterval(CFormatSearchDlg::kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CFormatSearchWindow::Step);
    // Ticks are delivered by the event loop, so the first step waits until exec is running.
    m_timer.start();
    setMinimumWidth(300);
}

// Tries the next piece of the search and shows where the model stands. When OnTimer returns false
// the window closes with accept, which says only that the search is over: RunFormatSearch does not
// look at the result of exec.
void CFormatSearchWindow::Step() {
    // Stopped while the model works, so a slow OnTimer cannot be entered again by its own tick.
    // Starting it again afterwards makes the interval count from the end of one step to the next.
    m_timer.stop();
    const bool more = m_model.OnTimer();
    m_pProgress->setValue(m_model.m_nProgress);
    m_pText->setText(LoadQString(m_model.m_nTextId));
    if (more) {
        m_timer.start();
    } else {
        accept();
    }
}

// --- Modem --------------------------------------------------------------------------------

CModemWindow::CModemWindow(CModemDlg& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(LoadQString(kStrModemTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Shown without the white space around it; TakeFields later stores the text as it stands in
    // the field.
    m_pInit = new QLineEdit(ToQString(m_model.m_strInitCommand).trimmed(), this);
    m_pPhone = new QLineEdit(ToQString(m_model.m_strPhone), this);
    m_pExtension = new QLineEdit(ToQString(m_model.m_strExtension), this);
    m_pSeconds = new QSpinBox(this);
    m_pSeconds->setRange(1, 3600);
    m_pSeconds->setValue(m_model.m_nDialSeconds);
    form->addRow(LoadQString(kStrInitCommandLabel), m_pInit);
    form->addRow(LoadQString(kStrPhoneLabel), m_pPhone);
    form->addRow(LoadQString(kStrExtensionLabel), m_pExtension);
    form->addRow(LoadQString(kStrDialSecondsLabel), m_pSeconds);
    layout->addLayout(form);
    m_pStatus = new QLabel(this);
    layout->addWidget(m_pStatus);
    auto* row = new QHBoxLayout;
    QPushButton* configure = Button(this, kStrConfigureButton);
    QPushButton* dial = Button(this, kStrDialButton);
    QPushButton* help = Button(this, kStrHelpButton);
    QPushButton* hangUp = Button(this, kStrHangUpButton);
    for (QPushButton* button : {configure, dial, help, hangUp}) {
        row->addWidget(button);
    }
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadQString(kStrOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadQString(kStrCancel));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Two timers run during a dial: this one repeats and asks the model how things stand, while
    // the single-shot one sets the limit. Whichever ends the dial has to stop the other.
    m_poll.setInterval(CModemDlg::kPollMs);
    m_dialTime.setSingleShot(true);
    connect(configure, &QPushButton::clicked, this, [this] {
        TakeFields();
        m_model.OnConfigure();
    });
    // The fields are taken first because both OnDial and the time limit use them. Dialling again
    // while the timers run starts both intervals afresh.
    connect(dial, &QPushButton::clicked, this, [this] {
        TakeFields();
        m_model.OnDial();
        // Seconds to milliseconds: 60 gives 60000, and the field's upper limit of 3600 gives
        // 3600000, well within an int.
        m_dialTime.start(m_model.m_nDialSeconds * 1000);
        m_poll.start();
        ShowStatus();
    });
    // False from OnPollTimer means there is nothing left to wait for. The limit is stopped too, or
    // OnDialTimeout would still run later and could replace the final status.
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (!m_model.OnPollTimer()) {
            m_poll.stop();
            m_dialTime.stop();
        }
        ShowStatus();
    });
    // The single-shot timer has already stopped itself, so only the polling is ended here, before
    // the model hears of the timeout.
    connect(&m_dialTime, &QTimer::timeout, this, [this] {
        m_poll.stop();
        m_model.OnDialTimeout();
        ShowStatus();
    });
    // Both timers stop before the model hangs up, so neither a poll nor the limit can change the
    // status afterwards.
    connect(hangUp, &QPushButton::clicked, this, [this] {
        m_poll.stop();
        m_dialTime.stop();
        m_model.OnHangUp();
        ShowStatus();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        CModemHelpDlg dialog(this);
        dialog.exec();
    });
    ShowStatus();
    setMinimumWidth(380);
}

// Shows one text with an OK button. The label wraps its lines, so the minimum width set at the end
// decides how narrow the text may become.
CModemHelpDlg::CModemHelpDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadQString(kStrModemTitle));
    auto* layout = new QVBoxLayout(this);
    // CR LF pairs are reduced to plain line feeds, which are enough for the label to break a line.
    m_pText = new QLabel(LoadQString(kStrModemHelp).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    m_pText->setWordWrap(true);
    m_pText->setMargin(8);
    layout->addWidget(m_pText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadQString(kStrOk));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    setMinimumWidth(360);
}

// Configure and dial call this first, so that the model works with what is on screen.
void CModemWindow::TakeFields() {
    m_model.m_strInitCommand = FromQString(m_pInit->text());
    m_model.m_strPhone = FromQString(m_pPhone->text());
    m_model.m_strExtension = FromQString(m_pExtension->text());
    m_model.m_nDialSeconds = m_pSeconds->value();
}

// An id of 0 means no status and clears the label without looking a text up.
void CModemWindow::ShowStatus() { m_pStatus->setText(m_model.m_nStatusId != 0 ? LoadQString(m_model.m_nStatusId) : QString()); }

// --- Clock ---------------------------------------------------------------------------------

CRtcWindow::CRtcWindow(CRtcDlg& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(LoadQString(kStrRtcTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Makes a number field owned by the window. A QSpinBox pulls what setValue gives it into its
    // range, so a year below 1900 from the model would show as 1900.
    const auto spin = [this](int low, int high) {
        auto* box = new QSpinBox(this);
        box->setRange(low, high);
        return box;
    };
    m_pYear = spin(1900, 2999);
    m_pMonth = spin(1, 12);
    m_pDay = spin(0, 31);
    m_pHour = spin(0, 23);
    m_pMinute = spin(0, 59);
    m_pSecond = spin(0, 59);
    m_pWeekday = new QComboBox(this);
    for (int32_t day = 0; day < 7; ++day) {
        // Sunday is index 0, the numbering that nWeekday is read and written with. Index 3 takes
        // text 63744, Wednesday.
        m_pWeekday->addItem(LoadQString(kStrFirstWeekday + day));
    }
    const std::pair<int32_t, QWidget*> fields[] = {{kStrYearLabel, m_pYear},     {kStrMonthLabel, m_pMonth},
                                                   {kStrDayLabel, m_pDay},       {kStrHourLabel, m_pHour},
                                                   {kStrMinuteLabel, m_pMinute}, {kStrSecondLabel, m_pSecond}};
    int index = 0;
    for (const auto& [label, field] : fields) {
        // Three pairs of label and field to a row. The minute has index 4, so it goes to row 1
        // with its label in column 2 and its field in column 3. Six fields fill rows 0 and 1,
        // which leaves row 2 for the weekday.
        grid->addWidget(new QLabel(LoadQString(label), this), index / 3, 2 * (index % 3));
        grid->addWidget(field, index / 3, 2 * (index % 3) + 1);
        ++index;
    }
    grid->addWidget(new QLabel(LoadQString(kStrWeekdayLabel), this), 2, 0);
    grid->addWidget(m_pWeekday, 2, 1);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    QPushButton* set = Button(this, kStrSetClockButton);
    QPushButton* sync = Button(this, kStrSyncButton);
    QPushButton* close = Button(this, kStrCloseButton);
    for (QPushButton* button : {set, sync, close}) {
        row->addWidget(button);
    }
    layout->addLayout(row);

    // valueChanged fires for values set by code as well, so the handler does nothing while
    // FillFromModel is at work. A time edit does not refill the window.
    for (QSpinBox* time : {m_pHour, m_pMinute, m_pSecond}) {
        connect(time, &QSpinBox::valueChanged, this, [this] {
            if (!m_bFilling) {
                TakeFields();
                m_model.OnEditTime();
                FollowTimer();
            }
        });
    }
    // Unlike a time edit, a date edit refills the window, so whatever OnEditDate changes in the
    // model's time is shown at once.
    for (QSpinBox* date : {m_pYear, m_pMonth, m_pDay}) {
        connect(date, &QSpinBox::valueChanged, this, [this] {
            if (!m_bFilling) {
                TakeFields();
                m_model.OnEditDate();
                FillFromModel();
                FollowTimer();
            }
        });
    }
    // The weekday box has no handler of its own. A change made there alone reaches the model
    // through the TakeFields here or in a later edit.
    connect(set, &QPushButton::clicked, this, [this] {
        TakeFields();
        m_model.SetPlcClock();
        FillFromModel();
        FollowTimer();
    });
    // The fields are not taken first: they are about to be replaced by what OnSyncWithPc leaves in
    // the model.
    connect(sync, &QPushButton::clicked, this, [this] {
        m_model.OnSyncWithPc();
        FillFromModel();
        FollowTimer();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_timer.setInterval(CRtcDlg::kTickMs);
    // The model handles the tick and may end the running clock while doing so; FollowTimer then
    // stops the ticks.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_model.OnTimer();
        FillFromModel();
        FollowTimer();
    });
    FillFromModel();
    // The model may already want ticks when the window opens, so the timer is brought into line
    // once before any event.
    FollowTimer();
}

void CRtcWindow::FillFromModel() {
    // Without the flag, setting the year would call TakeFields in the middle of the fill. That
    // would write the old month, day and time from the fields over m_time, which the next lines
    // are still reading through the reference.
    m_bFilling = true;
    const PlcClockTime& time = m_model.m_time;
    m_pYear->setValue(time.nYear);
    m_pMonth->setValue(time.nMonth);
    m_pDay->setValue(time.nDay);
    m_pHour->setValue(time.nHour);
    m_pMinute->setValue(time.nMinute);
    m_pSecond->setValue(time.nSecond);
    m_pWeekday->setCurrentIndex(time.nWeekday);
    m_bFilling = false;
}

// Writes all seven values straight into the model's time. The weekday is taken as selected and is
// not worked out from the date here.
void CRtcWindow::TakeFields() {
    PlcClockTime& time = m_model.m_time;
    time.nYear = m_pYear->value();
    time.nMonth = m_pMonth->value();
    time.nDay = m_pDay->value();
    time.nHour = m_pHour->value();
    time.nMinute = m_pMinute->value();
    time.nSecond = m_pSecond->value();
    time.nWeekday = m_pWeekday->currentIndex();
}

// Brings the timer into line with the model, which decides whether the clock runs. It has to
// follow each handler that may change that.
void CRtcWindow::FollowTimer() {
    // start on a running timer begins its interval anew, so without the isActive test a quick
    // series of edits would keep putting the next tick off.
    if (m_model.IsTimerRunning() && !m_timer.isActive()) {
        m_timer.start();
    } else if (!m_model.IsTimerRunning()) {
        m_timer.stop();
    }
}

// --- The frame's side ------------------------------------------------------------------------

CProgressWindowAdapter::CProgressWindowAdapter(CMainFrame* frame) : QObject(frame), m_pFrame(frame) {}

// Sets the bar and the text before the window is shown, so nothing of the last transfer appears.
void CProgressWindowAdapter::Begin(int32_t maximum, int32_t textId) {
    CProgressDlg* window = m_pFrame->GetProgressDlg();
    const QRect frame = m_pFrame->frameGeometry();
    // A third of the width in from the left and a fifth of the height up from the bottom: a frame
    // of 1200 by 800 at 0, 0 has its bottom at 799, which puts the window at 400, 639.
    window->move(frame.left() + frame.width() / 3, frame.bottom() - frame.height() / 5);
    window->m_progress->setRange(0, maximum);
    window->m_progress->setValue(0);
    window->m_strText = LoadQString(textId);
    window->UpdateData();
    window->show();
    window->activateWindow();
    // Paints at once; an ordinary update would wait for the event loop, which is not reached while
    // a transfer keeps this thread busy.
    window->repaint();
}

// Changes the maximum alone. The text stays, and so does the position as long as it lies within
// the new range; otherwise QProgressBar resets itself.
void CProgressWindowAdapter::SetRange(int32_t maximum) { m_pFrame->GetProgressDlg()->m_progress->setRange(0, maximum); }

void CProgressWindowAdapter::SetText(int32_t textId) {
    CProgressDlg* window = m_pFrame->GetProgressDlg();
    window->m_strText = LoadQString(textId);
    window->UpdateData();
    window->repaint();
}

// The bar is set directly and needs no UpdateData, only the repaint that makes the step visible at
// once.
void CProgressWindowAdapter::SetPosition(int32_t position) {
    CProgressDlg* window = m_pFrame->GetProgressDlg();
    window->m_progress->setValue(position);
    window->repaint();
}

// The window is hidden, not deleted, so Begin can show it again.
void CProgressWindowAdapter::End() { m_pFrame->GetProgressDlg()->hide(); }

CWindowLinkPrompts::CWindowLinkPrompts(QWidget* parent) : QObject(parent), m_pParent(parent) {}

// The choices are left in the model; how the window was closed is not reported.
void CWindowLinkPrompts::RunConnectDialog(CConnectDlg& dialog) {
    CConnectWindow window(dialog, m_pParent);
    window.exec();
}

void CWindowLinkPrompts::RunFormatSearch(CFormatSearchDlg& search) {
    // A search started from an open dialog takes that dialog as its parent and so appears below it
    // and stays in front. With no modal window open the parent is the one given to the
    // constructor.
    CFormatSearchWindow window(search, QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget()
                                                                                    : m_pParent);
    // The wait cursor stays for the whole search, since exec returns only when the search has
    // ended or was cancelled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window.exec();
    QApplication::restoreOverrideCursor();
}

// Opens the window on the model as it stands; OnInitDialog is not called here, as it is for the
// modem button of the connection window.
void CWindowLinkPrompts::RunModemDialog(CModemDlg& dialog) {
    CModemWindow window(dialog, m_pParent);
    window.exec();
}

// The clock ticks only while this call runs, because the timer belongs to the window on the stack.
void CWindowLinkPrompts::RunRtcDialog(CRtcDlg& dialog) {
    CRtcWindow window(dialog, m_pParent);
    window.exec();
}

// Gives no value when the user cancels, which keeps a cancel apart from accepting the present
// number unchanged.
std::optional<int32_t> CWindowLinkPrompts::AskStationId(int32_t current) {
    bool ok = false;
    const int value = QInputDialog::getInt(m_pParent, LoadQString(kStrStationTitle), LoadQString(kStrStationLabel),
                                           std::clamp(current, 1, 255), 1, 255, 1, &ok);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

// True only when the list was accepted; cancelling or closing it gives false.
bool CWindowLinkPrompts::ShowAppInstructionList() {
    CAppInstrListDlg dialog(m_pParent);
    return dialog.exec() == QDialog::Accepted;
}

// --- Transfer selection ----------------------------------------------------------------

CTransferSelectWindow::CTransferSelectWindow(CTransferSelectDlg& model, bool (*ok)(CTransferSelectDlg&),
                                             QWidget* parent)
    : QDialog(parent), m_model(model) {
    // OnOK is not virtual in CTransferSelectDlg, so the window is handed a function that knows the
    // actual class of the model. This lets one window serve both reading and writing.
    auto* layout = new QVBoxLayout(this);
    m_pTree = new CCJTreeCtrl(this);
    m_pTree->setHeaderHidden(true);
    m_pTree->SetCheckBoxes(true);
    // The control works on the model's own tree, so ticks are in the model as they are made and
    // nothing has to be copied on OK. The attachment is undone in the destructor.
    m_pTree->Attach(&m_model.m_tree);
    layout->addWidget(m_pTree);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadQString(kStrOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadQString(kStrCancel));
    layout->addWidget(buttons);
    // The function pointer is captured by value because the constructor's argument is gone by the
    // time the button is pressed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this, ok] {
        if (ok(m_model)) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The box is toggled already; the model passes it on to the children.
    connect(m_pTree, &CCJTreeCtrl::checkToggled, this, [this](TreeItem* item) { m_model.OnItemClicked(item); });
    setMinimumSize(280, 320);
}

// Detaches while both sides still exist: the control is a child that the base class deletes only
// after this body, and the model lives on after the window.
CTransferSelectWindow::~CTransferSelectWindow() { m_pTree->Attach(nullptr); }

// --- Documents -----------------------------------------------------------------------------

CPlcDocumentWindow::CPlcDocumentWindow(CPlcDocumentDlg& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(LoadQString(kStrDocumentsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* jump = new QFormLayout;
    m_pJump = new QComboBox(this);
    // Filled in row order, like the list below, so an index in this box is also a row of the list.
    for (std::size_t row = 0; row < kPlcDocumentCount; ++row) {
        m_pJump->addItem(ToQString(CPlcDocumentDlg::RowName(row)));
    }
    jump->addRow(LoadQString(kStrJumpLabel), m_pJump);
    layout->addLayout(jump);
    m_pList = new CEditListCtrl(this);
    m_pList->SetGridLines(true);
    // Column 0 has no width. The visible columns are 1 for the number and 2 for the content, and
    // column 2 is the one that is edited and copied to and from the model.
    m_pList->InsertColumn(0, QString(), Qt::AlignLeft, 0);
    m_pList->InsertColumn(1, LoadQString(kStrDocumentNumberColumn), Qt::AlignLeft, 90);
    m_pList->InsertColumn(2, LoadQString(kStrContentColumn), Qt::AlignLeft, 260);
    m_pList->Core().SetColumnCount(3);
    // The rows have to exist before ShowRows can put texts into them.
    for (std::size_t row = 0; row < kPlcDocumentCount; ++row) {
        m_pList->Core().InsertRow(static_cast<int32_t>(row), CPlcDocumentDlg::RowName(row), 1);
    }
    ShowRows();
    layout->addWidget(m_pList);

    auto* align = new QHBoxLayout;
    const std::pair<int32_t, void (CPlcDocumentDlg::*)()> aligns[] = {
        {kStrAlignLeftButton, &CPlcDocumentDlg::OnAlignLeft},
        {kStrAlignCenterButton, &CPlcDocumentDlg::OnAlignCenter},
        {kStrAlignRightButton, &CPlcDocumentDlg::OnAlignRight}};
    for (const auto& [text, handler] : aligns) {
        QPushButton* button = Button(this, text);
        align->addWidget(button);
        // The rows are taken first, so the alignment works on text still being typed. The handler
        // is captured under its own name with an initializer because a structured binding cannot
        // be captured directly before C++20.
        connect(button, &QPushButton::clicked, this, [this, handler = handler] {
            TakeRows();
            (m_model.*handler)();
            ShowRows();
            // TakeRows has committed the editor, so one is opened again on the current row and
            // typing can go on. A negative row means none has been picked yet.
            if (m_model.m_nCurRow >= 0) {
                if (CListCellEdit* editor = m_pList->EditSubItem(m_model.m_nCurRow, 2)) {
                    // The limit belongs to the editor and not to the list, so it is set on each
                    // one that is opened, here and after a click.
                    editor->LimitText(kPlcDocumentBytes);
                }
            }
        });
    }
    layout->addLayout(align);

    auto* transfers = new QGridLayout;
    m_pWrite = new QLineEdit(this);
    m_pRead = new QLineEdit(this);
    m_pWrite->setMaxLength(10);
    m_pRead->setMaxLength(10);
    QPushButton* write = Button(this, kStrWriteButton);
    QPushButton* read = Button(this, kStrReadButton);
    transfers->addWidget(new QLabel(LoadQString(kStrWriteNumbersLabel), this), 0, 0);
    transfers->addWidget(m_pWrite, 0, 1);
    transfers->addWidget(write, 0, 2);
    transfers->addWidget(new QLabel(LoadQString(kStrReadNumbersLabel), this), 1, 0);
    transfers->addWidget(m_pRead, 1, 1);
    transfers->addWidget(read, 1, 2);
    layout->addLayout(transfers);
    // Asked once, when the window is built; a change of the link while it is open does not alter
    // these controls.
    for (QWidget* control : std::initializer_list<QWidget*>{m_pWrite, m_pRead, write, read}) {
        control->setEnabled(m_model.TransfersEnabled());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadQString(kStrOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadQString(kStrCancel));
    layout->addWidget(buttons);

    connect(m_pJump, &QComboBox::currentIndexChanged, this, [this](int row) {
        m_pList->scrollTo(m_pList->model()->index(row, 1), QAbstractItemView::PositionAtTop);
    });
    // Only a hit on a row in the content column opens an editor. The row is remembered in the
    // model, where the alignment handlers and the reopening of the editor find it.
    connect(m_pList, &CEditListCtrl::leftPressed, this, [this](const QPoint& point) {
        int column = 0;
        const int row = m_pList->HitTestEx(point, &column);
        if (row >= 0 && column == 2) {
            m_model.m_nCurRow = row;
            if (CListCellEdit* editor = m_pList->EditSubItem(row, 2)) {
                editor->LimitText(kPlcDocumentBytes);
            }
        }
    });
    // Taking the rows first commits an open editor, so the text being typed is part of what is
    // written.
    connect(write, &QPushButton::clicked, this, [this] {
        TakeRows();
        m_model.m_strWriteNumbers = FromQString(m_pWrite->text());
        m_model.OnWriteDocuments();
    });
    // ShowRows puts every row of the model back into the list, so edits that had not been taken
    // before the read would be lost.
    connect(read, &QPushButton::clicked, this, [this] {
        TakeRows();
        m_model.m_strReadNumbers = FromQString(m_pRead->text());
        m_model.OnReadDocuments();
        ShowRows();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        TakeRows();
        m_model.OnOK();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumSize(420, 480);
}

// Closing by the title bar stores the rows just as the OK button does, whereas the Cancel button
// goes straight to reject and does not. The OK button does not come through here as well, since
// accept ends the dialog without this handler.
void CPlcDocumentWindow::closeEvent(QCloseEvent* event) {
    TakeRows();
    m_model.OnOK();
    QDialog::closeEvent(event);
}

void CPlcDocumentWindow::TakeRows() {
    // An open editor still holds text the list does not have; it must be committed before the
    // cells are read.
    if (CListCellEdit* editor = m_pList->CurrentEditor()) {
        editor->Commit();
    }
    for (std::size_t row = 0; row < m_model.m_rows.size(); ++row) {
        m_model.m_rows[row] = m_pList->Core().GetText(static_cast<int32_t>(row), 2);
    }
}

// The counterpart of TakeRows: the model's texts replace the content column, and the other columns
// are left alone.
void CPlcDocumentWindow::ShowRows() {
    for (std::size_t row = 0; row < m_model.m_rows.size(); ++row) {
        m_pList->Core().SetText(static_cast<int32_t>(row), 2, m_model.m_rows[row]);
    }
}

// True only when the window was closed through an OnOK that returned true. The ticks stay in the
// model, where the caller can read them after the window is gone.
bool CWindowLinkPrompts::RunReadSelection(CReadSelectDlg& dialog) {
    CTransferSelectWindow window(
        dialog, [](CTransferSelectDlg& model) { return static_cast<CReadSelectDlg&>(model).OnOK(); }, m_pParent);
    window.setWindowTitle(LoadQString(kStrReadSelectTitle));
    return window.exec() == QDialog::Accepted;
}

// The cast in the function below holds because the model passed beside it is a CWriteSelectDlg;
// the two must be changed together.
bool CWindowLinkPrompts::RunWriteSelection(CWriteSelectDlg& dialog) {
    CTransferSelectWindow window(
        dialog, [](CTransferSelectDlg& model) { return static_cast<CWriteSelectDlg&>(model).OnOK(); }, m_pParent);
    window.setWindowTitle(LoadQString(kStrWriteSelectTitle));
    return window.exec() == QDialog::Accepted;
}

// No result is given back, because the window itself calls the model's OnOK when its rows are to
// be kept.
void CWindowLinkPrompts::RunPlcDocumentDialog(CPlcDocumentDlg& dialog) {
    CPlcDocumentWindow window(dialog, m_pParent);
    window.exec();
}
