/*
 * Collects one record per row of the instruction-set table and renders the records as a single
 * HTML page. Collecting joins operands, texts and palette group to each row, turns the operands'
 * element letters into sample statements, and asks the boolean parser which sample it accepts and
 * in how many steps. A second pass puts the settled samples to the parser again with the JQX flag
 * raised, so it has to come after the first. Rendering needs only the finished records and the
 * kind names. GBK and Big5 texts become UTF-8 while collecting, the kind names while rendering.
 */
#include "app/ProgrammingManual.h"

#include "app/ProjectTree.h"
#include "codec/Korrib.h"
#include "fbd/blocks/FBDBlock.h"
#include "il/InstrHelp.h"
#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/InstructionTables.h"
#include "program/ResourceTexts.h"

#include <algorithm>
#include <charconv>

namespace {

// Bounds the table of contents, the sections and the catch-all test at the end of the page. All
// three must use the same bound, or an entry could appear twice or not at all.
constexpr int32_t kKindCount = 19;

// Korrib's answer for a first token it does not take, the restricted ones included.
constexpr int32_t kNotAnInstruction = -1;

// Splits a comma list and drops empty pieces: "X,,Y" gives X and Y, an empty list gives nothing.
// Blanks are not trimmed.
std::vector<std::string> Letters(std::string_view list)
{
    std::vector<std::string> letters;
    for (std::size_t at = 0; at < list.size();) {
        // After the last comma find gives npos; capping it at the size lets the last piece end
        // there. In "X,Y" the second piece runs from 2 to 3, then at becomes 4 and the loop ends.
        const std::size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) {
            letters.emplace_back(list.substr(at, comma - at));
        }
        at = comma + 1;
    }
    return letters;
}

// Makes one concrete operand of an element letter: X and Y get three digits (X000), constants a
// value (K1, E1.0), and the rest the number 0 (D0).
std::string ElementOf(const std::string& letter)
{
    if (letter == "X" || letter == "Y") {
        return letter + "000";
    }
    if (letter == "K" || letter == "H") {
        return letter + "1";
    }
    if (letter == "E") {
        return "E1.0";
    }
    return letter + "0";
}

// The operands a sample may take, the most typical first: a data register
// for a word, the first element letter otherwise.
std::vector<std::string> SampleOperands(const OperandInfo& row)
{
    if (row.kind == kOperandText) {
        return {"AB"};
    }
    std::vector<std::string> candidates;
    const std::vector<std::string> letters = Letters(row.letters);
    // Relies on the order of the operand kinds: kOperandWord and whatever is numbered above it
    // count as words.
    const bool word = row.kind >= kOperandWord;
    // D and K go first because FindSample takes the front candidate as the typical one. The loop
    // below adds them again, which only repeats an attempt. A word row with "K,X,D" yields D0, K1,
    // K1, K2, K10, X000, K4X000, D0.
    for (const char* preferred : {"D", "K"}) {
        if (word && std::find(letters.begin(), letters.end(), preferred) != letters.end()) {
            candidates.push_back(ElementOf(preferred));
        }
    }
    for (const std::string& letter : letters) {
        candidates.push_back(ElementOf(letter));
        // A word of bits, and constants that some instructions want larger.
        if (word && (letter == "X" || letter == "Y" || letter == "M" || letter == "S")) {
            candidates.push_back("K4" + ElementOf(letter));
        } else if (word && letter == "K") {
            candidates.insert(candidates.end(), {"K2", "K10"});
        }
    }
    return candidates;
}

std::string Statement(std::string_view mnemonic, const std::vector<std::string>& operands)
{
    std::string text(mnemonic);
    for (const std::string& operand : operands) {
        text += " " + operand;
    }
    return text;
}

