#pragma once
// Rebuilds a ladder unit from an instruction list. A run splits the lines
// into networks and turns each network's statements into an expression tree
// (parsing), measures the trees and lays them out as rows of cells with
// vertical links (layout), and replaces the unit's rows and compiled
// networks by the result (output). The lines themselves are never changed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "program/PlcProgram.h"

// A line comment or a label, with the index of its line.
struct IlLineText {
    std::string text;
    int32_t line = 0;

    bool operator==(const IlLineText&) const = default;
};

// A place in a network's grid of cells.
struct IlPoint {
    int32_t column = 0;
    int32_t row = 0;

    bool operator==(const IlPoint&) const = default;
};

// Item types of an element; the type of item 0 is the element's kind.
enum : int32_t {
    kItemNone = -1,
    kItemConnector = 0,  // 0 as the kind: a head
    kItemReference = 1,  // an operator node
    kItemToken = 2,      // a leaf
};

// Reference of a head whose condition is the left rail.
inline constexpr int32_t kRailReference = -2;

// The forms of element that parsing writes, told from their items.
enum class IlForm {
    kNone,          // no item
    kLeaf,          // token
    kSeries,        // reference "&" reference
    kParallel,      // reference "|" reference
    kOutput,        // condition "%" output
    kMpsNode,       // reference "$": MPS over an operand
    kHead,          // "(" reference: output or continuation of an earlier condition
    kRailHead,      // "%" reference: an output at the left rail
    kAnbHead,       // "(" "&" reference: ANB continuing an earlier condition
    kMpsHead,       // "(" "$": MPS without an operand of its own
    kMrdHead,       // "#"
    kMppHead,       // "^"
    kOther,
};

// One node of a network's expression tree: up to four items, each a
// connector, a reference to another element of the network (its index) or
// a token. A head keeps the condition it refers to in reference 0. Only a
// leaf holds a token, always in item 0; connectors are one character.
struct IlElement {
    // Made by the thousand: a constructor of its own spares the zeroing of
    // the whole element that value-initialisation does before the member
    // initialisers.
    IlElement() {}

    std::array<int32_t, 4> itemTypes{kItemNone, kItemNone, kItemNone, kItemNone};
    std::array<int32_t, 4> references{-1, -1, -1, -1};
    std::array<char, 4> connectors{};
    std::string token;

    // Layout values. The column of a point is the first column after the
    // element.
    int32_t width = 0;
    int32_t height = 0;
    IlPoint position;  // the element's first cell
    IlPoint exit;      // where an element in series after this one begins
    IlPoint bottom;    // the lowest row the element occupies
    IlPoint join;      // where a parallel branch ending with this element closes

    int32_t ItemCount() const;
    IlForm Form() const;

private:
    bool IsConnector(std::size_t item, char connector) const
    {
        return itemTypes[item] == kItemConnector && connectors[item] == connector;
    }
};

// Asked by every pass of every element.
inline IlForm IlElement::Form() const
{
    switch (itemTypes[0]) {
    case kItemNone:
        return IlForm::kNone;
    case kItemToken:
        return IlForm::kLeaf;
    case kItemReference:
        if (itemTypes[2] == kItemReference) {
            if (IsConnector(1, '&'))
                return IlForm::kSeries;
            if (IsConnector(1, '|'))
                return IlForm::kParallel;
            if (IsConnector(1, '%'))
                return IlForm::kOutput;
        } else if (itemTypes[2] == kItemNone && IsConnector(1, '$')) {
            return IlForm::kMpsNode;
        }
        return IlForm::kOther;
    case kItemConnector:
        if (itemTypes[1] == kItemReference) {
            if (connectors[0] == '(')
                return IlForm::kHead;
            if (connectors[0] == '%')
                return IlForm::kRailHead;
        } else if (connectors[0] == '(' && IsConnector(1, '&') && itemTypes[2] == kItemReference) {
            return IlForm::kAnbHead;
        } else if (connectors[0] == '(' && IsConnector(1, '$')) {
            return IlForm::kMpsHead;
        } else if (itemTypes[1] == kItemNone && connectors[0] == '#') {
            return IlForm::kMrdHead;
        } else if (itemTypes[1] == kItemNone && connectors[0] == '^') {
            return IlForm::kMppHead;
        }
        return IlForm::kOther;
    default:
        return IlForm::kOther;
    }
}

