#pragma once
// The base of every FBD block: the text of its statement (name and operand
// texts), its links to the blocks wired to it, its place and size on the
// page, its comment and the values shown while monitoring or simulating.
// A network owns its blocks; links and output lists only point at blocks of
// the same network.
//
// Operand positions: 0 to 3 down the left side of the box, 100 to 102 down
// the right side. Operations that take a position ignore any other value.

#include "app/DrawContext.h"
#include "fbd/blocks/BlockList.h"
#include "program/PlcProgram.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CByteReader;
class CByteWriter;
class CEmitPlan;
class IFbdBlockContext;
struct EmitCall;
struct EmitFlag;

// Type ids of the blocks that are no instruction of their own number.
enum : int32_t {
    kFbdTypeX = 70000,
    kFbdTypeY = 70001,
    kFbdTypeM = 70002,
    kFbdTypeS = 70003,
    kFbdTypeT = 70004,
    kFbdTypeC = 70005,
    kFbdTypeAnd = 70006,
    kFbdTypeOr = 70007,
    kFbdTypeInv = 70010,
    kFbdTypeStl = 70015,
    kFbdTypeJcs = 70019,
    kFbdTypeJcr = 70020,
    kFbdTypeEnd = 70021,
    kFbdTypePLabel = 70022,
    kFbdTypeILabel = 70023,
    // Below it the id is the instruction's function number.
    kFbdFirstOwnTypeId = 70000,
    // Compare contacts from here; from here on also the contacts, coils and
    // gates that the chain walks treat alike.
    kFbdFirstContactTypeId = 224,
};

// The seven operand positions, in the order of the operand-flag record.
inline constexpr std::array<int32_t, 7> kFbdOperandPositions = {0, 1, 2, 3, 100, 101, 102};

// One element range a block operand occupies, for the monitoring lists:
// width 0 (bits), 16 or 32, and the count of elements of that width.
struct OperandUsage {
    std::string name;
    int32_t width = 0;
    int32_t count = 0;
    bool operator==(const OperandUsage&) const = default;
};

// Width class and pulse capability of an instruction block, by type id.
struct BlockVariantRow {
    int32_t widthClass = 0;      // 0 16-bit only, 1 with a 32-bit form, 2 floating point (32-bit)
    int32_t pulseCapability = 0; // 0 no pulse form, 1 an optional one, 2 pulse form only
    bool operator==(const BlockVariantRow&) const = default;
};
inline constexpr int32_t kBlockVariantRows = 231;  // type ids 0 to 230
// The row of a type id; (0, 0) outside the table.
BlockVariantRow BlockVariantTable(int32_t typeId);

// The flags a block record can carry after its type id and index, in the
// order a class lists them.
enum class RecordInt : uint8_t {
    k32Bit,         // D
    kPulse,         // P
    kInverted,      // N: element boxes
    kContactMode,   // E: element boxes
};

// Texts by position that most blocks of a large diagram never set (its
// contacts, coils and gates have no operand and show no value): held apart
// from the block and made at the first write, so a block stays small. A
// read of a text never made gives an empty one.
template <std::size_t N>
class CBlockTexts {
public:
    using Texts = std::array<std::string, N>;

    const std::string& operator[](std::size_t index) const { return Read()[index]; }
    std::string& operator[](std::size_t index) { return Write()[index]; }
    typename Texts::const_iterator begin() const { return Read().begin(); }
    typename Texts::const_iterator end() const { return Read().end(); }
    static constexpr std::size_t size() { return N; }

private:
    const Texts& Read() const
    {
        static const Texts kNone{};
        return m_pTexts != nullptr ? *m_pTexts : kNone;
    }
    Texts& Write()
    {
        if (m_pTexts == nullptr)
            m_pTexts = std::make_unique<Texts>();
        return *m_pTexts;
    }

    std::unique_ptr<Texts> m_pTexts;
};

