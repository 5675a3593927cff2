/*
 * Answers number-to-text lookups from tables known at compile time. Static checks first refuse
 * tables in which a number or an instruction code would match twice. The first call of an export
 * builds one static Library, which converts the UTF-8 table texts to GBK and files them by number;
 * later calls only search it. The returned pointers lead straight into its strings, so nothing in
 * it may change once it is built. A failure while building becomes null, since no exception may
 * cross the C interface.
 */
#include "lingvar/Lingvar.h"

#include "lingvar/TextTable.h"

#include <cerrno>
#include <cstddef>
#include <iconv.h>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using lingvar::InstructionText;
using lingvar::MenuRow;
using lingvar::NumberedText;

// Compares each pair of rows once. TextIndex keeps the first of two equal numbers, so without this
// check the second text would vanish silently.
template <std::size_t N>
constexpr bool HasUniqueNumbers(const NumberedText (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (rows[i].number == rows[j].number) {
                return false;
            }
        }
    }
    return true;
}

template <std::size_t N>
constexpr bool HasDisjointCodeRanges(const InstructionText (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        // A reversed range would add no code in Library's loop, so its texts could never be found.
        if (rows[i].lastCode < rows[i].firstCode) {
            return false;
        }
        for (std::size_t j = i + 1; j < N; ++j) {
            // Both ends belong to a range, so two ranges overlap when each starts no later than
            // the other ends: 10 to 12 and 12 to 15 share code 12, while 10 to 12 and 13 to 15
            // pass.
            if (rows[i].firstCode <= rows[j].lastCode && rows[j].firstCode <= rows[i].lastCode) {
                return false;
            }
        }
    }
    return true;
}

static_assert(HasUniqueNumbers(lingvar::kStringResources), "a string resource number stands twice");
static_assert(HasUniqueNumbers(lingvar::kKindCaptions), "a group caption stands twice");
static_assert(HasUniqueNumbers(lingvar::kLadderMessages), "a ladder message stands twice");
static_assert(HasUniqueNumbers(lingvar::kCheckerMessages), "a check error text stands twice");
static_assert(HasUniqueNumbers(lingvar::kSfcMessages), "an SFC error text stands twice");
static_assert(HasUniqueNumbers(lingvar::kModelNames), "a model code stands twice");
static_assert(HasDisjointCodeRanges(lingvar::kInstructionTexts), "an instruction code has two texts");

// UTF-8 of the table to GBK. Every table text is Simplified Chinese or ASCII,
// so nothing should be lost; a character GBK lacks would become '?'.
class GbkConverter {
public:
    GbkConverter() : m_cd(iconv_open("GBK", "UTF-8")) {}
    ~GbkConverter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(m_cd);
        }
    }
    GbkConverter(const GbkConverter&) = delete;
    GbkConverter& operator=(const GbkConverter&) = delete;

    std::string Convert(std::string_view utf8) const {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            return std::string(utf8);
        }
        std::string out;
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            // iconv moves in and inLeft past what it has converted. When the buffer is full it
            // stops with E2BIG, and the next round goes on from there with an empty buffer.
            const std::size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            // Any other error leaves in at the character that failed, so one '?' stands for it and
            // the loop resumes behind it.
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out.push_back('?');
                SkipCharacter(in, inLeft);
            }
        }
        // Resets the conversion state, as the same descriptor serves the next text.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return out;
    }

private:
    // Steps over one byte and the UTF-8 continuation bytes (10xxxxxx) behind it, so the three
    // bytes E4 B8 AD cost one '?', not three. The first step is unconditional, which keeps
    // Convert's loop moving; left must be above zero on entry.
    static void SkipCharacter(char*& in, std::size_t& left) {
        do {
            ++in;
            --left;
        } while (left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }

    iconv_t m_cd;
};

class TextIndex {
public:
    TextIndex() = default;

    template <std::size_t N>
    TextIndex(const GbkConverter& gbk, const NumberedText (&rows)[N]) {
        for (const NumberedText& row : rows) {
            m_texts.emplace(row.number, gbk.Convert(row.text));
        }
    }

    void Add(int number, std::string text) { m_texts.emplace(number, std::move(text)); }

    const char* Find(int number) const {
        const auto it = m_texts.find(number);
        return it == m_texts.end() ? nullptr : it->second.c_str();
    }

private:
    std::unordered_map<int, std::string> m_texts;
};

