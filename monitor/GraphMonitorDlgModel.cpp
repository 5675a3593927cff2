/*
 * Keeps the graph monitor's curves in step across the entries, the list rows with their colours
 * and the display channels, so that one index means the same curve in each. The entries are a copy
 * of the frame's and go back to it on OK alone. OnInitDialog makes the rows and channels for them.
 * OnStart and OnStop bracket a run; in between OnTimer reads the curves from the simulator or the
 * PLC, applies offset and scale and adds one sample to the display.
 */
#include "monitor/GraphMonitorDlgModel.h"

#include "app/DrawContext.h"
#include "app/MainFrameState.h"
#include "ladder/LadderValueSource.h"
#include "link/ModbusMaster.h"
#include "monitor/ElementRead.h"
#include "monitor/PlcStatusPane.h"
#include "monitor/PollMap.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/ResourceTexts.h"
#include "simulator/ElementAccess.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Kept as a double so that the clamp compares in double before the cast; casting a value outside
// the float's range would be undefined. The clamp lets NaN through, which is why that is tested
// first.
constexpr double kLargestFloat = std::numeric_limits<float>::max();

// A double as the nearest float, held within the float's range.
float HeldFloat(double value)
{
    return std::isnan(value) ? 0.0F : static_cast<float>(std::clamp(value, -kLargestFloat, kLargestFloat));
}

std::string FormatText(int32_t format)
{
    const int32_t id = format == 0 ? kStrCurveUnsigned : format == 2 ? kStrCurveFloat : 0;
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return id != 0 && texts != nullptr ? texts->LoadString(id) : std::string();
}

} // namespace

const std::array<uint32_t, CGraphMonitorDlgModel::kMaxCurves> CGraphMonitorDlgModel::kCurveColours = {
    Rgb(255, 0, 0),   Rgb(0, 255, 0),   Rgb(255, 128, 0),   Rgb(255, 255, 0),
    Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(255, 128, 255), Rgb(0, 128, 255),
};

CGraphMonitorDlgModel::CGraphMonitorDlgModel(CMainFrameState& frame, platform::MonotonicClock& clock)
    : m_entries(frame.m_graphEntries), m_frame(frame), m_clock(clock)
{
    m_list.SetColumnCount(kColumnCount);
}

// Defined here because CModbusMaster is only forward-declared in the header, and unique_ptr needs
// the complete type to delete it.
CGraphMonitorDlgModel::~CGraphMonitorDlgModel() = default;

bool CGraphMonitorDlgModel::Jqx() const { return m_frame.m_bJQXModel.load() != 0; }

void CGraphMonitorDlgModel::OnInitDialog()
{
    m_bRunning = false;
    for (GraphMonitorEntry& entry : m_entries) {
        // The entry is already in m_entries, so append is false: pushing another one would
        // invalidate the iterators of this loop.
        AddCurveRow(entry.colour, entry.element, entry.bits, entry.format, entry.maximum, entry.minimum, false);
        // Offset and scale follow the display's scale of now.
        entry = MakeEntry(entry.colour, entry.element, entry.bits, entry.format, entry.maximum, entry.minimum);
    }
}

GraphMonitorEntry CGraphMonitorDlgModel::MakeEntry(uint32_t colour, const std::string& element, int32_t bits,
                                                   int32_t format, float maximum, float minimum) const
{
    GraphMonitorEntry entry;
    entry.colour = colour;
    entry.element = element;
    entry.bits = bits == 0 ? 1 : bits;
    entry.format = format;
    entry.maximum = maximum;
    entry.minimum = minimum;
    const double range = static_cast<double>(maximum) - static_cast<double>(minimum);
    // The offset is the middle of the range. With maximum 100, minimum 0 and a Top of 100 the
    // offset is 50 and the scale 4, so a value of 100 becomes 200 and a value of 0 becomes -200.
    // An empty or reversed range gets scale 0 instead of a division by zero.
    entry.offset = HeldFloat((static_cast<double>(maximum) + static_cast<double>(minimum)) * 0.5);
    // A tiny range gives a scale beyond the float's: held at its largest.
    entry.scale = range > 0 ? HeldFloat(m_scope.Top() * 4 / range) : 0.0F;
    return entry;
}

