/*
 * Builds the Qt pages of the instruction wizards and moves values between their controls and the
 * wizard models. Constructors lay out groups of controls under numeric ids; ShowFields then loads
 * the model into them, and TakeFields reads them back and returns the first refusal. Two
 * intermediate classes carry the controls that the RS and MBUS data pages, and the DTLK and RMIO
 * station pages, have in common, and the derived pages extend them. The RS check boxes and the
 * station choices also write to the model while the user works, so loading a page depends on the
 * order of its steps.
 */
#include "wizards/ui/WizardPages.h"

#include "app/ui/UiText.h"
#include "wizards/ui/WizardTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Every step stops at the first refusal.
template <typename... Steps>
WizardStep FirstRefusal(Steps&&... steps)
{
    // Starting from Done makes the first step run. The fold goes left to right and skips each step
    // once a result is not done, so the order of the arguments decides which of several bad fields
    // is reported, and fields behind a refusal keep their old model values.
    WizardStep result = WizardStep::Done();
    ((result.done ? (void)(result = steps()) : (void)0), ...);
    return result;
}

// The search covers just the given page's children and matches type as well as name, so ids such
// as 1181 or 1022 can appear on both pages of a wizard. An id without a list gives null, which the
// callers here dereference unchecked.
QComboBox* List(QWidget* page, int32_t id) { return page->findChild<QComboBox*>(QString::number(id)); }
QLineEdit* Edit(QWidget* page, int32_t id) { return page->findChild<QLineEdit*>(QString::number(id)); }

// A text field whose typed text the rule may change: it is shown again
// only when the rule gave something else.
void FollowRule(QLineEdit* edit, std::function<std::string(const std::string&)> rule)
{
    // textEdited comes from the user's editing and not from setText, so the correction below does
    // not call the rule again, and values loaded by ShowFields are displayed without passing
    // through it. The connection ends with the edit, its context object.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, rule](const QString& text) {
        const QString ruled = ToQString(rule(FromQString(text)));
        // Leaving equal text alone matters because setText moves the cursor to the end, which
        // would disturb typing in the middle of a number.
        if (ruled != text) {
            edit->setText(ruled);
        }
    });
}

// A register number: a value outside 0 to 7999 is shown at its end.
void LimitRegisterField(QLineEdit* edit)
{
    FollowRule(edit, [](const std::string& text) {
        const std::optional<int32_t> value = ParseIntegerField(text);
        // Typing 8000 turns into 7999. Text that holds no integer stays as typed, so a
        // half-finished entry is not disturbed here and is left for TakeInt to refuse. Comparing
        // values instead of text keeps an in-range number in the form it was typed.
        return value && *value != LimitDataRegister(*value) ? std::to_string(LimitDataRegister(*value)) : text;
    });
}

// A count follows its radix list: limited while typed, "0" when the radix changes.
void FollowRadix(QComboBox* radix, QLineEdit* count)
{
    // The radix index is read at every edit, not captured once, so the limit follows the list's
    // present choice.
    FollowRule(count, [radix](const std::string& text) { return LimitCountText(text, radix->currentIndex()); });
    // activated reports a choice by the user, not setCurrentIndex, so loading a page can set radix
    // and count in either order without losing the count. Choosing the same radix again also gives
    // "0".
    QObject::connect(radix, &QComboBox::activated, count, [count] { count->setText(QStringLiteral("0")); });
}

// A changed letter starts its number again at 0.
void ResetNumberWithLetter(QComboBox* letter, CWizardNumberEdit* number)
{
    // Uses activated for the same reason as the radix list: a letter set by ShowCondition must not
    // wipe the number loaded with it.
    QObject::connect(letter, &QComboBox::activated, number, [number] { number->SetText(QStringLiteral("0")); });
}

// A count's radix list with the count beside it.
QHBoxLayout* RadixAndCount(QComboBox* radix, QLineEdit* count)
{
    // Created without a parent; the grid takes ownership when the caller passes it to addLayout.
    auto* pair = new QHBoxLayout;
    pair->addWidget(radix);
    pair->addWidget(count, 1);
    return pair;
}

