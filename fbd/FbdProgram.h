#pragma once
// The FBD program unit: networks of blocks stacked top to bottom, the
// editor's place in them, the comment display, and the counts of the
// element numbers its element boxes use. It compiles network by network
// into the instruction list every unit keeps.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fbd/FbdNetwork.h"
#include "program/PlcProgram.h"

class CByteReader;
class CByteWriter;
class CDrawContext;
class IFbdViewContext;

// Copied parts of networks: the comments and wires as values, the blocks
// as views of blocks the program's networks own. It lives from a copy
// until the next deletion, which drops it.
struct FbdNetworkSelection {
    std::vector<CFBDComment> comments;
    std::vector<CFBDBlock*> blocks;
    std::vector<CFBDWire> wires;
};

// The element letters of the usage tables, in file order.
enum FbdUsageTable : int32_t { kUsageX, kUsageY, kUsageM, kUsageS, kUsageT, kUsageC, kUsageP, kUsageI, kUsageTables };

class CFBDProgram : public CPlcProgram {
public:
    static constexpr std::array<int32_t, kUsageTables> kUsageSizes = {256, 256, 8512, 4096, 512, 256, 256, 900};
    static constexpr int32_t kNetworkGap = 15;

    CFBDProgram();
    ~CFBDProgram() override;
    CFBDProgram(const CFBDProgram&) = delete;
    CFBDProgram& operator=(const CFBDProgram&) = delete;

    void GetUsedElements(NameList& named, NameList& covered) const override;
    // Every network in order, a NOP behind each unless it ends in a label
    // or a bare flow instruction. On failure the failing block is selected
    // and m_strMessage holds its text; m_lines stays as it was.
    int32_t Compile() override;

    // Writing sets each block's index to its place in its network.
    void Save(CByteWriter& out) const;
    // Reads in the layout of g_nProjectFileVersion into this new unit;
    // false for a damaged body.
    bool Load(CByteReader& in);
    // An undo step's content: the body, its usage tables first raised to
    // cover the blocks (CoverBlocksInUsage), so that they agree with them.
    void SaveStep(CByteWriter& out);

    void Relayout();
    void Draw(CDrawContext& dc, const IFbdViewContext& context);
    void ClearSelection();
    // After blocks were deleted from network `index`: an empty network
    // goes (index moves up one), else the blocks the top-left block's chain
    // does not reach move into a new network after it.
    void SplitNetwork(int32_t& index);
    void ClearNetworks();
    // The deletions of the editor: a copied selection shows the blocks it
    // copied, so it goes first.
    void DeleteBlock(std::size_t network, std::size_t block);
    void MergeDuplicates();

    void CopySelection();
    void PruneCopiedLinks(std::size_t index);
    void SplitCopiedNetwork(std::size_t index);
    void RebuildCopiedWires(std::size_t index);

    int32_t FindElement(const std::string& text, int32_t direction, int32_t& network, int32_t& block);
    int32_t FindInstruction(const std::string& text, int32_t direction, int32_t& network, int32_t& block);
    int32_t FindNext(const std::string& text, int32_t enable, int32_t& network, int32_t& block);
    // The block's name; empty for a place outside the lists.
    std::string GetBlockName(int32_t network, int32_t block) const;
    // The first element operand of a statement (the mnemonic is none).
    static std::string GetFirstElement(const std::string& statement);

    void ResetUsageTables();
    void RebuildElementUsage();
    // Whether every element number the element boxes use is counted at
    // least as often as boxes use it; the tables may count more (numbers
    // handed out and not placed yet).
    bool UsageCoversBlocks() const;
    // Raises each count that falls short of the boxes using that number.
    void CoverBlocksInUsage();
    // Adds `delta` to the count of an element number, kept within the
    // table and never below 0; a number outside the table changes nothing.
    void AddElementUsage(FbdUsageTable table, int32_t number, int32_t delta);
    int32_t GetElementUsage(FbdUsageTable table, int32_t number) const;
    // Counts an element box's number by `delta`; other blocks count nothing.
    void AddBlockUsage(const CFBDBlock& block, int32_t delta);

    FbdCommentFlags CommentFlags() const { return {m_bBlockComments, m_bShowNetworkComments, m_bShowComments}; }
    // The three comment flags at once, as the show-comments command sets them.
    void SetShowComments(int32_t on);

    std::string m_strMessage;
    int32_t m_bBlockComments = 0;
    int32_t m_bShowNetworkComments = 0;
    int32_t m_nCurNetwork = -1;
    int32_t m_nCurBlock = -1;
    int32_t m_nCurComment = -1;
    int32_t m_bShowComments = 0;
    std::vector<CFBDNetwork> m_networks;
    std::vector<FbdNetworkSelection> m_clipNetworks;
    // The networks a paste read from the copy buffer, owning their blocks
    // until the paste moves them into the diagram.
    std::vector<CFBDNetwork> m_pasteNetworks;
    std::array<std::vector<int32_t>, kUsageTables> m_usage;

private:
    void ClearSelection(CFBDNetwork& network);
    // How many element boxes use each number, by table.
    std::array<std::vector<int32_t>, kUsageTables> CountBlockUsage() const;

    using BlockTest = bool (*)(const CFBDBlock&, const std::string&);
    int32_t FindBlock(const std::string& text, bool forwards, BlockTest test, int32_t& network, int32_t& block);
};

// An undo step's content (SaveStep, in the current layout) read into this
// new unit; false for a damaged one, one with more bytes behind it, or one
// whose usage tables do not cover its blocks.
bool LoadFbdStep(std::span<const uint8_t> content, CFBDProgram& unit);

// The NOP rule: whether a network whose instruction list ends in this line
// text is closed by it already.
bool EndsWithoutNop(const std::string& lastLine);