void CGraphMonitorDlgModel::WriteRow(int32_t row, const GraphMonitorEntry& entry)
{
    m_list.SetText(row, 1, entry.element);
    m_list.SetText(row, 2, platform::Format("%d", entry.bits));
    m_list.SetText(row, 3, FormatText(entry.format));
    m_list.SetText(row, 4, platform::Format("%f", static_cast<double>(entry.maximum)));
    m_list.SetText(row, 5, platform::Format("%f", static_cast<double>(entry.minimum)));
}

int32_t CGraphMonitorDlgModel::AddCurveRow(uint32_t colour, const std::string& element, int32_t bits, int32_t format,
                                           float maximum, float minimum, bool append)
{
    if (m_list.GetRowCount() >= kMaxCurves) {
        return 0;
    }
    const int32_t row = m_list.InsertRow(m_list.GetRowCount());
    m_list.m_rowColours.push_back(colour);
    m_scope.AddChannel(colour);
    const GraphMonitorEntry entry = MakeEntry(colour, element, bits, format, maximum, minimum);
    WriteRow(row, entry);
    if (append) {
        m_entries.push_back(entry);
    }
    return 1;
}

int32_t CGraphMonitorDlgModel::ModifyCurveRow(int32_t index, uint32_t colour, const std::string& element, int32_t bits,
                                              int32_t format, float maximum, float minimum)
{
    if (index < 0 || index >= m_list.GetRowCount() || static_cast<std::size_t>(index) >= m_entries.size()) {
        return 0;
    }
    m_scope.SetChannelColor(index, colour);
    const GraphMonitorEntry entry = MakeEntry(colour, element, bits, format, maximum, minimum);
    WriteRow(index, entry);
    m_list.m_rowColours[static_cast<std::size_t>(index)] = colour;
    m_entries[static_cast<std::size_t>(index)] = entry;
    return 1;
}

bool CGraphMonitorDlgModel::IsCommandEnabled(int32_t command) const
{
    if (m_bRunning) {
        return false;
    }
    switch (command) {
    case kCmdAddCurve: return m_entries.size() < static_cast<std::size_t>(kMaxCurves);
    case kCmdDeleteCurve: return !m_entries.empty();
    default: return false;
    }
}

bool CGraphMonitorDlgModel::OnAddCurve(const CurveDialogRunner& run)
{
    if (!IsCommandEnabled(kCmdAddCurve)) {
        return false;
    }
    CCurveDlgModel dialog(Jqx());
    if (!run(dialog)) {
        return false;
    }
    // The enabled check above leaves at most seven entries, so the index stays inside the eight
    // colours. Deletion takes only the last curve, so the others keep the colour of their
    // position.
    const uint32_t colour = kCurveColours[m_entries.size()];
    return AddCurveRow(colour, dialog.m_strElement, dialog.m_nBits, dialog.m_nFormat, dialog.m_fMax, dialog.m_fMin,
                       true) != 0;
}

bool CGraphMonitorDlgModel::OnModifyCurve(int32_t row, const CurveDialogRunner& run)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size()) {
        return false;
    }
    const GraphMonitorEntry& entry = m_entries[static_cast<std::size_t>(row)];
    CCurveDlgModel dialog(Jqx());
    dialog.m_bAdd = 0;
    dialog.m_strElement = entry.element;
    dialog.m_nBits = entry.bits;
    dialog.m_nFormat = entry.format;
    dialog.m_fMax = entry.maximum;
    dialog.m_fMin = entry.minimum;
    dialog.m_nPage = entry.bits != 1 ? CCurveDlgModel::kWordPage : CCurveDlgModel::kBitPage;
    // Pausing leaves m_bRunning and the request object alone, so a run goes on with the next timer
    // tick whether the dialog was accepted or not.
    m_bPaused = true;
    const bool accepted = run(dialog);
    m_bPaused = false;
    if (!accepted) {
        return false;
    }
    return ModifyCurveRow(row, kCurveColours[static_cast<std::size_t>(row)], dialog.m_strElement, dialog.m_nBits,
                          dialog.m_nFormat, dialog.m_fMax, dialog.m_fMin) != 0;
}

