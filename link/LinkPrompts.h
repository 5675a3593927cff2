#pragma once
// The link's dialogs as the commands ask them: the window layer answers with
// real dialogs, tests from a script. Nothing means Cancel. Passwords are 8
// hexadecimal digits; levels are the dialogs' choice 0 to 2.

#include <cstdint>
#include <optional>
#include <string>

struct PlcPasswordChoice {
    std::string strPassword;
    int32_t nLevel = 0;
};

struct PlcPasswordChange {
    std::string strOldPassword;
    std::string strNewPassword;
    int32_t nLevel = 0;
};

class ILinkPrompts {
public:
    virtual ~ILinkPrompts() = default;

    // The PLC's password, to unlock it.
    virtual std::optional<std::string> AskEnterPassword() = 0;
    // A new password and its level, typed twice.
    virtual std::optional<PlcPasswordChoice> AskSetPassword() = 0;
    // The old password, a new one and its level.
    virtual std::optional<PlcPasswordChange> AskChangePassword() = 0;
};
