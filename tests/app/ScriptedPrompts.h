/*
 * Plays the user for code that asks through IUserPrompts. A test fills the answer queues before it
 * triggers a command; the asking methods take the front entry through Next, and many of them also
 * record the texts, names or contexts they were given, which the test reads afterwards. Some
 * queues serve two dialogs, so their answers must stand in the order in which the questions come.
 * An empty queue fails the test and acts as a cancel, and AllAnswered tells whether answers were
 * left over.
 */
#pragma once
// Answers the shell's questions from a script and records what it was
// asked; a question the script did not expect fails the test and is
// cancelled.

#include "app/PrintSetupModel.h"
#include "app/UserPrompts.h"
#include "document/DocumentTexts.h"
#include "document/ModelList.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// There are two ways to get a cancel: an empty optional put into a queue is a planned one and
// passes, while a queue with nothing in it is an unexpected question and fails the test.
class ScriptedPrompts : public IUserPrompts {
public:
    void ShowMessage(const std::string& text, const std::string& /*caption*/) override {
        // Texts arrive in GBK and are kept as UTF-8, so tests can compare them with their own
        // literals. A message needs no answer and fails nothing here; a test that wants none has
        // to check that messages is empty.
        messages.push_back(platform::GbkToUtf8(text));
    }
    PromptAnswer AskYesNoCancel(const std::string& text, const std::string& /*caption*/) override {
        questions.push_back(platform::GbkToUtf8(text));
        return Next(answers, PromptAnswer::Cancel, "a Yes/No/Cancel question");
    }
    // Answered from the Yes/No/Cancel answers: Yes is OK.
    bool AskOkCancel(const std::string& text) override {
        // Recorded in both lists: questions keeps the full order of questions, okCancelQuestions
        // tells which of them had only OK and Cancel. A scripted No gives false just as Cancel
        // does.
        questions.push_back(platform::GbkToUtf8(text));
        okCancelQuestions.push_back(platform::GbkToUtf8(text));
        return Next(answers, PromptAnswer::Cancel, "an OK/Cancel question") == PromptAnswer::Yes;
    }
    std::optional<std::string> AskOpenPath(const std::string& filter, const std::string& initialPath) override {
        // Takes its answer from the same queue as AskOpenFile, but records the proposed path where
        // that one records the suffix.
        initialPaths.push_back(initialPath);
        filters.push_back(platform::GbkToUtf8(filter));
        return Next(openPaths, std::optional<std::string>{}, "an open dialog");
    }
    std::optional<std::string> AskSavePath(const std::string& filter) override {
        filters.push_back(platform::GbkToUtf8(filter));
        return Next(savePaths, std::optional<std::string>{}, "a save dialog");
    }
    std::optional<NewProjectChoice> AskNewProject(const std::string&) override {
        return Next(newProjects, std::optional<NewProjectChoice>{}, "the new-project dialog");
    }
    std::optional<NewProgramChoice> AskNewProgram(const std::vector<std::string>& names) override {
        // Overwritten on each call, also by AskProgramName, so it holds the names shown by the
        // latest of these dialogs only.
        programNamesSeen = names;
        return Next(newPrograms, std::optional<NewProgramChoice>{}, "the new-program dialog");
    }
    std::optional<std::string> AskProgramName(const std::vector<std::string>& names) override {
        programNamesSeen = names;
        return Next(programNames, std::optional<std::string>{}, "the program name dialog");
    }
    // The model of the next code chosen and taken by the dialog's own rules.
    bool AskSelectModel(CMainFrameState& frame) override {
        const std::optional<int32_t> code = Next(modelChoices, std::optional<int32_t>{}, "the model dialog");
        // Reached for a scripted cancel as well as for an empty queue; the frame state is left
        // alone in both cases.
        if (!code) {
            return false;
        }
        CModelSelectDlgModel model;
        // The dialog's model works with names, so the scripted code is turned into one first. OnOK
        // then applies its own rules, and a result other than 0 counts as not chosen, which a test
        // sees as false like a cancel.
        model.m_strModel = FindModelName(*code);
        return model.OnOK(frame) == 0;
    }
    std::optional<std::string> AskPassword() override {
        return Next(passwords, std::optional<std::string>{}, "the password dialog");
    }
    std::optional<std::string> AskOpenFile(const std::string& filter, const std::string& suffix) override {
        filters.push_back(platform::GbkToUtf8(filter));
        suffixes.push_back(suffix);
        return Next(openPaths, std::optional<std::string>{}, "an open dialog");
    }
    std::optional<std::string> AskSaveFile(const std::string& filter, const std::string& fileName,
                                           const std::string& suffix) override {
        filters.push_back(platform::GbkToUtf8(filter));
        suffixes.push_back(suffix);
        // The proposed file name is kept apart from the answer, which comes from the savePaths
        // queue shared with AskSavePath.
        fileNamesSeen.push_back(fileName);
        return Next(savePaths, std::optional<std::string>{}, "a save dialog");
    }
    std::optional<DeviceMemoryBlock> AskNewDeviceMemory(const std::vector<DeviceMemoryBlock>&, bool) override {
        return Next(newBlocks, std::optional<DeviceMemoryBlock>{}, "the new-block dialog");
    }
    std::optional<std::string> AskDeviceMemoryName(const std::vector<DeviceMemoryBlock>&) override {
        return Next(blockNames, std::optional<std::string>{}, "the block rename dialog");
    }
    // The block window runs the scripted edit on the block; its result is OK.
    bool EditDeviceMemory(DeviceMemoryBlock& block, bool) override {
        // The scripted function changes the caller's block in place. An empty function, whether
        // scripted or returned for an empty queue, is never called and gives false.
        const auto edit = Next(blockEdits, std::function<bool(DeviceMemoryBlock&)>{}, "the block window");
        return edit && edit(block);
    }
    std::optional<NewPasswordAnswer> AskSetPlcPassword(const PasswordContext& context) override {
        // The five password dialogs add to this one list, so its order is the order in which they
        // were shown, while each has its own answer queue.
        passwordContexts.push_back(context);
        return Next(plcPasswordsSet, std::optional<NewPasswordAnswer>{}, "the PLC password set dialog");
    }
    std::optional<ChangedPasswordAnswer> AskChangePlcPassword(const PasswordContext& context) override {
        passwordContexts.push_back(context);
        return Next(plcPasswordsChanged, std::optional<ChangedPasswordAnswer>{}, "the PLC password change dialog");
    }
    std::optional<ChangedPasswordAnswer> AskProgramPassword(const PasswordContext& context) override {
        passwordContexts.push_back(context);
        return Next(programPasswords, std::optional<ChangedPasswordAnswer>{}, "the program password dialog");
    }
    std::optional<NewPasswordAnswer> AskSetProjectPassword(const PasswordContext& context) override {
        passwordContexts.push_back(context);
        return Next(projectPasswordsSet, std::optional<NewPasswordAnswer>{}, "the project password set dialog");
    }
    std::optional<ChangedPasswordAnswer> AskChangeProjectPassword(const PasswordContext& context) override {
        passwordContexts.push_back(context);
        return Next(projectPasswordsChanged, std::optional<ChangedPasswordAnswer>{},
                    "the project password change dialog");
    }

