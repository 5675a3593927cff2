/*
 * Lets several windows share the project's list of table pages and fills the shown rows with
 * values. A window claims a page by writing its mark into the page's flag, edits a copy, and
 * writes the copy back on OK or on a page switch, provided the flag still holds its mark. While it
 * runs, a timer tick goes through the copy's rows, reads each from the simulator or the link and
 * formats the result. The row dialog at the end offers the elements, widths and formats such a row
 * can have.
 */
#include "monitor/ValueTableDlgModel.h"

#include "app/MainFrameState.h"
#include "link/ModbusMaster.h"
#include "monitor/ElementRead.h"
#include "monitor/ElementRanges.h"
#include "monitor/MonitorUnlock.h"
#include "monitor/PlcStatusPane.h"
#include "monitor/PollMap.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"
#include "simulator/ElementAccess.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>

namespace {

// Where a row's value comes from, by its letter and width.
enum class RowSource { None, Coil, Register };

// For T and C the width decides: T5 with width 0 is read as a coil, with width 1 or 2 as a
// register. The other letters ignore the width here.
RowSource SourceOf(char letter, int32_t width)
{
    switch (letter) {
    case 'X':
    case 'Y':
    case 'M':
    case 'S': return RowSource::Coil;
    case 'T':
    case 'C': return width == kValueWidth16 || width == kValueWidth32 ? RowSource::Register : RowSource::Coil;
    case 'D':
    case 'V':
    case 'Z': return RowSource::Register;
    default: return RowSource::None;
    }
}

// Each window's mark in the in-use flag of the page it shows.
int32_t NextWindowMark()
{
    static std::atomic<int32_t> last{0};
    int32_t mark = last.fetch_add(1) + 1;
    // Zero stands for a free page, so it cannot be a mark. The atomic addition wraps to a negative
    // number after 2147483647, and the numbering then starts again at 1.
    if (mark <= 0) {
        last = 1;
        mark = 1;
    }
    return mark;
}

} // namespace

// --- The frame's pages ------------------------------------------------------------

std::size_t CMainFrameState::TakeValueTablePage(int32_t owner)
{
    for (std::size_t index = 0; index < m_valueTables.size(); ++index) {
        if (m_valueTables[index].bInUse == 0) {
            m_valueTables[index].bInUse = owner;
            return index;
        }
    }
    // The new slot is born with the owner's mark, so it is never free in between.
    m_valueTables.push_back(ValueTableSlot{owner, {}});
    return m_valueTables.size() - 1;
}

void CMainFrameState::StoreValueTablePage(std::size_t index, const CValueTablePage& page)
{
    // Copies the rows alone, so the slot's in-use flag stays as it is; at() throws for an index
    // beyond the pages.
    m_valueTables.at(index).page.m_rows = page.m_rows;
}

// --- The window -------------------------------------------------------------------

CValueTableDlgModel::CValueTableDlgModel(CMainFrameState& frame)
    : m_frame(frame), m_nOwner(NextWindowMark()), m_nPage(frame.TakeValueTablePage(m_nOwner)),
      m_page(frame.m_valueTables[m_nPage].page)
{
}

// The frame's list can become shorter than the index a window remembers, so the index is tested
// before the flag is looked at.
bool CValueTableDlgModel::HasPage(std::size_t index) const { return index < m_frame.m_valueTables.size(); }

bool CValueTableDlgModel::OwnsPage(std::size_t index) const
{
    return HasPage(index) && m_frame.m_valueTables[index].bInUse == m_nOwner;
}

std::vector<std::string> CValueTableDlgModel::PageNumbers() const
{
    std::vector<std::string> numbers;
    for (std::size_t index = 0; index < m_frame.m_valueTables.size(); ++index) {
        numbers.push_back(std::to_string(index));
    }
    return numbers;
}

