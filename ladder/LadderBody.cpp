// The ladder unit body of the project file, also the content of the
// editor's undo snapshots and of an SFC chart's ladder cells.

#include "ladder/LadderMessages.h"
#include "ladder/LadderProgram.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"

namespace {

constexpr std::size_t kCompiledTextSize = 1000;
constexpr std::size_t kOldCompiledTextSize = 100;
constexpr std::size_t kCompiledRecordSize = 44;    // from version 2 on
constexpr std::size_t kFirstCompiledRecordSize = 16;  // version 1
constexpr std::size_t kCompiledPadding = 16;
constexpr std::size_t kCompileRangeRecordSize = 12;

// The layouts a file version reads with.
struct BodyLayout {
    int32_t version;

    bool FirstCompiledForm() const { return version < 2; }
    bool TextsHaveKinds() const { return version >= 5; }
    bool HasShowFlags() const { return version >= 4; }
    std::size_t TextSize(int32_t lineKind) const
    {
        if (FirstCompiledForm() || UsesCurrentCellRecord(version))
            return kCompiledTextSize;
        if (!TextsHaveKinds())
            return kOldCompiledTextSize;
        return lineKind == kIlLineComment ? kCompiledTextSize : kOldCompiledTextSize;
    }
    // The least a text entry takes in what the reader reads, for bounding
    // a count.
    std::size_t SmallestTextEntry(const CByteReader& in) const
    {
        // Where the width depends on the line kind the shorter one counts, so the bound holds for
        // any mix of texts: with padded fields, version 10 gives 100 + 4 = 104 bytes an entry.
        const bool longTexts = FirstCompiledForm() || UsesCurrentCellRecord(version);
        return in.TextFieldSize(longTexts ? kCompiledTextSize : kOldCompiledTextSize) + (TextsHaveKinds() ? 4 : 0);
    }
};

bool ReadTexts(CByteReader& in, const BodyLayout& layout, int32_t count, CompiledNetwork& network)
{
    // The count comes from the input, so it is checked before the loop appends anything. A line
    // comment can take more than the smallest entry, so each read is still checked as well.
    if (!in.Fits(count, layout.SmallestTextEntry(in)))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t lineKind = 0;
        // The kind only selects the field width and is then dropped; Save works it out again from
        // the text.
        if (layout.TextsHaveKinds() && !in.ReadInt32(lineKind))
            return false;
        std::string text;
        if (!in.ReadTextField(layout.TextSize(lineKind), text))
            return false;
        network.texts.push_back(std::move(text));
    }
    return true;
}

bool ReadCompiledNetwork(CByteReader& in, const BodyLayout& layout, CompiledNetwork& network)
{
    int32_t count = 0;
    if (layout.FirstCompiledForm()) {
        // One check covers the whole fixed record, which is why the reads below ignore their
        // results.
        if (!in.Fits(1, kFirstCompiledRecordSize))
            return false;
        in.ReadInt32(network.first);
        in.ReadInt32(network.last);
        // In version 1 the count comes before the reserved number; in later records it is the last
        // field, behind the padding.
        in.ReadInt32(count);
        in.ReadInt32(network.reserved);
    } else {
        if (!in.Fits(1, kCompiledRecordSize))
            return false;
        in.ReadInt32(network.first);
        in.ReadInt32(network.last);
        in.ReadInt32(network.firstStep);
        in.ReadInt32(network.lastStep);
        in.ReadInt32(network.reserved);
        in.ReadInt32(network.error);
        in.Skip(kCompiledPadding);
        in.ReadInt32(count);
    }
    for (const int32_t number : {network.first, network.last, network.firstStep, network.lastStep}) {
        if (!IsPlausibleLadderNumber(number))
            return false;
    }
    return ReadTexts(in, layout, count, network);
}

