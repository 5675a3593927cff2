// The descriptor table of the standard instruction boxes and the one box
// class it drives.

#include "fbd/blocks/OperationBox.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/OperationRowParts.h"

#include "program/ByteStream.h"

#include <algorithm>
#include <vector>

namespace {

using namespace box_rows;

// Codes follow no rule that would let one be worked out from another: ABSD is 268 and DABSD 368.
// They are always looked up by the pair of flags.
constexpr V kABSD[] = {{"ABSD", 0, 0, 268}, {"DABSD", 1, 0, 368}};
constexpr V kADD[] = {{"ADD", 0, 0, 154}, {"DADD", 1, 0, 155}, {"ADDP", 0, 1, 156}, {"DADDP", 1, 1, 157}};
constexpr V kALT[] = {{"ALT", 0, 0, 272}, {"ALTP", 0, 1, 273}};
// No instruction code: the box has no operand to check.
constexpr V kANR[] = {{"ANR", 0, 0, 0}, {"ANRP", 0, 1, 0}, {"DANR", 1, 0, 0}, {"DANRP", 1, 1, 0}};
// A list with a single form takes a separate path in ApplyVariant and GetOperandSpec, where the
// box's current flags are not consulted.
constexpr V kANS[] = {{"ANS", 0, 0, 240}};
constexpr V kARWS[] = {{"ARWS", 0, 0, 285}};
constexpr V kASCI[] = {{"ASCI", 0, 0, 291}, {"ASCIP", 0, 1, 292}};
constexpr V kBCD[] = {{"BCD", 0, 0, 146}, {"DBCD", 1, 0, 147}, {"BCDP", 0, 1, 148}, {"DBCDP", 1, 1, 149}};
constexpr V kBIN[] = {{"BIN", 0, 0, 150}, {"DBIN", 1, 0, 151}, {"BINP", 0, 1, 152}, {"DBINP", 1, 1, 153}};
constexpr V kBMOV[] = {{"BMOV", 0, 0, 136}, {"BMOVP", 0, 1, 137}};
constexpr V kBON[] = {{"BON", 0, 0, 232}, {"DBON", 1, 0, 233}, {"BONP", 0, 1, 234}, {"DBONP", 1, 1, 235}};
constexpr V kCCD[] = {{"CCD", 0, 0, 295}, {"CCDP", 0, 1, 296}};
constexpr V kCML[] = {{"CML", 0, 0, 132}, {"DCML", 1, 0, 133}, {"CMLP", 0, 1, 134}, {"DCMLP", 1, 1, 135}};
constexpr V kCMP[] = {{"CMP", 0, 0, 122}, {"DCMP", 1, 0, 123}, {"CMPP", 0, 1, 124}, {"DCMPP", 1, 1, 125}};
constexpr V kCRC[] = {{"CRC", 0, 0, 381}, {"CRCP", 0, 1, 382}};
// Both forms carry the 32-bit flag because the "D" belongs to the mnemonic. The row sets
// fixed32Bit to match; with the flag at 0, a lookup by flags would find neither form.
constexpr V kDACOS[] = {{"DACOS", 1, 0, 335}, {"DACOSP", 1, 1, 336}};
constexpr V kDASIN[] = {{"DASIN", 1, 0, 333}, {"DASINP", 1, 1, 334}};
constexpr V kDATAN[] = {{"DATAN", 1, 0, 337}, {"DATANP", 1, 1, 338}};
constexpr V kDCOS[] = {{"DCOS", 1, 0, 329}, {"DCOSP", 1, 1, 330}};
constexpr V kDDEG[] = {{"DDEG", 1, 0, 341}, {"DDEGP", 1, 1, 342}};
constexpr V kDEC[] = {{"DEC", 0, 0, 174}, {"DDEC", 1, 0, 175}, {"DECP", 0, 1, 176}, {"DDECP", 1, 1, 177}};
constexpr V kDECO[] = {{"DECO", 0, 0, 224}, {"DECOP", 0, 1, 225}};
constexpr V kDIV[] = {{"DIV", 0, 0, 166}, {"DDIV", 1, 0, 167}, {"DIVP", 0, 1, 168}, {"DDIVP", 1, 1, 169}};
constexpr V kDRVA[] = {{"DRVA", 0, 0, 371}, {"DDRVA", 1, 0, 372}};
constexpr V kDRVI[] = {{"DRVI", 0, 0, 373}, {"DDRVI", 1, 0, 374}};
constexpr V kDSW[] = {{"DSW", 0, 0, 281}};
constexpr V kDTLK2[] = {{"DTLK2", 0, 0, 389}};

// class, type id, plain name, forms, loader rule, fixed 32-bit flag,
// positions in statement order, record integers, palette code.
constexpr OperationBoxRow kRows[] = {
    {"CFBDABSD", 62, "ABSD", kABSD, R::kFirstWord, false, kS0_1_100_2, kD, 6803},
    {"CFBDADD", 20, "ADD", kADD, R::kFirstWord, false, kS0_1_100, kDP, 6401},
    {"CFBDALT", 66, "ALT", kALT, R::kFirstWord, false, kS100, kP, 6807},
    {"CFBDANR", 47, "ANR", kANR, R::kWholeStatement, false, kNoOperands, kP, 6608},
    {"CFBDANS", 46, "ANS", kANS, R::kAlwaysPlain, false, kS0_1_100, kP, 6607},
    {"CFBDARWS", 75, "ARWS", kARWS, R::kAlwaysPlain, false, kS0_100_101_1, kD, 6906},
    {"CFBDASCI", 82, "ASCI", kASCI, R::kFirstWord, false, kS0_100_1, kP, 7003},
    {"CFBDBCD", 18, "BCD", kBCD, R::kFirstWord, false, kS0_100, kDP, 6309},
    {"CFBDBIN", 19, "BIN", kBIN, R::kFirstWord, false, kS0_100, kDP, 6310},
    {"CFBDBMOV", 15, "BMOV", kBMOV, R::kFirstWord, false, kS0_100_1, kDP, 6306},
    {"CFBDBON", 44, "BON", kBON, R::kFirstWord, false, kS0_100_1, kDP, 6605},
    {"CFBDCCD", 84, "CCD", kCCD, R::kFirstWord, false, kS0_100_1, kP, 7005},
    {"CFBDCML", 14, "CML", kCML, R::kFirstWord, false, kS0_100, kDP, 6305},
    {"CFBDCMP", 10, "CMP", kCMP, R::kFirstWord, false, kS0_1_100, kDP, 6301},
    {"CFBDCRC", 188, "CRC", kCRC, R::kFirstWord, false, kS0_100_1, kP, 7601},
    {"CFBDDACOS", 134, "DACOS", kDACOS, R::kFirstWord, true, kS0_100, kDP, 7120},
    {"CFBDDASIN", 133, "DASIN", kDASIN, R::kFirstWord, true, kS0_100, kDP, 7119},
    {"CFBDDATAN", 135, "DATAN", kDATAN, R::kFirstWord, true, kS0_100, kDP, 7121},
    {"CFBDDCOS", 131, "DCOS", kDCOS, R::kFirstWord, true, kS0_100, kDP, 7117},
    {"CFBDDDEG", 137, "DDEG", kDDEG, R::kFirstWord, true, kS0_100, kDP, 7123},
    {"CFBDDEC", 25, "DEC", kDEC, R::kFirstWord, false, kS0, kDP, 6406},
    {"CFBDDECO", 41, "DECO", kDECO, R::kFirstWord, false, kS0_100_1, kP, 6602},
    {"CFBDDIV", 23, "DIV", kDIV, R::kFirstWord, false, kS0_1_100, kDP, 6404},
    {"CFBDDRVA", 159, "DRVA", kDRVA, R::kFirstWord, false, kS0_1_100_101, kD, 7305},
    {"CFBDDRVI", 158, "DRVI", kDRVI, R::kFirstWord, false, kS0_1_100_101, kD, 7304},
    {"CFBDDSW", 72, "DSW", kDSW, R::kNone, false, kS0_100_101_1, kNoInts, 6903},
    {"CFBDDTLK2", 193, "DTLK2", kDTLK2, R::kNone, false, kS0_1_2, kNoInts, 7605},
};

// This file's rows and every family's, joined once in mnemonic order.
const std::vector<OperationBoxRow>& AllRows()
{
    // The table is built on the first call, whichever file makes it, and must not change
    // afterwards: every box keeps a reference to its row, and the lookups hand out pointers into
    // this vector.
    static const std::vector<OperationBoxRow> rows = [] {
        std::vector<OperationBoxRow> all(std::begin(kRows), std::end(kRows));
        // A family missing from this list cannot be found by any lookup, and COperationBoxOf
        // dereferences the lookup's result, so a new family has to be added here before its
        // classes are used.
        for (const auto family : {FloatingPointBoxRows, MoveAndArithmeticBoxRows, ShiftBoxRows, HighSpeedBoxRows,
                                  HandyAndPeripheralBoxRows, ClockBoxRows}) {
            const std::span<const OperationBoxRow> more = family();
            // Rows are copied, but the spans and names inside them still point at the family's own
            // arrays, which must therefore have static lifetime.
            all.insert(all.end(), more.begin(), more.end());
        }
        // The order also settles lookups, since the first matching row wins. The sort is not
        // stable, so two rows with one mnemonic would have no defined order between them.
        std::sort(all.begin(), all.end(),
                  [](const OperationBoxRow& a, const OperationBoxRow& b) { return a.mnemonic < b.mnemonic; });
        return all;
    }();
    return rows;
}

// A linear scan that returns null when nothing matches. The pointer stays valid because the vector
// is never altered once built.
template <class Match>
const OperationBoxRow* FindRow(Match match)
{
    const std::vector<OperationBoxRow>& rows = AllRows();
    const auto found = std::find_if(rows.begin(), rows.end(), match);
    return found == rows.end() ? nullptr : &*found;
}

} // namespace