// Both ends are included: Numbers(0, 4) gives the five items "0" to "4". With a first value of 0
// an item's index equals its number, which the station list relies on.
QStringList Numbers(int first, int last)
{
    QStringList items;
    for (int n = first; n <= last; ++n) {
        items << QString::number(n);
    }
    return items;
}

} // namespace

void CWizardPageView::AddDataGroup(QBoxLayout* layout, int32_t captionId, int32_t registerId, int32_t indexId,
                                   int32_t radixId, int32_t countId)
{
    QGridLayout* grid = MakeGroup(layout, captionId);
    QLineEdit* number = MakeEdit(registerId, 10);
    QComboBox* radix = MakeRadixList(radixId);
    QLineEdit* count = MakeEdit(countId, 10);
    AddRow(grid, 0, kStrFirstRegister, number);
    grid->addWidget(new QLabel(LoadQString(kStrIndex), this), 0, 2);
    grid->addWidget(MakeIndexList(indexId), 0, 3, Qt::AlignLeft);
    grid->addWidget(new QLabel(LoadQString(kStrDataCount), this), 1, 0);
    grid->addLayout(RadixAndCount(radix, count), 1, 1);
    grid->setColumnStretch(3, 1);
    // The rules are attached last and stay with the controls, so pages using this group need no
    // further wiring for its register number and count.
    LimitRegisterField(number);
    FollowRadix(radix, count);
}

// --- The communication page ----------------------------------------------------------

CWizardCommPageView::CWizardCommPageView(CWizardCommPage& model, QWidget* parent)
    : CWizardPageView(kFirstPage, parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    m_enable = MakeCondition(MakeGroup(layout, kStrEnableCondition), 0, 1181, 1182, 1022);
    QGridLayout* line = MakeGroup(layout, kStrFirstStepTitle);
    m_line = MakeLineFields(line, 0);
    // The five line settings occupy the grid from row 0, so this page's own rows start at 5.
    // Another line setting would mean moving these rows down.
    m_pM8161 = AddRadioRow(line, 5, kStrM8161, 1057, {QStringLiteral("SET"), QStringLiteral("RST")});
    AddRow(line, 6, kStrD8129, MakeEdit(1142, 10));
    m_pResetM8123 = MakeCheck(1189, kStrResetM8123);
    m_pResetM8129 = MakeCheck(1191, kStrResetM8129);
    line->addWidget(m_pResetM8123, 7, 0, 1, 2);
    line->addWidget(m_pResetM8129, 8, 0, 1, 2);
    layout->addStretch(1);
}

WizardStep CWizardCommPageView::TakeFields()
{
    const WizardStep taken = FirstRefusal([&] { return TakeLine(m_enable, m_line, m_model); },
                                          [&] { return TakeInt(1142, m_model.m_nD8129); });
    // These copies run even after a refusal, so the model may then hold new choices beside an old
    // number. checkedId is -1 when no button is checked.
    m_model.m_nM8161 = m_pM8161->checkedId();
    m_model.m_bResetM8123 = m_pResetM8123->isChecked();
    m_model.m_bResetM8129 = m_pResetM8129->isChecked();
    return taken;
}

void CWizardCommPageView::ShowFields()
{
    ShowLine(m_enable, m_line, m_model);
    CheckRadio(m_pM8161, m_model.m_nM8161);
    SetInt(Field(1142), m_model.m_nD8129);
    m_pResetM8123->setChecked(m_model.m_bResetM8123);
    m_pResetM8129->setChecked(m_model.m_bResetM8129);
}

// --- The line page ---------------------------------------------------------------------

CWizardLinkPageView::CWizardLinkPageView(CWizardLinkPage& model, QWidget* parent)
    : CWizardPageView(kFirstPage, parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    m_enable = MakeCondition(MakeGroup(layout, kStrEnableCondition), 0, 1181, 1182, 1022);
    m_line = MakeLineFields(MakeGroup(layout, kStrFirstStepTitle), 0);
    layout->addStretch(1);
}

WizardStep CWizardLinkPageView::TakeFields() { return TakeLine(m_enable, m_line, m_model); }

void CWizardLinkPageView::ShowFields() { ShowLine(m_enable, m_line, m_model); }