// One future group of rungs.
struct IlNetwork {
    int32_t firstLine = 0;
    int32_t lastLine = 0;   // inclusive
    int32_t firstStep = 0;
    int32_t lastStep = -1;  // first step plus the step count, minus 1
    int32_t width = 0;      // columns of the rungs, the output column last
    int32_t error = 0;      // 1 when the network cannot be drawn as ladder
    int32_t noMerge = 0;    // 1 when no later network may be merged into it
    int32_t unshowable = 0; // 1 when too deep or too large for a ladder: in error, never laid out
    int32_t treeFirstLine = 0;  // the tree is made of the lines from here to lastLine; -1: no tree
    int32_t outputsAtRail = 0;  // 1 when an output without a condition may stand at the left rail
    std::string label;
    // The line comments heading the network: m_networkTexts holds their
    // indexes in m_lineComments from firstText on.
    int32_t firstText = 0;
    int32_t textCount = 0;
    // The tree and the rows: after parsing alone each network keeps its
    // tree; a conversion lends them to one network at a time.
    std::vector<int32_t> roots;      // the outputs, in order
    std::vector<IlElement> elements;
    RungList rows;
};

class CIlToLadderConverter {
public:
    CIlToLadderConverter() = default;
    virtual ~CIlToLadderConverter() = default;
    CIlToLadderConverter(const CIlToLadderConverter&) = delete;
    CIlToLadderConverter& operator=(const CIlToLadderConverter&) = delete;

    // The whole conversion of m_pLines into m_pTarget: 1 when the target
    // was rebuilt, 0 (target untouched) otherwise. Always ends with Reset.
    int32_t Convert();
    // Splits the lines into networks with their steps, labels, comments
    // and expression trees; 0 only when an MPP has no MPS to match.
    int32_t ParseInstructionList();
    // Back to idle: every network, text and work list gone. Returns 1.
    int32_t Reset();
    // Parses only and stores where the last network begins (0 for a
    // single network); 0 when there is no network. Always resets.
    int32_t GetLastNetworkStart(int32_t* start);

    // The statement's ladder symbol kind and mnemonic, its joined output
    // comment left out; true for output instructions (coils, boxes,
    // contact-less instructions, TRAN and END).
    static bool ClassifyStatement(std::string_view text, int32_t& kind, std::string& mnemonic);
    // Index 0 to 12 of the instructions that stand alone on a rung, -1 for
    // any other mnemonic.
    static int32_t FindStandAloneInstruction(std::string_view mnemonic);
    // True when every existing line of the range is a line comment, a
    // label, NOP or END.
    static bool HasOnlyNonInstructions(const IlLines& lines, int32_t first, int32_t last);
    static bool HasNoLetters(const std::string& text);
    // A P or I label: P10 and I001, not PLS or INV.
    static bool IsLabelText(std::string_view text);

