/*
 * Edits one comment text held by a dialog model. The constructor builds either a multi-line field,
 * for a line comment, or a single-line one, so just one of the two field pointers is set and
 * accept() uses that to tell which to read. On OK the text goes into the model first, and the
 * dialog closes when the model agrees.
 */
#include "il/ui/IlCommentDlg.h"

#include "app/ui/UiText.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kStrElementCommentTitle = 61653;  // "元件注释"
constexpr int kStrLineCommentTitle = 62706;
constexpr int kStrOutputCommentTitle = 62707;

// The line comment's field holds CR LF breaks; the model keeps them.
QString ToField(const std::string& text)
{
    return ProjectToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The multi-line field separates lines with a bare LF, so "a\nb" goes back to the model as
// "a\r\nb". The text is copied first because replace() changes the string it is called on.
std::string FromField(const QString& text)
{
    QString lines = text;
    return ProjectFromQString(lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

} // namespace

CIlCommentDlg::CIlCommentDlg(CIlCommentDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    switch (model.GetKind()) {
    case CIlCommentDlgModel::Kind::Element:
        // Only the element comment can take its title from the model; an empty title falls back to
        // the resource text.
        setWindowTitle(model.m_strTitle.empty() ? LoadQString(kStrElementCommentTitle)
                                                : ProjectToQString(model.m_strTitle));
        break;
    case CIlCommentDlgModel::Kind::Line: setWindowTitle(LoadQString(kStrLineCommentTitle)); break;
    default: setWindowTitle(LoadQString(kStrOutputCommentTitle)); break;
    }
    if (model.GetKind() == CIlCommentDlgModel::Kind::Line) {
        m_pLines = new QPlainTextEdit(this);
        m_pLines->setPlainText(ToField(model.m_strComment));
        m_pLines->setMinimumSize(420, 140);
        layout->addWidget(m_pLines);
    } else {
        m_pField = new QLineEdit(ProjectToQString(model.m_strComment), this);
        m_pField->setMinimumWidth(320);
        m_pField->selectAll();
        layout->addWidget(m_pField);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CIlCommentDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CIlCommentDlg::reject);
    layout->addWidget(buttons);
}

void CIlCommentDlg::accept()
{
    // OnOK() takes no argument, so the edited text has to be in the model before the call.
    m_model.m_strComment = m_pLines != nullptr ? FromField(m_pLines->toPlainText())
                                               : ProjectFromQString(m_pField->text());
    // A refused text keeps the dialog open, as the field's length check does.
    if (m_model.OnOK())
        QDialog::accept();
}