// --- The data pages of RS and MBUS -------------------------------------------------------

CCommDataPageView::CCommDataPageView(CCommDataPage& model, QWidget* parent)
    : CWizardPageView(kSecondPage, parent), m_pLayout(new QVBoxLayout(this)), m_common(model)
{
    // No stretch is added at the end of this constructor: derived pages append their groups to the
    // same m_pLayout and must put the stretch after them, or their groups would land below the
    // empty space.
    m_send = MakeCondition(MakeGroup(m_pLayout, kStrSendCondition), 0, 1181, 1182, 1022);
    m_start = MakeCondition(MakeGroup(m_pLayout, kStrStartCondition), 0, 1184, 1185, 1023);
    AddDataGroup(m_pLayout, kStrSendData, 1024, 1197, 1198, 1025);
    AddDataGroup(m_pLayout, kStrReceiveData, 1026, 1199, 1200, 1027);
}

WizardStep CCommDataPageView::TakeCommonFields()
{
    // Conditions are taken before the register numbers, so a bad condition is reported ahead of a
    // bad register.
    const WizardStep taken = FirstRefusal([&] { return TakeCondition(m_send, m_common.m_send); },
                                          [&] { return TakeCondition(m_start, m_common.m_start); },
                                          [&] { return TakeInt(1024, m_common.m_nSendRegister); },
                                          [&] { return TakeInt(1026, m_common.m_nReceiveRegister); });
    m_common.m_nSendIndex = List(this, 1197)->currentIndex();
    m_common.m_nSendRadix = List(this, 1198)->currentIndex();
    m_common.m_nReceiveIndex = List(this, 1199)->currentIndex();
    m_common.m_nReceiveRadix = List(this, 1200)->currentIndex();
    // Counts go over as text, not through TakeInt, because their digits have to be read by the
    // radix chosen beside them.
    m_common.m_strSendCount = FromQString(Edit(this, 1025)->text());
    m_common.m_strReceiveCount = FromQString(Edit(this, 1027)->text());
    return taken;
}

void CCommDataPageView::ShowCommonFields()
{
    ShowCondition(m_send, m_common.m_send);
    ShowCondition(m_start, m_common.m_start);
    // setCurrentIndex does not emit activated, so setting the radix lists here does not reset the
    // counts to "0".
    List(this, 1197)->setCurrentIndex(m_common.m_nSendIndex);
    List(this, 1198)->setCurrentIndex(m_common.m_nSendRadix);
    List(this, 1199)->setCurrentIndex(m_common.m_nReceiveIndex);
    List(this, 1200)->setCurrentIndex(m_common.m_nReceiveRadix);
    SetInt(Field(1024), m_common.m_nSendRegister);
    SetInt(Field(1026), m_common.m_nReceiveRegister);
    Edit(this, 1025)->setText(ToQString(m_common.m_strSendCount));
    Edit(this, 1027)->setText(ToQString(m_common.m_strReceiveCount));
}

