/*
 * Answers the shell's questions by running modal windows over the parent and turning their result
 * into plain values. A question builds its dialog on the stack, blocks in exec, and copies the
 * fields out before the dialog is destroyed; a cancel comes back as nullopt, false or
 * PromptAnswer::Cancel. The path questions share ChooseFile, which also keeps the frame's dialog
 * folder up to date, and the password questions share RunPasswordDialog.
 */
#include "app/ui/WindowPrompts.h"

#include "app/MainFrameCore.h"
#include "app/ui/PrintRun.h"
#include "app/ui/PrintSetupDlg.h"
#include "app/ui/UiText.h"
#include "document/ui/DeviceMemoryDlg.h"
#include "document/ui/ModelDialogs.h"
#include "document/ui/PasswordDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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
};

constexpr const char* kProjectSuffix = "rnx";

// An empty caption means the application title from the resources.
QString Caption(const std::string& caption) {
    return caption.empty() ? LoadQString(kStrAppTitle) : ToQString(caption);
}

// A password dialog run modally; the answer its fields gave on OK.
template <typename Answer>
std::optional<Answer> RunPasswordDialog(CPasswordDlgModel::Kind kind, const PasswordContext& context,
                                        QWidget* parent) {
    CPasswordDlg dialog(kind, context, parent);
    // A cancel gives nullopt, which keeps it distinct from an OK with empty fields.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    Answer answer;
    answer.strNew = dialog.m_strNew;
    // Decided at compile time: an Answer type without strOld still compiles and simply gets no old
    // password.
    if constexpr (requires { answer.strOld; }) {
        answer.strOld = dialog.m_strOld;
    }
    answer.nLevel = dialog.m_nLevel;
    answer.bOption = dialog.m_bOption;
    return answer;
}

std::optional<std::string> ChosenPath(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // Paths leave as file name bytes in Qt's encoding for the file system, not as GBK like the
    // other texts; ChooseFile decodes its start path the same way.
    return QFile::encodeName(path).toStdString();
}

} // namespace

// Takes the parts in pairs of text and pattern. For example "Texts|*.txt|All (*.*)|*.*||" becomes
// "Texts (*.txt);;All (*.*)": the first text gets its pattern added, the second already shows it.
QString CWindowPrompts::FileDialogFilter(const std::string& filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // The bound needs a whole pair, so a last text without a pattern is dropped and parts[i + 1]
    // stays in range.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The closing "||" leaves empty parts after the split, and the first empty text ends the
        // list.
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
    // Replaces Qt's own label with the text from the resources, as the other message boxes do for
    // their buttons.
    box.button(QMessageBox::Ok)->setText(LoadQString(kStrOk));
    box.exec();
}

bool CWindowPrompts::AskOkCancel(const std::string& text) {
    QMessageBox box(QMessageBox::Question, Caption({}), ToQString(text), QMessageBox::Ok | QMessageBox::Cancel,
                    m_pParent);
    box.button(QMessageBox::Ok)->setText(LoadQString(kStrOk));
    box.button(QMessageBox::Cancel)->setText(LoadQString(kStrCancel));
    return box.exec() == QMessageBox::Ok;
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
    // Closing the box or pressing Escape also counts as Cancel.
    default: return PromptAnswer::Cancel;
    }
}

std::optional<std::string> CWindowPrompts::AskOpenPath(const std::string& filter, const std::string& initialPath) {
    return ChooseFile(true, filter, initialPath, kProjectSuffix);
}

std::optional<std::string> CWindowPrompts::AskSavePath(const std::string& filter) {
    return ChooseFile(false, filter, {}, kProjectSuffix);
}

std::optional<std::string> CWindowPrompts::AskOpenFile(const std::string& filter, const std::string& suffix) {
    return ChooseFile(true, filter, {}, suffix);
}

std::optional<std::string> CWindowPrompts::AskSaveFile(const std::string& filter, const std::string& fileName,
                                                       const std::string& suffix) {
    return ChooseFile(false, filter, fileName, suffix);
}