void CGraphMonitorDlgModel::OnDeleteCurve()
{
    if (!IsCommandEnabled(kCmdDeleteCurve)) {
        return;
    }
    // Taken before the pop, since the display channel to remove has the old last index.
    const int32_t last = static_cast<int32_t>(m_entries.size()) - 1;
    m_entries.pop_back();
    m_list.m_rowColours.pop_back();
    // The cells have no row removal: the rows before the last are written again.
    m_list.SetRedraw(false);
    m_list.DeleteAllRows();
    // WriteRow is used and not AddCurveRow, which would add a colour and a channel a second time.
    for (const GraphMonitorEntry& entry : m_entries) {
        WriteRow(m_list.InsertRow(m_list.GetRowCount()), entry);
    }
    m_list.SetRedraw(true);
    m_scope.RemoveChannel(last);
    if (m_entries.empty()) {
        // No entry is left whose stored scale was worked out from the old top value.
        m_scope.SetTop(100.0);
    }
}

void CGraphMonitorDlgModel::OnStart()
{
    m_scope.Clear();
    // Created even while the simulator runs, because the source is chosen anew at each read and
    // may change to the PLC during a run.
    if (m_pModbus == nullptr) {
        m_pModbus = std::make_unique<CModbusMaster>(&m_frame);
    }
    m_bRunning = true;
}

void CGraphMonitorDlgModel::OnStop()
{
    m_pModbus.reset();
    m_bRunning = false;
}

// Gives 0 when there is no request object, when the element is not a curve element and when the
// read fails, so the caller cannot tell these from a real 0.
uint32_t CGraphMonitorDlgModel::ReadPlc(const GraphMonitorEntry& entry)
{
    if (m_pModbus == nullptr || !IsCurveElement(entry.element, kCurveLetters, Jqx())) {
        return 0;
    }
    const std::string element = platform::ToUpperAscii(entry.element);
    const bool word = kWordCurveLetters.find(element[0]) != std::string_view::npos;
    // The last argument is 0 for a bit element, 1 for 16 bits and 2 for 32; the max keeps a word
    // element with fewer bits at 1.
    return ReadElementValue(*m_pModbus, m_frame.m_nStation, element, word ? std::max(entry.bits / 16, 1) : 0)
        .value_or(0);
}

double CGraphMonitorDlgModel::ReadCurveValue(const GraphMonitorEntry& entry)
{
    uint32_t raw = 0;
    // The simulator is asked first and so wins over a connected PLC. A failed read, or neither
    // source, leaves raw at 0.
    if (m_frame.IsSimulating()) {
        int32_t value = 0;
        if (m_frame.ReadOperandValue(entry.element, &value, entry.bits == 1 ? kAccessBit : entry.bits) != 0) {
            raw = static_cast<uint32_t>(value);
        }
    } else if (m_frame.m_bConnected != 0) {
        raw = ReadPlc(entry);
    }
    if (entry.format == 2) {
        // The bits are reinterpreted, not converted: raw 0x3F800000 gives 1.0, where a conversion
        // would give 1065353216.
        return static_cast<double>(std::bit_cast<float>(raw));
    }
    return static_cast<double>(static_cast<int32_t>(raw));
}

void CGraphMonitorDlgModel::OnTimer()
{
    if (!m_bRunning || m_bPaused) {
        return;
    }
    const double time = static_cast<double>(m_clock.NowMilliseconds()) * 0.001;
    // Entry i fills channel i; channels without a curve keep the 0 set here.
    std::array<double, CScopeModel::kChannels> samples{};
    for (std::size_t i = 0; i < m_entries.size() && i < samples.size(); ++i) {
        const GraphMonitorEntry& entry = m_entries[i];
        // NaN and infinite values go on as they are: the display holds them inside.
        samples[i] = (ReadCurveValue(entry) - static_cast<double>(entry.offset)) * static_cast<double>(entry.scale);
    }
    m_scope.AddSample(time, samples);
}

bool CGraphMonitorDlgModel::OnSetElement()
{
    // While the simulator runs the dialog writes its memory, PLC or not.
    if (!m_frame.IsSimulating() && CheckElementSetPassword(m_frame) == 0) {
        return false;
    }
    if (m_frame.m_pElementSetDialog == nullptr) {
        return false;
    }
    m_frame.m_pElementSetDialog->OpenElementSet({}, {});
    return true;
}

void CGraphMonitorDlgModel::OnOK()
{
    OnStop();
    m_frame.m_graphEntries = m_entries;
}

// The edits were made in the copy, so leaving the frame's curves untouched is enough to drop them.
void CGraphMonitorDlgModel::OnCancel() { OnStop(); }
