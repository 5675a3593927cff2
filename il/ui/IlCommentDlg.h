#pragma once
// The three comment dialogs of the instruction-list editor (templates 143,
// 144 and 145): one field, several lines for a line comment. OK asks the
// dialog model, which keeps the dialog open for a text it refuses.

#include "il/IlCommentDlgModel.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

class CIlCommentDlg : public QDialog {
    Q_OBJECT

public:
    CIlCommentDlg(CIlCommentDlgModel& model, QWidget* parent = nullptr);

    QLineEdit* Field() const { return m_pField; }
    QPlainTextEdit* LinesField() const { return m_pLines; }

    void accept() override;

private:
    CIlCommentDlgModel& m_model;
    QLineEdit* m_pField = nullptr;
    QPlainTextEdit* m_pLines = nullptr;
};
