#pragma once
// The compiler's picture of a ladder diagram: its working copy of the cell
// rows, the networks of a compile range, and per network the segments and
// levels cut out of the grid, with the element tokens they carry.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ladder/LadderCell.h"

// One cell of the compiler's working copy. The texts stay in the unit's
// cell, which a compile does not change; padding cells have none.
struct WorkCell {
    int32_t kind = 0;
    int32_t end = 0;
    const CLadderCell* source = nullptr;

    const std::string& Text() const { return source != nullptr ? source->m_strText : NoText(); }
    const std::string& RecordComment() const { return source != nullptr ? source->RecordComment() : NoText(); }

private:
    static const std::string& NoText()
    {
        static const std::string kNone;
        return kNone;
    }
};

// Storage that never moves what it holds: each piece taken lies in one
// block, and a new block starts when the last one has no room for it. The
// items of a piece are not written until the taker writes them.
template <typename Item>
class StablePool {
    static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_destructible_v<Item>);

public:
    StablePool() = default;
    StablePool(const StablePool&) = delete;
    StablePool& operator=(const StablePool&) = delete;
    ~StablePool() { Clear(); }

    // `count` items in one piece, each to be written before it is read,
    // valid until Clear.
    std::span<Item> Take(size_t count)
    {
        if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < count) {
            const size_t size = std::max(count, kBlockItems);
            m_blocks.push_back(Block{std::allocator<Item>().allocate(size), size, 0});
        }
        Block& block = m_blocks.back();
        Item* const first = block.items + block.used;
        block.used += count;
        return std::span<Item>(first, count);
    }

    void Clear()
    {
        for (const Block& block : m_blocks)
            std::allocator<Item>().deallocate(block.items, block.size);
        m_blocks = {};
    }

private:
    static constexpr size_t kBlockItems = 4096;
    struct Block {
        Item* items = nullptr;
        size_t size = 0;
        size_t used = 0;
    };
    std::vector<Block> m_blocks;
};

// One cell row of the working copy: every row is W cells wide, cell 0 the
// left rail, cell W-1 the output column. Link flag b joins this row to the
// next at the left edge of cell b. The cells and links are copied from the
// unit when the compile first looks at the row, so a compile of one network
// copies that network's rows, not the unit's. They lie in the compiler's
// pools.
struct WorkRung {
    int32_t row = 0;              // row number in the unit, comment rows counted
    // "<" and the comment of the row above, if any: the unit's text, which
    // a compile does not change.
    const std::string* outputComment = nullptr;
    const std::string& OutputComment() const
    {
        static const std::string kNone;
        return outputComment != nullptr ? *outputComment : kNone;
    }
    bool copied = false;
    std::span<const WorkCell> cells;
    std::span<int32_t> links;
    // While rows are at most kMaskedWidth cells wide: bit p set for a cell p
    // that is not empty, and for a link flag b that is set.
    uint64_t filled = 0;
    uint64_t linked = 0;
};

// The widest rows whose cells and links the masks of a work row hold.
inline constexpr int32_t kMaskedWidth = 64;

// The bits from..to of a mask, none where to < from; 0 <= from, to < 64.
inline uint64_t MaskBits(int32_t from, int32_t to)
{
    if (to < from)
        return 0;
    const uint64_t upTo = to >= 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1;
    return upTo & ~((uint64_t{1} << from) - 1);
}

// A work row as the analysis reads it; outside the row, as outside the
// grid, lie empty cells without links.
class WorkRowView {
public:
    WorkRowView() = default;
    explicit WorkRowView(const WorkRung& work)
        : m_cells(work.cells), m_links(work.links), m_filled(work.filled), m_linked(work.linked)
    {
    }

    const WorkCell& Cell(int32_t position) const
    {
        static const WorkCell kNoCell;
        return static_cast<size_t>(position) < m_cells.size() ? m_cells[static_cast<size_t>(position)] : kNoCell;
    }
    int32_t Kind(int32_t position) const { return Cell(position).kind; }
    bool HasElement(int32_t position) const { return Kind(position) != kCellEmpty; }
    bool IsEmpty(int32_t position) const { return Kind(position) == kCellEmpty; }
    bool Link(int32_t boundary) const
    {
        return static_cast<size_t>(boundary) < m_links.size() && m_links[static_cast<size_t>(boundary)] != 0;
    }
    // The masks of the work row, while rows are at most kMaskedWidth wide;
    // outside the grid none.
    uint64_t Filled() const { return m_filled; }
    uint64_t Linked() const { return m_linked; }

private:
    std::span<const WorkCell> m_cells;
    std::span<const int32_t> m_links;
    uint64_t m_filled = 0;
    uint64_t m_linked = 0;
};

// One network of a compile range.
struct NetworkEntry {
    int32_t firstWorkRow = 0;
    int32_t lastWorkRow = 0;
    int32_t firstRow = 0;
    int32_t lastRow = 0;
    std::string label;               // P or I label on the first row's rail cell
    std::vector<std::string> texts;  // "* " line comments heading the network
};

struct ElementCommentPair {
    std::string element;
    std::string comment;
    std::vector<std::string> words;  // the element text split at blanks
};