    const IlLines* m_pLines = nullptr;    // not owned
    CLadderProgram* m_pTarget = nullptr;  // not owned; null for a parse-only run
    std::vector<IlNetwork> m_networks;
    std::vector<IlElement> m_elements;    // the tree of the network being built
    std::vector<IlLineText> m_lineComments;
    std::vector<IlLineText> m_labels;
    std::vector<int32_t> m_networkTexts;     // the networks' line comments, network by network
    std::vector<IlPoint> m_outputPositions;  // per placed root: exit column, row below the exit
    std::vector<IlPoint> m_branchPoints;     // pushed by MPS, read by MRD, popped by MPP
    std::vector<int32_t> m_operands;
    std::vector<int32_t> m_mpsStack;      // line indexes while splitting, elements while building
    std::vector<int32_t> m_roots;
    std::vector<int32_t> m_openLoads;     // loads no ANB or ORB has joined yet
    std::vector<int32_t> m_firstLoad;     // the first load of the network being split
    int32_t m_bJoinPrevious = 0;          // the network being split continues the previous one

private:
    // --- parsing ------------------------------------------------------------
    int32_t LineCount() const;
    const IlLine& LineAt(int32_t line) const;
    bool IsNop(int32_t line) const;
    bool IsLineComment(int32_t line) const;
    bool IsInstructionLine(int32_t line) const;
    int32_t LineKindAt(int32_t line) const;  // as LineClass::lineKind
    bool IsStatementLine(int32_t line) const;  // an instruction, neither a label nor NOP
    bool IsLabelLine(int32_t line) const;      // an instruction that is a label
    bool IsOutputLine(int32_t line) const;
    // Joins the output comments, classifies the instructions and collects
    // the line comments and labels.
    void ReadLines();
    void SplitNetworks();
    // The statement at line i, the instruction before it (-1: none) known.
    void SplitAtStatement(int32_t i, int32_t previous);
    int32_t NextInstruction(int32_t line) const;
    bool NextIsOutput(int32_t line) const;
    void ClosePendingBefore(int32_t line);
    void CloseUpTo(int32_t line);
    int32_t ExtendedEnd(int32_t line) const;
    IlNetwork& AddNetwork(int32_t first, int32_t last);
    void FinishNetwork(int32_t first, int32_t last);
    void ClearSplitStacks();
    void CloseTrailingLines();
    bool PreviousNetworkEndsWithStl() const;
    void TrackStatement(int32_t line);
    int32_t CountStepsAndMatchStacks();
    // Parsing up to the trees; 0 only when an MPP has no MPS to match.
    int32_t SplitIntoNetworks();
    void NoteTreeLines();
    void BuildNetworkElements();
    bool BuildTree(int32_t first, int32_t last, bool outputsAtRail);
    int32_t BuildStatementElements(int32_t line, bool outputsAtRail);
    int32_t NewElement();
    void MakeLeaf(int32_t element, std::string_view text, uint8_t leafRule);
    int32_t AddOperatorNode(int32_t left, char connector, int32_t right);
    int32_t AddHead(char connector, int32_t condition, int32_t attached);
    int32_t ConditionOfLastRoot() const;
    bool OutputMayStandAlone(int32_t network) const;
    int32_t PlaceOutput(int32_t element, bool standAlone, bool outputsAtRail);
    int32_t SumOfSteps(int32_t first, int32_t last) const;

    // --- layout -------------------------------------------------------------
    bool IsTargetSfc() const;
    int32_t FindNetworkOfLine(int32_t line) const;
    int32_t PlaceLabelsAndComments();
    void PlaceLabel(const IlLineText& label);
    void PlaceLineComment(int32_t comment, IlNetwork& network);
    void CheckNetworkEnd(IlNetwork& network);
    // A conversion builds one network at a time in the converter's own
    // lists (tree, outputs, rows), lent to the network while it is measured
    // and laid out.
    void LendLists(IlNetwork& network);
    void TakeBackLists(IlNetwork& network);
    // Networks deeper or larger than a ladder can show are marked in
    // error before the passes that walk their trees or fill their grid.
    void FlagDeepNetwork(IlNetwork& network, bool inOrder);
    void FlagLargeNetwork(IlNetwork& network);
    static int64_t TreeRows(const IlNetwork& network);
    void MeasureWidths(IlNetwork& network);
    static int32_t ItemWidth(const std::string& token);
    // The width pass walks a network's elements, kept at hand with their
    // count: each element measures the trees below it again, and a parallel
    // branch stretches both its branches to the wider one. Measuring a tree
    // again gives what it gave before as long as no stretch has changed a
    // width, so until one does, an element measured once is not measured
    // again (`known`: 0 not yet, 1 measured, 2 failed); from then on every
    // tree is measured anew, as the pass always did.
    struct WidthWalk {
        IlElement* elements;
        int32_t count;
        uint8_t* known;
        bool remember = true;

