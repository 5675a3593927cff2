#pragma once
// The texts of Lingvar, the resource library: its seven text functions and
// its string and menu resources, bound once by name from the application's
// resource module and wrapped to give strings. Texts are GBK bytes; a
// number without a text, or a function the module lacks, gives the empty
// string.

#include <memory>
#include <string>
#include <vector>

namespace platform {
class SharedLibrary;
}
struct LingvarMenuItem;

// One entry of a menu resource: depth 0 is a title of the menu bar, depth 1
// an item of the menu above it; command 0 with an empty text is a separator.
struct ResourceMenuItem {
    int nDepth = 0;
    int nCommand = 0;
    std::string strText;
};

// The items of a menu resource's first popup, as a context menu shows
// them: the depth-1 entries after its first title, up to the next title.
std::vector<ResourceMenuItem> FirstPopupItems(const std::vector<ResourceMenuItem>& menu);

class CResourceTexts {
public:
    // Binds the functions of module; a null or unloaded module binds none.
    explicit CResourceTexts(const platform::SharedLibrary* module);
    virtual ~CResourceTexts();
    CResourceTexts(const CResourceTexts&) = delete;
    CResourceTexts& operator=(const CResourceTexts&) = delete;

    // The process-wide object, bound to the resource module on first use.
    static CResourceTexts* GetInstance();
    static void DeleteInstance();

    std::string FindKindStr(int group) const;
    std::string FindInstructionTip(int code) const;
    std::string FindstrDescription(int code) const;
    std::string FindLadErrorStr(int number) const;
    std::string FindBooleanErrStr(int code) const;
    std::string FindSFCErrStr(int number) const;
    std::string FindModelTypeStr(int code) const;

    std::string LoadString(int id) const;
    std::vector<ResourceMenuItem> LoadMenu(int id) const;

private:
    using TextFunction = const char* (*)(int);
    using MenuFunction = const LingvarMenuItem* (*)(int, int*);

    static std::string Call(TextFunction function, int number);

    TextFunction m_pfnFindKindStr = nullptr;
    TextFunction m_pfnFindInstructionTip = nullptr;
    TextFunction m_pfnFindstrDescription = nullptr;
    TextFunction m_pfnFindLadErrorStr = nullptr;
    TextFunction m_pfnFindBooleanErrStr = nullptr;
    TextFunction m_pfnFindSFCErrStr = nullptr;
    TextFunction m_pfnFindModelTypeStr = nullptr;
    TextFunction m_pfnLoadStringResource = nullptr;
    MenuFunction m_pfnLoadMenuResource = nullptr;
    void* m_hModule = nullptr;

    static std::unique_ptr<CResourceTexts> s_pInstance;
};

// The module every text is taken from: Lingvar once start-up has loaded it,
// null before and after. Setting it drops the bound object, so the next
// GetInstance binds to the new module.
void SetResourceModule(const platform::SharedLibrary* module);
const platform::SharedLibrary* GetResourceModule();
