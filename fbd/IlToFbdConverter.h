#pragma once
// Rebuilds an instruction list as the networks of an FBD program: contact
// statements become element boxes, series and parallel connections AND and
// OR gates, the stack instructions pick the chains the gates join, outputs
// and applied instructions become blocks hung on the chain that drives
// them, and comment lines network and block comments. Each block's operands
// are marked set as it comes, and the connected groups and the links kept
// as links are made; as a network closes, coil and contact boxes of one
// element are joined, the network split into its groups and a wire made
// for every link, without a walk over its blocks, which in a large network
// have left the cache by then. Nothing is laid out and the element counts
// are left to the caller.

#include <cstdint>
#include <string>
#include <vector>

#include "fbd/BlockGroups.h"
#include "fbd/FbdNetwork.h"
#include "program/PlcProgram.h"

class CFBDBlock;
class CFBDProgram;
struct FbdBlockMaker;

class CIlToFbdConverter {
public:
    CIlToFbdConverter() = default;
    virtual ~CIlToFbdConverter() = default;
    CIlToFbdConverter(const CIlToFbdConverter&) = delete;
    CIlToFbdConverter& operator=(const CIlToFbdConverter&) = delete;

    // Appends the networks of m_pLines to m_pProgram. False for a list that
    // is not well formed (a stack instruction short of entries, a link with
    // no chain to hang on or no pin to enter, an operand no box takes or
    // longer than a record word, an output comment longer than a record
    // text, a statement no block stands for): the program is left as it
    // was and every block made is freed.
    bool Convert();

    // Set by the caller before each Convert; neither is owned.
    CFBDProgram* m_pProgram = nullptr;
    const IlLines* m_pLines = nullptr;
    // The heads of the chains still open; the blocks belong to the networks.
    std::vector<CFBDBlock*> m_stack;

private:
    // The longest operand word a block record keeps as it is.
    static constexpr std::size_t kMaxWord = 15;

    bool ConvertLine(const IlLine& line);
    bool ConvertStatement(const std::string& statement);
    void AddLineComment(const std::string& text);
    void CloseNetwork();
    void ClearOpen();
    // One link of the open network, by the places of its blocks.
    struct PlaceLink {
        uint32_t source;
        uint32_t target;
        int32_t pin;
    };

    // The open network's connected groups appended to the program as
    // networks of their own, in the order of their first blocks, each with
    // a wire for every link from its blocks; the first takes the comments.
    void SplitConnectedGroups();
    // The links in the order of their sources' places, each source's in
    // the order they were made: the order of the blocks' output lists.
    const std::vector<PlaceLink>& LinksBySource();
    void CloseIfBlocks();
    CFBDBlock& Append(std::unique_ptr<CFBDBlock> block);
    bool InOpenNetwork(const CFBDBlock* block) const;
    // `target` fed through its input pin `pin` by `source`.
    void MakeLink(CFBDBlock& source, CFBDBlock& target, int32_t pin);
    // `block` on the output of the current block.
    bool HangOnCurrent(CFBDBlock& block);
    // A gate of `gateType` over `upper` and `lower`, appended and made the
    // current block in place of the top `pops` stack entries.
    bool JoinWithGate(int32_t gateType, CFBDBlock* upper, CFBDBlock* lower, std::size_t pops);
    // The contact of an LD, AND or OR form: an element box or, for a
    // comparison, the block of the statement.
    static std::unique_ptr<CFBDBlock> MakeContact(const std::string& statement, bool comparison,
                                                  const FbdBlockMaker* maker);
    static std::unique_ptr<CFBDBlock> MakeStatementBlock(const std::string& statement, const FbdBlockMaker* maker);

    static constexpr uint32_t kNoBox = UINT32_MAX;

    CFBDNetwork m_open;
    // The connected groups of the open network's blocks, joined as links
    // are made; its links; its coil-type boxes, and by place where a
    // block's box is; whether a coil hangs in it, without which no box
    // merges. Kept with their memory from one network to the next, as are
    // the lists the close works with.
    CBlockGroups m_groups;
    std::vector<PlaceLink> m_links;
    std::vector<FbdLinkedBox> m_boxes;
    std::vector<uint32_t> m_boxAt;
    bool m_bCoilHung = false;
    std::vector<uint32_t> m_placeAfter;
    std::vector<uint32_t> m_sourceStart;
    std::vector<PlaceLink> m_sorted;
    std::vector<uint32_t> m_networkOf;
    std::vector<uint32_t> m_networkOfRoot;
    std::vector<uint32_t> m_networkSizes;
    CFBDBlock* m_pCurrent = nullptr;
    CFBDBlock* m_pLastOutput = nullptr;
};
