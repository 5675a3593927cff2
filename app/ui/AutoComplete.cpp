#include "app/ui/AutoComplete.h"

#include "app/ui/UiText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// Keys that edit the field while its list is down; the others (Esc, Up,
// Down, the page keys) stay with the list.
bool EditsField(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return !key.text().isEmpty() && key.text().at(0).isPrint();
    }
}

} // namespace

CAutoComplete::CAutoComplete(QObject* parent) : QObject(parent) {}

void CAutoComplete::Init(QWidget* control) {
    m_nKind = kNone;
    if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->isEditable()) {
        m_pCombo = combo;
        m_nKind = kComboBox;
        // The list offers the candidates; nothing completes the text inline.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->view()->installEventFilter(this);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        m_pEdit = edit;
        m_nKind = kEdit;
    }
    if (QLineEdit* field = Field()) {
        connect(field, &QLineEdit::textEdited, this, [this] { OnEditChange(); });
    }
}

QLineEdit* CAutoComplete::Field() const {
    if (m_nKind == kComboBox && m_pCombo) {
        return m_pCombo->lineEdit();
    }
    return m_nKind == kEdit ? m_pEdit.data() : nullptr;
}

void CAutoComplete::OnEditChange() {
    QLineEdit* field = Field();
    if (field == nullptr) {
        return;
    }
    // Changes made while a change is handled are not handled again.
    if (m_nBusy++ == 0) {
        m_nSelStart = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
        m_nSelEnd = field->hasSelectedText() ? field->selectionEnd() : field->cursorPosition();
        OnTextChanged(FromQString(field->text()));
    }
    --m_nBusy;
}

void CAutoComplete::ShowMatches(const std::string& typed, const std::vector<std::string>& matches) {
    const QString text = ToQString(typed);
    if (m_nKind == kEdit && m_pEdit) {
        // Only while typing forward: a deletion keeps what is left.
        if (matches.empty() || ExtendsPrevious(typed) || matches.front().size() <= typed.size()) {
            return;
        }
        const QString completed = text + ToQString(std::string_view(matches.front()).substr(typed.size()));
        m_pEdit->setText(completed);
        m_pEdit->setSelection(static_cast<int>(text.size()), static_cast<int>(completed.size() - text.size()));
        return;
    }
    if (m_nKind != kComboBox || !m_pCombo) {
        return;
    }
    m_pCombo->clear();
    if (!matches.empty()) {
        for (const std::string& match : matches) {
            m_pCombo->addItem(ToQString(match));
        }
        m_pCombo->setCurrentIndex(-1);
        m_pCombo->view()->setCursor(Qt::ArrowCursor);
        m_pCombo->showPopup();
        m_pCombo->setEditText(text);
        m_pCombo->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
        return;
    }
    m_pCombo->hidePopup();
    m_pCombo->setEditText(text);
    m_pCombo->lineEdit()->setCursorPosition(std::min(m_nSelEnd, static_cast<int>(text.size())));
}

bool CAutoComplete::eventFilter(QObject* watched, QEvent* event) {
    if (!m_pCombo || watched != m_pCombo->view() || event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && m_pCombo->view()->currentIndex().isValid()) {
        // An entry the user picked replaces the text; the caret goes to its end.
        const QString picked = m_pCombo->view()->currentIndex().data().toString();
        m_pCombo->hidePopup();
        m_pCombo->setEditText(picked);
        m_pCombo->lineEdit()->end(false);
        return true;
    }
    if (!enter && !EditsField(*key)) {
        return QObject::eventFilter(watched, event);
    }
    // Typing goes on in the field while the list is down; Enter with no
    // entry picked closes the list and enters the text as typed.
    if (enter) {
        m_pCombo->hidePopup();
    }
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<ushort>(key->count()));
    QCoreApplication::sendEvent(m_pCombo->lineEdit(), &copy);
    return true;
}

void CAutoComplete::StartEntry(const QString& text) {
    QLineEdit* field = Field();
    if (field == nullptr) {
        return;
    }
    field->setFocus();
    if (text.size() == 1) {
        QTimer::singleShot(0, this, [this, text] {
            if (QLineEdit* typed = Field()) {
                typed->insert(text);
                OnEditChange();
            }
        });
    } else {
        field->setText(text);
        field->selectAll();
    }
}
