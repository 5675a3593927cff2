/*
 * Keeps one process-wide receiver pointer and passes messages to it. The pointer is stored without
 * ownership, so it must be reset before the receiver is destroyed.
 */
#include "ladder/LadderMessages.h"

namespace {

ILadderMessages* g_pLadderMessages = nullptr;

}  // namespace

ILadderMessages* GetLadderMessages()
{
    return g_pLadderMessages;
}

void SetLadderMessages(ILadderMessages* messages)
{
    g_pLadderMessages = messages;
}

void ShowLadderMessage(int32_t code)
{
    if (g_pLadderMessages != nullptr)
        g_pLadderMessages->ShowLadderMessage(code);
}

void ShowLadderNotice(const std::string& text)
{
    if (g_pLadderMessages != nullptr)
        g_pLadderMessages->ShowNotice(text);
}