std::string CValueTableDlgModel::WidthText(int32_t width)
{
    switch (width) {
    case kValueWidthBit: return "1";
    case kValueWidth16: return "16";
    case kValueWidth32: return "32";
    default: return {};
    }
}

std::vector<CValueTableDlgModel::ListRow> CValueTableDlgModel::ListRows() const
{
    std::vector<ListRow> rows;
    rows.reserve(m_page.m_rows.size() + 1);
    for (const ValueTableRow& row : m_page.m_rows) {
        rows.push_back({row.element, WidthText(row.width), row.value});
    }
    rows.emplace_back();
    return rows;
}

std::string CValueTableDlgModel::PageText(int32_t id, std::size_t page) const
{
    // Without a text table the result is the bare number. It is still not empty, which matters
    // because callers take an empty text to mean that nothing was refused.
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    std::string text = texts != nullptr ? texts->LoadString(id) : std::string();
    // The text's one number: put in place, never used as a format.
    const std::string number = std::to_string(page);
    if (const auto at = text.find("%d"); at != std::string::npos) {
        text.replace(at, 2, number);
    } else {
        text += number;
    }
    return text;
}

std::string CValueTableDlgModel::OnSelChangePage(std::size_t index)
{
    const bool owned = OwnsPage(m_nPage);
    // The window's own page is stored and freed before the new one is tested. Choosing the page
    // already shown therefore passes the in-use test below and simply loads it again.
    if (owned) {
        m_frame.StoreValueTablePage(m_nPage, m_page);
        m_frame.m_valueTables[m_nPage].bInUse = 0;
    }
    m_frame.SetModified();
    if (!HasPage(index) || m_frame.m_valueTables[index].bInUse != 0) {
        // A refusal takes the freed page back, if it was this window's; m_nPage and the working
        // copy have not changed. An index beyond the pages also ends here, with an empty text.
        if (owned) {
            m_frame.m_valueTables[m_nPage].bInUse = m_nOwner;
        }
        return HasPage(index) ? PageText(kMsgPageShownElsewhere, index) : std::string();
    }
    // A copy, not a reference: later edits reach the project only through StoreValueTablePage.
    m_page = m_frame.m_valueTables[index].page;
    m_frame.m_valueTables[index].bInUse = m_nOwner;
    m_nPage = index;
    return {};
}

// The page is added with a zero flag, so it is free for any window, and this window stays on the
// page it shows.
void CValueTableDlgModel::OnAddPage() { m_frame.m_valueTables.push_back(ValueTableSlot{}); }

std::string CValueTableDlgModel::OnDeletePage()
{
    std::vector<ValueTableSlot>& pages = m_frame.m_valueTables;
    if (pages.empty()) {
        return {};
    }
    // Removing only from the end keeps the page numbers held by other windows valid. Any mark
    // blocks the removal, this window's own included; with four pages the text names page 3.
    if (pages.back().bInUse != 0) {
        return PageText(kMsgPageShownCannotDelete, pages.size() - 1);
    }
    pages.pop_back();
    return {};
}

bool CValueTableDlgModel::IsPageRow(int32_t listRow) const
{
    // With three page rows, list rows 0 to 2 pass and row 3, the empty one, does not. The sign is
    // tested first because a negative number would become a huge index in the cast.
    return listRow >= 0 && static_cast<std::size_t>(listRow) < m_page.m_rows.size();
}

void CValueTableDlgModel::AddRow(const ValueTableRow& row) { m_page.AddRow(row.element, row.width, row.format); }

bool CValueTableDlgModel::DeleteRow(int32_t listRow)
{
    // Only the negative case is caught here; RemoveRow itself answers 0 for an index past the end,
    // such as the trailing empty row.
    return listRow >= 0 && m_page.RemoveRow(static_cast<std::size_t>(listRow)) != 0;
}

void CValueTableDlgModel::SetRow(int32_t listRow, const ValueTableRow& row)
{
    // The page's SetRow throws beyond its rows, so this test turns an edit of the trailing row
    // into no change.
    if (IsPageRow(listRow)) {
        m_page.SetRow(static_cast<std::size_t>(listRow), row.element, row.width, row.format);
    }
}