class MenuIndex {
public:
    explicit MenuIndex(const GbkConverter& gbk) {
        // A reallocation would move the strings and leave the pointers in earlier items dangling,
        // so there must be room for every row before the first push_back.
        m_texts.reserve(std::size(lingvar::kMenus));
        for (const MenuRow& row : lingvar::kMenus) {
            m_texts.push_back(gbk.Convert(row.text));
            m_menus[row.menu].push_back({row.depth, row.command, m_texts.back().c_str()});
        }
    }

    // Each list in m_menus holds at least one item, so a menu that is found never gives null. The
    // caller may pass a null count.
    const LingvarMenuItem* Find(int id, int* count) const {
        const auto it = m_menus.find(id);
        if (it == m_menus.end()) {
            if (count != nullptr) {
                *count = 0;
            }
            return nullptr;
        }
        if (count != nullptr) {
            *count = static_cast<int>(it->second.size());
        }
        return it->second.data();
    }

private:
    std::vector<std::string> m_texts; // reserved up front: the items point into it
    std::map<int, std::vector<LingvarMenuItem>> m_menus;
};

// All texts, converted once at first use.
struct Library {
    Library()
        : gbk(),
          strings(gbk, lingvar::kStringResources),
          kinds(gbk, lingvar::kKindCaptions),
          ladder(gbk, lingvar::kLadderMessages),
          checker(gbk, lingvar::kCheckerMessages),
          sfc(gbk, lingvar::kSfcMessages),
          models(gbk, lingvar::kModelNames),
          menus(gbk) {
        for (const InstructionText& row : lingvar::kInstructionTexts) {
            const std::string tip = gbk.Convert(row.tip);
            const std::string description = gbk.Convert(row.description);
            // Files the texts under each code of the inclusive range, so a lookup needs only the
            // exact code: a row for 10 to 12 adds 10, 11 and 12.
            for (int code = row.firstCode; code <= row.lastCode; ++code) {
                tips.Add(code, tip);
                descriptions.Add(code, description);
            }
        }
    }

    // Must stay the first member: members are built in order of declaration, and the indexes below
    // convert their texts with it.
    GbkConverter gbk;
    TextIndex strings;
    TextIndex kinds;
    TextIndex ladder;
    TextIndex checker;
    TextIndex sfc;
    TextIndex models;
    TextIndex tips;
    TextIndex descriptions;
    MenuIndex menus;
};

// The static is built once, even if several threads arrive together. If its constructor throws,
// this call gives null and the next one tries again.
const Library* TheLibrary() noexcept {
    try {
        static const Library library;
        return &library;
    } catch (...) {
        return nullptr;
    }
}

template <typename Lookup>
const char* FindText(Lookup lookup) noexcept {
    const Library* library = TheLibrary();
    return library == nullptr ? nullptr : lookup(*library);
}

} // namespace

extern "C" {

const char* FindKindStr(int group) {
    return FindText([group](const Library& l) { return l.kinds.Find(group); });
}

const char* FindInstructionTip(int code) {
    return FindText([code](const Library& l) { return l.tips.Find(code); });
}

const char* FindstrDescription(int code) {
    return FindText([code](const Library& l) { return l.descriptions.Find(code); });
}

const char* FindLadErrorStr(int number) {
    return FindText([number](const Library& l) { return l.ladder.Find(number); });
}

const char* FindBooleanErrStr(int code) {
    return FindText([code](const Library& l) { return l.checker.Find(code); });
}

const char* FindSFCErrStr(int number) {
    return FindText([number](const Library& l) { return l.sfc.Find(number); });
}

const char* FindModelTypeStr(int code) {
    return FindText([code](const Library& l) { return l.models.Find(code); });
}

const char* LoadStringResource(int id) {
    return FindText([id](const Library& l) { return l.strings.Find(id); });
}

// Asks TheLibrary itself, because a failure must also set the count to 0, which FindText cannot
// do.
const LingvarMenuItem* LoadMenuResource(int id, int* count) {
    const Library* library = TheLibrary();
    if (library == nullptr) {
        if (count != nullptr) {
            *count = 0;
        }
        return nullptr;
    }
    return library->menus.Find(id, count);
}

} // extern "C"