// --- Rows ---------------------------------------------------------------------------------

std::span<const OperationBoxRow> OperationBoxRows() { return AllRows(); }

const OperationBoxRow* FindOperationRowByTypeId(int32_t typeId)
{
    return FindRow([&](const OperationBoxRow& row) { return row.typeId == typeId; });
}

// Every form is tried, not just the plain name, so "DADDP" finds the ADD row. A box made from that
// row still starts in its first form until LoadFromStatement picks another.
const OperationBoxRow* FindOperationRowByMnemonic(std::string_view mnemonic)
{
    return FindRow([&](const OperationBoxRow& row) { return row.FindVariant(mnemonic) != nullptr; });
}

const OperationBoxRow* FindOperationRowByPaletteCode(int32_t paletteCode)
{
    return FindRow([&](const OperationBoxRow& row) { return row.paletteCode == paletteCode; });
}

// The count is capped at the array's size, so a longer list loses its tail instead of writing past
// the end.
CBoxPositions::CBoxPositions(std::span<const int32_t> positions)
    : m_count(static_cast<uint8_t>(std::min(positions.size(), m_at.size())))
{
    std::copy_n(positions.begin(), m_count, m_at.begin());
    // Only the filled part is sorted; otherwise the unused zeros would move to the front and pass
    // for position 0. A statement order of 0, 100, 101, 1 becomes 0, 1, 100, 101, left side before
    // right.
    std::sort(m_at.begin(), m_at.begin() + m_count);
}

