#pragma once
// The rules of the six password dialogs, one model for all: every password
// of the system (project, program unit, PLC) is exactly 8 hexadecimal
// digits, and a new password is typed twice alike. The dialogs only check
// the form; their openers compare and store. Texts are code-page bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum PasswordMessageId : int32_t {
    kMsgPasswordLength = 62723,
    kMsgPasswordNotHex = 62724,
    kMsgPasswordsDiffer = 62725,
    kMsgWrongPassword = 62727,
    kMsgPasswordAfterWrite = 62777,
    kMsgNewPasswordAfterWrite = 62778,
    kMsgPasswordIsUnsetMarker = 64600,
};

inline constexpr std::size_t kPasswordLength = 8;

// Exactly 8 characters, each 0-9, A-F or a-f.
bool IsWellFormedPassword(std::string_view text);
// The marker that stands for "no password"; never taken as a new one, or a
// PLC or project would be left without protection.
bool IsUnsetPasswordMarker(std::string_view text);
// Why a text cannot become a new password (62723, 62724, or 64600 for the
// marker); 0 when it can. Whoever stores a new password asks this first.
int32_t NewPasswordRefusal(std::string_view text);

// Where the dialog stands: the note on the JQX line is shown only while a
// PLC is connected.
struct PasswordContext {
    bool bConnected = false;
    bool bJQXModel = false;
};

// What OK found: the message to show (0 none) and whether the dialog then
// ends with OK.
struct PasswordCheck {
    int32_t nMessage = 0;
    bool bAccept = true;
    bool operator==(const PasswordCheck&) const = default;
};

class CPasswordDlgModel {
public:
    enum class Kind {
        Enter,          // one password
        Set,            // a new PLC password with its level
        Change,         // old and new PLC password with its level
        Subprogram,     // old and new password of a program unit
        SetProject,     // a new project password with its level and option
        ChangeProject,  // old and new project password with its level and option
    };

    explicit CPasswordDlgModel(Kind kind);
    ~CPasswordDlgModel();
    CPasswordDlgModel(const CPasswordDlgModel&) = delete;
    CPasswordDlgModel& operator=(const CPasswordDlgModel&) = delete;

    Kind GetKind() const { return m_kind; }
    bool HasOld() const;
    bool HasNew() const { return m_kind != Kind::Enter; }
    bool HasLevel() const;
    bool HasOption() const;

    std::string m_strPassword;  // the entered password
    std::string m_strOld;
    std::string m_strNew;
    std::string m_strConfirm;
    int32_t m_nLevel = -1;      // the level choice, first choice 0
    int32_t m_bOption = 1;      // the option box, ticked at first

    // Sets the level choice to the first where the dialog starts without one.
    void OnInitDialog();
    // The checks in their order; the first that fails gives its message and
    // keeps the dialog open.
    PasswordCheck OnOK(const PasswordContext& context) const;
    // Overwrites and empties every text, once its opener has read them.
    void Forget();

private:
    // The new password and its confirmation: the first message, else 0.
    int32_t CheckNewPassword() const;

    Kind m_kind;
};