// The open and save questions all end here. The steps are to settle the start path, run the
// dialog, encode the chosen path and tell the frame about it. The start may be empty, a bare file
// name or a full path.
std::optional<std::string> CWindowPrompts::ChooseFile(bool open, const std::string& filter, const std::string& start,
                                                      const std::string& suffix) {
    // A full path (the recovered autosave copy) is offered where it lies.
    QString startPath = QFile::decodeName(start.c_str());
    // Only a path that begins with a slash is absolute here; anything else is placed in the
    // frame's folder.
    if (!startPath.startsWith(QLatin1Char('/'))) {
        QString folder = m_pFrame != nullptr ? QFile::decodeName(m_pFrame->FileDialogFolder().c_str()) : QString();
        // The remembered folder may be gone by now, or there may be no frame to ask, so the home
        // folder takes its place.
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            folder = QDir::homePath();
        }
        // With the folder /data, the name list.csv starts the dialog at /data/list.csv, while an
        // empty start opens /data itself with no file named.
        startPath = startPath.isEmpty() ? folder : QDir(folder).filePath(startPath);
    }
    QFileDialog dialog(m_pParent, QString(), startPath, FileDialogFilter(filter));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt adds this suffix to a typed name that has none.
    dialog.setDefaultSuffix(QString::fromStdString(suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    std::optional<std::string> chosen = ChosenPath(dialog.selectedFiles().front());
    // The frame learns the path only after a choice was made, so a cancelled dialog leaves its
    // folder as it was. It is given the whole file path, not just the folder.
    if (chosen && m_pFrame != nullptr) {
        m_pFrame->RememberFileDialogPath(*chosen);
    }
    return chosen;
}

std::optional<NewProjectChoice> CWindowPrompts::AskNewProject(const std::string& programDir) {
    CNewProjectDlg dialog(programDir, m_pParent);
    // Qt does not call this step itself, so it comes before exec; AskSelectModel does the same.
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
    CEnterPasswordDlg dialog(m_pParent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // An empty string here means OK was pressed with nothing entered, unlike the nullopt of a
    // cancel.
    return dialog.m_strPassword;
}

// The result tells only whether OK was pressed; the dialog works on the frame state it is given,
// so a chosen model is not returned from here.
bool CWindowPrompts::AskSelectModel(CMainFrameState& frame) {
    CModelSelectDlg dialog(frame, m_pParent);
    dialog.OnInitDialog();
    return dialog.exec() == QDialog::Accepted;
}

// The five password questions differ only in the dialog's kind and the answer type. Those that ask
// for a ChangedPasswordAnswer also cover the subprogram's password; a new question needs a
// matching pair of both.
std::optional<NewPasswordAnswer> CWindowPrompts::AskSetPlcPassword(const PasswordContext& context) {
    return RunPasswordDialog<NewPasswordAnswer>(CPasswordDlgModel::Kind::Set, context, m_pParent);
}

std::optional<ChangedPasswordAnswer> CWindowPrompts::AskChangePlcPassword(const PasswordContext& context) {
    return RunPasswordDialog<ChangedPasswordAnswer>(CPasswordDlgModel::Kind::Change, context, m_pParent);
}

std::optional<ChangedPasswordAnswer> CWindowPrompts::AskProgramPassword(const PasswordContext& context) {
    return RunPasswordDialog<ChangedPasswordAnswer>(CPasswordDlgModel::Kind::Subprogram, context, m_pParent);
}

std::optional<NewPasswordAnswer> CWindowPrompts::AskSetProjectPassword(const PasswordContext& context) {
    return RunPasswordDialog<NewPasswordAnswer>(CPasswordDlgModel::Kind::SetProject, context, m_pParent);
}

std::optional<ChangedPasswordAnswer> CWindowPrompts::AskChangeProjectPassword(const PasswordContext& context) {
    return RunPasswordDialog<ChangedPasswordAnswer>(CPasswordDlgModel::Kind::ChangeProject, context, m_pParent);
}

std::optional<DeviceMemoryBlock> CWindowPrompts::AskNewDeviceMemory(const std::vector<DeviceMemoryBlock>& blocks,
                                                                    bool jqxModel) {
    CNewDeviceMemoryDlg dialog(blocks, jqxModel, m_pParent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Returned by value, because the dialog and its block end with this call.
    return dialog.m_block;
}

std::optional<std::string> CWindowPrompts::AskDeviceMemoryName(const std::vector<DeviceMemoryBlock>& blocks) {
    CRenameDeviceMemoryDlg dialog(blocks, m_pParent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_strName;
}

// The return value says only whether the dialog was accepted; the block itself is handed to the
// dialog by reference.
bool CWindowPrompts::EditDeviceMemory(DeviceMemoryBlock& block, bool jqxModel) {
    CDeviceMemoryDlg dialog(block, jqxModel, m_pParent);
    return dialog.exec() == QDialog::Accepted;
}

bool CWindowPrompts::AskPrintSetup(CPrintSetupModel& model) {
    // The dialog starts with the paper of the application's printer, the same printer that the
    // setup below is followed by.
    CPrintSetupDlg dialog(model, PaperOf(AppPrinter()), m_pParent);
    // The handler can hold the dialog by reference because the dialog is also the connection's
    // context: the connection ends when the dialog is destroyed. The printer setup runs on top of
    // this dialog, and its paper is read again only if that setup reports true.
    QObject::connect(&dialog, &CPrintSetupDlg::printerSetupRequested, &dialog, [&dialog] {
        if (RunPrinterSetup(&dialog)) {
            dialog.SetPaper(PaperOf(AppPrinter()));
        }
    });
    return dialog.exec() == QDialog::Accepted;
}

// As with the print setup, the model goes into the dialog and only the acceptance comes back.
bool CWindowPrompts::AskPreviewChoice(CPrintPreviewModel& model) {
    CPrintPreviewDlg dialog(model, m_pParent);
    return dialog.exec() == QDialog::Accepted;
}