CBoxPositions OperationBoxRow::Positions() const { return CBoxPositions(statementOrder); }

// Positions below 100 are on the left and the rest on the right; ComputeWidth splits the columns
// by the same limit.
int32_t OperationBoxRow::LeftCount() const
{
    return static_cast<int32_t>(std::count_if(statementOrder.begin(), statementOrder.end(),
                                              [](int32_t position) { return position < 100; }));
}

int32_t OperationBoxRow::RightCount() const { return static_cast<int32_t>(statementOrder.size()) - LeftCount(); }

// The fuller side sets the height. ADD has two operands on the left and one on the right, giving
// 30 * (2 + 2) = 120; a box without operands gets 60.
int32_t OperationBoxRow::HiddenHeight() const { return 30 * (std::max(LeftCount(), RightCount()) + 2); }

// Any nonzero flag counts as 1, since the table holds only 0 and 1. The result is null when the
// row lacks the combination, as for a 32-bit ALT.
const OperationVariant* OperationBoxRow::FindVariant(int32_t b32Bit, int32_t bPulse) const
{
    const auto found = std::find_if(variants.begin(), variants.end(), [&](const OperationVariant& variant) {
        return variant.b32Bit == (b32Bit != 0 ? 1 : 0) && variant.bPulse == (bPulse != 0 ? 1 : 0);
    });
    return found == variants.end() ? nullptr : &*found;
}