// A text most blocks never set (a comment, a check's message), held apart
// like CBlockTexts; an unset one reads as empty.
class CBlockNote {
public:
    const std::string& str() const { return m_pText != nullptr ? *m_pText : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    void clear() { m_pText.reset(); }
    CBlockNote& operator=(std::string text)
    {
        if (m_pText != nullptr)
            *m_pText = std::move(text);
        else if (!text.empty())
            m_pText = std::make_unique<std::string>(std::move(text));
        return *this;
    }
    friend bool operator==(const CBlockNote& note, const std::string& text) { return note.str() == text; }
    friend std::ostream& operator<<(std::ostream& out, const CBlockNote& note);

private:
    static const std::string& Empty();

    std::unique_ptr<std::string> m_pText;
};

// Whether `element` is one of the element tokens of the operand text.
bool OperandContainsElement(const std::string& element, const std::string& operand);

class CFBDBlock {
public:
    CFBDBlock();
    virtual ~CFBDBlock();
    // Blocks come from the block pool (BlockPool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    CFBDBlock(const CFBDBlock&) = delete;
    CFBDBlock& operator=(const CFBDBlock&) = delete;

    // --- Virtual operations.

    // Adds the elements of every set operand to the first list and the
    // further elements they occupy to the second; both sorted.
    virtual void GetUsedElements(NameList& named, NameList& covered) const;
    // Element boxes take over the given box; the base does nothing.
    virtual void ReplaceBlock(CFBDBlock* other);
    // Fills the block from an instruction-list statement; the base does nothing.
    virtual void LoadFromStatement(const std::string& statement);
    // The instruction code of the current variant and the operand number of
    // a position; the base leaves both as they are.
    virtual void GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t position) const;
    // With `instruction`, whether the block is that instruction; otherwise
    // whether an operand refers to the element. The base finds nothing.
    virtual bool Matches(const std::string& text, bool instruction) const;
    virtual void CollectOperandUsage(std::vector<OperandUsage>& usage) const;
    virtual std::string GetORStatement() const;
    virtual bool Check();
    virtual std::string GetANDStatement() const;
    virtual bool EmitChainIL(IlLines& lines, bool& continueChain, const CFBDBlock* stop, bool directOnly);
    virtual bool EmitIL(IlLines& lines, const CFBDBlock* stop, bool directOnly);
    // The block record after the type id, which the network reads to pick
    // the class; a failed read leaves the block as it was. The base reads
    // and writes nothing.
    virtual bool Load(CByteReader& reader);
    virtual bool Save(CByteWriter& writer) const;
    virtual std::string GetOperand(int32_t position) const;
    virtual void SetOperand(const std::string& text, int32_t position);
    // The operand label under the point: where the in-place editor opens,
    // its width and the position it edits.
    virtual bool HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth, int32_t& position) const;
    virtual bool HitBox(DrawPoint point) const;
    virtual bool HitSecondInputPin(DrawPoint point) const;
    virtual bool HitOutputPin(DrawPoint point) const;
    virtual bool HitInputPin(DrawPoint point) const;
    // Pins; (-100, -100) when the block has no such pin.
    virtual DrawPoint GetSecondInputPinPos() const;
    virtual DrawPoint GetOutputPinPos() const;
    virtual DrawPoint GetInputPinPos() const;
    virtual void SetFallingEdge(bool on);
    virtual void SetPulse(bool on);
    virtual void Set32Bit(bool on);
    virtual bool ComputeChainHeight(bool commentsShown, int32_t& height);
    virtual bool HasInput(int32_t which) const;
    // The statement the block stands for; true when the statement services
    // accept it.
    virtual bool BuildStatement(std::string& statement) const;
    virtual bool HasOutputs() const;
    virtual bool Layout(int32_t& x, int32_t y, int32_t& bottom, int32_t& right, bool measuring, bool adjust);
    virtual int32_t ComputeWidth();
    // ComputeWidth measured once while a CLayoutWidths lives: a layout asks
    // each block for its width many times, and nothing it measures changes
    // meanwhile.
    int32_t LayoutWidth();
    virtual int32_t SetHeight(bool commentsShown);
    virtual void Draw(CDrawContext& dc);

    // --- Variant flags and plain accessors.
    bool Is32Bit() const { return m_b32Bit != 0; }
    bool IsPulse() const { return m_bPulse != 0; }
    bool IsFallingEdge() const { return m_bFallingEdge != 0; }
    void InitVariantFlags();
    void SetComment(const std::string& comment) { m_strComment = comment; }
    std::string GetComment() const { return m_strComment; }
    void SetPosition(int32_t x, int32_t y)
    {
        m_nX = x;
        m_nY = y;
    }
    std::string GetFirstOperand() const { return GetOperand(0); }

    // --- The operand-flag record and the flags.
    bool SaveOperandFlags(CByteWriter& writer) const;
    bool LoadOperandFlags(CByteReader& reader);
    void SetAllOperandFlags(int32_t value);
    // The unset-or-invalid flag of a position; 1 for any other value.
    int32_t GetOperandFlag(int32_t position) const;
    void SetOperandFlag(int32_t position, int32_t value);

    // --- Geometry and drawing.
    void DrawComment(CDrawContext& dc, int32_t x, int32_t y) const;
    // The text shown under an operand while monitoring or simulating; empty
    // otherwise. `bitState` reads a T or C operand as its contact.
    std::string FormatMonitorValue(const std::string& operand, bool bitState) const;
    bool LayoutGateInputs(int32_t& x, int32_t y, int32_t& bottom, int32_t& right, bool measuring, bool adjust);
    bool IntersectsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    DrawPoint GetRightPinPosition() const;

    // --- Chains (the walks stop at a block met again on the same path).
    // The steps EmitIL and EmitChainIL run: the block's lines and the calls
    // it makes on further blocks, queued on the plan, which runs them in
    // order on a stack of its own, so a long chain costs no call depth and
    // a loop of links ends. A family overrides these, not the emitters.
    virtual bool PlanIL(CEmitPlan& plan, const EmitCall& call);
    virtual bool PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain);
    // The contact emitter of the compare contacts: the statement, the
    // branches of the outputs, then the deferred pass.
    bool EmitContactIL(IlLines& lines, const CFBDBlock* stop, bool directOnly);
    // Its step, for a contact's PlanIL.
    bool PlanContactIL(CEmitPlan& plan, const EmitCall& call);
    // The outputs depth first, each followed by its own outputs unless it
    // is a contact, coil, gate or other box of type 224 and up.
    std::vector<CFBDBlock*>& CollectOutputTree(std::vector<CFBDBlock*>& list) const;
    CFBDBlock* GetChainHead();
    CFBDBlock* GetGateChainHead();
    bool ChainHasPlainContact(const CFBDBlock* a, const CFBDBlock* b) const;

    // --- Operand checks, find and replace, element usage.
    bool CheckOperand(const std::string& text, int32_t position);
    static bool CheckOperandForm(const std::string& text, std::string_view letters, int32_t kind);
    void RecheckOperands();
    void ApplyEditorOperandFlag();
    bool OperandMatches(const std::string& find, int32_t position, bool name) const;
    std::string ReplaceInOperand(int32_t position, const std::string& replacement, const std::string& find);
    void AddOperandElements(const std::string& text, NameList& named, NameList& covered) const;
    static void AddSecondWords(const std::string& text, NameList& list);
    void AddOperandUsage(std::vector<OperandUsage>& usage, const std::string& text, int32_t width) const;
    void ConvertCommentToTraditional();

    // --- Fields. The type, number, links and name first, side by side: the
    // walks over a whole network read only these. Then the other texts,
    // so that freeing a block reads no further than them.
    int32_t m_nTypeId = kFbdTypeY;
    int32_t m_nIndex = 0;
    CFBDBlock* m_pInput = nullptr;                 // not owned
    CFBDBlock* m_pInput2 = nullptr;                // not owned
    CBlockList m_outputs;                          // not owned
    int32_t m_bVisited = 0;
    std::string m_strName;
    CBlockTexts<3> m_strRightOperand;              // positions 100, 101, 102
    CBlockTexts<4> m_strLeftOperand;               // positions 0, 1, 2, 3
    CBlockTexts<4> m_strLeftValue;
    CBlockTexts<3> m_strRightValue;
    CBlockNote m_strComment;
    CBlockNote m_strError;
    std::array<int32_t, 7> m_bOperandUnset;        // positions 102, 101, 100, 3, 2, 1, 0
    int32_t m_bHasPulseForm = 0;                   // the pulse capability, 0 to 2
    int32_t m_nWidthClass = 0;
    int32_t m_bInvertedOutput = 0;
    int32_t m_nContactMode = 0;
    int32_t m_bFallingEdge = 0;
    int32_t m_b32Bit = 0;
    int32_t m_bPulse = 0;
    int32_t m_nChainHeight = 0;
    int32_t m_bLaidOut = 0;
    int32_t m_bSelected = 0;
    DrawRect m_rcBox;
    int32_t m_bProbed = 0;
    int32_t m_nHeight = 0;
    int32_t m_nWidth = 90;
    uint32_t m_nWidthPass = 0;  // the layout whose width m_nWidth holds
    int32_t m_nX = -100;
    int32_t m_nY = -100;
    int32_t m_nLeftLabelWidth = 0;
    int32_t m_nRightLabelWidth = 0;

    // The operand check's key before GetOperandSpec writes one.
    static constexpr int32_t kNoOperandCode = -1;
    // The longest text a record holds: each passes a 100-byte buffer.
    static constexpr std::size_t kMaxRecordText = 99;
    static constexpr const char* kUnsetOperand = "??";
    // Width of the box itself, and what a block adds to its label columns.
    static constexpr int32_t kBoxWidth = 60;
    static constexpr int32_t kBareWidth = 90;
    // The comment band above the box while comments are shown.
    static constexpr int32_t kCommentBand = 60;

    // A text field of the block record: an int32 count, then the bytes. The
    // writer cuts a longer text on a character boundary; the reader refuses
    // a count outside 0 to 99 or past the end, and takes the text up to its
    // first zero byte.
    static void WriteRecordText(CByteWriter& writer, std::string_view text);
    static bool ReadRecordText(CByteReader& reader, std::string& text);

    // The word copier of the statement loaders: word n (from 1) of a
    // statement, a run of blanks parting two words, at most its first 15
    // characters; empty when there is no such word.
    static std::string StatementWord(std::string_view statement, int32_t n);

    // The hit rectangle of an operand label centred on its row: h/2 + 1
    // above and below it, the text's width away from `edge` to the left or
    // to the right. A point on its right or bottom edge misses it.
    static DrawRect LabelHitRect(int32_t row, DrawSize text, int32_t edge, bool leftOfEdge);
    static bool RectHolds(const DrawRect& rect, DrawPoint point);

    // The text at a position, or null for a position the block lacks.
    std::string* OperandText(int32_t position);
    const std::string* OperandText(int32_t position) const;
    std::string* MonitorText(int32_t position);

