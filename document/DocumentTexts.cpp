/*
 * Fetches numbered texts and model names from the shared resource-text object and gives an empty
 * string when there is none.
 */
#include "document/DocumentTexts.h"

#include "program/ResourceTexts.h"

std::string LoadDocumentString(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts ? texts->LoadString(id) : std::string();
}

std::string FormatDocumentString(int32_t id, const std::string& value)
{
    const std::string format = LoadDocumentString(id);
    std::string text;
    std::size_t from = 0;
    // The search resumes behind each mark in the format, so a value that itself contains %s is not
    // expanded again.
    for (std::size_t at = format.find("%s"); at != std::string::npos; at = format.find("%s", from)) {
        text.append(format, from, at - from).append(value);
        from = at + 2;
    }
    return text.append(format, from);
}

std::string FindModelName(int32_t code)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts ? texts->FindModelTypeStr(code) : std::string();
}