        bool IsElement(int32_t index) const { return index >= 0 && index < count; }
        bool Measure(int32_t element);
        void Stretch(int32_t element, int32_t width);
        void StretchTo(IlElement& element, int32_t width)
        {
            remember = remember && element.width == width;
            element.width = width;
        }
    };
    std::vector<uint8_t> m_widthKnown;    // per element of the network being measured
    bool MeasureHeightsInOrder(IlNetwork& network);
    void MeasureHeights(IlNetwork& network);
    bool MeasureHeight(IlNetwork& network, int32_t element);
    // Measures and lays out each network in turn; 0 when one cannot be laid out.
    int32_t LayOutNetworks();
    bool LayOutNetwork(IlNetwork& network);
    IlPoint RootStart(IlNetwork& network, int32_t root);
    bool PlaceElement(IlNetwork& network, int32_t element, int32_t column, int32_t row);
    bool PlaceParallel(IlNetwork& network, int32_t element, int32_t column, int32_t row);
    bool PlaceBranchHead(IlNetwork& network, int32_t element, int32_t column, int32_t row);
    void PlaceMpsHead(IlNetwork& network, int32_t element, int32_t column, int32_t row);
    int32_t AddVerticalLink(IlNetwork& network, int32_t column, int32_t first, int32_t last);
    int32_t WriteLeaf(IlNetwork& network, int32_t element, const std::string& token, int32_t column, int32_t row);
    int32_t FillHorizontal(IlNetwork& network, int32_t element, int32_t first, int32_t last, int32_t row);
    int32_t EmitCompareRun(IlNetwork& network, int32_t element, const std::string& token, int32_t column,
                           int32_t row);
    int32_t WriteInstructionBox(IlNetwork& network, int32_t element, const std::string& token, int32_t column,
                                int32_t row);
    void WriteOutputCell(IlNetwork& network, int32_t element, std::string_view statement, int32_t column,
                         int32_t row);
    void AddLabelAndCommentRows(IlNetwork& network);

    // --- output -------------------------------------------------------------
    // The network's rows (one empty rung for a network in error), numbered
    // as in the target, and its compiled network, kept for the target as
    // soon as the network is laid out.
    void KeepNetwork(IlNetwork& network);
    void KeepRow(std::unique_ptr<CLadderRung> row);
    int32_t WriteRungs();

    // Rows for the layout: a spare row made fresh, else a new one. The
    // rows a conversion replaces in its target are kept as spares, up to
    // kSpareRows of them, for the next conversion: a chart draws its cells'
    // ladders one after the other, each a few rows.
    std::unique_ptr<CLadderRung> NewRow();
    std::unique_ptr<CLadderRung> TakeSpareRow();
    std::unique_ptr<CLadderRung> NewCellRow(int32_t width);
    std::unique_ptr<CLadderRung> NewCommentRow(int32_t kind, const std::string& text);
    void KeepSpareRows(RungList& rows);
    static constexpr std::size_t kSpareRows = 256;

    // What a statement does to the tree being built.
    enum class Family : uint8_t { kLoad, kSeries, kParallel, kInvert, kAnb, kOrb, kMps, kMrd, kMpp, kOutput, kOther };
    // What a statement does to the loads and branches a split tracks.
    enum class SplitRole : uint8_t { kNone, kLoad, kSeries, kAnb, kOrb, kMps, kMpp };
    static Family FamilyOf(std::string_view mnemonic, int32_t kind, bool output);
    static SplitRole SplitRoleOf(std::string_view mnemonic, int32_t kind);
    // How the leaf of a statement is made: the index of its rule.
    static uint8_t LeafRuleOf(std::string_view mnemonic, int32_t kind);

    // What the head of a statement (its mnemonic, and whether operands
    // follow) tells the passes.
    struct HeadClass {
        bool output = false;
        bool standAlone = false;  // an output that takes a rung of its own
        Family family = Family::kOther;
        SplitRole splitRole = SplitRole::kNone;
        uint8_t leafRule = 0;
    };
    // What a line is, worked out once per run. Every pass reads these, so
    // they are kept small and hold what the passes would otherwise read
    // from the line itself: its kind and steps. The mnemonic itself is not
    // needed.
    struct LineClass : HeadClass {
        bool named = false;      // the statement begins with a mnemonic
        bool nop = false;
        bool statement = false;  // neither a label nor NOP
        uint8_t lineKind = 0;    // kIlInstruction to kIlLineComment, 0 for any other kind
        bool joined = false;     // an instruction with output comments joined
        int32_t steps = 0;       // the line's steps, for an instruction
    };
    static HeadClass HeadClassOf(std::string_view text, std::string_view& mnemonic);
    // Statements repeat a few heads: each is classified once in a run. Sets
    // the line's head class and `named`, whether the head holds a mnemonic.
    // The class is copied from table to line: one given back by value would
    // be stored in bytes and loaded as a word, which waits for the stores.
    void ClassifyHead(std::string_view text, LineClass& line);
    const LineClass& ClassifyLine(int32_t line, std::string_view text);

