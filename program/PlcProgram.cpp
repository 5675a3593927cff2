#include "program/PlcProgram.h"

#include <algorithm>
#include <cstdio>

int32_t FindSortedInsertIndex(const NameList& list, const std::string& name)
{
    // std::string compares as unsigned bytes, the order the lists keep.
    const auto it = std::lower_bound(list.begin(), list.end(), name);
    if (it != list.end() && *it == name)
        return -1;
    return static_cast<int32_t>(it - list.begin());
}

void InsertSortedName(NameList& list, const std::string& name)
{
    const int32_t index = FindSortedInsertIndex(list, name);
    if (index >= 0)
        list.insert(list.begin() + index, name);
}

void CPlcProgram::GetUsedElements(NameList&, NameList&) const {}

int32_t CPlcProgram::Compile()
{
    return 1;
}

int32_t CPlcProgram::AppendLine(int32_t kind, int32_t steps, const std::string& text)
{
    m_lines.push_back(IlLine{steps, kind, text, 0});
    return 1;
}

namespace {

bool IsOctalCounted(char letter)
{
    return letter == 'X' || letter == 'Y';
}

// Reads leading digits of the base; stops at the first other character.
unsigned long ReadLeadingNumber(const std::string& digits, unsigned base)
{
    unsigned long value = 0;
    for (const char c : digits) {
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (c < '0' || digit >= base)
            break;
        value = value * base + digit;
    }
    return value;
}

}  // namespace

std::string CPlcProgram::NextElementName(const std::string& name)
{
    if (name.empty())
        return name;
    const char letter = name[0];
    const bool octal = IsOctalCounted(letter);
    const unsigned long next = ReadLeadingNumber(name.substr(1), octal ? 8 : 10) + 1;
    char number[32];
    std::snprintf(number, sizeof number, octal ? "%.3lo" : "%lu", next);
    return std::string(1, letter) + number;
}

int32_t CPlcProgram::IsPointerLabel(const std::string& text)
{
    if (text.empty() || (text[0] != 'P' && text[0] != 'I'))
        return 0;
    long number = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        number = std::min(number * 10 + (c - '0'), 100000L);  // past every range
    }
    if (text[0] == 'P')
        return number <= 255 && number != 63 ? 1 : 0;
    return number <= 899 ? 1 : 0;
}
