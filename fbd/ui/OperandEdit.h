#pragma once
// The in-place operand editor of the FBD view: a one-line field over an
// operand label. It keeps Enter, Esc, Tab, the arrows, Delete and every
// Ctrl key for itself, so no shortcut of the frame sees them while it is
// open; its rules are in COperandEditModel.

#include <QLineEdit>

class CFBDView;
struct OperandEditorPlacement;

class COperandEdit : public QLineEdit {
    Q_OBJECT

public:
    COperandEdit(CFBDView& view, const OperandEditorPlacement& placement, const QString& text, const QFont& font,
                 QWidget* parent);
    // The view no longer hears from it (it is closing).
    void Detach() { m_pView = nullptr; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnTextEdited(const QString& text);

    CFBDView* m_pView;
    QString m_previous;
};
