#include "ladder/IlToLadderConverter.h"

#include <array>
#include <string_view>

namespace {

std::string_view MnemonicOf(const std::string& text)
{
    const std::string_view view(text);
    return view.substr(0, view.find(' '));
}

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

bool IsLoad(std::string_view mnemonic)
{
    return StartsWith(mnemonic, "LD");
}

// Contacts and the branch instructions that combine or keep them.
bool IsContact(std::string_view mnemonic)
{
    constexpr std::array<std::string_view, 8> kBranch = {"ANB", "ORB", "MPS", "MRD", "MPP", "INV", "MEP", "MEF"};
    for (const std::string_view branch : kBranch) {
        if (mnemonic == branch)
            return true;
    }
    return IsLoad(mnemonic) || StartsWith(mnemonic, "AND") || StartsWith(mnemonic, "OR");
}

}  // namespace

int32_t CIlToLadderConverter::ParseInstructionList()
{
    m_networks.clear();
    bool afterContact = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (!m_lines[i].IsInstruction())
            continue;
        const std::string_view mnemonic = MnemonicOf(m_lines[i].text);
        const auto line = static_cast<int32_t>(i);
        if (m_networks.empty() || (IsLoad(mnemonic) && !afterContact))
            m_networks.push_back(IlNetwork{line, line});
        m_networks.back().lastLine = line;
        afterContact = IsContact(mnemonic);
    }
    return 1;
}

void CIlToLadderConverter::Reset()
{
    m_networks.clear();
    m_lines.clear();
}
