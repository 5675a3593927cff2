// The block base: defaults, the variant table and setters, the block record
// and the operand-flag record, the statement check and the base emitters.

#include "fbd/blocks/FBDBlock.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockPool.h"
#include "platform/CodePage.h"
#include "program/ByteStream.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace {


// Both ends are inclusive, so a range for a single type id repeats it, as in {14, 14}.
struct VariantRange {
    int32_t first;
    int32_t last;
    BlockVariantRow row;
};

// Every row that is not (0, 0).
constexpr VariantRange kVariantRanges[] = {
    {10, 12, {1, 1}},   {14, 14, {1, 1}},   {16, 33, {1, 1}},   {43, 45, {1, 1}},   {47, 49, {1, 1}},
    {61, 61, {1, 1}},   {81, 81, {1, 1}},   {129, 129, {1, 1}}, {147, 147, {1, 1}}, {170, 171, {1, 1}},
    {0, 1, {0, 1}},     {7, 7, {0, 1}},     {13, 13, {0, 1}},   {15, 15, {0, 1}},   {34, 42, {0, 1}},
    {50, 50, {0, 1}},   {66, 66, {0, 1}},   {73, 73, {0, 1}},   {82, 86, {0, 1}},   {89, 89, {0, 1}},
    {160, 163, {0, 1}}, {166, 167, {0, 1}}, {188, 188, {0, 1}}, {57, 57, {1, 0}},   {59, 59, {1, 0}},
    {62, 62, {1, 0}},   {70, 71, {1, 0}},   {156, 159, {1, 0}}, {224, 226, {1, 0}}, {228, 230, {1, 0}},
    {110, 112, {2, 1}}, {118, 128, {2, 1}}, {130, 137, {2, 1}}, {53, 55, {2, 0}},   {192, 192, {0, 2}},
};

// The slot of a position in m_bOperandUnset (102, 101, 100, 3, 2, 1, 0).
int32_t FlagSlot(int32_t position)
{
    // The slots run against the positions: 0 to 3 take slots 6 down to 3, and 100 to 102 take
    // slots 2 down to 0. Together they fill the seven slots without overlap.
    if (position >= 0 && position <= 3) {
        return 6 - position;
    }
    if (position >= 100 && position <= 102) {
        return 102 - position;
    }
    return -1;
}

} // namespace

// Takes the first range that holds the type id. The ranges do not overlap, so their order has no
// effect; keep it so when adding one. An id in no range, such as 227, gets the default row.
BlockVariantRow BlockVariantTable(int32_t typeId)
{
    for (const VariantRange& range : kVariantRanges) {
        if (typeId >= range.first && typeId <= range.last) {
            return range.row;
        }
    }
    return {};
}

// The box classes inherit this pair, so their memory comes from the block pool and has to go back
// to it with its size.
void* CFBDBlock::operator new(std::size_t size) { return TakeBlockMemory(size); }

void CFBDBlock::operator delete(void* block, std::size_t size) { GiveBlockMemory(block, size); }

const std::string& CBlockNote::Empty()
{
    // One shared string, made on the first call and kept for the whole run, so the returned
    // reference never dangles.
    static const std::string kEmpty;
    return kEmpty;
}

std::ostream& operator<<(std::ostream& out, const CBlockNote& note) { return out << note.str(); }

// Each operand starts as unset (1). Users such as CFBDElementBox::CollectOperandUsage count an
// operand only once its flag is 0.
CFBDBlock::CFBDBlock() { m_bOperandUnset.fill(1); }

CFBDBlock::~CFBDBlock() = default;

// The derived constructor calls this after it has set m_nTypeId; the base constructor runs too
// early to know the id. Ids below 0 or from kFbdFirstOwnTypeId up skip the table and leave both
// members as they were.
void CFBDBlock::InitVariantFlags()
{
    if (m_nTypeId >= 0 && m_nTypeId < kFbdFirstOwnTypeId) {
        const BlockVariantRow row = BlockVariantTable(m_nTypeId);
        m_nWidthClass = row.widthClass;
        m_bHasPulseForm = row.pulseCapability;
    }
}

