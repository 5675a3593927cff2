#include "app/ui/WindowPrompts.h"

#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

enum PromptTextId : int32_t {
    kStrAppTitle = 128,
    kStrOk = 63118,
    kStrCancel = 63119,
    kStrYes = 63120,
    kStrNo = 63121,
    kStrPasswordTitle = 63122,
    kStrPasswordPrompt = 63123,
};

constexpr const char* kProjectSuffix = "rnx";

QString Caption(const std::string& caption) {
    return caption.empty() ? LoadQString(kStrAppTitle) : ToQString(caption);
}

std::optional<std::string> ChosenPath(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(path).toStdString();
}

} // namespace

QString CWindowPrompts::FileDialogFilter(const std::string& filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        const QString pattern = parts[i + 1];
        filters << (parts[i].contains(QLatin1Char('(') + pattern + QLatin1Char(')'))
                        ? parts[i]
                        : parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

void CWindowPrompts::ShowMessage(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Information, Caption(caption), ToQString(text), QMessageBox::Ok, m_pParent);
    box.button(QMessageBox::Ok)->setText(LoadQString(kStrOk));
    box.exec();
}

PromptAnswer CWindowPrompts::AskYesNoCancel(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, Caption(caption), ToQString(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_pParent);
    box.button(QMessageBox::Yes)->setText(LoadQString(kStrYes));
    box.button(QMessageBox::No)->setText(LoadQString(kStrNo));
    box.button(QMessageBox::Cancel)->setText(LoadQString(kStrCancel));
    switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
    }
}

std::optional<std::string> CWindowPrompts::AskOpenPath(const std::string& filter, const std::string& initialPath) {
    QFileDialog dialog(m_pParent, QString(), QFile::decodeName(initialPath.c_str()), FileDialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromLatin1(kProjectSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ChosenPath(dialog.selectedFiles().front());
}

std::optional<std::string> CWindowPrompts::AskSavePath(const std::string& filter) {
    QFileDialog dialog(m_pParent, QString(), QString(), FileDialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(kProjectSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ChosenPath(dialog.selectedFiles().front());
}

std::optional<NewProjectChoice> CWindowPrompts::AskNewProject(const std::string& programDir) {
    CNewProjectDlg dialog(programDir, m_pParent);
    dialog.OnInitDialog();
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return NewProjectChoice{dialog.m_nProgramKind, dialog.m_strModel};
}

std::optional<NewProgramChoice> CWindowPrompts::AskNewProgram(const std::vector<std::string>& programNames) {
    CNewProgramDlg dialog(programNames, m_pParent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return NewProgramChoice{dialog.m_strTitle, dialog.m_nKind};
}

std::optional<std::string> CWindowPrompts::AskProgramName(const std::vector<std::string>& programNames) {
    CProgramNameDlg dialog(programNames, m_pParent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_strName;
}

std::optional<std::string> CWindowPrompts::AskPassword() {
    QInputDialog dialog(m_pParent);
    dialog.setWindowTitle(LoadQString(kStrPasswordTitle));
    dialog.setLabelText(LoadQString(kStrPasswordPrompt));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(LoadQString(kStrOk));
    dialog.setCancelButtonText(LoadQString(kStrCancel));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue().toStdString();
}
