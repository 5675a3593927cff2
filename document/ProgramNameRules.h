#pragma once
// The rules of the two dialogs that name a program: the insert-program
// dialog (title and kind) and the program name dialog of rename and
// import. No two programs of a project carry one name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CQY700Doc;

enum ProgramNameMessageId : int32_t {
    kMsgEnterProgramTitle = 61655,
    kCaptionErrorMessage = 61633,
    kMsgProgramNameExists = 62800,
};

// Names are at most 26 bytes of the project's code page.
inline constexpr std::size_t kMaxProgramNameBytes = 26;

// The names of the document's programs in list order; none without one.
std::vector<std::string> ProgramNames(const CQY700Doc* doc);

class CNewProgramDlgModel {
public:
    std::string m_strTitle;
    int32_t m_nKind = -1;  // 0 SFC, 1 ladder, 2 instruction list, 3 FBD

    void OnInitDialog() { m_nKind = 1; }
    // Strips the title's blanks; 0 when the dialog may close, otherwise the
    // message to show (61655 with caption 61633 for an empty title, 62800
    // for a name the project has).
    int32_t OnOK(const std::vector<std::string>& programNames);
};

class CProgramNameDlgModel {
public:
    std::string m_strName;  // starts empty, taken as typed

    // 0 when the dialog may close, 62800 for a name the project has (the
    // program being renamed included).
    int32_t OnOK(const std::vector<std::string>& programNames);
};