// --- Operand texts and flags --------------------------------------------------------------

namespace {

// The text of a position in the left or right texts of a block; null for
// a position the block lacks. A non-const block makes its texts here, so
// the text can be written.
template <class Left, class Right>
auto PositionText(Left& left, Right& right, int32_t position) -> decltype(&left[0])
{
    // The position is the index on the left, and 100 is taken off on the right: 101 gives
    // right[1].
    if (position >= 0 && position <= 3)
        return &left[static_cast<std::size_t>(position)];
    if (position >= 100 && position <= 102)
        return &right[static_cast<std::size_t>(position - 100)];
    return nullptr;
}

} // namespace

std::string* CFBDBlock::OperandText(int32_t position)
{
    return PositionText(m_strLeftOperand, m_strRightOperand, position);
}

const std::string* CFBDBlock::OperandText(int32_t position) const
{
    return PositionText(m_strLeftOperand, m_strRightOperand, position);
}

// Uses the same positions as OperandText, so an operand and its monitored value are reached by one
// number.
std::string* CFBDBlock::MonitorText(int32_t position)
{
    return PositionText(m_strLeftValue, m_strRightValue, position);
}

int32_t CFBDBlock::GetOperandFlag(int32_t position) const
{
    const int32_t slot = FlagSlot(position);
    // A position without a slot reads as unset, which also keeps -1 from being used as an index.
    return slot < 0 ? 1 : m_bOperandUnset[static_cast<std::size_t>(slot)];
}

void CFBDBlock::SetOperandFlag(int32_t position, int32_t value)
{
    const int32_t slot = FlagSlot(position);
    // A value for an unknown position is dropped silently.
    if (slot >= 0) {
        m_bOperandUnset[static_cast<std::size_t>(slot)] = value;
    }
}

void CFBDBlock::SetAllOperandFlags(int32_t value) { m_bOperandUnset.fill(value); }

bool CFBDBlock::SaveOperandFlags(CByteWriter& writer) const
{
    // The flags go out in the order of kFbdOperandPositions, not in slot order. LoadOperandFlags
    // relies on the same order, so changing that list changes the record.
    for (int32_t position : kFbdOperandPositions) {
        writer.WriteInt32(GetOperandFlag(position));
    }
    return true;
}

bool CFBDBlock::LoadOperandFlags(CByteReader& reader)
{
    // All seven flags are read here first, so a record that ends early leaves the block's own
    // flags untouched.
    std::array<int32_t, 7> flags{};
    for (int32_t& flag : flags) {
        if (!reader.ReadInt32(flag)) {
            return false;
        }
    }
    for (std::size_t k = 0; k < flags.size(); ++k) {
        SetOperandFlag(kFbdOperandPositions[k], flags[k]);
    }
    return true;
}

// --- Variants -----------------------------------------------------------------------------

void CFBDBlock::Set32Bit(bool on)
{
    // The flag and the name change together, and only on a real change, so a second call adds no
    // second D: "MOV" becomes "DMOV" once. Switching off removes the first character without
    // looking at it, so a set flag must mean that the name starts with the D.
    if (on && m_b32Bit == 0) {
        m_b32Bit = 1;
        m_strName.insert(0, "D");
    } else if (!on && m_b32Bit != 0) {
        m_b32Bit = 0;
        if (!m_strName.empty()) {
            m_strName.erase(0, 1);
        }
    }
}

void CFBDBlock::SetPulse(bool on)
{
    // Works as Set32Bit does, but at the end of the name: "MOV" becomes "MOVP". Switching off
    // drops the last character whatever it is, so the P must still stand last.
    if (on && m_bPulse == 0) {
        m_bPulse = 1;
        m_strName += 'P';
    } else if (!on && m_bPulse != 0) {
        m_bPulse = 0;
        if (!m_strName.empty()) {
            m_strName.pop_back();
        }
    }
}

