#pragma once
// The ladder compiler: turns the compile ranges of a ladder unit into
// compiled networks and rebuilds the unit's instruction list from them.
// One compiler works on one unit for one GenerateInstructionList and keeps
// its working state to itself; what lasts between compiles (the error code
// and position, the STL context) stays in the unit.
//
// The work is split by concern: the driver (work copy, networks, comments,
// results), the analysis of a network into segments and levels with its
// checks, and the emission of statements from the segment graph.

#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ladder/LadderNetwork.h"
#include "ladder/LadderProgram.h"

// The generic code of a compile that failed without naming a cause.
inline constexpr int32_t kLadderErrorGeneric = 1;

class CLadderCompiler {
public:
    explicit CLadderCompiler(CLadderProgram& unit);

    // 1 when every compile range compiled, 0 at the first failure (code and
    // position stored in the unit).
    int32_t GenerateInstructionList();

    // Position 0 to 12 of a rung-only instruction, -1 for any other text.
    static int32_t FindRungOnlyInstruction(std::string_view mnemonic);

private:
    // --- driver ---------------------------------------------------------
    void BuildWorkRungs();
    void FreeWorkRungs();
    // The work row with its cells and links copied; k is a valid work row.
    const WorkRung& Work(int32_t k) const;
    WorkRung& MutableWork(int32_t k);
    void CopyWorkRung(WorkRung& work) const;
    void CopyFullWorkRung(const CLadderRung& rung, WorkRung& work) const;
    int32_t CompileRange(int32_t firstRow, int32_t lastRow);
    int32_t SplitNetworks(int32_t firstRow, int32_t lastRow);
    int32_t CheckDuplicateLabels();
    int32_t CheckNetworkJoined(const NetworkEntry& entry);
    int32_t CompileNetwork(const NetworkEntry& entry, CompiledNetwork& record);
    void InsertCompiledNetwork(CompiledNetwork record);
    void InsertElementComments(CompiledNetwork& record, int32_t firstRow, int32_t lastRow);
    void AddCommentPair(const CLadderCell& cell);
    bool MayNameCommentedElement(std::string_view text) const;
    void ForgetCommentPairs();
    void AssembleLines();
    bool IsEmptyWorkRow(int32_t k) const;
    bool HasNoElements(int32_t k) const;
    int32_t WorkIndexAtOrBelow(int32_t row) const;
    bool IsStepLadder() const;
    bool IsAfterStlBox(int32_t fromWorkRow, bool stopAtEmptyOutput) const;
    static bool EndsWithStlBox(const CLadderRung& rung);

    // --- analysis of a compile range and a network -------------------------
    int32_t CheckRange(int32_t firstRow, int32_t lastRow);
    int32_t CheckRangeRow(int32_t k, bool stepFirstNetwork);
    int32_t CheckOutputElement(int32_t k, int32_t start, bool inStepFirstNetwork);
    int32_t BuildLevels(int32_t firstWorkRow, int32_t lastWorkRow);
    int32_t SortLevel(SegmentLevel& level);
    int32_t BuildSegmentTokens();
    int32_t BuildTokensOf(RungSegment& segment, bool firstOfLevel);
    void AppendJoinedTexts(const WorkRowView& row, int32_t from, int32_t to, bool recordComments);
    void AddElementToken(RungSegment& segment, TokenKind kind, size_t textAt);
    std::string_view TextOf(const Token& element) const
    {
        return std::string_view(m_tokenText).substr(element.textAt, element.textSize);
    }
    int32_t CheckLevelLinks();
    int32_t MergePassLevels();
    int32_t MergeLevelInto(int32_t moved, int32_t target);
    int32_t CheckBranchNesting();
    int32_t BuildLevelMatrix();
    int32_t IsBranchOf(int32_t level, int32_t position, int32_t target) const;
    int32_t IsNestedLevel(int32_t level);
    int32_t HasOtherPath(int32_t a, int32_t b);
    void RenumberSegments();
    void FreeLevels();