// Reads the parts in the order Save writes them. The header holds all three counts, and each is
// checked against the input before its loop runs. Results go into body alone, which may be half
// filled when this returns false, so the caller must discard it then.
bool ReadBodyContent(CByteReader& in, const BodyLayout& layout, CLadderProgram* owner, LadderBodyContent& body)
{
    int32_t rowCount = 0, compiledCount = 0, rangeCount = 0;
    if (!in.Fits(1, kLadderBodyHeaderSize))
        return false;
    in.ReadInt32(rowCount);
    in.ReadInt32(body.rungWidth);
    in.ReadInt32(body.cursorRow);
    in.ReadInt32(body.cursorColumn);
    in.ReadInt32(body.reserved);
    in.ReadInt32(compiledCount);
    in.ReadInt32(rangeCount);
    if (!IsPlausibleLadderNumber(body.cursorRow) || !IsPlausibleLadderNumber(body.cursorColumn))
        return false;

    // kRowRecordSize leaves out a row's cells or comment text, so this is a lower bound and a
    // rung's Load can still fail.
    if (!in.Fits(rowCount, kRowRecordSize))
        return false;
    for (int32_t i = 0; i < rowCount; ++i) {
        auto rung = std::make_unique<CLadderRung>(owner);
        if (!rung->Load(in))
            return false;
        body.rungs.push_back(std::move(rung));
    }

    const std::size_t smallestNetwork = layout.FirstCompiledForm() ? kFirstCompiledRecordSize : kCompiledRecordSize;
    if (!in.Fits(compiledCount, smallestNetwork))
        return false;
    for (int32_t i = 0; i < compiledCount; ++i) {
        CompiledNetwork network;
        if (!ReadCompiledNetwork(in, layout, network))
            return false;
        body.compiled.push_back(std::move(network));
    }

    if (!in.Fits(rangeCount, kCompileRangeRecordSize))
        return false;
    for (int32_t i = 0; i < rangeCount; ++i) {
        RowRange range;
        in.ReadInt32(range.first);
        in.ReadInt32(range.last);
        in.Skip(4);
        if (!IsPlausibleLadderNumber(range.first) || !IsPlausibleLadderNumber(range.last))
            return false;
        body.ranges.push_back(range);
    }

    // Before version 4 the body ends here, and TakeBody then leaves the unit's own show flags as
    // they are.
    body.hasShowFlags = layout.HasShowFlags();
    if (body.hasShowFlags) {
        if (!in.Fits(4, 4))
            return false;
        in.ReadInt32(body.showAll);
        in.ReadInt32(body.showLine);
        in.ReadInt32(body.showElement);
        in.ReadInt32(body.showOutput);
    }
    return true;
}

// The bytes Save writes for the unit.
std::size_t SavedSize(const CLadderProgram& unit)
{
    std::size_t size = kLadderBodyHeaderSize + 4 * 4;  // header and show flags
    for (const auto& rung : unit.m_rungs) {
        // Texts count at full width: a rung of three cells adds 3 * (2016 + 4) = 6060 bytes to its
        // row record, and a network with two texts takes 44 + 2 * (4 + 1000) = 2052.
        size += kRowRecordSize;
        size += rung->IsCellRung() ? rung->m_cells.size() * (kCellRecordSize + 4) : kCommentRowTextSize;
    }
    for (const CompiledNetwork& network : unit.m_compiledNetworks)
        size += kCompiledRecordSize + network.texts.size() * (4 + kCompiledTextSize);
    return size + unit.m_compileRanges.size() * kCompileRangeRecordSize;
}

}  // namespace