bool CValueTableDlgModel::OnStart()
{
    // While the simulator runs, the password check is not called at all.
    if (!m_frame.IsSimulating() && CheckMonitorPassword(m_frame) == 0) {
        return false;
    }
    m_bRunning = true;
    return true;
}

// Also called by RefreshValues in the middle of a pass, which is why values already read in that
// pass disappear too. The rows themselves stay.
void CValueTableDlgModel::OnStop()
{
    m_bRunning = false;
    m_page.ClearValues();
}

bool CValueTableDlgModel::CheckSetPassword() { return CheckElementSetPassword(m_frame) != 0; }

// T and C have both a contact and a value, so their element goes to both fields. Otherwise one
// field is written and the other keeps what the caller put there; an empty element or an unlisted
// letter goes to the word field.
void CValueTableDlgModel::ElementForSetDialog(const std::string& element, std::string& bitElement,
                                              std::string& wordElement)
{
    const char letter = element.empty() ? '\0' : element[0];
    if (letter == 'C' || letter == 'T') {
        bitElement = element;
        wordElement = element;
    } else if (letter == 'M' || letter == 'S' || letter == 'X' || letter == 'Y') {
        bitElement = element;
    } else {
        wordElement = element;
    }
}

bool CValueTableDlgModel::OnTimer() { return m_bRunning && !m_bPaused && RefreshValues(); }

// The same bits read differently by format: 0xFFFF at 16 bits gives "FFFF", "65535" or, signed,
// "-1", because the value passes through int16_t; at 32 bits signed it gives "65535". For floating
// point the bits are reinterpreted, not converted: 0x3F800000 gives "1.00000e+00".
bool CValueTableDlgModel::FormatValue(uint32_t value, int32_t width, int32_t format, std::string& text)
{
    switch (format) {
    case kValueHex: text = platform::Format("%X", value); return true;
    case kValueUnsigned: text = platform::Format("%u", value); return true;
    case kValueSigned:
        text = platform::Format("%d", width == kValueWidth16 ? static_cast<int32_t>(static_cast<int16_t>(value))
                                                             : static_cast<int32_t>(value));
        return true;
    case kValueFloat: text = platform::Format("%.5e", static_cast<double>(std::bit_cast<float>(value))); return true;
    default: return false;
    }
}

