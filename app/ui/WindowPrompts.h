#pragma once
// The shell's questions answered by real windows: message boxes, file
// dialogs and the modal dialogs of the file and program commands.

#include "app/UserPrompts.h"

#include <QString>

class QWidget;

class CWindowPrompts : public IUserPrompts {
public:
    explicit CWindowPrompts(QWidget* parent) : m_pParent(parent) {}

    void ShowMessage(const std::string& text, const std::string& caption) override;
    PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override;
    std::optional<std::string> AskOpenPath(const std::string& filter, const std::string& initialPath) override;
    std::optional<std::string> AskSavePath(const std::string& filter) override;
    std::optional<NewProjectChoice> AskNewProject(const std::string& programDir) override;
    std::optional<NewProgramChoice> AskNewProgram(const std::vector<std::string>& programNames) override;
    std::optional<std::string> AskProgramName(const std::vector<std::string>& programNames) override;
    std::optional<std::string> AskPassword() override;

    // A filter of the form "text|pattern|...||" as a file dialog takes it.
    static QString FileDialogFilter(const std::string& filter);

private:
    QWidget* m_pParent;
};