    // Statements repeat a few short heads: an open table of them, at most
    // half full, keyed by their first eight bytes and length (all of most
    // heads), finds one in a probe or two.
    struct HeadKey {
        uint64_t bytes = 0;
        std::size_t size = 0;

        bool operator==(const HeadKey&) const = default;
    };
    struct HeadEntry {
        HeadKey key;
        std::string_view head;  // a view of a line's text
        HeadClass known;
    };
    static HeadKey KeyOf(std::string_view head);
    // The slot of the head, or the free slot where it belongs; the table
    // has at least one free slot.
    int32_t& HeadSlot(std::string_view head, const HeadKey& key);
    void GrowHeadSlots();

    // The line texts, output comments joined: views of the lines, or of
    // m_joinedTexts for the instructions that had comments joined.
    std::string_view TextAt(int32_t line) const;
    std::vector<std::string_view> m_texts;
    std::string m_joinedTexts;            // back to back
    std::vector<LineClass> m_classes;     // per line; instruction lines only
    std::vector<HeadEntry> m_heads;       // each head classified in this run
    std::vector<int32_t> m_headSlots;     // indexes into m_heads, -1 free; a power of two many
    int32_t m_nPendingStart = 0;
    // Room for the networks the split will make: one more than the
    // statements that follow an output without being one.
    std::size_t m_nNetworkGuess = 0;
    std::vector<int32_t> m_depths;        // per element of the network being measured
    RungList m_networkRows;               // the rows of the network being laid out
    RungList m_rows;                      // the kept rows, numbered as in the target
    RungList m_spareRows;                 // rows of earlier targets, kept between runs
    std::vector<CompiledNetwork> m_compiled;  // their lines added when they go into the target
};

inline std::unique_ptr<CLadderRung> CIlToLadderConverter::NewRow()
{
    return m_spareRows.empty() ? std::make_unique<CLadderRung>() : TakeSpareRow();
}

// A cell rung of columns -1 (the rail) to width-1 (the output column).
inline std::unique_ptr<CLadderRung> CIlToLadderConverter::NewCellRow(int32_t width)
{
    auto rung = NewRow();
    rung->m_nKind = kRowCells;
    rung->MakeEmptyCells(width + 1);
    return rung;
}

inline std::unique_ptr<CLadderRung> CIlToLadderConverter::NewCommentRow(int32_t kind, const std::string& text)
{
    auto rung = NewRow();
    rung->m_nKind = kind;
    (kind == kRowLineComment ? rung->m_strLineComment : rung->m_strOutputComment) = text;
    return rung;
}

// --- lines, asked of every line by every pass --------------------------------

inline int32_t CIlToLadderConverter::LineCount() const
{
    return m_pLines == nullptr ? 0 : static_cast<int32_t>(m_pLines->size());
}

inline const IlLine& CIlToLadderConverter::LineAt(int32_t line) const
{
    return (*m_pLines)[static_cast<std::size_t>(line)];
}

inline std::string_view CIlToLadderConverter::TextAt(int32_t line) const
{
    return m_texts[static_cast<std::size_t>(line)];
}

inline bool CIlToLadderConverter::IsNop(int32_t line) const
{
    return m_classes[static_cast<std::size_t>(line)].nop;
}

inline bool CIlToLadderConverter::IsLineComment(int32_t line) const
{
    return m_classes[static_cast<std::size_t>(line)].lineKind == kIlLineComment;
}

inline bool CIlToLadderConverter::IsInstructionLine(int32_t line) const
{
    return m_classes[static_cast<std::size_t>(line)].lineKind == kIlInstruction;
}

inline int32_t CIlToLadderConverter::LineKindAt(int32_t line) const
{
    return m_classes[static_cast<std::size_t>(line)].lineKind;
}

inline bool CIlToLadderConverter::IsStatementLine(int32_t line) const
{
    return m_classes[static_cast<std::size_t>(line)].statement;
}

inline bool CIlToLadderConverter::IsLabelLine(int32_t line) const
{
    const LineClass& known = m_classes[static_cast<std::size_t>(line)];
    return known.lineKind == kIlInstruction && !known.nop && !known.statement;
}

inline bool CIlToLadderConverter::IsOutputLine(int32_t line) const
{
    return m_classes[static_cast<std::size_t>(line)].output;
}