bool CValueTableDlgModel::RefreshValues()
{
    // Asked once for the whole pass, so every row uses the same source. The request object below
    // exists only when this is false, and only those branches dereference it.
    const bool simulating = m_frame.IsSimulating();
    const bool jqx = m_frame.m_bJQXModel.load() != 0;
    // The link as it is at this tick; a connection replaced since the last
    // one is never touched.
    std::optional<CModbusMaster> modbus;
    if (!simulating) {
        modbus.emplace(&m_frame);
    }
    for (ValueTableRow& row : m_page.m_rows) {
        // Trimming and upper case apply to this local copy; the row keeps the element as it was
        // entered.
        const std::string element = platform::ToUpperAscii(TrimWhiteSpace(row.element));
        const RowSource source = SourceOf(element.empty() ? '\0' : element[0], row.width);
        // A row without a known letter is passed over with its value untouched, unlike an unmapped
        // element below, whose value is emptied.
        if (source == RowSource::None) {
            continue;
        }
        int32_t address = 0;
        // The model line is asked before the address. The address itself is not used further: the
        // lookup only proves that the element has one, and the reads below take the element's
        // name.
        const bool mapped = IsElementOfModelLine(element, jqx) &&
                            (source == RowSource::Coil ? GetCoilAddress(element, address)
                                                       : GetRegisterAddress(element, address));
        if (!mapped) {
            row.value.clear();
            continue;
        }
        if (source == RowSource::Coil) {
            int32_t bit = 0;
            if (simulating) {
                if (m_frame.ReadOperandValue(element, &bit, kAccessBit) == 0) {
                    row.value.clear();
                    continue;
                }
            } else {
                const std::optional<uint32_t> read = ReadElementValue(*modbus, m_frame.m_nStation, element, 0);
                if (!read) {
                    // OnStop empties the values of the rows being looped over but neither adds nor
                    // removes any, and the loop is left at once.
                    OnStop();
                    return false;
                }
                bit = static_cast<int32_t>(*read);
            }
            row.value = std::to_string(bit);
            continue;
        }
        const bool wide = row.width == kValueWidth32;
        uint32_t value = 0;
        if (simulating) {
            int32_t read = 0;
            if (m_frame.ReadOperandValue(element, &read, wide ? kAccess32 : kAccess16) == 0) {
                row.value.clear();
                continue;
            }
            // For 16 bits the upper half is cut off, so a read of -1 becomes 0xFFFF and shows as
            // "FFFF" in hex, not as "FFFFFFFF".
            value = wide ? static_cast<uint32_t>(read) : static_cast<uint16_t>(read);
        } else {
            const std::optional<uint32_t> read = ReadElementValue(*modbus, m_frame.m_nStation, element, wide ? 2 : 1);
            if (!read) {
                // No made-up value: the row shows none.
                row.value.clear();
                continue;
            }
            value = *read;
        }
        // A format outside the four known ones leaves the row's previous text standing.
        FormatValue(value, row.width, row.format, row.value);
    }
    return true;
}

// The flag is cleared only while it holds this window's mark, so another window's claim on the
// same page number survives.
void CValueTableDlgModel::ReleasePage()
{
    if (OwnsPage(m_nPage)) {
        m_frame.m_valueTables[m_nPage].bInUse = 0;
    }
    m_bRunning = false;
}

void CValueTableDlgModel::OnOK()
{
    // Storing has to come before ReleasePage, since afterwards the window no longer owns the page
    // and the test would fail.
    if (OwnsPage(m_nPage)) {
        m_frame.StoreValueTablePage(m_nPage, m_page);
    }
    m_frame.SetModified();
    ReleasePage();
}

// Drops the edits made since the last store; those already written back by a page switch remain in
// the project.
void CValueTableDlgModel::OnCancel() { ReleasePage(); }

void CValueTableDlgModel::OnDestroy() { m_bRunning = false; }

// --- The row dialog -----------------------------------------------------------------

namespace {

// Both ends belong to the range.
struct KindRange {
    int32_t first;
    int32_t last;
};

// The numbers of a kind's list on each model line.
std::vector<KindRange> KindRanges(int32_t kind, bool jqx)
{
    using Kind = CValueTableRowDlgModel::Kind;
    // Where a kind has two ranges, list position and element number part ways: T on the JQX line
    // has 40 + 60 entries, and T196 is entry 40.
    switch (kind) {
    case Kind::kX:
    case Kind::kY: return {{0, 255}};
    case Kind::kM: return jqx ? std::vector<KindRange>{{0, 1535}, {8000, 8511}} : std::vector<KindRange>{{0, 7679}, {8000, 8511}};
    case Kind::kS: return {{0, jqx ? 1023 : 4095}};
    case Kind::kD: return jqx ? std::vector<KindRange>{{0, 511}, {8000, 8511}} : std::vector<KindRange>{{0, 8511}};
    case Kind::kT: return jqx ? std::vector<KindRange>{{0, 39}, {196, 255}} : std::vector<KindRange>{{0, 511}};
    case Kind::kC: return jqx ? std::vector<KindRange>{{0, 99}, {220, 255}} : std::vector<KindRange>{{0, 255}};
    case Kind::kZ:
    case Kind::kV: return {{0, 15}};
    default: return {};
    }
}

// The widths each kind may take: one bit, 16 bits, 32 bits.
constexpr bool kWidthsOfKind[CValueTableRowDlgModel::kKindCount][3] = {
    {true, false, false}, {true, false, false}, {true, false, false}, {true, false, false},  // X Y M S
    {false, true, true},                                                                    // D
    {true, true, true},   {true, true, true},                                               // T C
    {false, true, true},  {false, true, false},                                             // Z V
};

} // namespace

