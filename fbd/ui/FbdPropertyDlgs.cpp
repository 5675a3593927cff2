/*
 * Builds the property dialogs for FBD elements and instructions, with the comment field both
 * share. A dialog fills its widgets from a model held by reference, which must outlive it, and
 * writes the choices back in accept. Typing is checked as it happens: the comment field and the
 * number field each remember the last good text and caret, and put a corrected or earlier text in
 * place when the rules object. The comment rules work on code-page bytes while Qt counts
 * characters, so text and caret pass through ToField and FromField in both directions.
 */
#include "fbd/ui/FbdPropertyDlgs.h"

#include "app/ui/UiText.h"
#include "fbd/CommentFieldRules.h"
#include "fbd/FbdPropertyModels.h"
#include "platform/CodePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

enum : int {
    kStrNumberGroup = 65212,
    kStrOutputKind = 65213,
    kStrModeNormal = 65214,
    kStrModeRising = 65215,
    kStrModeNegated = 65216,
    kStrModeFalling = 65217,
    kStrOk = 65218,
    kStrCancel = 65219,
    kStr16Bit = 65220,
    kStr32Bit = 65221,
    kStrWidthGroup = 65222,
    kStrRisingEdge = 65223,
    kStrCommentGroup = 65224,
    kStrOutputForm = 65225,
    kStrPlainOutput = 65226,
    kStrNegatedOutput = 65227,
    kStrContactKind = 65228,
};

constexpr int kMinimumWidth = 280;

// The field's Qt text ('\n' breaks) and a caret as code-page bytes with
// CR LF breaks and a byte offset, and back.
std::pair<std::string, std::size_t> ToField(const QString& text, int caret)
{
    std::string bytes;
    std::size_t at = 0;
    for (int i = 0; i < text.size(); ++i) {
        // The offset is taken before the character is added. For "A", a break and "B" with the
        // caret at 2, the bytes so far are "A", CR, LF, so the offset is 3.
        if (i == caret)
            at = bytes.size();
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            bytes += "\r\n";
        else
            bytes += ProjectFromQString(QString(c));
    }
    // A caret behind the last character is not met in the loop, nor is one in an empty text; both
    // mean the end of the bytes.
    if (caret >= text.size())
        at = bytes.size();
    return {bytes, at};
}

std::pair<QString, int> FromField(const std::string& bytes, std::size_t caret)
{
    QString text;
    int at = -1;
    for (std::size_t i = 0; i < bytes.size();) {
        // Testing for "at or past" rather than equality moves a caret inside a CR LF or a two-byte
        // character to the next whole one. With "A", CR, LF, "B" and offset 2, the next stop is 3,
        // which gives position 2, just after the break.
        if (at < 0 && i >= caret)
            at = static_cast<int>(text.size());
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text += QLatin1Char('\n');
            i += 2;
            continue;
        }
        // A lead byte is converted together with the byte after it, as neither half means the
        // character alone. At the very end of the text it is passed on by itself.
        const std::size_t length =
            platform::IsDbcsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        text += ProjectToQString(std::string_view(bytes).substr(i, length));
        i += length;
    }
    return {text, at < 0 ? static_cast<int>(text.size()) : at};
}

