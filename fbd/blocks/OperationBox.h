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
    kAlwaysPlain,    // the first word is not looked at; the box becomes its first form
    kNone,           // one form only; the first word is not looked at
};

class COperationBox;

// The positions a box uses, sorted: at most the seven there are, held in
// place, since every box made keeps its own.
class CBoxPositions {
public:
    CBoxPositions() = default;
    explicit CBoxPositions(std::span<const int32_t> positions);
    const int32_t* begin() const { return m_at.data(); }
    const int32_t* end() const { return m_at.data() + m_count; }
    bool empty() const { return m_count == 0; }
    operator std::span<const int32_t>() const { return {begin(), end()}; }

private:
    std::array<int32_t, kFbdOperandPositions.size()> m_at{};
    uint8_t m_count = 0;
};

// Where a box differs from the rest of the table in more than its row: each
// hook is null for the common behaviour.
struct OperationBoxHooks {
    // The width (16 or 32) at which a set operand's elements are counted.
    int32_t (*usageWidth)(const COperationBox& box, int32_t position) = nullptr;
    // The value shown under an operand while values show; empty for none.
    std::string (*value)(const COperationBox& box, int32_t position, const std::string& operand) = nullptr;
    // Whether an operand shows no value, so its label column needs no room for one.
    bool (*valueless)(const COperationBox& box, int32_t position) = nullptr;
    // The switch to and from the 32-bit form, for names that change more than a "D".
    void (*set32Bit)(COperationBox& box, bool on) = nullptr;
    // A box of one operand names it whatever position it is asked about;
    // set, it names only its own position.
    bool ownPositionOnly = false;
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
    const OperationBoxHooks* hooks = nullptr;
    bool recordComment = true;                // the record ends in the comment
    FbdPinProfile pinProfile = FbdPinProfile::kBoth;

    // The positions in use, left ones first, each side top to bottom: the
    // order of the record's texts.
    CBoxPositions Positions() const;
    int32_t LeftCount() const;
    int32_t RightCount() const;
    // The box height with comments hidden, 30 x (rows + 2), and shown.
    int32_t HiddenHeight() const;
    int32_t ShownHeight() const { return HiddenHeight() + CFBDBlock::kCommentBand; }
    // The variant of a pair of flags, or null.
    const OperationVariant* FindVariant(int32_t b32Bit, int32_t bPulse) const;
    const OperationVariant* FindVariant(std::string_view name) const;
};

// The descriptor table, in mnemonic order: the rows below and the families'.
std::span<const OperationBoxRow> OperationBoxRows();
// The rows of each family, in their own files.
std::span<const OperationBoxRow> FloatingPointBoxRows();
std::span<const OperationBoxRow> MoveAndArithmeticBoxRows();
std::span<const OperationBoxRow> ShiftBoxRows();
std::span<const OperationBoxRow> HighSpeedBoxRows();
std::span<const OperationBoxRow> HandyAndPeripheralBoxRows();
std::span<const OperationBoxRow> ClockBoxRows();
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
    void CollectOperandUsage(std::vector<OperandUsage>& usage) const override;
    void Set32Bit(bool on) override;
    int32_t ComputeWidth() override;

    // For the hooks: the base's value of an operand, and its raw value at a width.
    std::string StandardValue(const std::string& operand) const { return FormatMonitorValue(operand, false); }
    bool ReadValue(const std::string& operand, int32_t width, int32_t& value) const
    {
        return ReadMonitorValue(operand, width, value);
    }

protected:
    std::string OperandValue(int32_t position, const std::string& operand) const override;
    std::span<const int32_t> UsedPositions() const { return m_positions; }
    bool UsesPosition(int32_t position) const;

