/*
 * Lets the user edit one ladder comment held in the caller's model. The constructor builds either
 * a block field or a one-line field, as the model asks, so one of the two field pointers is set
 * and the other stays null; the remaining methods choose by m_pBlock. OK writes the text back and
 * lets the model decide whether the dialog closes. The model is held by reference and must outlive
 * the dialog.
 */
#include "ladder/ui/LadderCommentDlg.h"

#include "app/ui/UiText.h"
#include "program/ResourceTexts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

CLadderCommentDlg::CLadderCommentDlg(LadderCommentModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(ToQString(model.title));
    auto* layout = new QVBoxLayout(this);
    const QString text = ProjectToQString(model.text);
    if (model.IsMultiLine()) {
        m_pBlock = new QPlainTextEdit(this);
        m_pBlock->setPlainText(text);
        m_pBlock->setMinimumSize(420, 160);
        layout->addWidget(m_pBlock);
    } else {
        m_pLine = new QLineEdit(this);
        m_pLine->setText(text);
        m_pLine->setMinimumWidth(320);
        layout->addWidget(m_pLine);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLadderCommentDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLadderCommentDlg::reject);
    layout->addWidget(buttons);
    // A text of one character was typed to open the dialog: the caret
    // stands behind it; any other text is selected.
    QWidget* field = m_pBlock != nullptr ? static_cast<QWidget*>(m_pBlock) : m_pLine;
    field->setFocus();
    if (m_pLine != nullptr) {
        if (text.size() == 1) {
            m_pLine->setCursorPosition(1);
        } else {
            m_pLine->selectAll();
        }
    } else if (text.size() == 1) {
        m_pBlock->moveCursor(QTextCursor::End);
    } else {
        m_pBlock->selectAll();
    }
}

QString CLadderCommentDlg::Text() const { return m_pBlock != nullptr ? m_pBlock->toPlainText() : m_pLine->text(); }

void CLadderCommentDlg::SetText(const QString& text)
{
    if (m_pBlock != nullptr) {
        m_pBlock->setPlainText(text);
    } else {
        m_pLine->setText(text);
    }
}

void CLadderCommentDlg::accept()
{
    // Line breaks of a line comment are kept as CR LF.
    QString text = Text();
    // CR LF is folded to LF first so that no break gains a second CR: "a\r\nb" becomes "a\nb" and
    // then "a\r\nb" again.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_model.text = ProjectFromQString(text);
    // The model already holds the text when it judges it, so a refused text stays there even if
    // the user then cancels. Callers have to go by the dialog's result.
    if (m_model.OnOK()) {
        QDialog::accept();
        return;
    }
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    QMessageBox::critical(this, windowTitle(),
                          texts != nullptr ? ToQString(texts->FindLadErrorStr(m_model.messageCode)) : QString());
}
