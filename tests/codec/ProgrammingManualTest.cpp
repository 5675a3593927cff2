// The programming manual the build writes beside the program, read back
// and held against the tables it comes from: a row for every instruction
// of the set, the JQX marks on exactly the instructions that line lacks,
// and an instruction's operands as the help shows them.

#include "codec/RestrictedSet.h"
#include "program/InstructionTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

std::string Unescape(std::string text)
{
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, entity.size(), c);
    }
    return text;
}

struct ManualRow {
    std::string jqx;
    std::string html;
};

// The manual's instruction rows by mnemonic; a second row of a mnemonic
// is kept under a marked key, so that it shows as a difference.
std::map<std::string, ManualRow> ManualRows()
{
    std::ifstream in(std::filesystem::path(VANTOR_BIN_DIR) / "help" / "ProgrammingManual.html", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    std::map<std::string, ManualRow> rows;
    const std::regex row("<tr data-mnemonic=\"([^\"]*)\" data-jqx=\"([a-z]*)\"[^>]*>(.*?)</tr>");
    for (std::sregex_iterator it(html.begin(), html.end(), row), end; it != end; ++it) {
        std::string key = Unescape((*it)[1].str());
        while (rows.count(key) != 0)
            key += " (again)";
        rows[key] = {(*it)[2].str(), (*it)[3].str()};
    }
    return rows;
}

TEST(ProgrammingManual, ListsEveryInstructionOnceWithTheJqxLinesGaps)
{
    const std::map<std::string, ManualRow> rows = ManualRows();
    std::map<std::string, std::string> expected;
    for (const InstrSetEntry& entry : InstrSetTable())
        expected[std::string(entry.mnemonic)] = korrib::IsRestrictedMnemonic(entry.mnemonic) >= 0 ? "missing" : "present";
    std::map<std::string, std::string> shown;
    for (const auto& [mnemonic, row] : rows) {
        shown[mnemonic] = row.jqx;
        // Each with the steps of a statement the codec takes.
        EXPECT_EQ(row.html.find("<td>—<div class=\"sample\">"), std::string::npos) << mnemonic;
    }
    EXPECT_EQ(shown, expected);
}

TEST(ProgrammingManual, ARowShowsFunctionOperandsStepsAndPaletteGroup)
{
    const std::map<std::string, ManualRow> rows = ManualRows();
    struct Case {
        const char* mnemonic;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        // function number, both operands with width and letters, 5 steps, the group
        {"MOV", {"<td>12</td>", "数据位：16　可用元件：X,Y,M,S,D,V,Z,K,H,T,C", "可用元件：Y,M,S,D,V,Z,T,C",
                 "<td>5<div", "傳送比較"}},
        {"DMOVP", {"数据位：32", "<td>9<div"}},
        {"LD>=", {"LD&gt;= D0 D0", "觸點比較指令"}},
        {"END", {"<td>—</td>", "<td>1<div"}},
        {"TEXTP", {"<b>无</b>"}},
    };
    for (const Case& c : cases) {
        const auto found = rows.find(c.mnemonic);
        ASSERT_NE(found, rows.end()) << c.mnemonic;
        for (const std::string& part : c.parts)
            EXPECT_NE(found->second.html.find(part), std::string::npos) << c.mnemonic << ": " << part;
    }
}

} // namespace
