/*
 * Works on the names and lines of a PLC program. CSortedNames gathers names, short ones packed
 * into numbers and the rest as strings, and merges them into one sorted list without duplicates.
 * The fold turns arithmetic lines between two NOPs back into a MATH statement: it rebuilds the
 * expression from the last line upwards, expands it again with ExpandMathStatement and replaces
 * the lines only when the expansion matches them. A change to the expansion therefore changes what
 * folds.
 */
#include "program/PlcProgram.h"

#include <iterator>
#include <charconv>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "app/MainFrameState.h"
#include "platform/Numbers.h"
#include "program/MathExpansion.h"
#include "program/TextHelpers.h"

// Binary search, so the list must be sorted already. Gives -1 for a name the list holds, which
// InsertSortedName uses to keep duplicates out. In a list of D1 and D3, D2 gives 1, D3 gives -1
// and D9 gives 2.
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

namespace {

// Packed names in ascending order. Many: a byte at a time from the lowest
// (a stable pass per byte), leaving out the bytes every name shares, as the
// zeros after a short name.
void SortPacked(std::vector<uint64_t>& keys)
{
    if (keys.size() < 64) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::vector<uint64_t> sorted(keys.size());
    for (unsigned shift = 0; shift < 64; shift += 8) {
        // Counts are stored one entry up, so that the running sums below turn starts[b] into the
        // number of keys with a smaller byte, which is the place of the first key with byte b.
        std::array<std::size_t, 257> starts{};
        for (const uint64_t key : keys)
            ++starts[((key >> shift) & 0xFF) + 1];
        // A byte shared by all keys is also the first key's, so only that count needs a look.
        if (starts[((keys.front() >> shift) & 0xFF) + 1] == keys.size())
            continue;  // one byte for all: the pass would keep the order
        for (std::size_t byte = 0; byte < 256; ++byte)
            starts[byte + 1] += starts[byte];
        for (const uint64_t key : keys)
            sorted[starts[(key >> shift) & 0xFF]++] = key;
        keys.swap(sorted);
    }
}

}  // namespace

// Empty names, names over 8 bytes and names with a NUL pack to 0 and go to m_others, where
// duplicates stay until Merge.
void CSortedNames::Add(std::string_view name)
{
    if (const uint64_t key = PackedName(name))
        m_names.Emplace(key).first->added = true;
    else
        m_others.emplace_back(name);
}

void CSortedNames::AddElement(std::string_view name)
{
    // A name checked since the last merge is among the gathered names in
    // its checked form already, or the check refused it.
    const uint64_t key = PackedName(name);
    NameState* const state = key != 0 ? m_names.Emplace(key).first : nullptr;
    if (state != nullptr) {
        if (state->checked)
            return;
        // Set before the check, so that a refused name is remembered as well and not checked again
        // before the next merge.
        state->checked = true;
    }
    std::string checked(name);
    if (!CMainFrameState::ValidateElementOperand(checked))
        return;
    // The check may have rewritten the name, hence the comparison. `state` still holds because no
    // key has gone into the table since Emplace; Add may grow the table, so `state` must not be
    // used after it.
    if (state != nullptr && PackedName(checked) == key)
        state->added = true;  // the name as it stands: no second look-up
    else
        Add(checked);
}

