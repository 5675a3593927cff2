// The parameter sheet's tabs, the capacity page and the latched ranges.

#include "document/ParameterSheet.h"

#include "app/MainFrameState.h"
#include "document/DocumentTexts.h"
#include "document/ModelList.h"
#include "document/QY700Doc.h"
#include "platform/Numbers.h"

#include <charconv>

namespace {

// One row of the device map a model line shows.
struct DeviceMapRow {
    const char* symbol;
    int32_t points;
    int32_t first;
    int32_t last;
    const char* latched;
};

// T spans 256 numbers but has 100 points: CheckRestrictedElements bars 40 to 195, which leaves 40
// below and 60 above. The other rows have last - first + 1 points. The row order must match the
// labels counted from kStrLatchRowFirst and the row numbers in kLatchRanges.
constexpr DeviceMapRow kJqxMap[CParamLatchPageModel::kRows] = {
    {"M", 1536, 0, 1535, "0-1023"}, {"S", 1024, 0, 1023, "0-1023"}, {"T", 100, 0, 255, ""},
    {"C", 100, 0, 99, "0-99"},      {"C", 36, 220, 255, "220-255"}, {"D", 512, 0, 511, "400-511"},
};
constexpr DeviceMapRow kOtherMap[CParamLatchPageModel::kRows] = {
    {"M", 7680, 0, 7679, "0-1023"}, {"S", 4096, 0, 4095, "0-1023"}, {"T", 512, 0, 511, ""},
    {"C", 200, 0, 199, "0-199"},    {"C", 56, 200, 255, "200-255"}, {"D", 8000, 0, 7999, "0-511"},
};

// The latched rows: list row, index of the start text, and the limits of
// start and end by model line.
struct LatchRange {
    int32_t row;
    // Position of the start text in the document's list; the end text is at index + 1.
    std::size_t index;
    int64_t jqxFirst, jqxLast;
    int64_t otherFirst, otherLast;
};
// T (row 2) has no latched range and so no entry. index + 1 must stay below kLatchRangeCount,
// since OnOK writes there without a test.
constexpr LatchRange kLatchRanges[] = {
    {0, 0, 0, 1023, 0, 1023},     // M
    {1, 2, 0, 1023, 0, 1023},     // S
    {3, 4, 0, 99, 0, 199},        // 16-bit C
    {4, 6, 220, 255, 200, 255},   // 32-bit C
    {5, 8, 400, 511, 0, 511},     // D
};

std::string Decimal(int64_t value) { return platform::Format("%lld", static_cast<long long>(value)); }

// A latched cell: digits only, empty reads 0; more digits than fit is out
// of every range.
std::optional<int64_t> ReadLatchCell(const std::string& text) {
    if (text.empty()) {
        // An empty cell therefore passes where the lowest limit is 0, as for M, and is stored
        // empty; as the start of the 32-bit C range it is refused.
        return 0;
    }
    if (text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        // This lies above every limit in kLatchRanges, so OnOK refuses it like any other number
        // out of range.
        return INT64_MAX;
    }
    return value;
}

} // namespace

std::optional<uint32_t> ParseUnsignedField(std::string_view text) {
    // Ten characters are enough for 4294967295; from_chars refuses a ten-digit number above that.
    // The digit test also turns away signs and blanks.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// --- The JQX line's device map -----------------------------------------------------

int32_t CQY700Doc::CheckRestrictedElements(const std::vector<std::string>& names) {
    // Numbers the JQX line lacks, by letter: from, to (inclusive).
    struct Gap {
        char letter;
        int64_t from;
        int64_t to;
    };
    static constexpr Gap kGaps[] = {
        {'M', 1536, 7999}, {'S', 1024, INT64_MAX}, {'T', 40, 195}, {'T', 256, INT64_MAX},
        {'C', 100, 219},   {'D', 512, 7999},
    };
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        // The text after the first letter is read as the number: "T40" falls in a gap and makes
        // the whole list give 0, while "T196" and "M8000" pass. Letters without a gap, such as X,
        // pass with any number.
        const int64_t number = platform::LeadingInt(std::string_view(name).substr(1));
        for (const Gap& gap : kGaps) {
            if (name.front() == gap.letter && number >= gap.from && number <= gap.to) {
                return 0;
            }
        }
    }
    return 1;
}

// --- Capacity -----------------------------------------------------------------------