// Writes one fixed form, whatever version was loaded: line kinds, 1000-byte texts and show flags.
// BodyLayout describes this form for versions 19 to 47 and from 54 on. A change of order or width
// here needs the same change in ReadBodyContent and SavedSize.
void CLadderProgram::Save(CByteWriter& out) const
{
    // SavedSize assumes padded text fields, so for a packing writer it would reserve too much.
    if (!out.PacksTextFields())
        out.Reserve(SavedSize(*this));
    out.WriteInt32(RungCount());
    out.WriteInt32(m_nRungWidth);
    out.WriteInt32(m_nCursorRow);
    out.WriteInt32(m_nCursorColumn);
    out.WriteInt32(m_nBodyReserved);
    out.WriteInt32(static_cast<int32_t>(m_compiledNetworks.size()));
    out.WriteInt32(static_cast<int32_t>(m_compileRanges.size()));
    for (const auto& rung : m_rungs)
        rung->Save(out);
    for (const CompiledNetwork& network : m_compiledNetworks) {
        out.WriteInt32(network.first);
        out.WriteInt32(network.last);
        out.WriteInt32(network.firstStep);
        out.WriteInt32(network.lastStep);
        out.WriteInt32(network.reserved);
        out.WriteInt32(network.error);
        for (std::size_t i = 0; i < kCompiledPadding / 4; ++i)
            out.WriteInt32(0);
        out.WriteInt32(static_cast<int32_t>(network.texts.size()));
        for (const std::string& text : network.texts) {
            // The block keeps 999 bytes and its terminator; the rest is cut.
            if (text.size() >= kCompiledTextSize)
                ShowLadderNotice("ERROR1");
            out.WriteInt32(GetLadderLineKind(text));
            out.WriteTextField(text, kCompiledTextSize);
        }
    }
    for (const RowRange& range : m_compileRanges) {
        out.WriteInt32(range.first);
        out.WriteInt32(range.last);
        out.WriteInt32(0);
    }
    out.WriteInt32(m_bShowAllComments);
    out.WriteInt32(m_bShowLineComments);
    out.WriteInt32(m_bShowElementComments);
    out.WriteInt32(m_bShowOutputComments);
}

// Parses into a local body first, so a failed read returns before TakeBody replaces the unit's
// rungs.
bool CLadderProgram::Load(CByteReader& in)
{
    LadderBodyContent body;
    if (!ReadBody(in, body))
        return false;
    TakeBody(std::move(body));
    return true;
}

// g_nProjectFileVersion must already match the data, because the layout is chosen from it here.
// The new rungs get this unit as their owner, though it does not hold them until TakeBody.
bool CLadderProgram::ReadBody(CByteReader& in, LadderBodyContent& body)
{
    return ReadBodyContent(in, BodyLayout{g_nProjectFileVersion}, this, body);
}

// Replaces the unit's content and works out its networks anew from the rungs. The old rungs and
// ranges go first, and rows are numbered before the network calls, which address rungs by index.
void CLadderProgram::TakeBody(LadderBodyContent&& body)
{
    DeleteAllRungs();
    ClearRanges();
    m_rungs = std::move(body.rungs);
    m_nRungCount = RungCount();
    ForgetRungWidths();
    m_nRungWidth = body.rungWidth;
    // Rows are their index, whatever numbers the file carried.
    for (int32_t index = 0; index < RungCount(); ++index)
        m_rungs[static_cast<std::size_t>(index)]->m_nRow = index;

    // A row below a comment row joins its network; links merge networks.
    for (int32_t index = 0; index < RungCount(); ++index)
        ExtendNetworksAfterInsert(index, m_rungs[static_cast<std::size_t>(index)]->m_nKind, 0);
    // These three flags are put back after the loop, so whatever SetEditKind does to them for
    // UpdateNetworkLinks does not outlast the load.
    const int32_t linkAdded = m_bLinkAdded, linkRemoved = m_bLinkRemoved, cellChanged = m_bCellChanged;
    for (int32_t index = 0; index < RungCount(); ++index) {
        const CLadderRung& rung = *m_rungs[static_cast<std::size_t>(index)];
        if (rung.IsCellRung() && rung.HasLinkFlag()) {
            SetEditKind(kEditLinkAdded);
            UpdateNetworkLinks(index);
        }
    }
    m_bLinkAdded = linkAdded;
    m_bLinkRemoved = linkRemoved;
    m_bCellChanged = cellChanged;

    m_compiledNetworks = std::move(body.compiled);
    m_compileRanges = std::move(body.ranges);
    m_nCursorRow = body.cursorRow;
    m_nCursorColumn = body.cursorColumn;
    m_nBodyReserved = body.reserved;
    if (body.hasShowFlags) {
        m_bShowAllComments = body.showAll;
        m_bShowLineComments = body.showLine;
        m_bShowElementComments = body.showElement;
        m_bShowOutputComments = body.showOutput;
    }
    PadNarrowRungs();
}