void CSortedNames::Merge()
{
    std::vector<uint64_t> keys;
    keys.reserve(m_names.Count());
    m_names.ForEach([&keys](uint64_t key, NameState state) {
        // A key may be here without `added`, when the check refused its name or changed it.
        if (state.added)
            keys.push_back(key);
    });
    // The checks go with the names: a name met again is checked again.
    m_names.Clear();
    if (keys.empty() && m_others.empty())
        return;
    SortPacked(keys);
    std::sort(m_others.begin(), m_others.end());
    m_others.erase(std::unique(m_others.begin(), m_others.end()), m_others.end());
    // Packed names and the others never meet: one merge puts them in order.
    NameList added;
    added.reserve(keys.size() + m_others.size());
    auto other = m_others.begin();
    std::array<char, sizeof(uint64_t)> bytes;
    for (const uint64_t key : keys) {
        const std::string_view name = UnpackedName(key, bytes);
        // Key order is the names' byte order, the same order std::string compares in, so both runs
        // can be walked side by side.
        for (; other != m_others.end() && *other < name; ++other)
            added.push_back(std::move(*other));
        // Copied, as the view points into `bytes`, which the next key overwrites.
        added.emplace_back(name);
    }
    std::move(other, m_others.end(), std::back_inserter(added));
    if (m_list.empty()) {
        m_list = std::move(added);
    } else {
        NameList merged;
        merged.reserve(m_list.size() + added.size());
        // Both ranges must be sorted. A name in both comes out once, so m_list stays free of
        // duplicates.
        std::set_union(std::make_move_iterator(m_list.begin()), std::make_move_iterator(m_list.end()),
                       std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
                       std::back_inserter(merged));
        m_list = std::move(merged);
    }
    m_others.clear();
}

// X and Y count in octal, the others in decimal: 7 gives X007, 8 gives X010 and 64 gives X100,
// while D with 8 gives D8.
std::string FormatElementName(char letter, uint64_t number)
{
    const bool octal = letter == 'X' || letter == 'Y';
    // X and Y with three digits at least; the digits written in place.
    const std::size_t zeros = !octal ? 0 : number < 8 ? 2 : number < 64 ? 1 : 0;
    // The letter, up to two zeros and the digits; a 64-bit number has at most 22 octal digits, so
    // to_chars has room.
    char name[1 + 2 + 24];
    name[0] = letter;
    std::fill_n(name + 1, zeros, '0');
    const char* const end = std::to_chars(name + 1 + zeros, std::end(name), number, octal ? 8 : 10).ptr;
    return std::string(static_cast<const char*>(name), end);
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

// Reads leading digits of the base; stops at the first other character.
uint64_t ReadLeadingNumber(std::string_view digits, unsigned base)
{
    uint64_t value = 0;
    for (const char c : digits) {
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (c < '0' || digit >= base)
            break;
        value = value * base + digit;
    }
    return value;
}

}  // namespace

// Reads and writes in the letter's own base: X007 gives X010, D9 gives D10. An empty name gives an
// empty one, and text behind the digits is dropped.
std::string CPlcProgram::NextElementName(std::string_view name)
{
    if (name.empty())
        return {};
    const char letter = name[0];
    const unsigned base = letter == 'X' || letter == 'Y' ? 8 : 10;
    return FormatElementName(letter, ReadLeadingNumber(name.substr(1), base) + 1);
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
        // The cap also keeps a long row of digits from overflowing, as ten times 100000 plus 9
        // still fits a 32-bit long.
        number = std::min(number * 10 + (c - '0'), 100000L);  // past every range
    }
    if (text[0] == 'P')
        return number <= 255 && number != 63 ? 1 : 0;
    return number <= 899 ? 1 : 0;
}

