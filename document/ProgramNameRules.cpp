/*
 * Checks the name typed for a program against the names the document already has. ProgramNames
 * gathers those names, and each OnOK cuts its text to the byte limit, writes it back into the
 * model and then looks for an exact match, letter case included.
 */
#include "document/ProgramNameRules.h"

#include "document/QY700Doc.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string Stripped(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

bool IsTaken(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

} // namespace

std::vector<std::string> ProgramNames(const CQY700Doc* doc) {
    std::vector<std::string> names;
    if (doc != nullptr) {
        for (const ProgramEntry& entry : doc->m_programs) {
            names.push_back(entry.strName);
        }
    }
    return names;
}

int32_t CNewProgramDlgModel::OnOK(const std::vector<std::string>& programNames) {
    // The strip comes after the cut, so leading blanks use up part of the 26 bytes, and a blank
    // left at the cut end goes too.
    m_strTitle = Stripped(platform::CutToByteLimit(m_strTitle, kMaxProgramNameBytes));
    if (m_strTitle.empty()) {
        return kMsgEnterProgramTitle;
    }
    return IsTaken(programNames, m_strTitle) ? kMsgProgramNameExists : 0;
}

int32_t CProgramNameDlgModel::OnOK(const std::vector<std::string>& programNames) {
    m_strName = platform::CutToByteLimit(m_strName, kMaxProgramNameBytes);
    return IsTaken(programNames, m_strName) ? kMsgProgramNameExists : 0;
}