    // A setup answer works on the dialog's model and says whether it ended
    // with OK; a preview answer is the choice, nothing for Cancel.
    bool AskPrintSetup(CPrintSetupModel& model) override {
        // Counted before the answer is taken, so a setup that nobody scripted is counted too.
        printSetupsShown++;
        const auto answer = Next(printSetups, std::function<bool(CPrintSetupModel&)>{}, "the print setup");
        return answer ? answer(model) : false;
    }
    bool AskPreviewChoice(CPrintPreviewModel& model) override {
        // Copied before the choice is set, so the record shows the model as the dialog received
        // it.
        previewModels.push_back(model);
        const std::optional<int32_t> choice = Next(previewChoices, std::optional<int32_t>{}, "the preview choice");
        // On a cancel the model keeps the choice it came with.
        if (choice) {
            model.SetChoice(*choice);
        }
        return choice.has_value();
    }

    // Covers each answer queue of the class but none of the recorded lists. A new queue has to be
    // added here too, or its leftover answers go unnoticed.
    bool AllAnswered() const {
        return answers.empty() && openPaths.empty() && savePaths.empty() && newProjects.empty() &&
               newPrograms.empty() && programNames.empty() && passwords.empty() && newBlocks.empty() &&
               blockNames.empty() && blockEdits.empty() && printSetups.empty() && previewChoices.empty() &&
               plcPasswordsSet.empty() && plcPasswordsChanged.empty() && programPasswords.empty() &&
               projectPasswordsSet.empty() && projectPasswordsChanged.empty() && modelChoices.empty();
    }

    // Serves AskYesNoCancel and AskOkCancel alike: Yes followed by No answers the first question
    // with Yes and the second with No, whichever kind they are.
    std::deque<PromptAnswer> answers;
    std::deque<std::optional<int32_t>> modelChoices;  // model codes
    std::vector<std::string> initialPaths;  // what each project open dialog proposed
    std::deque<std::optional<std::string>> openPaths;
    std::deque<std::optional<std::string>> savePaths;
    std::deque<std::optional<NewProjectChoice>> newProjects;
    std::deque<std::optional<NewProgramChoice>> newPrograms;
    std::deque<std::optional<std::string>> programNames;
    std::deque<std::optional<std::string>> passwords;
    std::deque<std::optional<DeviceMemoryBlock>> newBlocks;
    std::deque<std::optional<std::string>> blockNames;
    // Each entry gets the block to edit and returns true for OK, false for Cancel.
    std::deque<std::function<bool(DeviceMemoryBlock&)>> blockEdits;
    std::deque<std::function<bool(CPrintSetupModel&)>> printSetups;
    std::deque<std::optional<int32_t>> previewChoices;
    int printSetupsShown = 0;
    std::vector<CPrintPreviewModel> previewModels;
    std::deque<std::optional<NewPasswordAnswer>> plcPasswordsSet;
    std::deque<std::optional<ChangedPasswordAnswer>> plcPasswordsChanged;
    std::deque<std::optional<ChangedPasswordAnswer>> programPasswords;
    std::deque<std::optional<NewPasswordAnswer>> projectPasswordsSet;
    std::deque<std::optional<ChangedPasswordAnswer>> projectPasswordsChanged;

    std::vector<std::string> messages;   // UTF-8
    std::vector<std::string> questions;  // UTF-8
    std::vector<std::string> okCancelQuestions;  // those asked with OK and Cancel
    // Filters of the open and save dialogs together, in UTF-8 and in the order of the calls.
    std::vector<std::string> filters;
    std::vector<std::string> programNamesSeen;
    std::vector<std::string> suffixes;
    std::vector<std::string> fileNamesSeen;
    std::vector<PasswordContext> passwordContexts;

private:
    // T is deduced from both the queue and the cancelled value, so callers have to spell out the
    // full optional or function type; a bare nullopt would not compile. The failure is not fatal:
    // the code under test goes on with the cancelled value and can finish its command.
    template <typename T>
    static T Next(std::deque<T>& queue, T cancelled, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return cancelled;
        }
        // Taken out as a copy, since pop_front destroys the element that front refers to.
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};
