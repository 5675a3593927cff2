#pragma once
// The standard instruction boxes: one class driven by a row of the
// descriptor table, which says what the boxes differ in (type id, forms and
// their codes, operand places and statement order, record, loader rule,
// palette code). The named classes are that class on their row.

#include "fbd/blocks/FBDBlock.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// One form of an instruction box and its instruction-table code (0 for a
// form that is no instruction of its own).
struct OperationVariant {
    std::string_view name;
    int32_t b32Bit = 0;
    int32_t bPulse = 0;
    int32_t code = 0;
};

// How the statement loader sets the variant.
enum class VariantRule : uint8_t {
    kFirstWord,      // the first word picks the form; another word leaves it
    kWholeStatement, // the whole statement picks the form (boxes without operands)
    kAlwaysPlain,    // the first word is not looked at; both flags cleared
    kNone,           // one form only; the first word is not looked at
};

struct OperationBoxRow {
    std::string_view className;       // "CFBDADD"
    int32_t typeId = 0;
    std::string_view mnemonic;        // the plain name the constructor gives
    std::span<const OperationVariant> variants;
    VariantRule rule = VariantRule::kFirstWord;
    bool fixed32Bit = false;          // 32-bit forms only: the flag is set, the name shows no extra "D"
    std::span<const int32_t> statementOrder;  // positions in statement order
    std::span<const RecordInt> recordInts;    // after the type id and index
    int32_t paletteCode = 0;

    // The positions in use, left ones first, each side top to bottom: the
    // order of the record's texts.
    std::vector<int32_t> Positions() const;
    int32_t LeftCount() const;
    int32_t RightCount() const;
    // The box height with comments hidden, 30 x (rows + 2), and shown.
    int32_t HiddenHeight() const;
    int32_t ShownHeight() const { return HiddenHeight() + CFBDBlock::kCommentBand; }
    // The variant of a pair of flags, or null.
    const OperationVariant* FindVariant(int32_t b32Bit, int32_t bPulse) const;
    const OperationVariant* FindVariant(std::string_view name) const;
};

// The descriptor table, in mnemonic order.
std::span<const OperationBoxRow> OperationBoxRows();
const OperationBoxRow* FindOperationRowByTypeId(int32_t typeId);
// The row one of whose forms is the mnemonic.
const OperationBoxRow* FindOperationRowByMnemonic(std::string_view mnemonic);
const OperationBoxRow* FindOperationRowByPaletteCode(int32_t paletteCode);

class COperationBox : public CFBDBlock {
public:
    explicit COperationBox(const OperationBoxRow& row);

    const OperationBoxRow& Row() const { return m_row; }

    void LoadFromStatement(const std::string& statement) override;
    void GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t position) const override;
    bool Matches(const std::string& text, bool instruction) const override;
    bool Load(CByteReader& reader) override;
    bool Save(CByteWriter& writer) const override;
    std::string GetOperand(int32_t position) const override;
    void SetOperand(const std::string& text, int32_t position) override;
    bool HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth, int32_t& position) const override;
    DrawPoint GetOutputPinPos() const override;
    DrawPoint GetInputPinPos() const override;
    bool BuildStatement(std::string& statement) const override;
    int32_t SetHeight(bool commentsShown) override;
    void Draw(CDrawContext& dc) override;

private:
    bool UsesPosition(int32_t position) const;
    void ApplyVariant(const OperationVariant& variant);

    const OperationBoxRow& m_row;
    std::vector<int32_t> m_positions;
};

// A box class of one row, named by the row's type id.
template <int32_t TypeId>
class COperationBoxOf : public COperationBox {
public:
    COperationBoxOf() : COperationBox(*FindOperationRowByTypeId(TypeId)) {}
};

using CFBDABSD = COperationBoxOf<62>;
using CFBDADD = COperationBoxOf<20>;
using CFBDALT = COperationBoxOf<66>;
using CFBDANR = COperationBoxOf<47>;
using CFBDANS = COperationBoxOf<46>;
using CFBDARWS = COperationBoxOf<75>;
using CFBDASCI = COperationBoxOf<82>;
using CFBDBCD = COperationBoxOf<18>;
using CFBDBIN = COperationBoxOf<19>;
using CFBDBMOV = COperationBoxOf<15>;
using CFBDBON = COperationBoxOf<44>;
using CFBDCCD = COperationBoxOf<84>;
using CFBDCML = COperationBoxOf<14>;
using CFBDCMP = COperationBoxOf<10>;
using CFBDCRC = COperationBoxOf<188>;
using CFBDDACOS = COperationBoxOf<134>;
using CFBDDASIN = COperationBoxOf<133>;
using CFBDDATAN = COperationBoxOf<135>;
using CFBDDCOS = COperationBoxOf<131>;
using CFBDDDEG = COperationBoxOf<137>;
using CFBDDEC = COperationBoxOf<25>;
using CFBDDECO = COperationBoxOf<41>;
using CFBDDIV = COperationBoxOf<23>;
using CFBDDRVA = COperationBoxOf<159>;
using CFBDDRVI = COperationBoxOf<158>;
using CFBDDSW = COperationBoxOf<72>;
using CFBDDTLK2 = COperationBoxOf<193>;
