#include "wizards/ui/WizardWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

CSpinNumberEdit::CSpinNumberEdit(int id, QWidget* parent) : QWidget(parent), m_pEdit(new QLineEdit(this))
{
    m_pEdit->setObjectName(QString::number(id));
    m_pEdit->installEventFilter(this);
    m_pEdit->setMaximumWidth(72);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->setContentsMargins(0, 0, 0, 0);
    for (const auto& [arrow, step] : {std::pair{Qt::UpArrow, 1}, {Qt::DownArrow, -1}}) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setFixedSize(16, 11);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, step = step] { emit Stepped(step); });
        arrows->addWidget(button);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_pEdit);
    layout->addLayout(arrows);
}

void CSpinNumberEdit::SetNumber(int32_t number) { ShowNumber(m_pEdit, number); }

bool CSpinNumberEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit Stepped(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* CWizardControls::Find(int id) const
{
    const auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

int CWizardControls::FirstBadNumber() const
{
    for (const auto& [id, edit] : m_numbers) {
        if (!EditNumber(edit))
            return id;
    }
    return 0;
}

QComboBox* MakeList(int id, const std::vector<QString>& items, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    list->setMinimumWidth(64);
    for (const QString& item : items)
        list->addItem(item);
    return list;
}

void SetListIndex(QComboBox* list, int index)
{
    if (list->currentIndex() != index)
        list->setCurrentIndex(index);
}

std::optional<int32_t> EditNumber(const QLineEdit* edit) { return ParseIntegerField(edit->text().toStdString()); }

void SetEditText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void ShowNumber(QLineEdit* edit, int32_t number)
{
    const std::optional<int32_t> shown = EditNumber(edit);
    if (shown ? *shown != number : !edit->hasFocus())
        edit->setText(QString::number(number));
}

void ShowWizardStep(const WizardStep& step, IUserPrompts* prompts, const CWizardControls& controls)
{
    if (step.message != 0 && prompts != nullptr)
        prompts->ShowMessage(FormatWizardMessage(step));
    QWidget* field = controls.Find(step.field);
    if (field == nullptr)
        return;
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}
