/*
 * Runs a one-line field whose outcome is decided by the view: Enter, Esc and loss of focus are
 * passed to it, and the view closes the window. Each edit is first cut to what the model accepts,
 * then the field is widened if needed. Once Detach has cleared m_pView, those reports stop and the
 * field acts as a plain line edit, so every handler tests the pointer before using it.
 */
#include "fbd/ui/OperandEdit.h"

#include "app/ui/UiText.h"
#include "fbd/OperandEditRules.h"
#include "fbd/ui/FbdView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// The keys the editor takes before any shortcut.
bool IsEditorKey(const QKeyEvent& key)
{
    // Any key pressed with Ctrl is claimed, whatever it is.
    if ((key.modifiers() & Qt::ControlModifier) != 0)
        return true;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete: return true;
    default: return false;
    }
}

} // namespace

COperandEdit::COperandEdit(CFBDView& view, const OperandEditorPlacement& placement, const QString& text,
                           const QFont& font, QWidget* parent)
    : QLineEdit(parent), m_pView(&view), m_previous(text)
{
    setObjectName(QStringLiteral("operandEdit%1").arg(COperandEditModel::kControlId));
    setFrame(true);
    setFont(font);
    setMaxLength(static_cast<int>(COperandEditModel::kMaxLength));
    setAlignment((placement.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    setGeometry(placement.rect.left, placement.rect.top, placement.rect.Width(), placement.rect.Height());
    // setText does not emit textEdited, so the starting text is not sent through OnTextEdited.
    setText(text);
    connect(this, &QLineEdit::textEdited, this, &COperandEdit::OnTextEdited);
}

bool COperandEdit::event(QEvent* event)
{
    // Accepting the override makes Qt deliver the key as a normal press here instead of firing a
    // shortcut.
    if (event->type() == QEvent::ShortcutOverride && IsEditorKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Caught before QWidget's own event handling, which would move the focus to the next
        // widget.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return true;  // the focus stays here
    }
    return QLineEdit::event(event);
}

void COperandEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_pView != nullptr && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // The view may close and detach this editor during the call, so nothing is touched
        // afterwards.
        m_pView->OnOperandEditorEnter(ProjectFromQString(text()));
        return;
    }
    if (m_pView != nullptr && event->key() == Qt::Key_Escape) {
        m_pView->OnOperandEditorEscape();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void COperandEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A menu opening keeps the editor; its commands close it themselves. A
    // click into the view takes the focus before the view sees the click,
    // which applies the text first.
    QWidget* next = QApplication::focusWidget();
    // Qt has already set the new focus widget when this event arrives. It is null when the focus
    // leaves the application; that is not a move into the view, so the loss is reported.
    const bool intoView = next != nullptr && m_pView != nullptr &&
                          (next == m_pView || m_pView->isAncestorOf(next)) && event->reason() == Qt::MouseFocusReason;
    if (m_pView != nullptr && event->reason() != Qt::PopupFocusReason && !intoView)
        m_pView->OnOperandEditorFocusLost(ProjectFromQString(text()));
}

void COperandEdit::OnTextEdited(const QString& edited)
{
    if (m_pView == nullptr || m_pView->OperandEditor() == nullptr)
        return;
    const COperandEditModel& model = *m_pView->OperandEditor();
    const std::string typed = ProjectFromQString(edited);
    const std::string fitted = model.FieldText(typed);
    if (fitted != typed) {
        // setText puts the caret at the end, so it is saved and put back, limited to the length of
        // the fitted text.
        const int caret = cursorPosition();
        setText(ProjectToQString(fitted));
        setCursorPosition(std::min(caret, static_cast<int>(text().size())));
    }
    // Wide enough for the text before this keystroke, up to the view's edge.
    const int textWidth = m_pView->MeasureText(m_pView->GetOperandFont(), ProjectFromQString(m_previous)).cx;
    // Works with the right edge, not the width: a field at x 40 and 60 wide ends at 100, and a
    // result of 130 makes it 90 wide. The left edge stays.
    const int right = COperandEditModel::WidenedRight(x(), x() + width(), textWidth, parentWidget()->width());
    if (right != x() + width())
        setGeometry(x(), y(), right - x(), height());
    // Stored after measuring, so the next keystroke measures the text as fitted now.
    m_previous = text();
}
