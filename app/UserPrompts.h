#pragma once
// What the shell asks the user: message boxes, file choices and the modal
// dialogs of the file and program commands. The window layer answers with
// real dialogs; tests answer from a script. Texts are code-page bytes,
// paths the file system's bytes.

#include "document/ProjectRecords.h"
#include "document/PasswordDialogs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class PromptAnswer { Yes, No, Cancel };

class CMainFrameState;
class CPrintPreviewModel;
class CPrintSetupModel;

struct NewProjectChoice {
    int32_t nProgramKind = 2;  // 0 instruction list, 1 ladder, 2 FBD
    std::string strModel;      // the model name as chosen
};

struct NewProgramChoice {
    std::string strTitle;
    int32_t nKind = 1;  // 0 SFC, 1 ladder, 2 instruction list, 3 FBD
};

// What the password dialogs give their openers; the texts are 8
// hexadecimal digits, the level the index of its choice, the option the
// state of the option box.
struct NewPasswordAnswer {
    std::string strNew;
    int32_t nLevel = 0;
    int32_t bOption = 1;
};

struct ChangedPasswordAnswer {
    std::string strOld;
    std::string strNew;
    int32_t nLevel = 0;
    int32_t bOption = 1;
};

class IUserPrompts {
public:
    virtual ~IUserPrompts() = default;

    // An OK box; an empty caption takes the program's title.
    virtual void ShowMessage(const std::string& text, const std::string& caption = {}) = 0;
    // Yes, No and Cancel with a question icon.
    virtual PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) = 0;
    // OK and Cancel with a question icon; true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;

    // File choices with a filter in the form "text|pattern|...||"; nothing
    // when cancelled. The open choice takes an existing file only; the save
    // choice asks before it overwrites one. Both add ".rnx" to a name
    // without an extension.
    virtual std::optional<std::string> AskOpenPath(const std::string& filter, const std::string& initialPath) = 0;
    virtual std::optional<std::string> AskSavePath(const std::string& filter) = 0;

    // The modal dialogs; nothing when cancelled. The names are the
    // project's program names, which a new name must differ from.
    virtual std::optional<NewProjectChoice> AskNewProject(const std::string& programDir) = 0;
    virtual std::optional<NewProgramChoice> AskNewProgram(const std::vector<std::string>& programNames) = 0;
    virtual std::optional<std::string> AskProgramName(const std::vector<std::string>& programNames) = 0;
    // The model selection dialog: on OK it has applied the chosen model's
    // code and line to the frame's state; false for Cancel.
    virtual bool AskSelectModel(CMainFrameState& frame) = 0;
    // One password (the enter-password dialog): of a locked project or
    // program, of a protected PLC, of a password to remove.
    virtual std::optional<std::string> AskPassword() = 0;

    // File choices of files other than projects: the suffix a name without
    // one gets, and the file name the save choice starts with (file-system
    // bytes).
    virtual std::optional<std::string> AskOpenFile(const std::string& filter, const std::string& suffix) = 0;
    virtual std::optional<std::string> AskSaveFile(const std::string& filter, const std::string& fileName,
                                                   const std::string& suffix) = 0;

    // The device-memory dialogs: a new block named apart from the list's
    // blocks; a name no block of the list has; the block window on a block,
    // true after OK, the block then holding what was edited.
    virtual std::optional<DeviceMemoryBlock> AskNewDeviceMemory(const std::vector<DeviceMemoryBlock>& blocks,
                                                                bool jqxModel) = 0;
    virtual std::optional<std::string> AskDeviceMemoryName(const std::vector<DeviceMemoryBlock>& blocks) = 0;
    virtual bool EditDeviceMemory(DeviceMemoryBlock& block, bool jqxModel) = 0;

    // The print setup and the preview choice over their models; true for
    // OK, the model then holds the choices (the margins taken).
    virtual bool AskPrintSetup(CPrintSetupModel& model) = 0;
    virtual bool AskPreviewChoice(CPrintPreviewModel& model) = 0;
    // The other password dialogs; each checks the form and the repeated
    // entry, and on the JQX line with a PLC connected tells that the PLC
    // takes the password with the next program write. A new PLC password
    // with its level, old and new PLC password with its level, old and new
    // password of a program unit, and the project's password with its
    // level and option, new or changed.
    virtual std::optional<NewPasswordAnswer> AskSetPlcPassword(const PasswordContext& context) = 0;
    virtual std::optional<ChangedPasswordAnswer> AskChangePlcPassword(const PasswordContext& context) = 0;
    virtual std::optional<ChangedPasswordAnswer> AskProgramPassword(const PasswordContext& context) = 0;
    virtual std::optional<NewPasswordAnswer> AskSetProjectPassword(const PasswordContext& context) = 0;
    virtual std::optional<ChangedPasswordAnswer> AskChangeProjectPassword(const PasswordContext& context) = 0;
};
