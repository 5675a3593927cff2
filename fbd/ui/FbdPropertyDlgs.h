#pragma once
// The FBD property dialogs over their models: the element dialogs (one
// window for the five templates, its parts by the letter: number combo,
// contact mode, output form, comment), the instruction dialog 242, and
// the comment field they share.

#include <QDialog>
#include <QPlainTextEdit>

#include <string>

class CFbdElementDlgModel;
class CFbdInstrPropModel;
class IUserPrompts;
class QButtonGroup;
class QCheckBox;
class QComboBox;

// The block comment: wrapped at 16 columns, at most 64 bytes.
class CFbdCommentField : public QPlainTextEdit {
    Q_OBJECT

public:
    CFbdCommentField(const std::string& comment, QWidget* parent);
    // The field's text, breaks as CR LF.
    std::string Comment() const;

private:
    void OnTextChanged();
    void OnCursorMoved();

    bool m_bApplying = false;
    std::string m_previous;
    std::size_t m_previousCaret = 0;
};

class CFBDElementNumberDlg : public QDialog {
    Q_OBJECT

public:
    CFBDElementNumberDlg(CFbdElementDlgModel& model, IUserPrompts* prompts, QWidget* parent = nullptr);

    QComboBox* NumberBox() const { return m_pNumber; }
    CFbdCommentField* CommentField() const { return m_pComment; }
    void accept() override;

private:
    void OnNumberEdited(const QString& text);

    CFbdElementDlgModel& m_model;
    IUserPrompts* m_pPrompts;
    QComboBox* m_pNumber = nullptr;
    QButtonGroup* m_pMode = nullptr;
    QButtonGroup* m_pOutputForm = nullptr;
    CFbdCommentField* m_pComment = nullptr;
    QString m_previous;
    int m_previousCaret = 0;
};

// The templates' names: 241 X, 30732 Y and M, 235 S, T and C, 254 P, 30733 I.
using CFBDInputDlg = CFBDElementNumberDlg;
using CFBDOutputDlg = CFBDElementNumberDlg;
using CFBDElementDlg = CFBDElementNumberDlg;
using CFBDPLabelDlg = CFBDElementNumberDlg;
using CFBDIPointerDlg = CFBDElementNumberDlg;

class CFBDInstrPropDlg : public QDialog {
    Q_OBJECT

public:
    CFBDInstrPropDlg(CFbdInstrPropModel& model, QWidget* parent = nullptr);

    CFbdCommentField* CommentField() const { return m_pComment; }
    void accept() override;

private:
    CFbdInstrPropModel& m_model;
    QButtonGroup* m_pWidth = nullptr;
    QCheckBox* m_pPulse = nullptr;
    CFbdCommentField* m_pComment = nullptr;
};