void CFBDBlock::SetFallingEdge(bool on)
{
    // The same rule with F as the suffix: "M0" becomes "M0F" and back.
    if (on && m_bFallingEdge == 0) {
        m_bFallingEdge = 1;
        m_strName += 'F';
    } else if (!on && m_bFallingEdge != 0) {
        m_bFallingEdge = 0;
        if (!m_strName.empty()) {
            m_strName.pop_back();
        }
    }
}

// --- Records ------------------------------------------------------------------------------

void CFBDBlock::WriteRecordText(CByteWriter& writer, std::string_view text)
{
    // A longer text is cut, because ReadRecordText refuses a count above kMaxRecordText and the
    // whole record would then fail to load.
    const std::size_t length = text.size() > kMaxRecordText ? platform::ByteLimitLength(text, kMaxRecordText)
                                                             : text.size();
    writer.WriteInt32(static_cast<int32_t>(length));
    writer.WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), length});
}

bool CFBDBlock::ReadRecordText(CByteReader& reader, std::string& text)
{
    int32_t count = 0;
    std::span<const uint8_t> bytes;
    // The count is tested before any bytes are taken: a negative one, one above the limit or one
    // the reader cannot fit fails, and the caller's text stays unchanged.
    if (!reader.ReadInt32(count) || count < 0 || static_cast<std::size_t>(count) > kMaxRecordText ||
        !reader.Fits(count, 1) || !reader.ReadBytes(static_cast<std::size_t>(count), bytes)) {
        return false;
    }
    // The text ends at its first zero byte, as the buffer it passed through had it.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    // The bytes behind a zero are dropped but already consumed, so the reader stands at the next
    // field. A count of 5 over "AB", a zero and "CD" gives "AB".
    text.assign(bytes.begin(), end);
    return true;
}

namespace {

// Saving and loading both find the member through this one mapping, so an integer is read back
// into the field it came from.
int32_t CFBDBlock::* RecordField(RecordInt field)
{
    switch (field) {
    case RecordInt::k32Bit:
        return &CFBDBlock::m_b32Bit;
    case RecordInt::kPulse:
        return &CFBDBlock::m_bPulse;
    case RecordInt::kInverted:
        return &CFBDBlock::m_bInvertedOutput;
    case RecordInt::kContactMode:
        return &CFBDBlock::m_nContactMode;
    }
    // Reached only by a value the switch does not name.
    return &CFBDBlock::m_b32Bit;
}

} // namespace

bool CFBDBlock::SaveRecord(CByteWriter& writer, std::span<const RecordInt> ints, std::span<const int32_t> positions,
                           bool comment) const
{
    // The type id leads the record, but LoadRecord starts at the index, so the id must already
    // have been read when it is called. Nothing in the record marks which integers, texts or
    // comment follow; load and save must be given the same lists and comment flag.
    writer.WriteInt32(m_nTypeId);
    writer.WriteInt32(m_nIndex);
    for (RecordInt field : ints) {
        writer.WriteInt32(this->*RecordField(field));
    }
    WriteRecordText(writer, m_strName);
    for (int32_t position : positions) {
        const std::string* text = OperandText(position);
        // A position the block lacks still writes an empty text, which keeps the number of texts
        // equal to what LoadRecord expects.
        WriteRecordText(writer, text != nullptr ? *text : std::string());
    }
    if (comment) {
        WriteRecordText(writer, m_strComment.str());
    }
    return true;
}