protected:
    // The record of a class: type id, index, its integers in order, the
    // name, the operand texts of `positions` in order, then the comment
    // unless `comment` is false.
    bool SaveRecord(CByteWriter& writer, std::span<const RecordInt> ints, std::span<const int32_t> positions,
                    bool comment = true) const;
    bool LoadRecord(CByteReader& reader, std::span<const RecordInt> ints, std::span<const int32_t> positions,
                    bool comment = true);

    // The standard instruction box: outline, pins, name, "IN" and "OUT",
    // the operand labels of the positions in use and their values; the box
    // is `boxHeight` high below the comment band. A box without an input
    // draws no input stub and no "IN"; one that ends its chain neither the
    // output stub nor "OUT".
    void DrawStandardBox(CDrawContext& dc, std::span<const int32_t> positions, int32_t boxHeight,
                         bool inputSide = true, bool outputPin = true);
    // Where the operand row of a position lies, from the top of the page
    // area (the comment band included while it shows).
    int32_t OperandRowY(int32_t position, std::span<const int32_t> positions, bool commentsShown) const;
    int32_t BoxTop(bool commentsShown) const { return m_nY + (commentsShown ? kCommentBand : 0); }
    int32_t BoxLeft() const { return m_nX + m_nLeftLabelWidth + 15; }
    // The standard pins: on the pin row, at the left label column's edge
    // and 89 further.
    DrawPoint StandardInputPin() const;
    DrawPoint StandardOutputPin() const;
    bool StandardHitTestOperand(DrawPoint point, std::span<const int32_t> positions, DrawPoint& editorAt,
                                int32_t& editorWidth, int32_t& position) const;
    // Whether the frame shown monitors or simulates.
    static bool ShowsValues();
    // The value the standard box shows under the operand at a position.
    virtual std::string OperandValue(int32_t position, const std::string& operand) const;
    // The raw value of an operand at a width (0, 16 or 32) from the poll or
    // the simulator's display copy; false when there is none.
    bool ReadMonitorValue(const std::string& operand, int32_t width, int32_t& value) const;