const OperationVariant* OperationBoxRow::FindVariant(std::string_view name) const
{
    const auto found = std::find_if(variants.begin(), variants.end(),
                                    [&](const OperationVariant& variant) { return variant.name == name; });
    return found == variants.end() ? nullptr : &*found;
}

// --- The box ------------------------------------------------------------------------------

COperationBox::COperationBox(const OperationBoxRow& row) : m_row(row), m_positions(row.Positions())
{
    m_nTypeId = row.typeId;
    m_strName = std::string(row.mnemonic);
    // A new box has the height for shown comments; SetHeight(false) takes the comment band off.
    m_nHeight = row.ShownHeight();
    // The first form's flags are written after this call, so they are the ones the box starts
    // with.
    InitVariantFlags();
    // The box starts as its first form, whose name is the plain name (a
    // TEXTP is pulsed from the start).
    if (!row.variants.empty()) {
        m_b32Bit = row.variants.front().b32Bit;
        m_bPulse = row.variants.front().bPulse;
    }
    if (row.fixed32Bit) {
        m_b32Bit = 1;
    }
    for (int32_t position : m_positions) {
        *OperandText(position) = kUnsetOperand;
    }
    m_nLeftLabelWidth = 0;
    m_nRightLabelWidth = 0;
    // A box without operands keeps the width of its bare label columns.
    if (m_positions.empty()) {
        // An empty label column is 15 wide in ComputeWidth too, so this is the same sum with both
        // columns empty.
        m_nWidth = 15 + kBareWidth + 15;
    }
}

bool COperationBox::UsesPosition(int32_t position) const
{
    return std::find(m_positions.begin(), m_positions.end(), position) != m_positions.end();
}

void COperationBox::ApplyVariant(const OperationVariant& variant)
{
    if (m_row.variants.size() == 1) {
        // The one form, whatever flags a record left: TEXTP is pulsed by name.
        m_strName = std::string(variant.name);
        m_b32Bit = variant.b32Bit;
        m_bPulse = variant.bPulse;
        return;
    }
    // This branch does not write the name itself. It relies on the two setters to keep the name in
    // step with the flags, and for WAND, WOR and WXOR Set32Bit leads to SwapWordPrefix.
    SetPulse(variant.bPulse != 0);
    if (m_row.fixed32Bit) {
        // The "D" is part of the plain name already.
        m_b32Bit = 1;
    } else {
        Set32Bit(variant.b32Bit != 0);
    }
}

void COperationBox::LoadFromStatement(const std::string& statement)
{
    switch (m_row.rule) {
    case VariantRule::kFirstWord:
        // An unknown first word is no error: the form stays as it was and the operands are still
        // read.
        if (const OperationVariant* variant = m_row.FindVariant(StatementWord(statement, 1))) {
            ApplyVariant(*variant);
        }
        break;
    case VariantRule::kWholeStatement:
        // The comparison takes in the full text, so "ANRP" selects the pulsed form but the same
        // word with anything after it selects none.
        if (const OperationVariant* variant = m_row.FindVariant(statement)) {
            ApplyVariant(*variant);
        }
        break;
    case VariantRule::kAlwaysPlain:
        if (!m_row.variants.empty()) {
            ApplyVariant(m_row.variants.front());
        }
        break;
    case VariantRule::kNone:
        break;
    }
    // Word 1 is the name, so operands begin at word 2 and are taken in statement order, not sorted
    // order. For ABSD, words 2 to 5 go to positions 0, 1, 100 and 2.
    int32_t word = 2;
    for (int32_t position : m_row.statementOrder) {
        SetOperand(StatementWord(statement, word++), position);
        // A nonzero flag would keep the operand out of CollectOperandUsage, so a freshly loaded
        // operand starts with it cleared.
        SetOperandFlag(position, 0);
    }
}

