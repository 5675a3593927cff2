#include "document/DocumentTexts.h"

#include "program/ResourceTexts.h"

std::string LoadDocumentString(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts ? texts->LoadString(id) : std::string();
}

std::string FindModelName(int32_t code)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts ? texts->FindModelTypeStr(code) : std::string();
}
