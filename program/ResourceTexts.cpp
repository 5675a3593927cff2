/*
 * Looks up texts and menus in a loaded library and hands them out as owned strings. The module
 * pointer is stored first; the shared object is built from it on the first GetInstance and
 * resolves its functions by name once. The text lookups all go through Call, which absorbs a
 * missing function or a null result. Changing the module discards the object, so pointers from an
 * earlier GetInstance must not be kept across SetResourceModule.
 */
#include "program/ResourceTexts.h"

#include "lingvar/Lingvar.h"
#include "platform/SharedLibrary.h"

#include <new>

std::unique_ptr<CResourceTexts> CResourceTexts::s_pInstance;

namespace {
const platform::SharedLibrary* g_pResourceModule = nullptr;
}

// Stores only the pointer and takes no ownership. The new module is set before the old object
// goes, so the next GetInstance can bind only to the new one.
void SetResourceModule(const platform::SharedLibrary* module) {
    g_pResourceModule = module;
    CResourceTexts::DeleteInstance();
}

const platform::SharedLibrary* GetResourceModule() { return g_pResourceModule; }

// Returning early leaves the pointers at their null defaults, which Call and LoadMenu treat as
// having no text or menu.
CResourceTexts::CResourceTexts(const platform::SharedLibrary* module) {
    if (module == nullptr || !module->IsLoaded()) {
        return;
    }
    m_hModule = module->Handle();
    m_pfnFindKindStr = module->Function<TextFunction>("FindKindStr");
    m_pfnFindstrDescription = module->Function<TextFunction>("FindstrDescription");
    m_pfnFindInstructionTip = module->Function<TextFunction>("FindInstructionTip");
    m_pfnFindLadErrorStr = module->Function<TextFunction>("FindLadErrorStr");
    m_pfnFindBooleanErrStr = module->Function<TextFunction>("FindBooleanErrStr");
    m_pfnFindSFCErrStr = module->Function<TextFunction>("FindSFCErrStr");
    m_pfnFindModelTypeStr = module->Function<TextFunction>("FindModelTypeStr");
    m_pfnLoadStringResource = module->Function<TextFunction>("LoadStringResource");
    m_pfnLoadMenuResource = module->Function<MenuFunction>("LoadMenuResource");
}

CResourceTexts::~CResourceTexts() {
    m_pfnFindKindStr = nullptr;
    m_pfnFindInstructionTip = nullptr;
    m_pfnFindstrDescription = nullptr;
    m_pfnFindLadErrorStr = nullptr;
    m_pfnFindBooleanErrStr = nullptr;
    m_pfnFindSFCErrStr = nullptr;
    m_pfnFindModelTypeStr = nullptr;
    m_pfnLoadStringResource = nullptr;
    m_pfnLoadMenuResource = nullptr;
    m_hModule = nullptr;
}

// Allocation does not throw, so the result is null when memory runs out; the next call then tries
// again.
CResourceTexts* CResourceTexts::GetInstance() {
    if (!s_pInstance) {
        s_pInstance.reset(new (std::nothrow) CResourceTexts(g_pResourceModule));
    }
    return s_pInstance.get();
}

void CResourceTexts::DeleteInstance() { s_pInstance.reset(); }

std::string CResourceTexts::Call(TextFunction function, int number) {
    if (function == nullptr) {
        return {};
    }
    // The text is copied at once, so the caller's string does not depend on the library's memory.
    // Null is tested first because std::string cannot be built from it.
    const char* text = function(number);
    return text == nullptr ? std::string() : std::string(text);
}

std::string CResourceTexts::FindKindStr(int group) const { return Call(m_pfnFindKindStr, group); }

std::string CResourceTexts::FindInstructionTip(int code) const { return Call(m_pfnFindInstructionTip, code); }

std::string CResourceTexts::FindstrDescription(int code) const { return Call(m_pfnFindstrDescription, code); }

std::string CResourceTexts::FindLadErrorStr(int number) const { return Call(m_pfnFindLadErrorStr, number); }

std::string CResourceTexts::FindBooleanErrStr(int code) const { return Call(m_pfnFindBooleanErrStr, code); }

std::string CResourceTexts::FindSFCErrStr(int number) const { return Call(m_pfnFindSFCErrStr, number); }

std::string CResourceTexts::FindModelTypeStr(int code) const { return Call(m_pfnFindModelTypeStr, code); }

std::string CResourceTexts::LoadString(int id) const { return Call(m_pfnLoadStringResource, id); }

std::vector<ResourceMenuItem> CResourceTexts::LoadMenu(int id) const {
    std::vector<ResourceMenuItem> items;
    if (m_pfnLoadMenuResource == nullptr) {
        return items;
    }
    // Starting at 0 means a function that leaves the count untouched yields an empty menu.
    int count = 0;
    const LingvarMenuItem* entries = m_pfnLoadMenuResource(id, &count);
    if (entries == nullptr || count <= 0) {
        return items;
    }
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const LingvarMenuItem& entry = entries[i];
        items.push_back({entry.nDepth, entry.nCommand, entry.pszText != nullptr ? entry.pszText : ""});
    }
    return items;
}

// Entries of depth 2 or more are skipped, not flattened into the popup. Depths 0, 1, 2, 1, 0, 1
// give the second and fourth entries: the first 0 opens the popup and the next one ends the loop.
std::vector<ResourceMenuItem> FirstPopupItems(const std::vector<ResourceMenuItem>& menu) {
    std::vector<ResourceMenuItem> items;
    bool inFirst = false;
    for (const ResourceMenuItem& item : menu) {
        if (item.nDepth == 0) {
            if (inFirst) {
                break;
            }
            inFirst = true;
        } else if (inFirst && item.nDepth == 1) {
            items.push_back(item);
        }
    }
    return items;
}