void COperationBox::GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t position) const
{
    // Neither output is written when nothing matches, so the caller has to set both beforehand.
    if (m_row.variants.size() == 1) {
        // One form: its code whatever flags a record brought.
        code = m_row.variants.front().code;
    } else if (const OperationVariant* variant = m_row.FindVariant(m_b32Bit, m_bPulse)) {
        code = variant->code;
    }
    const auto& order = m_row.statementOrder;
    const auto found = std::find(order.begin(), order.end(), position);
    if (found != order.end()) {
        // Operand numbers count from 1 in statement order: position 100 is operand 3 of ADD but
        // operand 2 of BCD.
        operandNumber = static_cast<int32_t>(found - order.begin()) + 1;
    } else if (order.size() == 1 && (m_row.hooks == nullptr || !m_row.hooks->ownPositionOnly)) {
        // DEC asked about position 100 still answers 1, unless a row's hook limits it to its own
        // position.
        operandNumber = 1;
    }
}

bool COperationBox::Matches(const std::string& text, bool instruction) const
{
    // An instruction search compares the whole current name, so "ADD" does not find a box that now
    // reads DADD.
    if (instruction) {
        return m_strName == text;
    }
    for (int32_t position : m_positions) {
        const std::string& operand = *OperandText(position);
        if (operand == text || OperandContainsElement(text, operand)) {
            return true;
        }
    }
    // Reached only when no operand matched by its text. The covered list alone decides the result;
    // the named list is filled because the call needs it.
    NameList named;
    NameList covered;
    GetUsedElements(named, covered);
    return std::find(covered.begin(), covered.end(), text) != covered.end();
}

bool COperationBox::Save(CByteWriter& writer) const
{
    // The sorted positions fix the order of the operand texts in the record. Load must pass the
    // same field list, positions and comment flag, or it would read the fields out of step.
    return SaveRecord(writer, m_row.recordInts, m_positions, m_row.recordComment);
}

bool COperationBox::Load(CByteReader& reader)
{
    if (!LoadRecord(reader, m_row.recordInts, m_positions, m_row.recordComment)) {
        return false;
    }
    // A flag the record does not keep follows the stored name (a DANR
    // keeps its "D"); an unknown name keeps the constructor's.
    const auto stores = [&](RecordInt field) {
        return std::find(m_row.recordInts.begin(), m_row.recordInts.end(), field) != m_row.recordInts.end();
    };
    // The name is looked up after the record has been read. Flags the record stores take
    // precedence, and only those it lacks are filled in from the name's form.
    if (const OperationVariant* variant = m_row.FindVariant(m_strName)) {
        if (!stores(RecordInt::k32Bit) && !m_row.fixed32Bit) {
            m_b32Bit = variant->b32Bit;
        }
        if (!stores(RecordInt::kPulse)) {
            m_bPulse = variant->bPulse;
        }
    }
    // A stored 0 would leave a floating-point or high-speed box without its key.
    if (m_row.fixed32Bit) {
        m_b32Bit = 1;
    }
    return true;
}

std::string COperationBox::GetOperand(int32_t position) const
{
    // A position the box does not use gives an empty string, which differs from the unset marker
    // of an operand still to be filled in.
    return UsesPosition(position) ? *OperandText(position) : std::string();
}

void COperationBox::SetOperand(const std::string& text, int32_t position)
{
    // Text for a position the box does not use is dropped without a sign to the caller.
    if (UsesPosition(position)) {
        *OperandText(position) = text;
    }
}

bool COperationBox::HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth,
                                   int32_t& position) const
{
    return StandardHitTestOperand(point, m_positions, editorAt, editorWidth, position);
}

DrawPoint COperationBox::GetOutputPinPos() const { return StandardOutputPin(); }

DrawPoint COperationBox::GetInputPinPos() const { return StandardInputPin(); }

bool COperationBox::BuildStatement(std::string& statement) const
{
    // This mirrors LoadFromStatement: the current name with its "D" and "P", then the operands in
    // statement order. The text is filled in even when the validity check returns false, and an
    // unset operand goes in as its marker.
    statement = m_strName;
    for (int32_t position : m_row.statementOrder) {
        statement += ' ';
        statement += *OperandText(position);
    }
    return CStatementMemory::IsValid(statement);
}