private:
    // Set while ComputeChainHeight walks this block's inputs, so that a
    // loop of links from a damaged file ends the walk.
    bool m_bInChainWalk = false;

    // Whether the point is on the pin: its stub, drawn from the pin to the
    // box (`towardsBox` -1 for a pin on the right), or within 5 of its end.
    static bool HitPin(DrawPoint pin, DrawPoint point, int32_t towardsBox);
    bool LayoutChain(int32_t& x, int32_t y, int32_t& bottom, int32_t& right, bool measuring, bool adjust,
                     bool gateInputs);
    bool CheckPairedLimit(int32_t position, int64_t value, bool provisional);
};

// The block of a type id: an instruction block, element box or gate made
// with its class's defaults; null for an id no class has.
std::unique_ptr<CFBDBlock> MakeBlockByTypeId(int32_t typeId);
// The instruction block whose mnemonics hold the statement's first word,
// filled from the statement (a comparison contact also by its AND and OR
// forms), or the P or I box of a pointer label; null when no
// class takes it.
std::unique_ptr<CFBDBlock> CreateBlockForStatement(const std::string& statement);
// The maker of the blocks whose statements begin with a mnemonic, for a
// caller that looks each mnemonic up once and makes many blocks; null when
// no class takes it. Every mnemonic a maker is found for, in no order.
struct FbdBlockMaker;
const FbdBlockMaker* FindBlockMaker(std::string_view mnemonic);
std::vector<std::string_view> BlockMnemonics();
// The block of a statement whose first word `maker` was found for, filled
// from the statement as CreateBlockForStatement fills it.
std::unique_ptr<CFBDBlock> MakeBlockForStatement(const FbdBlockMaker& maker, const std::string& statement);
// The element box of an element name (X, Y, M, S, T or C and a number,
// which is not checked), named by it; null for any other first letter.
std::unique_ptr<CFBDBlock> CreateElementBox(const std::string& element);

// While one lives, LayoutWidth on this thread measures each block once: the
// texts, links, fonts and frame state a width depends on must not change.
class CLayoutWidths {
public:
    CLayoutWidths();
    ~CLayoutWidths();
    CLayoutWidths(const CLayoutWidths&) = delete;
    CLayoutWidths& operator=(const CLayoutWidths&) = delete;

private:
    uint32_t m_previous;
};
// The block a palette item places; null for a category item or an unknown code.
std::unique_ptr<CFBDBlock> MakeBlockByPaletteCode(int32_t paletteCode);
// The palette code of the block whose statements begin with the mnemonic; 0
// when no block is made from it.
int32_t PaletteCodeOfMnemonic(std::string_view mnemonic);

// The pins a block placed from the palette can hang on a block by: none
// (a network of its own), its input only (on an output pin), its output
// only (on an input pin), or either.
enum class FbdPinProfile : uint8_t { kNone, kInput, kOutput, kBoth };
// The profile of a palette item's block; none for an unknown code.
FbdPinProfile PinProfileOfPaletteCode(int32_t paletteCode);