// The steps of the first sample the statement services take: every operand
// at its most typical form, then each operand in turn through its others.
void FindSample(const InstrSetEntry& row, const std::vector<std::vector<std::string>>& candidates,
                ManualInstruction& out)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    std::vector<std::string> chosen;
    for (const std::vector<std::string>& options : candidates) {
        // An operand without candidates still gets an empty entry, so index k means the same
        // operand in chosen and in candidates.
        chosen.push_back(options.empty() ? std::string() : options.front());
    }
    // Set before the parser is asked, so the entry keeps a readable sample, with steps left at 0,
    // when there is no parser or no form is accepted.
    out.sample = Statement(row.mnemonic, chosen);
    if (parser == nullptr) {
        return;
    }
    // A positive step count is the test of acceptance. Sample and steps are overwritten together,
    // so the count belongs to the statement shown beside it.
    const auto tryStatement = [&](const std::vector<std::string>& operands) {
        const std::string text = Statement(row.mnemonic, operands);
        const int32_t steps = parser->GetStepCount(text);
        if (steps > 0) {
            out.sample = text;
            out.steps = steps;
        }
        return steps > 0;
    };
    if (tryStatement(chosen)) {
        return;
    }
    // Varies one operand while the others stay at their first form, so the attempts grow with the
    // sum of the candidate counts and not with their product.
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        for (const std::string& option : candidates[k]) {
            std::vector<std::string> operands = chosen;
            operands[k] = option;
            if (tryStatement(operands)) {
                return;
            }
        }
    }
    // Operands that only go together in their other forms (K4X000 K4Y000).
    for (std::size_t form = 1;; ++form) {
        // Moves all operands along by the same index. Lists of 2 and 3 forms are tried as (1, 1)
        // and (1, 2), the shorter one staying at its last form; at form 3 no list has anything
        // new, more stays false and the search ends.
        bool more = false;
        std::vector<std::string> operands;
        for (const std::vector<std::string>& options : candidates) {
            more = more || form < options.size();
            operands.push_back(options.empty() ? std::string() : options[std::min(form, options.size() - 1)]);
        }
        if (!more || tryStatement(operands)) {
            return;
        }
    }
}

// Reads "f12" as 12. A label without the f, without digits, with trailing characters or too large
// for 32 bits gives -1.
int32_t FunctionNumber(std::string_view label)
{
    int32_t number = -1;
    if (label.size() < 2 || label[0] != 'f') {
        return -1;
    }
    // from_chars stops at the first character that is no digit without reporting an error, so the
    // comparison with the label's end is what rejects "f12a".
    const auto [end, error] = std::from_chars(label.data() + 1, label.data() + label.size(), number);
    return error == std::errc() && end == label.data() + label.size() ? number : -1;
}

std::string Gbk(const std::string& text) { return platform::GbkToUtf8(text); }

} // namespace

std::vector<ManualInstruction> CollectManualInstructions()
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    std::vector<ManualInstruction> manual;
    for (const InstrSetEntry& row : InstrSetTable()) {
        ManualInstruction entry;
        entry.mnemonic = std::string(row.mnemonic);
        entry.function = FunctionNumber(row.label);
        entry.kind = row.group;
        if (texts != nullptr) {
            entry.tip = Gbk(texts->FindInstructionTip(row.code));
            entry.description = Gbk(texts->FindstrDescription(row.code));
        }
        std::vector<std::vector<std::string>> candidates;
        for (const OperandInfo& operand : OperandTable()) {
            // candidates grows by one for each row taken, so its size is the number of operands so
            // far; rows of the same code past operandCount are left out.
            if (operand.code != row.code || static_cast<int32_t>(candidates.size()) >= row.operandCount) {
                continue;
            }
            entry.operands.push_back({operand.operandNumber, platform::Big5ToUtf8(operand.description),
                                      OperandDataWidth(operand.kind), std::string(operand.letters)});
            candidates.push_back(SampleOperands(operand));
        }
        // Runs before the JQX flag is raised below, since the second pass needs a sample that was
        // chosen without the restriction.
        FindSample(row, candidates, entry);
        entry.paletteGroup = platform::Big5ToUtf8(PaletteCategoryText(PaletteCodeOfMnemonic(row.mnemonic)));
        manual.push_back(std::move(entry));
    }
    // The JQX line's set: what Korrib then refuses as no instruction.
    if (parser != nullptr && parser->IsLoaded()) {
        // The flag lives outside this function and changes the parser's answers, so it is raised
        // once for the whole pass and set to 0 after it. A return added in between would leave the
        // restriction on.
        ChangeJQXFlag(1);
        for (ManualInstruction& entry : manual) {
            // Only this one answer marks an entry; a sample refused with 0 is not marked. Without
            // a loaded parser the pass is skipped and the field stays false.
            entry.missingOnJqx = parser->GetStepCount(entry.sample) == kNotAnInstruction;
        }
        ChangeJQXFlag(0);
    }
    return manual;
}

