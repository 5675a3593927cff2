#pragma once
// One network of an FBD program: its comments, the blocks placed in it (it
// owns them), the wires between them and the instruction list it compiled
// to. Its record lies in the project file, the undo snapshots and, as its
// contents alone, the copy buffer.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fbd/FbdComment.h"
#include "fbd/FbdWire.h"
#include "program/PlcProgram.h"

class CBlockGroups;
class CByteReader;
class CByteWriter;
class CDrawContext;
class CFBDBlock;
class IFbdViewContext;
struct OperandUsage;

using FbdBlocks = std::vector<std::unique_ptr<CFBDBlock>>;

// A coil-type box of a network as whoever made its links saw it: its
// place, its type and element (a view of the box's own name) with their
// hash, and whether a link feeds it and whether one leaves it.
struct FbdLinkedBox {
    uint32_t place = 0;
    int32_t type = 0;
    std::string_view name;
    std::size_t hash = 0;
    bool fed = false;
    bool drives = false;
};
// The box at a place with its links as they stand.
FbdLinkedBox LinkedBoxOf(const CFBDBlock& block, uint32_t place);

// The comment display of the program a network belongs to.
struct FbdCommentFlags {
    int32_t bBlockComments = 0;        // blocks reserve their comment band
    int32_t bShowNetworkComments = 0;  // comment rows are laid out and drawn
    int32_t bShowComments = 0;         // comment frames are drawn
};

class CFBDNetwork {
public:
    static constexpr int32_t kLeft = 50;
    static constexpr int32_t kGap = 15;
    static constexpr int32_t kEmptyHeight = 50;

    CFBDNetwork();
    virtual ~CFBDNetwork();
    CFBDNetwork(CFBDNetwork&&) noexcept;
    CFBDNetwork& operator=(CFBDNetwork&&) noexcept;
    CFBDNetwork(const CFBDNetwork&) = delete;
    CFBDNetwork& operator=(const CFBDNetwork&) = delete;

    // The record: compiled flag, contents, the compiled lines. Load reads
    // in the layout of g_nProjectFileVersion into this network, which must
    // be new; false for a damaged record.
    void Save(CByteWriter& out) const;
    bool Load(CByteReader& in);
    // The contents alone: comments, blocks with their operand flags, wires.
    // Writing sets each block's index to its place in `blocks`.
    static void SaveContents(CByteWriter& out, const std::vector<CFBDComment>& comments,
                             const std::vector<CFBDBlock*>& blocks, const std::vector<CFBDWire>& wires);
    // Reads into the given vectors, which it empties first; the wires come
    // back linked to the blocks. False, with the vectors empty, when the
    // record is damaged: a type id no block has, a wire naming a block
    // outside the record, a pin a block does not have, or a second wire
    // into one pin.
    static bool LoadContents(CByteReader& in, std::vector<CFBDComment>& comments, FbdBlocks& blocks,
                             std::vector<CFBDWire>& wires);
    void SaveSelectionContents(CByteWriter& out) const;
    // The fewest bytes a network record of a file version takes: its
    // counts, for bounding a count of networks.
    static std::size_t LeastRecordSize(int32_t version);
    bool LoadSelectionContents(CByteReader& in);

    void Layout(int32_t top, const FbdCommentFlags& flags);
    void ComputeChainHeights(int32_t blockComments);
    int32_t GetHeight() const { return m_nCommentHeight + m_nBlockHeight; }
    int32_t GetTop() const { return m_nTop; }
    void SetTop(int32_t top) { m_nTop = top; }
    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetCommentAreaHeight() const { return m_nCommentHeight; }
    int32_t GetBlockAreaHeight() const { return m_nBlockHeight; }

    void Draw(CDrawContext& dc, const IFbdViewContext& context, const FbdCommentFlags& flags);
    // Whether the band between two y values meets the block rows (and the
    // gap below them).
    int32_t HitTestRows(int32_t y1, int32_t y2) const;

    // Asks for the memory of the blocks ahead of a pass that reads them
    // all: a large unit's blocks have left the cache by the time it gets
    // to them.
    void PrefetchBlocks() const;
    int32_t CheckBlocks(int32_t& failing);
    // The instruction list from the main chain's start, the comments in
    // front; 0 with the failing block's index and m_strMessage set.
    int32_t Compile(int32_t& failing);

    void DeleteWire(std::size_t index);
    void DeleteBlock(std::size_t index);
    void DeleteAll();
    void RemoveComment(std::size_t index);
    // Joins a coil box and a contact box of one element left by a
    // conversion; the contact box stays. The second form is for whoever
    // made the links: it takes their groups, kept over the blocks numbered
    // by their places, and leaves them over the places after the merge,
    // and it takes the coil-type boxes in list order. When a box merged it
    // gives in `placeAfter` each place's block's place after the merge, a
    // merged coil's the place of the box it went into.
    void MergeDuplicates();
    bool MergeDuplicates(CBlockGroups& groups, std::span<const FbdLinkedBox> boxes,
                         std::vector<uint32_t>& placeAfter);
    int32_t FindMergePartner(CFBDBlock& block, CFBDBlock*& partner);

    void GetUsedElements(NameList& named, NameList& covered) const;
    // The element ranges the blocks' operands occupy, for the monitor lists.
    void CollectUsage(std::vector<OperandUsage>& usage) const;

    // The block at a place, null when there is none.
    CFBDBlock* BlockAt(std::size_t index) const;
    int32_t IndexOf(const CFBDBlock* block) const;
    // Sets each block's index to its place, so that the walks over many
    // blocks find a block's place at once: NumberedIndexOf gives it, or -1
    // for a block this network does not hold at that place.
    void NumberBlocks() const;
    int32_t NumberedIndexOf(const CFBDBlock* block) const;
    // Takes the block into the network; wires join it with Connect.
    CFBDBlock& AddBlock(std::unique_ptr<CFBDBlock> block);
    // A wire from `source`'s output into `target`'s pin, both blocks of
    // this network; false when the pin is taken or not there.
    bool Connect(CFBDBlock& source, CFBDBlock& target, int32_t pin);
    std::unique_ptr<CFBDBlock> ReleaseBlock(std::size_t index);

    std::string m_strMessage;
    int32_t m_bCompiled = 1;
    int32_t m_bHasSelection = 0;
    std::vector<CFBDComment> m_comments;
    FbdBlocks m_blocks;
    std::vector<CFBDWire> m_wires;
    int32_t m_bSelected = 0;
    IlLines m_lines;
    int32_t m_nWidth = 0;
    int32_t m_nCommentHeight = 0;
    int32_t m_nBlockHeight = 0;
    int32_t m_nTop = 0;
    // The line count of an uncompiled network as its record held it: the
    // lines themselves are not stored, and the count goes back as read.
    int32_t m_nStoredLineCount = 0;

private:
    std::vector<CFBDBlock*> BlockPointers() const;
    CFBDBlock* MainChainStart() const;
    bool HasLinkLoop() const;
    bool MergeInGroups(CBlockGroups& groups, std::span<const FbdLinkedBox> boxes, std::vector<uint32_t>* placeAfter);
    void ClearVisited() const;
};

// Whether a type id is one of the element boxes that can be a coil: Y, M,
// S, T or C.
bool IsCoilType(int32_t typeId);

// Whether the pin of a block can take a wire: 0 every block's first input,
// 1 the second input of the gates.
bool HasInputPin(const CFBDBlock& block, int32_t pin);
