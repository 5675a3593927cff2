#pragma once
// The shell's questions answered by real windows: message boxes, file
// dialogs and the modal dialogs of the file and program commands.

#include "app/UserPrompts.h"

#include <QString>

class CMainFrameCore;
class QWidget;

class CWindowPrompts : public IUserPrompts {
public:
    // The frame, when given, names the folder the file dialogs open in and
    // learns the folder each one chose.
    explicit CWindowPrompts(QWidget* parent, CMainFrameCore* frame = nullptr) : m_pParent(parent), m_pFrame(frame) {}

    void ShowMessage(const std::string& text, const std::string& caption) override;
    PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override;
    bool AskOkCancel(const std::string& text) override;
    std::optional<std::string> AskOpenPath(const std::string& filter, const std::string& initialPath) override;
    std::optional<std::string> AskSavePath(const std::string& filter) override;
    std::optional<NewProjectChoice> AskNewProject(const std::string& programDir) override;
    std::optional<NewProgramChoice> AskNewProgram(const std::vector<std::string>& programNames) override;
    std::optional<std::string> AskProgramName(const std::vector<std::string>& programNames) override;
    std::optional<std::string> AskPassword() override;
    bool AskSelectModel(CMainFrameState& frame) override;
    std::optional<std::string> AskOpenFile(const std::string& filter, const std::string& suffix) override;
    std::optional<std::string> AskSaveFile(const std::string& filter, const std::string& fileName,
                                           const std::string& suffix) override;
    std::optional<DeviceMemoryBlock> AskNewDeviceMemory(const std::vector<DeviceMemoryBlock>& blocks,
                                                        bool jqxModel) override;
    std::optional<std::string> AskDeviceMemoryName(const std::vector<DeviceMemoryBlock>& blocks) override;
    bool EditDeviceMemory(DeviceMemoryBlock& block, bool jqxModel) override;
    bool AskPrintSetup(CPrintSetupModel& model) override;
    bool AskPreviewChoice(CPrintPreviewModel& model) override;
    std::optional<NewPasswordAnswer> AskSetPlcPassword(const PasswordContext& context) override;
    std::optional<ChangedPasswordAnswer> AskChangePlcPassword(const PasswordContext& context) override;
    std::optional<ChangedPasswordAnswer> AskProgramPassword(const PasswordContext& context) override;
    std::optional<NewPasswordAnswer> AskSetProjectPassword(const PasswordContext& context) override;
    std::optional<ChangedPasswordAnswer> AskChangeProjectPassword(const PasswordContext& context) override;

    // A filter of the form "text|pattern|...||" as a file dialog takes it.
    static QString FileDialogFilter(const std::string& filter);

private:
    // A file dialog: an existing file to open, or a file to save (asking
    // before an existing one is replaced); start is a path or a file name,
    // which the dialog shows in the frame's folder for file dialogs.
    std::optional<std::string> ChooseFile(bool open, const std::string& filter, const std::string& start,
                                          const std::string& suffix);

    QWidget* m_pParent;
    CMainFrameCore* m_pFrame;
};