bool CFBDBlock::LoadRecord(CByteReader& reader, std::span<const RecordInt> ints, std::span<const int32_t> positions,
                           bool comment)
{
    // Everything is read before anything is stored, so a damaged record
    // leaves the block as the constructor made it.
    // A class lists each of its integers and positions at most once.
    std::array<int32_t, 4> values{};
    std::array<std::string, kFbdOperandPositions.size()> texts;
    int32_t index = 0;
    // Lists longer than the local arrays fail here, before an index could run past them.
    if (ints.size() > values.size() || positions.size() > texts.size() || !reader.ReadInt32(index)) {
        return false;
    }
    for (std::size_t k = 0; k < ints.size(); ++k) {
        if (!reader.ReadInt32(values[k])) {
            return false;
        }
    }
    std::string name;
    std::string note;
    if (!ReadRecordText(reader, name)) {
        return false;
    }
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (!ReadRecordText(reader, texts[k])) {
            return false;
        }
    }
    // Without the comment flag nothing is read and m_strComment keeps its value, which is why
    // CFBDElementBox::Load clears it itself.
    if (comment && !ReadRecordText(reader, note)) {
        return false;
    }
    m_nIndex = index;
    for (std::size_t k = 0; k < ints.size(); ++k) {
        this->*RecordField(ints[k]) = values[k];
    }
    m_strName = std::move(name);
    for (std::size_t k = 0; k < positions.size(); ++k) {
        // The text of a position the block lacks was read to keep the stream in step and is
        // dropped here.
        if (std::string* text = OperandText(positions[k])) {
            *text = std::move(texts[k]);
        }
    }
    if (comment) {
        m_strComment = std::move(note);
    }
    return true;
}

std::string CFBDBlock::StatementWord(std::string_view statement, int32_t n)
{
    // Words count from 1: in "MOV D0 D1", word 2 is "D0". A number below 1 or past the last word
    // gives an empty text.
    if (n < 1) {
        return {};
    }
    // A typed statement may hold more than one blank between its words.
    std::size_t start = statement.find_first_not_of(' ');
    for (int32_t word = 1; word < n && start != std::string_view::npos; ++word) {
        // After the last word the inner find gives npos, the outer search then gives npos too, and
        // the loop ends.
        start = statement.find_first_not_of(' ', statement.find(' ', start));
    }
    if (start == std::string_view::npos) {
        return {};
    }
    // The last word has no blank behind it, so the end falls back to the size of the statement.
    const std::size_t end = std::min(statement.find(' ', start), statement.size());
    // A word is cut to 15 characters, so a longer one comes back shortened without notice.
    return std::string(statement.substr(start, std::min<std::size_t>(end - start, 15)));
}

// --- Base virtual operations ------------------------------------------------------------

void CFBDBlock::ReplaceBlock(CFBDBlock*)
{
    // Only element boxes take another box's place.
}

void CFBDBlock::LoadFromStatement(const std::string&)
{
    // A block without a statement of its own takes nothing from one.
}

void CFBDBlock::GetOperandSpec(int32_t&, int32_t&, int32_t) const
{
    // A block without operands has no operand rows to name.
}

bool CFBDBlock::Matches(const std::string&, bool) const { return false; }

std::string CFBDBlock::GetORStatement() const { return {}; }

std::string CFBDBlock::GetANDStatement() const { return {}; }

// Consumes nothing and reports success; a class with a record has to override both Load and Save.
bool CFBDBlock::Load(CByteReader&) { return true; }

bool CFBDBlock::Save(CByteWriter&) const { return true; }

std::string CFBDBlock::GetOperand(int32_t) const { return {}; }

void CFBDBlock::SetOperand(const std::string&, int32_t)
{
    // The base has no operand places.
}

bool CFBDBlock::HasInput(int32_t which) const
{
    // Only 0 and 1 name an input; another number counts as not connected.
    return which == 0 ? m_pInput != nullptr : which == 1 ? m_pInput2 != nullptr : false;
}

bool CFBDBlock::HasOutputs() const { return !m_outputs.empty(); }

bool CFBDBlock::BuildStatement(std::string& statement) const
{
    // The text is filled in before the check, so the caller has it even when the result is false.
    statement = m_strName;
    return CStatementMemory::IsValid(statement);
}

// Check and the emitters are in BlockChains.cpp.