namespace {

constexpr std::array<std::string_view, 12> kRealFunctionMnemonics = {
    "DSIN", "DSINP", "DCOS", "DCOSP", "DTAN", "DTANP",
    "DASIN", "DASINP", "DACOS", "DACOSP", "DATAN", "DATANP"};

struct ArithmeticFamily {
    std::array<std::string_view, 6> mnemonics;
    const char* op;
};

constexpr std::array<ArithmeticFamily, 4> kArithmeticFamilies = {{
    {{"ADD", "DADD", "ADDP", "DADDP", "DEADD", "DEADDP"}, "+"},
    {{"SUB", "DSUB", "SUBP", "DSUBP", "DESUB", "DESUBP"}, "-"},
    {{"MUL", "DMUL", "MULP", "DMULP", "DEMUL", "DEMULP"}, "*"},
    {{"DIV", "DDIV", "DIVP", "DDIVP", "DEDIV", "DEDIVP"}, "/"},
}};

// A statement without a blank gives an empty name, so a bare NOP is never taken for arithmetic.
std::string MnemonicOf(const std::string& statement)
{
    const size_t blank = statement.find(' ');
    return blank == std::string::npos ? std::string() : statement.substr(0, blank);
}

// The operands of a statement whose mnemonic stands first: its words but the first.
std::vector<std::string> OperandsOf(const std::string& statement)
{
    std::vector<std::string> words = SplitAtBlanks(statement);
    if (!words.empty())
        words.erase(words.begin());
    return words;
}

std::string JoinFrom(const std::vector<std::string>& tokens, size_t first)
{
    std::string joined;
    for (size_t i = first; i < tokens.size(); ++i)
        joined += (i > first ? " " : "") + tokens[i];
    return joined;
}

bool IsOperandBound(char c)
{
    return std::string_view("()*+-/ ").find(c) != std::string_view::npos;
}

// The first place where `operand` stands as a whole operand of `text`, so
// that D1 is not found inside D10.
size_t FindOperand(const std::string& text, const std::string& operand, size_t from)
{
    for (size_t pos = text.find(operand, from); pos != std::string::npos;
         pos = text.find(operand, pos + 1)) {
        const size_t end = pos + operand.size();
        if ((pos == 0 || IsOperandBound(text[pos - 1])) && (end == text.size() || IsOperandBound(text[end])))
            return pos;
    }
    return std::string::npos;
}

}  // namespace

CPlcProgram::MnemonicFlags CPlcProgram::ClassifyMnemonic(const std::string& mnemonic)
{
    MnemonicFlags flags;
    if (mnemonic.size() < 3)
        return flags;
    // DADD and DDIV are double word, but DIV and DIVP merely begin with a D of their own.
    flags.doubleWord = mnemonic[0] == 'D' && mnemonic.size() > 3 && mnemonic.rfind("DIV", 0) != 0;
    flags.pulse = mnemonic.back() == 'P';
    // An E in second place marks the real forms such as DEADD; DSIN and its kin have none and are
    // looked up.
    flags.real = mnemonic[1] == 'E' ||
                 std::find(kRealFunctionMnemonics.begin(), kRealFunctionMnemonics.end(), mnemonic) !=
                     kRealFunctionMnemonics.end();
    return flags;
}

// ADD D0 D2 D10 gives the expression D0+D2 and the destination D10; DSINP D0 D10 gives SIN(D0) and
// D10. Further words join the destination. Other mnemonics or too few operands give false and
// leave both outputs alone.
bool CPlcProgram::MathLineToExpression(const std::string& statement, std::string& destination,
                                       std::string& expression)
{
    const std::string mnemonic = MnemonicOf(statement);
    if (mnemonic.empty())
        return false;
    const std::vector<std::string> operands = OperandsOf(statement);
    for (const ArithmeticFamily& family : kArithmeticFamilies) {
        if (std::find(family.mnemonics.begin(), family.mnemonics.end(), mnemonic) == family.mnemonics.end())
            continue;
        if (operands.size() < 3)
            return false;
        expression = operands[0] + family.op + operands[1];
        destination = JoinFrom(operands, 2);
        return true;
    }
    if (std::find(kRealFunctionMnemonics.begin(), kRealFunctionMnemonics.end(), mnemonic) ==
            kRealFunctionMnemonics.end() || operands.size() < 2)
        return false;
    std::string function = mnemonic.substr(1);  // DSINP gives SIN
    if (function.back() == 'P')
        function.pop_back();
    expression = function + "(" + operands[0] + ")";
    destination = JoinFrom(operands, 1);
    return true;
}