int32_t COperationBox::SetHeight(bool commentsShown)
{
    // The new height is both stored and returned. Draw always passes the hidden height, whichever
    // of the two is in force.
    m_nHeight = commentsShown ? m_row.ShownHeight() : m_row.HiddenHeight();
    return m_nHeight;
}

void COperationBox::Draw(CDrawContext& dc) { DrawStandardBox(dc, m_positions, m_row.HiddenHeight()); }

// --- Hooks --------------------------------------------------------------------------------

void COperationBox::CollectOperandUsage(std::vector<OperandUsage>& usage) const
{
    if (m_row.hooks == nullptr || m_row.hooks->usageWidth == nullptr) {
        CFBDBlock::CollectOperandUsage(usage);
        return;
    }
    for (int32_t position : m_positions) {
        // Operands with a nonzero flag are left out of the count. For the rest the hook gives a
        // width per position, so a plain MUL adds its product as 32 bits and its factors as 16.
        if (GetOperandFlag(position) == 0) {
            AddOperandUsage(usage, *OperandText(position), m_row.hooks->usageWidth(*this, position));
        }
    }
}

void COperationBox::Set32Bit(bool on)
{
    // The hook must set the flag and name itself, as SwapWordPrefix does; calling Set32Bit on the
    // box from there would come straight back here.
    if (m_row.hooks != nullptr && m_row.hooks->set32Bit != nullptr) {
        m_row.hooks->set32Bit(*this, on);
    } else {
        CFBDBlock::Set32Bit(on);
    }
}

std::string COperationBox::OperandValue(int32_t position, const std::string& operand) const
{
    if (m_row.hooks == nullptr) {
        return StandardValue(operand);
    }
    // The check for no value comes first, so it overrides both the row's value hook and the
    // standard value.
    if (m_row.hooks->valueless != nullptr && m_row.hooks->valueless(*this, position)) {
        return {};
    }
    // While values are not showing, the row's value hook is not called and the standard path
    // answers instead.
    if (m_row.hooks->value != nullptr && ShowsValues()) {
        return m_row.hooks->value(*this, position, operand);
    }
    return StandardValue(operand);
}

int32_t COperationBox::ComputeWidth()
{
    const OperationBoxHooks* hooks = m_row.hooks;
    // Rows whose hooks touch neither values nor usage widths, such as WAND and INC, keep the
    // base's measure.
    if (hooks == nullptr || (hooks->valueless == nullptr && hooks->usageWidth == nullptr)) {
        return CFBDBlock::ComputeWidth();
    }
    // As the base, but a value is as wide as its operand counts, and an
    // operand without a value needs no room for one.
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const DrawFont font = context.GetOperandFont();
    const bool values = ShowsValues();
    // Runs once for each side, as the two label columns are sized independently.
    const auto side = [&](bool left) {
        int32_t width = 0;
        bool shown = false;
        bool wide = false;
        for (int32_t position : m_positions) {
            if ((position < 100) != left) {
                continue;
            }
            width = std::max(width, context.MeasureText(font, *OperandText(position)).cx);
            if (hooks->valueless == nullptr || !hooks->valueless(*this, position)) {
                shown = true;
                // One 32-bit operand with a value is enough to widen its whole side. Without a
                // width hook, the box's own 32-bit flag decides.
                wide = wide || (hooks->usageWidth != nullptr ? hooks->usageWidth(*this, position) == 32 : m_b32Bit != 0);
            }
        }
        if (width != 0 && values && shown) {
            // The sample texts reserve room for ten characters or five. On a plain MUL the left
            // column is measured with the short one and the right column with the long one.
            width = std::max(width, context.MeasureText(font, wide ? "ABCDEFGHJK" : "ABCDE").cx);
        }
        // A side with no text to measure gets the fixed 15, with no room added for values;
        // otherwise the widest text gets a margin of 3.
        return width == 0 ? 15 : width + 3;
    };
    m_nLeftLabelWidth = side(true);
    m_nRightLabelWidth = side(false);
    m_nWidth = m_nLeftLabelWidth + kBareWidth + m_nRightLabelWidth;
    return m_nWidth;
}
