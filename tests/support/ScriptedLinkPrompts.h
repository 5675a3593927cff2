#pragma once
// Answers the link's dialogs from a script and records what was asked; a
// dialog the script did not expect fails the test and is cancelled.

#include "link/LinkPrompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

class ScriptedLinkPrompts : public ILinkPrompts {
public:
    std::optional<std::string> AskEnterPassword() override {
        asked.push_back("enter password");
        return Next(enterPasswords, "the enter-password dialog");
    }
    std::optional<PlcPasswordChoice> AskSetPassword() override {
        asked.push_back("set password");
        return Next(setPasswords, "the set-password dialog");
    }
    std::optional<PlcPasswordChange> AskChangePassword() override {
        asked.push_back("change password");
        return Next(changePasswords, "the change-password dialog");
    }

    bool AllAnswered() const { return enterPasswords.empty() && setPasswords.empty() && changePasswords.empty(); }

    std::deque<std::optional<std::string>> enterPasswords;
    std::deque<std::optional<PlcPasswordChoice>> setPasswords;
    std::deque<std::optional<PlcPasswordChange>> changePasswords;
    std::vector<std::string> asked;

protected:
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& queue, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return std::nullopt;
        }
        std::optional<T> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};