CParamCapacityPageModel::CParamCapacityPageModel(CQY700Doc& doc) : m_doc(doc) {
    // Whole units only: 2005 steps show as 200 units, and a negative capacity as 0.
    m_nCommentUnits = static_cast<uint32_t>(std::max(doc.m_nCommentCapacity, 0) / 10);
    Describe(kStrCommentCapacityLabel);
}

void CParamCapacityPageModel::Describe(int32_t labelId) {
    m_strProgramCapacity = Decimal(m_doc.m_nProgramCapacity);
    // Taken in 64 bits so that the difference of two 32-bit values cannot overflow.
    m_strProgramFree = Decimal(int64_t{m_doc.m_nProgramCapacity} - m_doc.m_nCommentCapacity);
    m_strCommentCapacity = LoadDocumentString(labelId) + " " + Decimal(m_doc.m_nCommentCapacity);
}

std::vector<int32_t> CParamCapacityPageModel::OnApply(std::string_view typed) {
    std::vector<int32_t> messages;
    if (const std::optional<uint32_t> units = ParseUnsignedField(typed)) {
        m_nCommentUnits = *units;
    } else {
        messages.push_back(kMsgNotAnUnsignedNumber);
    }
    // Compared in units: a program capacity of 8000 allows up to 800. Passing this also keeps
    // units * 10 within an int32_t, as the units then cannot exceed 214748364.
    if (static_cast<uint32_t>(std::max(m_doc.m_nProgramCapacity, 0) / 10) < m_nCommentUnits) {
        messages.push_back(kMsgCommentTooLarge);
        return messages;
    }
    m_doc.m_nCommentCapacity = static_cast<int32_t>(m_nCommentUnits * 10);
    Describe(kStrCommentCapacityApplied);
    if (CMainFrameState* frame = GetMainFrameState()) {
        frame->SetModified();
    }
    return messages;
}

// Describe reads the document, so m_nCommentCapacity must be reset before this is called. The zero
// units also matter to OnApply, which falls back on them when the typed text is no number.
void CParamCapacityPageModel::ShowRestored() {
    m_nCommentUnits = 0;
    Describe(kStrCommentCapacityLabel);
}

// --- Latched ranges -----------------------------------------------------------------

CParamLatchPageModel::CParamLatchPageModel(CQY700Doc& doc, bool jqxModel) : m_doc(doc), m_bJqxModel(jqxModel) {
    m_list.SetColumnCount(kColumns);
    m_list.m_nPaintMode = 1;
    m_list.m_bRowKeys = 0;
}

void CParamLatchPageModel::OnInitDialog() {
    m_list.SetRedraw(false);
    m_list.DeleteAllRows();
    const DeviceMapRow* map = m_bJqxModel ? kJqxMap : kOtherMap;
    for (int32_t row = 0; row < kRows; ++row) {
        const DeviceMapRow& device = map[row];
        m_list.InsertRow(row);
        m_list.SetText(row, 1, LoadDocumentString(kStrLatchRowFirst + row));
        m_list.SetText(row, 2, device.symbol);
        m_list.SetText(row, 3, "10");
        m_list.SetText(row, 4, Decimal(device.points));
        m_list.SetText(row, 5, Decimal(device.first));
        m_list.SetText(row, 6, Decimal(device.last));
        m_list.SetText(row, 9, device.latched);
    }
    // The defaults go into the document itself, so opening the page is enough to store them. This
    // has to come before ShowRanges, which leaves cells empty for missing texts.
    if (m_doc.m_latchRanges.size() < CQY700Doc::kLatchRangeCount) {
        m_doc.m_latchRanges = DefaultLatchRanges(m_bJqxModel);
    }
    ShowRanges(m_doc.m_latchRanges);
    m_list.SetRedraw(true);
    m_bRangeError = 0;
}

void CParamLatchPageModel::ShowRanges(const std::vector<std::string>& ranges) {
    for (const LatchRange& range : kLatchRanges) {
        const auto text = [&ranges](std::size_t index) {
            return index < ranges.size() ? ranges[index] : std::string();
        };
        m_list.SetText(range.row, kStartColumn, text(range.index));
        m_list.SetText(range.row, kEndColumn, text(range.index + 1));
    }
}

bool CParamLatchPageModel::IsEditableCell(int32_t row, int32_t column) {
    if (column != kStartColumn && column != kEndColumn) {
        return false;
    }
    for (const LatchRange& range : kLatchRanges) {
        if (range.row == row) {
            return true;
        }
    }
    return false;
}