// Button ids count from 0 in caption order, and the dialogs store the checked id in the model.
// Reordering the captions would therefore change what a stored value means: mode 2 selects the
// third caption, kStrModeNegated.
QGroupBox* RadioGroup(QWidget* parent, int title, std::initializer_list<int> captions, QButtonGroup*& group)
{
    auto* box = new QGroupBox(LoadQString(title), parent);
    auto* layout = new QHBoxLayout(box);
    group = new QButtonGroup(box);
    int id = 0;
    for (const int caption : captions) {
        auto* radio = new QRadioButton(LoadQString(caption), box);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return box;
}

void Check(QButtonGroup* group, int id)
{
    // An id without a button leaves the whole group unchecked; checkedId then reports -1, which
    // the accept methods turn into 0.
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

QGroupBox* CommentGroup(QWidget* parent, CFbdCommentField*& field, const std::string& comment, bool enabled)
{
    auto* box = new QGroupBox(LoadQString(kStrCommentGroup), parent);
    auto* layout = new QVBoxLayout(box);
    field = new CFbdCommentField(comment, box);
    field->setEnabled(enabled);
    layout->addWidget(field);
    return box;
}

QDialogButtonBox* Buttons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(LoadQString(kStrOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(LoadQString(kStrCancel), QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so this connection reaches the override of the dialog passed in,
    // where the model is updated.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// --- The comment field ------------------------------------------------------------

CFbdCommentField::CFbdCommentField(const std::string& comment, QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    const QFontMetrics metrics(font());
    // Sized for the allowed columns plus four, measured in zeros, so a full line fits without
    // scrolling when the font has a fixed pitch.
    setMinimumWidth(metrics.horizontalAdvance(QString(kFbdCommentColumns + 4, QLatin1Char('0'))) + 24);
    setFixedHeight(metrics.lineSpacing() * 5 + 12);
    m_bApplying = true;
    // The wrapped text is the starting point for later comparisons, so it must be the same text
    // the field shows.
    m_previous = WrapFbdComment(comment);
    setPlainText(FromField(m_previous, 0).first);
    m_bApplying = false;
    // Connected only after the first text is in place, so filling the field does not count as an
    // edit.
    connect(this, &QPlainTextEdit::textChanged, this, &CFbdCommentField::OnTextChanged);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CFbdCommentField::OnCursorMoved);
}

std::string CFbdCommentField::Comment() const { return ToField(toPlainText(), 0).first; }

void CFbdCommentField::OnCursorMoved()
{
    if (m_bApplying)
        return;
    const auto [bytes, caret] = ToField(toPlainText(), textCursor().position());
    // While an edit is under way the text already differs from the remembered one, and the caret
    // is left alone. OnTextChanged thus still gets the caret from before the edit.
    if (bytes == m_previous)
        m_previousCaret = caret;
}

void CFbdCommentField::OnTextChanged()
{
    if (m_bApplying)
        return;
    const auto [after, caret] = ToField(toPlainText(), textCursor().position());
    // The rules compare the state before the edit with the state after it and return the text and
    // caret that shall stand.
    const FbdCommentFieldState state = ChangeFbdCommentField(m_previous, m_previousCaret, after, caret);
    // Setting the text and cursor below emits the very signals handled here; the flag keeps both
    // handlers from running again.
    m_bApplying = true;
    // The field is rewritten only when the rules changed something, because setPlainText resets
    // the caret and the undo history.
    if (state.text != after) {
        const auto [text, at] = FromField(state.text, state.caret);
        setPlainText(text);
        QTextCursor cursor = textCursor();
        cursor.setPosition(at);
        setTextCursor(cursor);
    }
    ensureCursorVisible();
    m_bApplying = false;
    m_previous = state.text;
    m_previousCaret = state.caret;
}

// --- The element dialogs --------------------------------------------------------------

CFBDElementNumberDlg::CFBDElementNumberDlg(CFbdElementDlgModel& model, IUserPrompts* prompts, QWidget* parent)
    : QDialog(parent), m_model(model), m_pPrompts(prompts)
{
    setWindowTitle(ToQString(model.Title()));
    setMinimumWidth(kMinimumWidth);
    auto* layout = new QVBoxLayout(this);

    auto* numberBox = new QGroupBox(LoadQString(kStrNumberGroup), this);
    auto* numberLayout = new QVBoxLayout(numberBox);
    m_pNumber = new QComboBox(numberBox);
    m_pNumber->setEditable(true);
    m_pNumber->setInsertPolicy(QComboBox::NoInsert);
    m_pNumber->setCompleter(nullptr);  // what is typed stays as typed
    for (const std::string& text : model.NumberTexts())
        m_pNumber->addItem(ToQString(text));
    m_pNumber->setCurrentIndex(model.InitialIndex());
    m_pNumber->lineEdit()->setMaxLength(model.EditLimit());
    // Read after the length limit is set, since setMaxLength cuts a longer text.
    m_previous = m_pNumber->currentText();
    m_previousCaret = m_pNumber->lineEdit()->cursorPosition();
    // textEdited reports the user's typing but not setText, so restoring a refused text does not
    // call the handler again.
    connect(m_pNumber->lineEdit(), &QLineEdit::textEdited, this, &CFBDElementNumberDlg::OnNumberEdited);
    connect(m_pNumber->lineEdit(), &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        // The caret is followed only while the last accepted text is shown, so a refused key does
        // not shift the place to return to.
        if (m_pNumber->lineEdit()->text() == m_previous)
            m_previousCaret = now;
    });
    numberLayout->addWidget(m_pNumber);
    layout->addWidget(numberBox);

    if (model.HasMode()) {
        // Template 241 gets the output title; others with a mode get the contact title. The four
        // choices are the same.
        const int title = model.TemplateId() == 241 ? kStrOutputKind : kStrContactKind;
        layout->addWidget(
            RadioGroup(this, title, {kStrModeNormal, kStrModeRising, kStrModeNegated, kStrModeFalling}, m_pMode));
        Check(m_pMode, model.m_nMode);
    }
    if (model.HasOutputForm()) {
        layout->addWidget(RadioGroup(this, kStrOutputForm, {kStrPlainOutput, kStrNegatedOutput}, m_pOutputForm));
        Check(m_pOutputForm, model.m_nOutputForm);
    }
    if (model.HasComment())
        layout->addWidget(CommentGroup(this, m_pComment, model.m_strComment, model.m_bCommentEnabled));
    layout->addWidget(Buttons(this));
    m_pNumber->setFocus();
}

void CFBDElementNumberDlg::OnNumberEdited(const QString& text)
{
    QLineEdit* edit = m_pNumber->lineEdit();
    const CFbdElementDlgModel::Typing verdict = m_model.CheckTyping(FromQString(text));
    if (verdict == CFbdElementDlgModel::Typing::kAccepted) {
        m_previous = text;
        m_previousCaret = edit->cursorPosition();
        return;
    }
    // The refused text is replaced first, because setText moves the caret. After a wrong letter
    // everything is selected, so the next key starts afresh; otherwise the caret returns to its
    // old place, limited to the text's length.
    edit->setText(m_previous);
    if (verdict == CFbdElementDlgModel::Typing::kWrongLetter)
        edit->selectAll();
    else
        edit->setCursorPosition(std::min(m_previousCaret, static_cast<int>(m_previous.size())));
}

void CFBDElementNumberDlg::accept()
{
    // The group exists only if the model has a mode, otherwise the model's value stays untouched.
    // With no button checked the id is -1 and 0 is stored.
    if (m_pMode != nullptr)
        m_model.m_nMode = std::max(0, m_pMode->checkedId());
    if (m_pOutputForm != nullptr)
        m_model.m_nOutputForm = std::max(0, m_pOutputForm->checkedId());
    if (m_pComment != nullptr)
        m_model.m_strComment = m_pComment->Comment();
    // Called after the other choices are stored, so the model holds them all. If it refuses, the
    // dialog stays open with the number selected for retyping.
    if (m_model.OnOK(FromQString(m_pNumber->currentText()), m_pPrompts)) {
        QDialog::accept();
        return;
    }
    m_pNumber->setFocus();
    m_pNumber->lineEdit()->selectAll();
}

// --- The instruction dialog -------------------------------------------------------------

CFBDInstrPropDlg::CFBDInstrPropDlg(CFbdInstrPropModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(ProjectToQString(model.m_strTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup(this, kStrWidthGroup, {kStr16Bit, kStr32Bit}, m_pWidth));
    // The current width stays checked even if its button is disabled just below, so the user sees
    // a width that cannot be changed.
    Check(m_pWidth, model.m_nBitWidth);
    m_pWidth->button(0)->setEnabled(model.m_b16BitEnabled);
    m_pWidth->button(1)->setEnabled(model.m_b32BitEnabled);
    m_pPulse = new QCheckBox(LoadQString(kStrRisingEdge), this);
    m_pPulse->setChecked(model.m_bPulse != 0);
    m_pPulse->setEnabled(model.m_bPulseEnabled);
    layout->addWidget(m_pPulse);
    layout->addWidget(CommentGroup(this, m_pComment, model.m_strComment, model.m_bCommentEnabled));
    layout->addWidget(Buttons(this));
}

void CFBDInstrPropDlg::accept()
{
    // Only id 1 means 32 bits; id 0 and the -1 of an unchecked group both store 0.
    m_model.m_nBitWidth = m_pWidth->checkedId() == 1 ? 1 : 0;
    m_model.m_bPulse = m_pPulse->isChecked() ? 1 : 0;
    m_model.m_strComment = m_pComment->Comment();
    // The model is told once its fields are filled. Unlike the element dialog, this one then
    // closes in any case.
    m_model.OnOK();
    QDialog::accept();
}