// A set of words that may answer "maybe" for a word it does not hold, and
// answers "no" at the cost of a multiply: most words of a statement name
// no commented element, and a hash table look-up each costs more.
class WordBits {
public:
    void Add(std::string_view word)
    {
        const size_t bit = Bit(word);
        m_bits[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    bool MayHold(std::string_view word) const
    {
        const size_t bit = Bit(word);
        return (m_bits[bit / 64] >> (bit % 64)) & 1;
    }
    void Clear() { m_bits.fill(0); }

private:
    static constexpr int kBitsLog = 12;

    // The word's length and first eight bytes, mixed: the length is shifted
    // out by each byte taken, so only a word of fewer than eight keeps it.
    static size_t Bit(std::string_view word)
    {
        uint64_t packed = word.size();
        const size_t head = std::min<size_t>(word.size(), 8);
        for (size_t i = 0; i < head; ++i)
            packed = (packed << 8) | static_cast<unsigned char>(word[i]);
        return static_cast<size_t>((packed * 0x9E3779B97F4A7C15ull) >> (64 - kBitsLog));
    }

    std::array<uint64_t, (size_t{1} << kBitsLog) / 64> m_bits{};
};

// A set of words by their first byte and their length (63 standing for
// any longer): "maybe" for a word that begins and is as long as one held.
class WordStarts {
public:
    void Add(std::string_view word)
    {
        if (!word.empty())
            m_lengths[static_cast<unsigned char>(word.front())] |= uint64_t{1} << std::min<size_t>(word.size(), 63);
    }
    bool MayBegin(char first, size_t length) const
    {
        return (m_lengths[static_cast<unsigned char>(first)] >> std::min<size_t>(length, 63)) & 1;
    }
    void Clear() { m_lengths.fill(0); }

private:
    std::array<uint64_t, 256> m_lengths{};
};

// What a token of a network's expression is. Operators and marks are no
// more than their kind; a contact or an output carries its text, written
// once into the network's token text: a contact's after its form letter
// ("IX000", "->= D0 K10"), an output's as its statement is cut from it
// ("@Y000", "MOV K1 D0<note").
enum class TokenKind : uint8_t {
    kSeries,
    kParallel,
    kOpenParen,
    kCloseParen,
    kOutputMark,  // an output follows
    kPushMark,    // the stack marks: MPS, MRD, MPP
    kReadMark,
    kPopMark,
    kContact,
    kOutput,
};

struct Token {
    TokenKind kind = TokenKind::kSeries;
    uint32_t textAt = 0;  // where a contact's or an output's text lies in the token text
    uint32_t textSize = 0;

    bool Is(TokenKind wanted) const { return kind == wanted; }
    bool IsStackMark() const
    {
        return kind == TokenKind::kPushMark || kind == TokenKind::kReadMark || kind == TokenKind::kPopMark;
    }
};

// A run of cells on one work row between two level boundaries. The
// segments of a network lie in one list, the levels point into it.
struct RungSegment {
    int32_t startColumn = 0;  // 0 at the rail, b-1 at boundary b, W-1 at the right end
    int32_t workRow = 0;
    int32_t entry = 0;        // fed from the left of its boundary
    int32_t done = 0;
    RungSegment* predecessor = nullptr;  // the segment ending where this one starts
    RungSegment* successor = nullptr;    // the segment continuing this one on its row
    int32_t level = -1;                  // where the segment stands now
    int32_t position = -1;
    uint32_t firstToken = 0;             // its tokens in the network's token list
    uint32_t tokenCount = 0;
    // The work row of the first output this segment feeds, -1 while none
    // is known: no pass asks for a later one.
    int32_t outputRow = -1;
    int32_t group = -1;                  // its branch group in its level's table, -1 in none
    int32_t place = 0;                   // its place in that group

    void FeedOutput(int32_t row)
    {
        if (outputRow < 0)
            outputRow = row;
    }
};

// The segments that start at one boundary, in row order. Level 0 is the
// left rail, the last level the right end.
struct SegmentLevel {
    std::vector<RungSegment*> segments;
    uint32_t firstGroup = 0;  // its branch groups in the network's table
    uint32_t groupCount = 0;

    int32_t Size() const { return static_cast<int32_t>(segments.size()); }
    RungSegment& operator[](int32_t position) const { return *segments[static_cast<size_t>(position)]; }
    int32_t FirstRow() const { return segments.empty() ? -1 : segments.front()->workRow; }
    int32_t LastRow() const { return segments.empty() ? -1 : segments.back()->workRow; }

    // An empty level that keeps its list's room.
    void Clear()
    {
        segments.clear();
        firstGroup = 0;
        groupCount = 0;
    }
};

// Segments of a level that continue at one further point: `count` of them,
// the first at `firstPosition`. Each segment knows its group and place.
struct BranchGroup {
    int32_t firstPosition = 0;
    int32_t count = 0;
    int32_t joinRow = 0;
    int32_t firstOutputRow = -1;  // the first output row the group leads to, -1 for none
};

// A middle level entered by a branch while others are still to come, with
// the ")" owed to it.
struct PendingJoin {
    int32_t level = 0;
    int32_t count = 0;
};

struct ParenMark {
    int32_t level = 0;
    int32_t count = 0;
};