int32_t CParamLatchPageModel::OnOK() {
    for (const LatchRange& range : kLatchRanges) {
        const std::optional<int64_t> first = ReadLatchCell(m_list.GetText(range.row, kStartColumn));
        const std::optional<int64_t> last = ReadLatchCell(m_list.GetText(range.row, kEndColumn));
        const int64_t lowest = m_bJqxModel ? range.jqxFirst : range.otherFirst;
        const int64_t highest = m_bJqxModel ? range.jqxLast : range.otherLast;
        if (!first || !last || *first < lowest || *last > highest || *last < *first) {
            m_bRangeError = 1;
            return kMsgLatchRangeError;
        }
    }
    std::vector<std::string> ranges(CQY700Doc::kLatchRangeCount);
    for (const LatchRange& range : kLatchRanges) {
        // The text is stored, not the number, so "007" keeps its zeros.
        ranges[range.index] = m_list.GetText(range.row, kStartColumn);
        ranges[range.index + 1] = m_list.GetText(range.row, kEndColumn);
    }
    m_doc.m_latchRanges = std::move(ranges);
    m_bRangeError = 0;
    if (CMainFrameState* frame = GetMainFrameState()) {
        frame->SetModified();
    }
    return 0;
}

// --- The sheet ----------------------------------------------------------------------

CPlcParamDlgModel::CPlcParamDlgModel(CQY700Doc& doc, CMainFrameState& frame)
    : m_capacityPage(doc),
      m_latchPage(doc, frame.m_bJQXModel.load() != 0),
      m_ioPage(doc, frame),
      m_passwordPage(doc, frame),
      m_doc(doc),
      m_frame(frame),
      m_bPasswordTab(frame.m_bConnected != 0 && frame.m_bJQXModel.load() != 0) {}

// Each text's position is its Tab value, so the password text must stay last. m_bPasswordTab is
// fixed when the sheet is built; a connection made later does not add the tab.
std::vector<int32_t> CPlcParamDlgModel::TabTextIds() const {
    std::vector<int32_t> ids = {kStrTabCapacity, kStrTabLatch, kStrTabIo};
    if (m_bPasswordTab) {
        ids.push_back(kStrTabPassword);
    }
    return ids;
}

void CPlcParamDlgModel::OnSelChangeTab(int32_t tab) {
    if (tab < kTabCapacity || tab > (m_bPasswordTab ? kTabPassword : kTabIo)) {
        return;
    }
    m_nShownPage = tab;
    if (tab == kTabIo) {
        // Stays set after another tab is chosen, because OnOK uses it to decide on the recount.
        m_bIoPageShown = 1;
    }
}

ParamSheetOk CPlcParamDlgModel::OnOK() {
    // The latched ranges come first because they alone can keep the sheet open; on a refusal
    // neither the password page nor the module recount is reached. A message from the password
    // page is passed on, but the sheet still closes.
    const int32_t latchMessage = m_latchPage.OnOK();
    if (m_latchPage.m_bRangeError != 0) {
        return {false, latchMessage};
    }
    const int32_t note = m_passwordPage.OnOK();
    if (m_bIoPageShown != 0) {
        m_ioPage.RecountAnalogModules();
    }
    return {true, note};
}

// Writes straight to the document, without waiting for OnOK. For each page refreshed here the
// document is reset first, then the page.
void CPlcParamDlgModel::OnRestoreDefaults() {
    m_doc.m_nCommentCapacity = 0;
    m_capacityPage.ShowRestored();

    m_doc.m_latchRanges = DefaultLatchRanges(m_frame.m_bJQXModel.load() != 0);
    // Without this the old texts would stay in the cells, and the next OnOK would store them over
    // the defaults.
    m_latchPage.ShowRanges(m_doc.m_latchRanges);

    m_doc.m_modules.clear();
    m_ioPage.ShowRestored();

    m_doc.m_nNewDaChannels = 0;
    m_doc.m_nNewAdModules = 0;
    m_doc.m_nOldDaChannels = 0;
    m_doc.m_nOldAdModules = 0;
    m_doc.m_abAdModes.fill(0);
    m_doc.m_abDaModes.fill(0);
    m_doc.m_nAdCommonChoice = 0;
    m_doc.m_nModuleOptionChoice = 1;
    m_doc.m_nModuleOptionMode = 1;
    m_doc.m_nModuleOptionValue = 0;
    // The chain is empty: the end positions are the main unit's own, as
    // the document's other paths set them; 0 would go to the PLC.
    m_doc.m_nInputEnd = m_doc.MainInputCount();
    m_doc.m_nOutputEnd = m_doc.MainOutputCount();
    m_frame.SetModified();
}
