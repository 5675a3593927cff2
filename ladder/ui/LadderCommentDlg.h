#pragma once
// The three comment dialogs of the ladder editor, one window over the
// comment model: the element comment (template 182, 50 bytes), the line
// comment (149, 900 bytes, also the FBD editor's) and the output comment
// (262, 64 bytes). A text over the limit shows its ladder message and the
// dialog stays open.

#include "ladder/LadderViewCore.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

class CLadderCommentDlg : public QDialog {
    Q_OBJECT

public:
    CLadderCommentDlg(LadderCommentModel& model, QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    void accept() override;

private:
    LadderCommentModel& m_model;
    QLineEdit* m_pLine = nullptr;        // element and output comments
    QPlainTextEdit* m_pBlock = nullptr;  // line comments
};