    // --- emission -----------------------------------------------------------
    int32_t PropagateOutputs();
    int32_t BuildBranchTables();
    int32_t FindBranchGroup(int32_t level, int32_t position, int32_t& place) const;
    int32_t BuildInfix(int32_t level, int32_t position);
    int32_t ContinueIntoLevel(const RungSegment& segment, int32_t level, int32_t fromLevel);
    bool GroupReachesRow(int32_t level, int32_t group, int32_t row) const;
    int32_t WriteStackMarker(int32_t level, int32_t position);
    int32_t RewriteStackMarkers();
    int32_t ConvertToPostfix();
    bool IsSeriesNetwork() const;
    int32_t EmitSeriesNetwork(CompiledNetwork& record);
    bool IsContactRun(std::span<const Token> tokens) const;
    bool IsBlockNetwork() const;
    int32_t EmitBlockNetwork(CompiledNetwork& record);
    bool IsFanNetwork() const;
    int32_t EmitFanNetwork(CompiledNetwork& record);
    void WriteContactRun(std::span<const Token> contacts, CompiledNetwork& record);
    void WriteSeriesToOutput(std::span<const Token> tokens, CompiledNetwork& record);
    int32_t EmitInstructionList(CompiledNetwork& record);
    int32_t EmitContact(size_t& i, CompiledNetwork& record);
    int32_t FailAtInvert(std::string_view contact);
    void EmitOutput(const Token& output, CompiledNetwork& record);
    void Write(TokenKind mark);
    void Write(const Token& element);
    void CloseDownTo(int32_t count);
    void CloseDownBeforeLastToken(int32_t count);
    int32_t ParenMarkOf(int32_t level) const;

    // --- failures -----------------------------------------------------------
    int32_t Fail(int32_t code, int32_t workRow, int32_t column);
    int32_t FailAtRow(int32_t code, int32_t row, int32_t column);
    int32_t FailWithoutCode(int32_t row, int32_t column);
    int32_t Defer(int32_t code, int32_t workRow, int32_t column);

    int32_t RowOf(int32_t workRow) const;
    // The work row, copied when first read; an empty row outside the grid.
    WorkRowView Row(int32_t workRow) const;
    const WorkCell& CellAt(int32_t workRow, int32_t position) const;
    bool HasElement(int32_t workRow, int32_t position) const;
    bool IsEmptyCell(int32_t workRow, int32_t position) const;
    int32_t Link(int32_t workRow, int32_t boundary) const;
    bool LinkFromAbove(int32_t workRow, int32_t boundary) const;
    // Whether the work row links down at some boundary between its cells.
    bool LinksDown(int32_t workRow) const;
    int32_t RightEnd() const { return static_cast<int32_t>(m_levels.size()) - 1; }
    RungSegment& Segment(int32_t level, int32_t position) const;
    std::span<const Token> TokensOf(const RungSegment& segment) const
    {
        return std::span<const Token>(m_tokens).subspan(segment.firstToken, segment.tokenCount);
    }
    std::span<const BranchGroup> BranchTable(int32_t level) const
    {
        const SegmentLevel& each = *m_levels[static_cast<size_t>(level)];
        return std::span<const BranchGroup>(m_branchGroups).subspan(each.firstGroup, each.groupCount);
    }
    char& Feeds(int32_t from, int32_t to)
    {
        return m_levelMatrix[static_cast<size_t>(from) * static_cast<size_t>(m_nLevelCount) + static_cast<size_t>(to)];
    }

    CLadderProgram& m_unit;
    int32_t m_nWidth = 0;
    bool m_bMasked = false;  // m_nWidth <= kMaskedWidth: the work rows carry their masks
    mutable std::vector<WorkRung> m_workRungs;  // rows copied as first read
    mutable StablePool<WorkCell> m_workCells;  // the pools the work rows view
    mutable StablePool<int32_t> m_workLinks;
    std::vector<int32_t> m_workIndexOfRow;  // unit row -> work row, -1 for comment rows
    std::vector<NetworkEntry> m_networkEntries;
    std::vector<RowRange> m_madeNetworks;  // networks this compile made
    std::optional<int32_t> m_recordsLastFirst;  // the latest first row of a record, once known
    mutable int32_t m_nStlRowsSeen = 0;     // work rows looked at for an STL box, from the top
    mutable int32_t m_nFirstStlRow = -1;    // the first of them that ends with one
    // Per work row, the answer of the walk up for an STL box from the row
    // below it (IsAfterStlBox with stopAtEmptyOutput), once walked.
    static constexpr int8_t kStlWalkUnknown = -1;
    mutable std::vector<int8_t> m_stlWalk;
    std::vector<std::unique_ptr<SegmentLevel>> m_levels;
    std::vector<std::unique_ptr<SegmentLevel>> m_spareLevels;
    // Every segment of the network, in room taken before the first is cut,
    // so the levels' and the segments' pointers stay valid.
    std::vector<RungSegment> m_segments;
    std::vector<Token> m_tokens;  // the segments' tokens, each segment's in one run
    std::vector<char> m_levelMatrix;  // level a feeds level b at a * m_nLevelCount + b
    int32_t m_nLevelCount = 0;
    std::vector<WorkRowView> m_rowViews;  // the rows BuildLevels cuts
    // Scratch of the walks over rows and levels, kept between networks.
    std::vector<char> m_seenLevels;
    std::vector<int32_t> m_pendingLevels;
    std::vector<ElementCommentPair> m_commentPairs;
    // Pairs by their element's first word, found by the words of a statement.
    struct WordHash {
        using is_transparent = void;
        size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };
    std::unordered_map<std::string, std::vector<size_t>, WordHash, std::equal_to<>> m_pairsByWord;
    WordBits m_pairWords;                   // the keys of m_pairsByWord
    WordStarts m_pairFirstBytes;            // the same keys by first byte and length
    std::vector<std::string_view> m_words;  // scratch of InsertElementComments
    std::vector<std::pair<size_t, std::string>> m_commentLines;
    std::vector<size_t> m_candidates;
    std::unordered_set<std::string> m_commentedElements;  // the elements of m_commentPairs
    int32_t m_bDeferredError = 0;
    int32_t m_nDeferredCode = 0;
    int32_t m_nDeferredRow = 0;
    int32_t m_nDeferredColumn = 0;
    int32_t m_bNetworkAfterStl = 0;

