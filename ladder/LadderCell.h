#pragma once
// One cell of a ladder rung: a piece of a ladder element (a contact, a coil,
// one operand of a box or a comparison) or an empty cell or line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CByteReader;
class CByteWriter;
class CCommentStore;
class CDrawContext;
class CLadderPainter;
class CLadderRung;

// Ladder symbol kinds of a cell. The instruction table's ladder symbol gives
// the kind of an element's first cell; the others occur only in cells.
enum : int32_t {
    kCellEmpty = 0,
    kCellLine = 1,              // horizontal line
    kCellPointerLabel = 2,      // P or I label at the left rail
    kCellOpenContact = 3,       // LD, AND, OR
    kCellClosedContact = 4,     // LDI, ANI, ORI
    kCellRisingContact = 5,     // LDP, ANDP, ORP
    kCellFallingContact = 6,    // LDF, ANDF, ORF
    kCellInvert = 7,
    kCellCompareHead = 8,       // the operator of a comparison contact
    kCellCompareFirst = 9,      // cells of its first operand
    kCellCompareSecond = 10,    // cells of its second operand; the last has the end flag
    kCellCoil = 11,             // OUT
    kCellClosedCoil = 12,       // OUTI
    kCellBoxHead = 13,          // mnemonic of an application instruction
    kCellBoxOperand = 14,       // further head cells and every operand but the last
    kCellBoxLast = 15,          // the last operand; the box's last cell has the end flag
    kCellStandalone = 16,       // contact-less instruction in the output column
    kCellEnd = 17,              // END in the output column
    kCellContinuation = 18,     // arrow on printed pages only
    kCellKindCount = 19,
};

constexpr bool IsValidCellKind(int32_t kind) { return kind >= 0 && kind < kCellKindCount; }

// Cell record sizes in the project file, by file version.
inline constexpr std::size_t kCellTextSize = 1000;
inline constexpr std::size_t kCellRecordSize = 2016;    // versions 19 to 47 and from 54 on
inline constexpr std::size_t kOldCellTextSize = 100;
inline constexpr std::size_t kOldCellRecordSize = 116;  // versions up to 18 and 48 to 53

// Row, column and step numbers a body may hold: far past any unit, yet so
// near zero that no run of edits moves them out of range. A file holding
// others is damaged.
inline constexpr int32_t kLadderNumberLimit = 1 << 24;
constexpr bool IsPlausibleLadderNumber(int32_t value)
{
    return value > -kLadderNumberLimit && value < kLadderNumberLimit;
}

// The cell record form a file version uses, and the least such a record
// takes in what the reader reads (the sizes above when its text fields are
// padded).
bool UsesCurrentCellRecord(int32_t fileVersion);
std::size_t CellRecordSize(const CByteReader& in, int32_t fileVersion);

// The ladder editor's zoom factor; cell rectangles are computed from it.
extern float g_fLadderZoom;

struct LadderRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const LadderRect&) const = default;
};

// Cells lie by value in their rung's row, so a unit's cells are a few
// blocks rather than one heap object each; a pointer or reference to a cell
// lasts until its row gains or loses a cell. A cell takes 64 bytes: the two
// comments, which few cells have, lie in a block of their own.
class CLadderCell {
public:
    CLadderCell() = default;
    CLadderCell(const CLadderCell& other);
    CLadderCell& operator=(const CLadderCell& other);
    CLadderCell(CLadderCell&&) noexcept = default;
    CLadderCell& operator=(CLadderCell&&) noexcept = default;

    // A copy of the drawn content (column, kind, end flag, span, text),
    // belonging to another rung. Comments and selection stay behind.
    void CopyContentFrom(const CLadderCell& other);
    // Kind, texts, span 1, end flag 0, not selected.
    void Reset(int32_t kind);

    // The cell's rectangle in view units, from the zoom factor and the
    // owner's top coordinate.
    LadderRect GetRect(const CLadderRung& owner) const;

    // Draws the cell with the painter's drawer of its kind, with its
    // statement and, while the unit shows them, its element comment.
    void Draw(CDrawContext& dc, CLadderPainter& painter, const CLadderRung& owner,
              const CCommentStore* comments) const;

    // The record in its current form.
    void Save(CByteWriter& out) const;
    // A record in the form of g_nProjectFileVersion; false when it does not
    // arrive in full, holds a kind outside 0 to 18 or a column no unit has.
    // The cell is only changed on success.
    bool Load(CByteReader& in);

    // The element comment shown with the cell; not stored. A cell in a rung
    // is given one through CLadderRung::SetCellComment, so that the rung
    // knows it holds one.
    const std::string& Comment() const { return m_pNotes != nullptr ? m_pNotes->comment : NoText(); }
    // A box operand's whole text, stored with the cell.
    const std::string& RecordComment() const { return m_pNotes != nullptr ? m_pNotes->recordComment : NoText(); }
    void SetRecordComment(std::string text);

    int32_t m_nKind = kCellEmpty;
    int32_t m_bEnd = 0;              // last cell of a comparison run or a box
    int32_t m_nColumn = 0;           // -1 is the left-rail cell
    int32_t m_nSpan = 1;             // cells the element covers
    std::string m_strText;
    int32_t m_bSelected = 0;

private:
    friend class CLadderRung;

    struct Notes {
        std::string comment;
        std::string recordComment;
    };

    // Inline: every walk that reads the comments of cells that have none
    // asks it.
    static const std::string& NoText()
    {
        static const std::string kNone;
        return kNone;
    }
    void SetComment(std::string comment);
    // The notes, made when a text is given; gone again when both are empty.
    Notes& MutableNotes();
    void DropEmptyNotes();

    std::unique_ptr<Notes> m_pNotes;
};

// Every walk over a unit's cells reads their blocks: a field added here
// makes all of them slower.
static_assert(sizeof(CLadderCell) <= 64, "a ladder cell takes 64 bytes at most");
