#pragma once
// Answers the shell's questions from a script and records what it was
// asked; a question the script did not expect fails the test and is
// cancelled.

#include "app/UserPrompts.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

class ScriptedPrompts : public IUserPrompts {
public:
    void ShowMessage(const std::string& text, const std::string& /*caption*/) override {
        messages.push_back(platform::GbkToUtf8(text));
    }
    PromptAnswer AskYesNoCancel(const std::string& text, const std::string& /*caption*/) override {
        questions.push_back(platform::GbkToUtf8(text));
        return Next(answers, PromptAnswer::Cancel, "a Yes/No/Cancel question");
    }
    std::optional<std::string> AskOpenPath(const std::string& filter, const std::string&) override {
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
        programNamesSeen = names;
        return Next(newPrograms, std::optional<NewProgramChoice>{}, "the new-program dialog");
    }
    std::optional<std::string> AskProgramName(const std::vector<std::string>& names) override {
        programNamesSeen = names;
        return Next(programNames, std::optional<std::string>{}, "the program name dialog");
    }
    std::optional<std::string> AskPassword() override {
        return Next(passwords, std::optional<std::string>{}, "the password dialog");
    }

    bool AllAnswered() const {
        return answers.empty() && openPaths.empty() && savePaths.empty() && newProjects.empty() &&
               newPrograms.empty() && programNames.empty() && passwords.empty();
    }

    std::deque<PromptAnswer> answers;
    std::deque<std::optional<std::string>> openPaths;
    std::deque<std::optional<std::string>> savePaths;
    std::deque<std::optional<NewProjectChoice>> newProjects;
    std::deque<std::optional<NewProgramChoice>> newPrograms;
    std::deque<std::optional<std::string>> programNames;
    std::deque<std::optional<std::string>> passwords;

    std::vector<std::string> messages;   // UTF-8
    std::vector<std::string> questions;  // UTF-8
    std::vector<std::string> filters;
    std::vector<std::string> programNamesSeen;

private:
    template <typename T>
    static T Next(std::deque<T>& queue, T cancelled, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return cancelled;
        }
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};