CRsDataPageView::CRsDataPageView(CRsDataPage& model, QWidget* parent) : CCommDataPageView(model, parent), m_model(model)
{
    QGridLayout* characters = MakeGroup(m_pLayout, kStrCharacters);
    m_pStartCharacter = MakeCheck(1195, kStrStartCharacter);
    m_pEndCharacter = MakeCheck(1196, kStrEndCharacter);
    characters->addWidget(m_pStartCharacter, 0, 0);
    characters->addWidget(MakeEdit(1093, 2), 0, 1, Qt::AlignLeft);
    characters->addWidget(m_pEndCharacter, 0, 2);
    characters->addWidget(MakeEdit(1141, 2), 0, 3, Qt::AlignLeft);
    for (int32_t id : {1093, 1141}) {
        Field(id)->setMaximumWidth(60);
    }
    characters->setColumnStretch(4, 1);
    QGridLayout* crc = MakeGroup(m_pLayout, kStrCrc);
    m_pCrc = MakeCheck(1201, kStrCrc);
    crc->addWidget(m_pCrc, 0, 0, 1, 3);
    // Label, register edit and index list of each CRC row. The loop puts them in rows 1 and 2 and
    // leaves row at 3 for the count below; row 0 holds the check box.
    const std::tuple<int32_t, int32_t, int32_t> rows[] = {{kStrCrcStart, 1028, 1202}, {kStrCrcResult, 1029, 1203}};
    int row = 1;
    for (const auto& [label, number, index] : rows) {
        crc->addWidget(new QLabel(LoadQString(label), this), row, 0);
        crc->addWidget(MakeEdit(number, 10), row, 1, Qt::AlignLeft);
        crc->addWidget(new QLabel(LoadQString(kStrIndex), this), row, 2);
        crc->addWidget(MakeIndexList(index), row, 3, Qt::AlignLeft);
        ++row;
    }
    crc->addWidget(new QLabel(LoadQString(kStrCrcCount), this), row, 0);
    crc->addLayout(RadixAndCount(MakeRadixList(1204), MakeEdit(1030, 10)), row, 1);
    crc->setColumnStretch(4, 1);
    LimitRegisterField(Edit(this, 1028));
    LimitRegisterField(Edit(this, 1029));
    FollowRadix(List(this, 1204), Edit(this, 1030));
    // A character is one or two hexadecimal digits: anything else keeps the text before.
    for (int32_t id : {1093, 1141}) {
        QLineEdit* edit = Edit(this, id);
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            // textEdited delivers just the new text, so the last accepted one is kept as a
            // property of the edit. With "1" accepted, typing G offers "1G", which is not
            // hexadecimal, and "1" is put back.
            const QString before = edit->property("accepted").toString();
            const QString kept = ToQString(CRsDataPage::AcceptCharacterText(FromQString(before), FromQString(text)));
            edit->setProperty("accepted", kept);
            if (kept != text) {
                edit->setText(kept);
            }
        });
    }
    for (QCheckBox* check : {m_pStartCharacter, m_pEndCharacter, m_pCrc}) {
        // Any toggle copies all three boxes to the model first, because ShowEnabling asks the
        // model, not the boxes, which fields are enabled. Code that sets the boxes one by one must
        // therefore block their signals.
        connect(check, &QCheckBox::toggled, this, [this] {
            m_model.m_bStartCharacter = m_pStartCharacter->isChecked();
            m_model.m_bEndCharacter = m_pEndCharacter->isChecked();
            m_model.m_bCrc = m_pCrc->isChecked();
            ShowEnabling();
        });
    }
    m_pLayout->addStretch(1);
}

void CRsDataPageView::ShowEnabling()
{
    // The fields that depend on the three check boxes: the two characters, then the CRC registers,
    // count, index lists and radix.
    for (int32_t id : {1093, 1141, 1028, 1029, 1030, 1202, 1203, 1204}) {
        Field(id)->setEnabled(m_model.IsEnabled(id));
    }
}

WizardStep CRsDataPageView::TakeFields()
{
    // The common fields count as one step here, so a refusal among them is reported before the CRC
    // registers are looked at.
    const WizardStep taken = FirstRefusal([&] { return TakeCommonFields(); },
                                          [&] { return TakeInt(1028, m_model.m_nCrcStart); },
                                          [&] { return TakeInt(1029, m_model.m_nCrcResult); });
    m_model.m_nCrcStartIndex = List(this, 1202)->currentIndex();
    m_model.m_nCrcResultIndex = List(this, 1203)->currentIndex();
    m_model.m_nCrcRadix = List(this, 1204)->currentIndex();
    m_model.m_bStartCharacter = m_pStartCharacter->isChecked();
    m_model.m_bEndCharacter = m_pEndCharacter->isChecked();
    m_model.m_bCrc = m_pCrc->isChecked();
    m_model.m_strStartCharacter = FromQString(Edit(this, 1093)->text());
    m_model.m_strEndCharacter = FromQString(Edit(this, 1141)->text());
    m_model.m_strCrcCount = FromQString(Edit(this, 1030)->text());
    return taken;
}

