/*
 * Builds the FBD palette branch of the project tree and finds the category a palette code belongs
 * to. One table holds the categories with their items, and the codes come from position alone,
 * both when the branch is inserted and when a code is looked up. Moving or inserting an entry
 * therefore changes the codes of those after it. Texts are written in UTF-8 and given out in Big5
 * from a set converted on first use, whose category list runs parallel to the table.
 */
#include "app/ProjectTree.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace {

// An initializer_list only refers to its elements. This works because kPalette is
// brace-initialised at namespace scope, which keeps the element arrays alive as long as the table;
// an entry filled by assignment at run time would be left pointing at a dead array.
struct PaletteCategory {
    const char* text;
    std::initializer_list<const char*> items;
};

// The categories in order, 6100 first; the items' codes count up from the
// category's code + 1. The element items carry trailing blanks.
const std::array<PaletteCategory, 17> kPalette = {{
    {"基本指令", {"X   ", "Y   ", "M  ", "S   ", "T   ", "C   ", "AND", "OR", "MC", "MCR", "INV", "PLS", "PLF",
                 "SET", "RST", "STL", "RET", "SMCS", "SMCR", "JCS", "JCR", "END", "P   ", "I    "}},
    {"程序流程", {"CJ", "CALL", "SRET", "IRET", "EI", "DI", "FEND", "WDT", "FOR", "NEXT"}},
    {"傳送比較", {"CMP", "ZCP", "MOV", "SMOV", "CML", "BMOV", "FMOV", "XCH", "BCD", "BIN"}},
    {"四則邏輯運算", {"ADD", "SUB", "MUL", "DIV", "INC", "DEC", "WAND", "WOR", "WXOR", "NEG"}},
    {"旋轉移位", {"ROR", "ROL", "RCR", "RCL", "SFTR", "SFTL", "WSFR", "WSFL", "SFWR", "SFRD"}},
    {"數據處理", {"ZRST", "DECO", "ENCO", "SUM", "BON", "MEAN", "ANS", "ANR", "SQR", "FLT"}},
    {"高速計數處理", {"REF", "MTR", "HSCS", "HSCR", "HSZ", "SPD", "PLSY", "PWM", "PLSR"}},
    {"方便指令", {"IST", "SER", "ABSD", "INCD", "TTMR", "STMR", "ALT", "RAMP", "ROTC", "SORT"}},
    {"外圍設備IO指令", {"TKY", "HKY", "DSW", "SEGD", "SEGL", "ARWS", "ASC", "PR"}},
    {"外部設備SER", {"RS", "PRUN", "ASCI", "HEX", "CCD", "VRRD", "VRSC", "MBUS", "PID", "EPSC"}},
    {"浮點指令", {"ECMP", "EZCP", "EMOV", "EBCD", "EBIN", "EADD", "ESUB", "EMUL", "EDIV", "EXP", "LOGE", "LOG10",
                 "ESQR", "ENEG", "INT", "SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "RAD", "DEG"}},
    {"上下字節變換指令", {"SWAP"}},
    {"定位指令", {"PG", "ZRN", "PLSV", "DRVI", "DRVA"}},
    {"時鐘運算", {"TCMP", "TZCP", "TADD", "TSUB", "TRD", "TWR"}},
    {"外圍設備", {"GRY", "GBIN"}},
    {"外圍通信", {"CRC", "DTLK", "RMIO", "TEXT", "DTLK2"}},
    {"觸點比較指令", {"LD=", "LD>", "LD<", "LD<>", "LD<=", "LD>="}},
}};

// Leaves room for 99 items per category; a hundredth would take the next category's code.
constexpr int32_t kCategoryStep = 100;

std::string Big5(const char* utf8) { return platform::Utf8ToBig5(utf8); }

// The Big5 texts, converted once.
struct Big5Texts {
    std::string project = Big5("工程");
    std::string programs = Big5("程式");
    std::string parameters = Big5("參數");
    std::string comments = Big5("註解");
    std::string deviceMemory = Big5("系統元件規劃");
    std::string fbdBlocks = Big5("FBD功能塊");
    std::vector<std::string> categories;

    Big5Texts() {
        for (const PaletteCategory& category : kPalette) {
            categories.push_back(Big5(category.text));
        }
    }
};

// The local static is built on the first call, so the conversion does not run during program start
// and happens once even with several threads.
const Big5Texts& Texts() {
    static const Big5Texts texts;
    return texts;
}

} // namespace

// Accepts the round hundreds from 6100 to 7700: 6200 is a category, 6203 an item in it.
bool IsPaletteCategory(int32_t data) {
    return data >= kTreeFirstCategory && data <= kTreeLastCategory && data % kCategoryStep == 0;
}

bool IsPaletteHeader(int32_t data) { return data == kTreeFbd || data == kTreeFbdBlocks || IsPaletteCategory(data); }

std::string PaletteCategoryText(int32_t paletteCode) {
    const int32_t k = (paletteCode - kTreeFirstCategory) / kCategoryStep;
    // Code 6305 gives k = 2, the third category. The comparison with the first code is needed
    // beside k < 0, because division truncates toward zero and 6050 would also give 0. Code 6100
    // itself gives an empty text, and so does 7800, where k = 17 is past the table.
    if (paletteCode <= kTreeFirstCategory || k < 0 || static_cast<std::size_t>(k) >= kPalette.size()) {
        return {};
    }
    return Texts().categories[static_cast<std::size_t>(k)];
}

std::string ProjectNodeText() { return Texts().project; }
std::string ProgramsNodeText() { return Texts().programs; }
std::string ParametersNodeText() { return Texts().parameters; }
std::string CommentsNodeText() { return Texts().comments; }
std::string DeviceMemoryNodeText() { return Texts().deviceMemory; }
std::string FbdBlocksNodeText() { return Texts().fbdBlocks; }

TreeItem* InsertFbdPalette(CTreeItems& tree, TreeItem* parent) {
    using platform::CodePage;
    TreeItem* fbd = tree.InsertItem("FBD", CodePage::Big5, kTreeFbd, parent);
    TreeItem* blocks = tree.InsertItem(Texts().fbdBlocks, CodePage::Big5, kTreeFbdBlocks, fbd);
    TreeItem* firstCategory = nullptr;
    int32_t code = kTreeFirstCategory;
    for (std::size_t k = 0; k < kPalette.size(); ++k, code += kCategoryStep) {
        TreeItem* category = tree.InsertItem(Texts().categories[k], CodePage::Big5, code, blocks);
        int32_t item = code;
        // The code is raised before use, so the first item gets the category's code + 1: CMP under
        // 6300 is 6301. The item names are plain ASCII, which reads the same in Big5, so they go
        // in without conversion.
        for (const char* text : kPalette[k].items) {
            tree.InsertItem(text, CodePage::Big5, ++item, category);
        }
        if (firstCategory == nullptr) {
            firstCategory = category;
        }
    }
    tree.Expand(fbd);
    tree.Expand(blocks);
    tree.Expand(firstCategory);
    return fbd;
}