std::string EscapeHtml(const std::string& text)
{
    // Each input character is handled once, so the added ampersands are not escaped again: "a<b"
    // becomes "a&lt;b". The single quote passes through, so attribute values have to stand in
    // double quotes, as in Row.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

namespace {

// Gives finished markup with the table texts already escaped; Row must insert it as it is, or the
// tags would show as text.
std::string OperandCell(const ManualInstruction& entry)
{
    if (entry.operands.empty()) {
        return "无";
    }
    std::string cell;
    for (const ManualOperand& operand : entry.operands) {
        cell += "<div class=\"operand\">操作数" + std::to_string(operand.number) + "：" +
                EscapeHtml(operand.description) + "<br>数据位：" + EscapeHtml(operand.width.empty() ? "—" : operand.width) +
                "　可用元件：" + EscapeHtml(operand.elements) + "</div>";
    }
    return cell;
}

std::string Row(const ManualInstruction& entry)
{
    const std::string mnemonic = EscapeHtml(entry.mnemonic);
    std::string row = "<tr data-mnemonic=\"" + mnemonic + "\" data-jqx=\"" +
                      (entry.missingOnJqx ? "missing" : "present") + "\"" +
                      (entry.missingOnJqx ? " class=\"nojqx\"" : "") + ">";
    row += "<td class=\"mnemonic\">" + mnemonic + "</td>";
    // Function number 0 is a real one, hence the test for >= 0; only negative values show the
    // dash.
    row += "<td>" + (entry.function >= 0 ? std::to_string(entry.function) : std::string("—")) + "</td>";
    row += "<td>" + EscapeHtml(entry.description.empty() ? entry.tip : entry.description) + "</td>";
    row += "<td>" + OperandCell(entry) + "</td>";
    // With 0 steps the cell shows a dash but still prints the sample, which is then the typical
    // form no parser call accepted.
    row += "<td>" + (entry.steps > 0 ? std::to_string(entry.steps) : std::string("—")) + "<div class=\"sample\">" +
           EscapeHtml(entry.sample) + "</div></td>";
    row += "<td>" + (entry.paletteGroup.empty() ? std::string("—") : EscapeHtml(entry.paletteGroup)) + "</td>";
    row += "<td>" + std::string(entry.missingOnJqx ? "<b>无</b>" : "有") + "</td>";
    return row + "</tr>\n";
}

} // namespace

std::string ProgrammingManualHtml(const std::vector<ManualInstruction>& instructions)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Vantor 编程手册</title>\n<link rel=\"stylesheet\" href=\"manual.css\">\n</head>\n<body>\n"
        "<p class=\"nav\"><a href=\"index.html\">用户手册</a></p>\n"
        "<h1>编程手册：ZB05 系列指令</h1>\n"
        "<p>本手册列出指令集的全部指令：助记符、功能号、说明、各操作数的数据位与可用元件（与指令帮助所示相同）、"
        "示例语句的程序步数、FBD 功能块所在的组，以及 JQX 系列是否具有该指令。"
        "JQX 系列为精简指令集：标为“无”的指令在 JQX 机型上不能使用，写入时被拒绝。</p>\n"
        "<p>步数是右侧示例语句所占的程序步；操作数换成变址或 32 位常数时步数可能不同，以编译结果为准。</p>\n";
    html += "<ul class=\"toc\">\n";
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        const std::string name = texts != nullptr ? Gbk(texts->FindKindStr(kind)) : std::to_string(kind);
        html += "<li><a href=\"#kind" + std::to_string(kind) + "\">" + EscapeHtml(name) + "</a></li>\n";
    }
    html += "</ul>\n";
    // Scanning the whole list once per kind keeps the entries of a section in their given order
    // without sorting. A kind without entries still gets its heading, so the link in the contents
    // has a target.
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        const std::string name = texts != nullptr ? Gbk(texts->FindKindStr(kind)) : std::to_string(kind);
        html += "<h2 id=\"kind" + std::to_string(kind) + "\">" + EscapeHtml(name) + "</h2>\n";
        html += "<table>\n<tr><th>助记符</th><th>功能号</th><th>说明</th><th>操作数</th><th>步数（示例）</th>"
                "<th>FBD 功能块组</th><th>JQX</th></tr>\n";
        for (const ManualInstruction& entry : instructions) {
            if (entry.kind == kind) {
                html += Row(entry);
            }
        }
        html += "</table>\n";
    }
    // A kind outside the help's kinds still gets its rows.
    std::string others;
    for (const ManualInstruction& entry : instructions) {
        if (entry.kind < 0 || entry.kind >= kKindCount) {
            others += Row(entry);
        }
    }
    if (!others.empty()) {
        html += "<h2>其他</h2>\n<table>\n" + others + "</table>\n";
    }
    return html + "</body>\n</html>\n";
}