// `first` and `last` are the two NOP lines. The last line between them holds the destination, and
// each line above it supplies a register the expression already names. ADD D0 D2 D7999 and MUL
// D7999 D4 D10 start as MATH D10= D7999*D4 and end as MATH D10= (D0+D2)*D4.
bool CPlcProgram::LinesToMathStatement(size_t first, size_t last, std::string& statement) const
{
    if (last <= first + 1)
        return false;
    for (size_t i = first + 1; i < last; ++i) {
        // Folding erases the lines between the NOPs, so a line of another kind would be lost.
        if (!m_lines[i].IsInstruction())
            return false;
    }
    const std::string& lastText = m_lines[last - 1].text;
    const std::string mnemonic = MnemonicOf(lastText);
    if (mnemonic.empty())
        return false;
    const MnemonicFlags flags = ClassifyMnemonic(mnemonic);
    std::string destination;
    std::string expression;
    if (!MathLineToExpression(lastText, destination, expression))
        return false;
    std::string name = flags.real ? "EMATH" : "MATH";
    if (flags.doubleWord)
        name = "D" + name;
    if (flags.pulse)
        name += "P";
    statement = name + " " + destination + "= " + expression;
    // The search starts behind the "=", so that the statement's own destination is never replaced.
    // Replacements happen at or after this place, so it stays right.
    const size_t expressionStart = statement.size() - expression.size();

    // `last` is at least first + 2 here, so the start cannot wrap, and a single line skips the
    // loop.
    for (size_t i = last - 2; i > first; --i) {
        const std::string& text = m_lines[i].text;
        if (ClassifyMnemonic(MnemonicOf(text)) != flags || !MathLineToExpression(text, destination, expression))
            return false;
        const size_t at = FindOperand(statement, destination, expressionStart);
        if (at == std::string::npos)
            return false;
        statement.replace(at, destination.size(), "(" + expression + ")");
    }
    return true;
}

// Compares the expansion, both NOPs included, with the lines from `first` to `last`. ADD D0 D2
// D100 and MUL D100 D4 D10 also rebuild to (D0+D2)*D4, but that expands with D7999, so such a
// block stays as it is.
bool CPlcProgram::ExpandsToLines(const std::string& statement, size_t first, size_t last,
                                 int32_t registerTop) const
{
    std::vector<std::string> parts;
    ExpandMathStatement(statement, parts, registerTop);
    if (parts.size() != last - first + 1)
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] != m_lines[first + i].text)
            return false;
    }
    return true;
}

// `open` is the latest NOP that may begin a block, and `steps` the sum from that NOP on, which the
// folded line receives.
void CPlcProgram::FoldMathBlocks(int32_t registerTop)
{
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t open = kNone;
    int32_t steps = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const IlLine& line = m_lines[i];
        if (!line.IsInstruction())
            continue;
        // Added before the NOP test, so that the closing NOP's steps count too.
        if (open != kNone)
            steps = AddSteps(steps, line.steps);
        if (line.text != "NOP")
            continue;
        std::string statement;
        if (open != kNone && LinesToMathStatement(open, i, statement) &&
            ExpandsToLines(statement, open, i, registerTop)) {
            const auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(open);
            // Erases only behind `open`, so `at` stays valid for the folded line.
            m_lines.erase(at + 1, m_lines.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            *at = IlLine{steps, kIlInstruction, statement, 0};
            // The later lines have moved up, so the loop resumes right behind the folded line. The
            // closing NOP is used up and cannot open another block.
            i = open;
            open = kNone;
            steps = 0;
        } else {
            // A NOP that closed nothing may open the next block; its own step starts the sum.
            open = i;
            steps = 1;
        }
    }
}

void CPlcProgram::FoldMathBlocks()
{
    const CMainFrameState* frame = GetMainFrameState();
    // The top must be the one the lines were expanded with, or their registers do not match and
    // nothing with intermediate results folds. Without a frame state the ordinary top applies.
    FoldMathBlocks(frame && frame->m_bJQXModel ? kMathRegisterTopJqx : kMathRegisterTop);
}