void CRsDataPageView::ShowFields()
{
    ShowCommonFields();
    List(this, 1202)->setCurrentIndex(m_model.m_nCrcStartIndex);
    List(this, 1203)->setCurrentIndex(m_model.m_nCrcResultIndex);
    List(this, 1204)->setCurrentIndex(m_model.m_nCrcRadix);
    SetInt(Field(1028), m_model.m_nCrcStart);
    SetInt(Field(1029), m_model.m_nCrcResult);
    const std::pair<int32_t, const std::string*> texts[] = {
        {1093, &m_model.m_strStartCharacter}, {1141, &m_model.m_strEndCharacter}, {1030, &m_model.m_strCrcCount}};
    for (const auto& [id, text] : texts) {
        Edit(this, id)->setText(ToQString(*text));
        // setText does not emit textEdited, so the accepted text has to be set along with it.
        // Otherwise the first rejected key would bring back a text from before the page was
        // loaded.
        Edit(this, id)->setProperty("accepted", ToQString(*text));
    }
    // Without the blockers, setting the first box would run the toggle handler, which copies the
    // other boxes' old states over the model. With end character on in the model but its box still
    // off, the flag would be lost before its own line is reached. The handler being silent,
    // ShowEnabling is called by hand at the end.
    const QSignalBlocker start(m_pStartCharacter), end(m_pEndCharacter), crc(m_pCrc);
    m_pStartCharacter->setChecked(m_model.m_bStartCharacter);
    m_pEndCharacter->setChecked(m_model.m_bEndCharacter);
    m_pCrc->setChecked(m_model.m_bCrc);
    ShowEnabling();
}

CMbusDataPageView::CMbusDataPageView(CMbusDataPage& model, QWidget* parent)
    : CCommDataPageView(model, parent), m_model(model)
{
    // A rule of this page alone: the RS page shares the same two conditions but keeps the number
    // when the letter changes.
    ResetNumberWithLetter(m_send.letter, m_send.number);
    ResetNumberWithLetter(m_start.letter, m_start.number);
    // Id 1030 names the mode buttons here, while on the RS page it is the CRC count.
    m_pMode = AddRadioRow(MakeGroup(m_pLayout, kStrMode), 0, kStrMode, 1030, Texts({kStrRtuMode, kStrAsciiMode}));
    m_pLayout->addStretch(1);
}

WizardStep CMbusDataPageView::TakeFields()
{
    // The mode is stored whether or not the common fields were refused; the refusal is still what
    // the caller gets.
    const WizardStep taken = TakeCommonFields();
    m_model.m_nMode = m_pMode->checkedId();
    return taken;
}

void CMbusDataPageView::ShowFields()
{
    ShowCommonFields();
    CheckRadio(m_pMode, m_model.m_nMode);
}

// --- The station pages of DTLK and RMIO ---------------------------------------------------------

CStationPageView::CStationPageView(CLinkStationPage& model, int32_t lastStation, std::initializer_list<int32_t> labels,
                                   QWidget* parent)
    : CWizardPageView(kSecondPage, parent), m_common(model)
{
    auto* layout = new QVBoxLayout(this);
    m_config = MakeCondition(MakeGroup(layout, kStrConfigCondition), 0, 1181, 1182, 1022);
    m_start = MakeCondition(MakeGroup(layout, kStrStartCondition), 0, 1184, 1185, 1023);
    m_pGrid = MakeGroup(layout, kStrSecondStepTitle);
    m_pStation = MakeList(1197, Numbers(0, lastStation));
    AddRow(m_pGrid, 0, kStrStation, m_pStation);
    // labels must hold at least five text ids, three for the edits and then two for the areas. The
    // pointer walks on without a check, so a shorter list would be read past its end.
    const int32_t* label = labels.begin();
    // Row 1 is left free for a derived page, and DTLK puts its link option there. The edits take
    // rows 2 to 4 and the areas rows 5 and 6.
    int row = 2;
    for (int32_t id : {1141, 1142, 1143}) {
        AddRow(m_pGrid, row++, *label++, MakeEdit(id, 10));
    }
    m_pFirstArea = new QLabel(this);
    m_pFirstArea->setObjectName(QStringLiteral("1207"));
    m_pSecondArea = new QLabel(this);
    m_pSecondArea->setObjectName(QStringLiteral("1208"));
    // The areas take the row's width: their texts change while the page shows.
    for (QLabel* area : {m_pFirstArea, m_pSecondArea}) {
        m_pGrid->addWidget(new QLabel(LoadQString(*label++), this), row, 0);
        m_pGrid->addWidget(area, row++, 1);
    }
    // Connected after the list has its items, since filling a combo box changes its index.
    // ShowAreas is implemented by the derived pages and uses their members, so it must not run
    // while this constructor does.
    connect(m_pStation, &QComboBox::currentIndexChanged, this, [this] { ShowAreas(); });
    layout->addStretch(1);
}