private:
    void ApplyVariant(const OperationVariant& variant);

    const OperationBoxRow& m_row;
    CBoxPositions m_positions;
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
using CFBDDEADD = COperationBoxOf<120>;
using CFBDDEBCD = COperationBoxOf<118>;
using CFBDDEBIN = COperationBoxOf<119>;
using CFBDDEC = COperationBoxOf<25>;
using CFBDDECMP = COperationBoxOf<110>;
using CFBDDECO = COperationBoxOf<41>;
using CFBDDEDIV = COperationBoxOf<123>;
using CFBDDEMOV = COperationBoxOf<112>;
using CFBDDEMUL = COperationBoxOf<122>;
using CFBDDENEG = COperationBoxOf<128>;
using CFBDDESQR = COperationBoxOf<127>;
using CFBDDESUB = COperationBoxOf<121>;
using CFBDDEXP = COperationBoxOf<124>;
using CFBDDEZCP = COperationBoxOf<111>;
using CFBDDHSCR = COperationBoxOf<54>;
using CFBDDHSCS = COperationBoxOf<53>;
using CFBDDHSZ = COperationBoxOf<55>;
using CFBDDIV = COperationBoxOf<23>;
using CFBDDLOG10 = COperationBoxOf<126>;
using CFBDDLOGE = COperationBoxOf<125>;
using CFBDDRAD = COperationBoxOf<136>;
using CFBDDRVA = COperationBoxOf<159>;
using CFBDDRVI = COperationBoxOf<158>;
using CFBDDSIN = COperationBoxOf<130>;
using CFBDDSW = COperationBoxOf<72>;
using CFBDDTAN = COperationBoxOf<132>;
using CFBDDTLK = COperationBoxOf<190>;
using CFBDDTLK2 = COperationBoxOf<193>;
using CFBDENCO = COperationBoxOf<42>;
using CFBDEPSC = COperationBoxOf<89>;
using CFBDFLT = COperationBoxOf<49>;
using CFBDFMOV = COperationBoxOf<16>;
using CFBDGBIN = COperationBoxOf<171>;
using CFBDGRY = COperationBoxOf<170>;
using CFBDHEX = COperationBoxOf<83>;
using CFBDHKY = COperationBoxOf<71>;
using CFBDINC = COperationBoxOf<24>;
using CFBDINCD = COperationBoxOf<63>;
using CFBDINT = COperationBoxOf<129>;
using CFBDIST = COperationBoxOf<60>;
using CFBDMBUS = COperationBoxOf<87>;
using CFBDMEAN = COperationBoxOf<45>;
using CFBDMOV = COperationBoxOf<12>;
using CFBDMTR = COperationBoxOf<52>;
using CFBDMUL = COperationBoxOf<22>;
using CFBDNEG = COperationBoxOf<29>;
using CFBDPG = COperationBoxOf<155>;
using CFBDPID = COperationBoxOf<88>;
using CFBDPLSR = COperationBoxOf<59>;
using CFBDPLSV = COperationBoxOf<157>;
using CFBDPLSY = COperationBoxOf<57>;
using CFBDPR = COperationBoxOf<77>;
using CFBDPRUN = COperationBoxOf<81>;
using CFBDPWM = COperationBoxOf<58>;
using CFBDRAMP = COperationBoxOf<67>;
using CFBDRCL = COperationBoxOf<33>;
using CFBDRCR = COperationBoxOf<32>;
using CFBDREF = COperationBoxOf<50>;
using CFBDRMIO = COperationBoxOf<191>;
using CFBDROL = COperationBoxOf<31>;
using CFBDROR = COperationBoxOf<30>;
using CFBDROTC = COperationBoxOf<68>;
using CFBDRS = COperationBoxOf<80>;
using CFBDSEGD = COperationBoxOf<73>;
using CFBDSEGL = COperationBoxOf<74>;
using CFBDSER = COperationBoxOf<61>;
using CFBDSFRD = COperationBoxOf<39>;
using CFBDSFTL = COperationBoxOf<35>;
using CFBDSFTR = COperationBoxOf<34>;
using CFBDSFWR = COperationBoxOf<38>;
using CFBDSMOV = COperationBoxOf<13>;
using CFBDSORT = COperationBoxOf<69>;
using CFBDSPD = COperationBoxOf<56>;
using CFBDSQR = COperationBoxOf<48>;
using CFBDSTMR = COperationBoxOf<65>;
using CFBDSUB = COperationBoxOf<21>;
using CFBDSUM = COperationBoxOf<43>;
using CFBDSWAP = COperationBoxOf<147>;
using CFBDTADD = COperationBoxOf<162>;
using CFBDTCMP = COperationBoxOf<160>;
using CFBDTEXTP = COperationBoxOf<192>;
using CFBDTKY = COperationBoxOf<70>;
using CFBDTRD = COperationBoxOf<166>;
using CFBDTSUB = COperationBoxOf<163>;
using CFBDTTMR = COperationBoxOf<64>;
using CFBDTWR = COperationBoxOf<167>;
using CFBDTZCP = COperationBoxOf<161>;
using CFBDVRRD = COperationBoxOf<85>;
using CFBDVRSC = COperationBoxOf<86>;
using CFBDWAND = COperationBoxOf<26>;
using CFBDWOR = COperationBoxOf<27>;
using CFBDWSFL = COperationBoxOf<37>;
using CFBDWSFR = COperationBoxOf<36>;
using CFBDWXOR = COperationBoxOf<28>;
using CFBDXCH = COperationBoxOf<17>;
using CFBDZCP = COperationBoxOf<11>;
using CFBDZRN = COperationBoxOf<156>;
using CFBDZRST = COperationBoxOf<40>;
