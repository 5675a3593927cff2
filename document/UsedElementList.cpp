/*
 * Fills and edits a list with one row per element of a single type, and carries the comments
 * between its cells and the document's comment store. Open has to run before OnInitDialog, which
 * fills the rows from the store and from the two name lists Open gathered. m_nType names the type
 * on show and decides which table a save writes to, so a switch saves first and changes it
 * afterwards. X and Y numbers have two forms: the row follows the octal value, while the store
 * keeps the written digits as a decimal number.
 */
#include "document/UsedElementList.h"

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/CommentStore.h"
#include "program/TextClipboard.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

namespace {

constexpr ElementRun kNoRun{0, -1};

// Each entry gives letter, store type id, octal flag, then the runs for the JQX line and for the
// other models. The ids skip 8, so Z has id 9 at index 8: an id must not be used as an index, nor
// the other way round.
constexpr std::array<UsedElementType, kUsedElementTypeCount> kTypes{{
    {'X', 0, true, {{{0, 255}, kNoRun}}, {{{0, 255}, kNoRun}}},
    {'Y', 1, true, {{{0, 255}, kNoRun}}, {{{0, 255}, kNoRun}}},
    {'M', 2, false, {{{0, 1535}, {8000, 8511}}}, {{{0, 7679}, {8000, 8511}}}},
    {'S', 3, false, {{{0, 1023}, kNoRun}}, {{{0, 4095}, kNoRun}}},
    {'T', 4, false, {{{0, 39}, {196, 255}}}, {{{0, 511}, kNoRun}}},
    {'C', 5, false, {{{0, 99}, {220, 255}}}, {{{0, 255}, kNoRun}}},
    {'D', 6, false, {{{0, 511}, {8000, 8511}}}, {{{0, 8511}, kNoRun}}},
    {'P', 7, false, {{{0, 255}, kNoRun}}, {{{0, 255}, kNoRun}}},
    {'Z', 9, false, {{{0, 15}, kNoRun}}, {{{0, 15}, kNoRun}}},
    {'V', 10, false, {{{0, 15}, kNoRun}}, {{{0, 15}, kNoRun}}},
}};

const UsedElementType* TypeOfLetter(char letter) {
    // The cast is needed because toupper is undefined for a negative char, which a code-page byte
    // above 127 may be.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const auto it = std::ranges::find(kTypes, upper, &UsedElementType::cLetter);
    return it != kTypes.end() ? &*it : nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal digits as written, read as octal digits (17 is 15); -1 when
// one of them is 8 or 9.
int64_t OctalOfDecimalDigits(int64_t number) {
    // For 17 the digits come from the right: 7 * 1, then 1 * 8, which makes 15. The do loop also
    // runs once for 0 and gives 0.
    int64_t value = 0;
    int64_t weight = 1;
    do {
        const int64_t digit = number % 10;
        if (digit > 7) {
            return -1;
        }
        value += digit * weight;
        weight *= 8;
        number /= 10;
    } while (number > 0);
    return value;
}

// The row name of an element value: X and Y with three octal digits.
std::string RowName(const UsedElementType& type, int32_t value) {
    return type.bOctal ? platform::Format("%c%.3o", type.cLetter, static_cast<unsigned>(value))
                       : platform::Format("%c%d", type.cLetter, value);
}

// The row of a value inside the runs, -1 outside them.
int32_t RowInRuns(const std::array<ElementRun, 2>& runs, int64_t value) {
    // Counts the rows of the runs already passed. T on the JQX line has 0-39 and 196-255, so 196
    // lands in row 40, and 100 in none.
    int32_t before = 0;
    for (const ElementRun& run : runs) {
        if (value >= run.nFirst && value <= run.nLast) {
            return before + static_cast<int32_t>(value - run.nFirst);
        }
        before += run.Count();
    }
    return -1;
}

} // namespace

const std::array<UsedElementType, kUsedElementTypeCount>& UsedElementTypes() { return kTypes; }

CUsedElementListModel::CUsedElementListModel(CMainFrameState& frame) : m_frame(frame) {
    m_list.SetColumnCount(kColumnCount);
    m_list.m_nEditLimit = kCommentBytes;
}

void CUsedElementListModel::Open(CQY700Doc& doc) {
    // A locked project lists no comments and no uses, and takes no edits.
    m_pComments = nullptr;
    m_namedElements.clear();
    m_coveredElements.clear();
    if (m_frame.IsProjectLocked()) {
        return;
    }
    // The store has to exist before its pointer is fetched; with m_pComments null the list would
    // take no edits and save nothing.
    doc.EnsureCommentStore();
    m_pComments = doc.GetCommentStore();
    doc.CollectUsedElements(m_namedElements, m_coveredElements,
                            [this](const CPlcProgram& unit) { return !m_frame.IsProgramLocked(&unit); });
}

void CUsedElementListModel::OnInitDialog() {
    m_nEditRow = -1;
    m_nType = kTypes[0].nTypeId;
    FillList(m_nType);
}

const UsedElementType& CUsedElementListModel::TypeOf(int32_t typeId) const {
    const auto it = std::ranges::find(kTypes, typeId, &UsedElementType::nTypeId);
    return it != kTypes.end() ? *it : kTypes[0];
}

const std::array<ElementRun, 2>& CUsedElementListModel::RunsOf(const UsedElementType& type) const {
    return m_frame.m_bJQXModel != 0 ? type.jqx : type.other;
}

int32_t CUsedElementListModel::ComboIndex() const {
    return static_cast<int32_t>(&TypeOf(m_nType) - kTypes.data());
}

int32_t CUsedElementListModel::RowOfNumber(int32_t typeId, int32_t number) const {
    const UsedElementType& type = TypeOf(typeId);
    // A negative number must stop here: -10 read as octal digits would end after its last digit,
    // 0, and pass for element 0.
    if (number < 0) {
        return -1;
    }
    const int64_t value = type.bOctal ? OctalOfDecimalDigits(number) : number;
    return value < 0 ? -1 : RowInRuns(RunsOf(type), value);
}

int32_t CUsedElementListModel::StoredNumberOfRow(const std::string& name) {
    // Skips the letter and reads the rest as decimal. RowOfNumber is the way back: the 17 stored
    // for X017 returns to row 15.
    return platform::LeadingInt(std::string_view(name).substr(std::min<std::size_t>(1, name.size())));
}

// The lower run goes in before the upper one, the order RowInRuns counts in. Comments and marks
// are placed by row index and would land on other elements if the two orders differed.
void CUsedElementListModel::FillList(int32_t typeId) {
    const UsedElementType& type = TypeOf(typeId);
    const std::array<ElementRun, 2>& runs = RunsOf(type);
    m_list.SetRedraw(false);
    m_list.DeleteAllRows();
    m_list.Reserve(static_cast<std::size_t>(runs[0].Count() + runs[1].Count()));
    for (const ElementRun& run : runs) {
        for (int32_t value = run.nFirst; value <= run.nLast; ++value) {
            m_list.InsertRow(m_list.GetRowCount(), RowName(type, value), kColumnName);
        }
    }
    if (m_pComments != nullptr) {
        if (const CCommentTable* table = m_pComments->FindTable(type.nTypeId)) {
            for (const CommentEntry& entry : table->m_entries) {
                m_list.SetText(RowOfNumber(type.nTypeId, entry.m_nNumber), kColumnComment, entry.m_strText);
            }
        }
    }
    MarkUses(type, m_namedElements, kColumnNamed, "*");
    MarkUses(type, m_coveredElements, kColumnCovered, "#");
    m_list.SetRedraw(true);
}

void CUsedElementListModel::MarkUses(const UsedElementType& type, const NameList& names, int32_t column,
                                     const std::string& mark) {
    for (const std::string& name : names) {
        if (name.size() < 2 || name[0] != type.cLetter) {
            continue;
        }
        const std::string_view digits = std::string_view(name).substr(1);
        int32_t row = -1;
        // X and Y digits in the name lists are octal and go straight to RowInRuns: X017 parses to
        // 15. RowOfNumber would expect the store's form, the written digits as a decimal number.
        if (type.bOctal) {
            // The lists hold X and Y with exactly three octal digits.
            if (const auto value = platform::ParseInteger(digits, 8); value && digits.size() == 3) {
                row = RowInRuns(RunsOf(type), *value);
            }
        } else if (const auto number = platform::ParseInteger(digits); number && *number <= INT32_MAX) {
            row = RowOfNumber(type.nTypeId, static_cast<int32_t>(*number));
        }
        m_list.SetText(row, column, mark);
    }
}

// Writes every row of the type on show: a blank comment removes the stored one, any other text
// replaces it. It must run while m_nType still matches the rows, or the comments would go to
// another type's table.
void CUsedElementListModel::SaveComments() {
    if (m_pComments == nullptr) {
        return;
    }
    m_frame.SetModified();
    CCommentTable* table = m_pComments->FindTable(m_nType);
    if (table == nullptr) {
        table = m_pComments->AddTable(m_nType);
    }
    for (int32_t row = 0; row < m_list.GetRowCount(); ++row) {
        const int32_t number = StoredNumberOfRow(m_list.GetText(row, kColumnName));
        const std::string text(TrimWhiteSpace(m_list.GetText(row, kColumnComment)));
        if (text.empty()) {
            table->RemoveComment(number);
        } else {
            table->SetComment(number, text);
        }
    }
}

void CUsedElementListModel::OnTypeChange(int32_t comboIndex) {
    SaveComments();
    m_nType = kTypes[static_cast<std::size_t>(std::clamp(comboIndex, 0, static_cast<int32_t>(kUsedElementTypeCount) - 1))].nTypeId;
    FillList(m_nType);
}

int32_t CUsedElementListModel::GotoRow(const UsedElementType& type, int64_t number) const {
    const std::array<ElementRun, 2>& runs = RunsOf(type);
    const int32_t rows = runs[0].Count() + runs[1].Count();
    int64_t value = number;
    if (type.bOctal) {
        value = OctalOfDecimalDigits(number);
        if (value < 0) {
            return -1;
        }
    }
    int32_t row = RowInRuns(runs, value);
    if (row < 0) {
        // Between the two runs: the last row of the lower one; past the
        // last: as far as the list scrolls.
        row = runs[1].Count() > 0 && value < runs[1].nFirst ? runs[0].Count() - 1 : rows - 1;
    }
    return row;
}

// Saves before anything else, since switching the type refills the rows and would drop edited
// comments. A lone letter switches the type and names no row, a letter with digits does both, and
// a longer text without a digit in second place changes nothing. Text after the digits is ignored.
// X18 switches to X and then reports no such element, as 8 is no octal digit.
ElementGoto CUsedElementListModel::OnGotoElement(const std::string& text) {
    SaveComments();
    if (text.empty()) {
        return {kMsgNoSuchElement, -1};
    }
    const UsedElementType* type = TypeOfLetter(text[0]);
    if (text.size() < 2 || !IsDigit(text[1])) {
        if (text.size() >= 2) {
            return {};
        }
        if (type == nullptr) {
            return {kMsgNoSuchElement, -1};
        }
        m_nType = type->nTypeId;
        FillList(m_nType);
        return {};
    }
    // The digits are read whole: a number past 32 bits names no element.
    const std::string_view rest = std::string_view(text).substr(1);
    const std::string_view digits = rest.substr(0, std::min(rest.find_first_not_of("0123456789"), rest.size()));
    const auto number = platform::ParseInteger(digits);
    if (type == nullptr || !number || *number > std::numeric_limits<int32_t>::max()) {
        return {kMsgNoSuchElement, -1};
    }
    m_nType = type->nTypeId;
    FillList(m_nType);
    const int32_t row = GotoRow(*type, *number);
    if (row < 0) {
        return {kMsgNoSuchElement, -1};
    }
    return {0, row};
}

bool CUsedElementListModel::OnPress(int32_t row, int32_t column) {
    // A press drops the old paste anchor first, so one outside the comment column leaves none.
    m_nEditRow = -1;
    // Without the store (a locked project) nothing is edited.
    if (m_pComments == nullptr || column != kColumnComment || !m_list.CanEditCell(row, column)) {
        return false;
    }
    m_nEditRow = row;
    return true;
}

void CUsedElementListModel::OnCellCleared(int32_t row) {
    if (m_pComments == nullptr || row < 0 || row >= m_list.GetRowCount()) {
        return;
    }
    m_pComments->RemoveComment(m_list.GetText(row, kColumnName));
    // The store changed: the project no longer equals its file.
    m_frame.SetModified();
}

void CUsedElementListModel::InsertClipboardComments(ITextClipboard& clipboard) {
    if (m_nEditRow < 0) {
        return;
    }
    std::string text = clipboard.ReadText();
    // The clipboard's text ends at its first NUL byte.
    text.resize(std::min(text.find('\0'), text.size()));
    std::string_view rest = text;
    // With the anchor at row 3, the text "a", CR LF, "b", CR LF sets rows 3 and 4 and leaves row 5
    // alone; lines past the last row are dropped. Only cells change here, and the store follows at
    // the next save.
    for (int32_t row = m_nEditRow; row < m_list.GetRowCount(); ++row) {
        const std::size_t end = rest.find("\r\n");
        m_list.SetText(row, kColumnComment, platform::CutToByteLimit(rest.substr(0, end), kCommentBytes));
        // A text ending with CR LF ends there: the next row keeps its comment.
        if (end == std::string_view::npos || end + 2 == rest.size()) {
            break;
        }
        rest.remove_prefix(end + 2);
    }
}