WizardStep CStationPageView::TakeFields()
{
    // Here the numbers come before the conditions, so a bad station count is reported ahead of a
    // bad condition.
    const WizardStep taken = FirstRefusal([&] { return TakeInt(1141, m_common.m_nStations); },
                                          [&] { return TakeInt(1142, m_common.m_nRetries); },
                                          [&] { return TakeInt(1143, m_common.m_nTimeout); },
                                          [&] { return TakeCondition(m_config, m_common.m_config); },
                                          [&] { return TakeCondition(m_start, m_common.m_start); });
    // The index is the station number, as the list starts at 0.
    m_common.m_nStation = m_pStation->currentIndex();
    return taken;
}

void CStationPageView::ShowFields()
{
    ShowCondition(m_config, m_common.m_config);
    ShowCondition(m_start, m_common.m_start);
    {
        // Keeps the list from calling ShowAreas halfway through loading. The call at the end does
        // it once, and is needed anyway because setting an unchanged index emits no signal.
        const QSignalBlocker blocker(m_pStation);
        m_pStation->setCurrentIndex(m_common.m_nStation);
    }
    SetInt(Field(1141), m_common.m_nStations);
    SetInt(Field(1142), m_common.m_nRetries);
    SetInt(Field(1143), m_common.m_nTimeout);
    ShowAreas();
}

CDtlkStationPageView::CDtlkStationPageView(CDtlkStationPage& model, QWidget* parent)
    : CStationPageView(model, 15, {kStrDtlkStations, kStrDtlkRetries, kStrDtlkTimeout, kStrRelayArea, kStrRegisterArea},
                       parent),
      m_model(model)
{
    m_pOption = AddRadioRow(m_pGrid, 1, kStrLinkArea, 1044, Texts({kStrOption0, kStrOption1, kStrOption2}));
    // idClicked answers to clicks and not to a button checked by code, so CheckRadio in ShowFields
    // does not trigger it.
    connect(m_pOption, &QButtonGroup::idClicked, this, [this] { ShowAreas(); });
}

WizardStep CDtlkStationPageView::TakeFields()
{
    m_model.m_nOption = m_pOption->checkedId();
    return CStationPageView::TakeFields();
}

void CDtlkStationPageView::ShowFields()
{
    // The option must be set before the base call: that ends in ShowAreas, which copies the
    // checked button back to the model and would otherwise replace the loaded option with the one
    // shown before.
    CheckRadio(m_pOption, m_model.m_nOption);
    CStationPageView::ShowFields();
}

void CDtlkStationPageView::ShowAreas()
{
    // The area texts are worked out from the model, so the current choices are stored there first.
    // The model thus follows station and option as they change, before TakeFields runs.
    m_model.m_nStation = m_pStation->currentIndex();
    m_model.m_nOption = m_pOption->checkedId();
    m_pFirstArea->setText(ToQString(m_model.RelayArea()));
    m_pSecondArea->setText(ToQString(m_model.RegisterArea()));
}

CRmioStationPageView::CRmioStationPageView(CRmioStationPage& model, QWidget* parent)
    : CStationPageView(model, 4,
                       {kStrRmioStations, kStrRmioRetries, kStrRmioTimeout, kStrFirstRelayArea, kStrSecondRelayArea},
                       parent),
      m_model(model)
{
}

void CRmioStationPageView::ShowAreas()
{
    // The same store-then-ask order as on the DTLK page, with the station as the one choice the
    // areas follow.
    m_model.m_nStation = m_pStation->currentIndex();
    m_pFirstArea->setText(ToQString(m_model.FirstArea()));
    m_pSecondArea->setText(ToQString(m_model.SecondArea()));
}
