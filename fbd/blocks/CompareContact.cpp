// The operator table of the comparison contacts and the contact box.

#include "fbd/blocks/CompareContact.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/OperationRowParts.h"

#include <algorithm>

namespace {

using namespace box_rows;

// In each pair the plain form stands first and the 32-bit form second. FormWidth returns that
// index and LoadFromStatement picks the load name with it, so this order has to agree with the AND
// and OR pairs in kRows.
constexpr V kEq[] = {{"LD=", 0, 0, 60}, {"DLD=", 1, 0, 61}};
constexpr V kGt[] = {{"LD>", 0, 0, 72}, {"DLD>", 1, 0, 73}};
constexpr V kLt[] = {{"LD<", 0, 0, 84}, {"DLD<", 1, 0, 85}};
constexpr V kNe[] = {{"LD<>", 0, 0, 62}, {"DLD<>", 1, 0, 63}};
constexpr V kLe[] = {{"LD<=", 0, 0, 74}, {"DLD<=", 1, 0, 75}};
constexpr V kGe[] = {{"LD>=", 0, 0, 86}, {"DLD>=", 1, 0, 87}};

// The box row (class, type id, name, forms, loader rule, fixed 32-bit,
// statement order, record integers, palette code, hooks, comment kept,
// pins: the output alone),
// then the AND and OR forms.
constexpr CompareContactRow kRows[] = {
    {{"CFBDLDEQ", 224, "LD=", kEq, R::kFirstWord, false, kS0_1, kD, 7701, nullptr, false, FbdPinProfile::kOutput}, {"AND=", "DAND="},
     {"OR=", "DOR="}},
    {{"CFBDLDGT", 225, "LD>", kGt, R::kFirstWord, false, kS0_1, kD, 7702, nullptr, false, FbdPinProfile::kOutput}, {"AND>", "DAND>"},
     {"OR>", "DOR>"}},
    {{"CFBDLDLT", 226, "LD<", kLt, R::kFirstWord, false, kS0_1, kD, 7703, nullptr, false, FbdPinProfile::kOutput}, {"AND<", "DAND<"},
     {"OR<", "DOR<"}},
    {{"CFBDLDNE", 228, "LD<>", kNe, R::kFirstWord, false, kS0_1, kD, 7704, nullptr, false, FbdPinProfile::kOutput}, {"AND<>", "DAND<>"},
     {"OR<>", "DOR<>"}},
    {{"CFBDLDLE", 229, "LD<=", kLe, R::kFirstWord, false, kS0_1, kD, 7705, nullptr, false, FbdPinProfile::kOutput}, {"AND<=", "DAND<="},
     {"OR<=", "DOR<="}},
    {{"CFBDLDGE", 230, "LD>=", kGe, R::kFirstWord, false, kS0_1, kD, 7706, nullptr, false, FbdPinProfile::kOutput}, {"AND>=", "DAND>="},
     {"OR>=", "DOR>="}},
};

// The width a form names: 0 plain, 1 32-bit; -1 for no form of the row.
int32_t FormWidth(const CompareContactRow& row, std::string_view mnemonic)
{
    // One index walks the load, AND and OR names together, so a row needs two of each. "DAND>"
    // against the LD> row matches andForms[1] and gives 1.
    for (int32_t width = 0; width < 2; ++width) {
        const auto k = static_cast<std::size_t>(width);
        if (mnemonic == row.box.variants[k].name || mnemonic == row.andForms[k] || mnemonic == row.orForms[k]) {
            return width;
        }
    }
    return -1;
}

// Searches the table in order and returns the first match, or null when no row fits. The pointer
// leads into kRows itself, so it stays valid for the whole run and must not be freed.
template <class Match>
const CompareContactRow* FindRow(Match match)
{
    const auto found = std::find_if(std::begin(kRows), std::end(kRows), match);
    return found == std::end(kRows) ? nullptr : &*found;
}

} // namespace

std::span<const CompareContactRow> CompareContactRows() { return kRows; }

const CompareContactRow* FindCompareContactRowByTypeId(int32_t typeId)
{
    return FindRow([&](const CompareContactRow& row) { return row.box.typeId == typeId; });
}

// Names are compared whole, so "LD<" never finds the "LD<=" row. Any of a row's six spellings
// leads to that same row.
const CompareContactRow* FindCompareContactRowByMnemonic(std::string_view mnemonic)
{
    return FindRow([&](const CompareContactRow& row) { return FormWidth(row, mnemonic) >= 0; });
}

CFBDCompareContact::CFBDCompareContact(const CompareContactRow& row) : COperationBox(row.box), m_contact(row)
{
    m_pInput = nullptr;
}

// Rewrites the first word to the load name of the same width, then lets the base class read the
// result. On the LD> row, "DAND> D0 D2" has width 1 and is passed on as "DLD> D0 D2".
void CFBDCompareContact::LoadFromStatement(const std::string& statement)
{
    // A gate's AND or OR form stands for the contact of its load form.
    const int32_t width = FormWidth(m_contact, StatementWord(statement, 1));
    // A word that is no form of this row goes to the base class unchanged.
    if (width < 0) {
        COperationBox::LoadFromStatement(statement);
        return;
    }
    // The rest keeps its leading blank, so the name can be joined to it directly; a statement
    // without a blank leaves the name alone.
    const std::size_t blank = statement.find(' ');
    const std::string rest = blank == std::string::npos ? std::string() : statement.substr(blank);
    COperationBox::LoadFromStatement(std::string(m_contact.box.variants[static_cast<std::size_t>(width)].name) + rest);
}

std::string CFBDCompareContact::FormWithOperands(const std::array<std::string_view, 2>& forms) const
{
    // Built in one piece: a compile writes it for every comparison in a chain.
    const std::string_view form = forms[m_b32Bit != 0 ? 1 : 0];
    // An operand is dereferenced only when its position is in use; otherwise it stays empty,
    // though its blank is still written.
    const std::string_view first = UsesPosition(0) ? std::string_view(*OperandText(0)) : std::string_view();
    const std::string_view second = UsesPosition(1) ? std::string_view(*OperandText(1)) : std::string_view();
    std::string statement;
    // The 2 counts the blanks: "DAND> D0 D2" takes 5 + 2 + 2 + 2 = 11 characters.
    statement.reserve(form.size() + first.size() + second.size() + 2);
    statement.append(form).append(" ").append(first).append(" ").append(second);
    return statement;
}

std::string CFBDCompareContact::GetANDStatement() const { return FormWithOperands(m_contact.andForms); }

std::string CFBDCompareContact::GetORStatement() const { return FormWithOperands(m_contact.orForms); }

bool CFBDCompareContact::Check()
{
    std::string statement;
    // The statement is built only to learn whether it can be, and its text is dropped. This test
    // comes first, so a contact that also lacks an output reports the rejected statement.
    if (!BuildStatement(statement)) {
        return FailCheck(*this, kMsgStatementRejected);
    }
    return !m_outputs.empty() || FailCheck(*this, kMsgNoOutput);
}

bool CFBDCompareContact::PlanIL(CEmitPlan& plan, const EmitCall& call) { return PlanContactIL(plan, call); }

// A contact has no input pin.
DrawPoint CFBDCompareContact::GetInputPinPos() const { return CFBDBlock::GetInputPinPos(); }

void CFBDCompareContact::Draw(CDrawContext& dc)
{
    DrawStandardBox(dc, m_contact.box.Positions(), m_contact.box.HiddenHeight(), false);
}