    std::vector<BranchGroup> m_branchGroups;  // the levels' tables, each level's in one run
    std::string m_tokenText;  // the texts of the network's contacts and outputs
    std::vector<Token> m_infix;
    std::vector<Token> m_postfix;
    std::vector<TokenKind> m_opStack;
    int32_t m_nOpenParens = 0;
    std::vector<ParenMark> m_parenMarks;
    std::vector<PendingJoin> m_pendingJoins;
    std::vector<int32_t> m_mpsLevels;
};

// --- grid access, on every cell the analysis reads ----------------------------

inline const WorkRung& CLadderCompiler::Work(int32_t k) const
{
    WorkRung& work = m_workRungs[static_cast<size_t>(k)];
    if (!work.copied)
        CopyWorkRung(work);
    return work;
}

inline WorkRowView CLadderCompiler::Row(int32_t workRow) const
{
    if (workRow < 0 || workRow >= static_cast<int32_t>(m_workRungs.size()))
        return {};
    return WorkRowView(Work(workRow));
}

inline const WorkCell& CLadderCompiler::CellAt(int32_t workRow, int32_t position) const
{
    return Row(workRow).Cell(position);
}

inline bool CLadderCompiler::HasElement(int32_t workRow, int32_t position) const
{
    return Row(workRow).HasElement(position);
}

inline bool CLadderCompiler::IsEmptyCell(int32_t workRow, int32_t position) const
{
    return Row(workRow).IsEmpty(position);
}

inline int32_t CLadderCompiler::Link(int32_t workRow, int32_t boundary) const
{
    return Row(workRow).Link(boundary) ? 1 : 0;
}

inline bool CLadderCompiler::LinkFromAbove(int32_t workRow, int32_t boundary) const
{
    return workRow > 0 && Link(workRow - 1, boundary);
}

inline bool CLadderCompiler::LinksDown(int32_t workRow) const
{
    const WorkRowView row = Row(workRow);
    if (m_bMasked)
        return (row.Linked() & MaskBits(2, m_nWidth - 1)) != 0;
    for (int32_t boundary = 2; boundary < m_nWidth; ++boundary) {
        if (row.Link(boundary))
            return true;
    }
    return false;
}

// --- segments and tokens, on every step of the passes ---------------------------

inline RungSegment& CLadderCompiler::Segment(int32_t level, int32_t position) const
{
    return (*m_levels[static_cast<size_t>(level)])[position];
}

inline void CLadderCompiler::AddElementToken(RungSegment& segment, TokenKind kind, size_t textAt)
{
    m_tokens.push_back(Token{kind, static_cast<uint32_t>(textAt), static_cast<uint32_t>(m_tokenText.size() - textAt)});
    ++segment.tokenCount;
}

inline void CLadderCompiler::Write(TokenKind mark)
{
    if (mark == TokenKind::kOpenParen)
        ++m_nOpenParens;
    else if (mark == TokenKind::kCloseParen)
        --m_nOpenParens;
    m_infix.push_back(Token{mark});
}

inline void CLadderCompiler::Write(const Token& element)
{
    m_infix.push_back(element);
}