std::vector<std::string> CValueTableRowDlgModel::ElementsOfKind(int32_t kind, bool jqx)
{
    std::vector<std::string> elements;
    if (kind < 0 || kind >= kKindCount) {
        return elements;
    }
    // Kind's values index this string, so its letters must stay in the order of the enum.
    const char letter = KindLetters()[kind];
    for (const KindRange& range : KindRanges(kind, jqx)) {
        for (int32_t n = range.first; n <= range.last; ++n) {
            // X and Y are numbered in octal with at least three digits: 8 becomes X010 and 255
            // becomes X377. The other kinds are decimal without padding.
            elements.push_back(letter == 'X' || letter == 'Y' ? platform::Format("%c%03o", letter, n)
                                                              : platform::Format("%c%d", letter, n));
        }
    }
    return elements;
}

void CValueTableRowDlgModel::FillElements() { m_elements = ElementsOfKind(m_nKind, m_bJqx); }

void CValueTableRowDlgModel::OnInitDialog()
{
    m_strElement = std::string(TrimWhiteSpace(m_strElement));
    const char* letters = KindLetters();
    // The empty case is kept away from strchr, which would find the string's terminator and give
    // position 9, equal to kKindCount and no kind.
    const char* found = m_strElement.empty() ? nullptr : std::strchr(letters, m_strElement[0]);
    m_nKind = found != nullptr ? static_cast<int32_t>(found - letters) : kX;
    FillElements();
    // The match is by exact text: "X007" is found, "X7" is not. Width and format are left as the
    // caller set them.
    const auto entry = std::find(m_elements.begin(), m_elements.end(), m_strElement);
    m_nElementIndex = entry != m_elements.end() ? static_cast<int32_t>(entry - m_elements.begin()) : -1;
}

void CValueTableRowDlgModel::OnKindChange(int32_t kind)
{
    m_nKind = kind >= 0 && kind < kKindCount ? kind : kX;
    // T and C also allow a single bit but start as 16-bit words here, like D, Z and V.
    const bool word = m_nKind == kD || m_nKind == kT || m_nKind == kC || m_nKind == kZ || m_nKind == kV;
    m_nWidth = word ? kValueWidth16 : kValueWidthBit;
    m_nFormat = word ? kValueUnsigned : kValueHex;
    FillElements();
    m_nElementIndex = m_elements.empty() ? -1 : 0;
}

bool CValueTableRowDlgModel::OnOK()
{
    if (m_nElementIndex < 0 || static_cast<std::size_t>(m_nElementIndex) >= m_elements.size()) {
        return false;
    }
    // The list's spelling replaces what was passed in; width and format are not checked here.
    m_strElement = m_elements[static_cast<std::size_t>(m_nElementIndex)];
    return true;
}

bool CValueTableRowDlgModel::IsWidthEnabled(int32_t width) const
{
    // Kind and width are both bounded before they index the table, whose rows follow the order of
    // Kind.
    return m_nKind >= 0 && m_nKind < kKindCount && width >= 0 && width < 3 && kWidthsOfKind[m_nKind][width];
}

bool CValueTableRowDlgModel::IsFormatEnabled(int32_t format) const
{
    // A one-bit row has no format to choose, and floating point needs 32 bits. The range tests
    // rely on the formats' numeric order, hex to float.
    switch (m_nWidth) {
    case kValueWidth16: return format >= kValueHex && format <= kValueSigned;
    case kValueWidth32: return format >= kValueHex && format <= kValueFloat;
    default: return false;
    }
}
