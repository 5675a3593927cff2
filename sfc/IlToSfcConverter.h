#pragma once
// Turns an instruction list written in step-ladder form into the blocks of
// an SFC unit. Every section from an initial step's STL that can be drawn
// as a chart, and whose chart compiles back to the section's statements,
// becomes a chart block; the lines around the sections become ladder
// blocks, or instruction-list blocks where the ladder would not give the
// lines back. The conversion never refuses a program.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "program/PlcProgram.h"

class CCommentStore;
class CIlToLadderConverter;
class CSfcChart;
class CSfcProgram;

// One step instruction of the input.
struct SfcStepRecord {
    enum Kind : int32_t { kStl = 1, kSet = 2, kOut = 3, kRst = 4 };
    int32_t kind = kStl;
    int32_t number = 0;  // n of the operand Sn
    int32_t line = 0;    // index of the line in the input

    bool operator==(const SfcStepRecord&) const = default;
};

// A section that became a chart: from its initial STL to its last line.
struct SfcSectionRange {
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    std::unique_ptr<CSfcChart> chart;
};

// A successor of a step in the grid.
struct SfcNodeLink {
    int32_t row = 0;
    int32_t kind = 1;    // 1 step, 3 jump, 4 end
    int32_t number = 0;  // a step's number, a jump's or an end's id
};

// One future chart cell.
struct SfcGridNode {
    int32_t kind = 0;  // SfcCellKind
    int32_t id = 0;    // jumps and ends: their place in the section's count
    int32_t column = 0;
    int32_t number = -1;
    int32_t placed = 0;
    int32_t firstLine = -1;  // a step's STL line and the line that leaves it
    int32_t lastLine = -1;
    int32_t subKind = 2;
    std::vector<SfcNodeLink> links;
};

// What a branch or merge line joins: the element {kind, id, number} it
// belongs to and its members, with the line ranges whose inner lines are
// ladder bodies.
struct SfcBranchElement {
    int32_t kind = 1;
    int32_t id = 0;
    int32_t number = 0;
};

struct SfcBranchRecord {
    enum Type : int32_t { kSelBranch = 1, kSelMerge = 2, kParBranch = 3, kParMerge = 4 };
    int32_t type = kSelBranch;
    std::vector<std::pair<int32_t, int32_t>> lineRanges;
    SfcBranchElement element;
    std::vector<SfcBranchElement> members;
};

// Lines of a step action or transition condition for the cell at a place.
struct SfcLadderSegment {
    int32_t row = 0;
    int32_t column = 0;
    int32_t role = 1;  // 1 transition condition, 2 step action
    IlLines lines;
};

class CIlToSfcConverter {
public:
    CIlToSfcConverter() = default;
    virtual ~CIlToSfcConverter();
    CIlToSfcConverter(const CIlToSfcConverter&) = delete;
    CIlToSfcConverter& operator=(const CIlToSfcConverter&) = delete;

    // The blocks of m_pLines appended to m_pProgram, whose lines become
    // what the blocks compiled to when they were accepted; returns 1.
    int32_t Convert();
    // Convert with these inputs, which are forgotten again afterwards.
    int32_t ConvertInto(const IlLines& lines, CSfcProgram& unit, CIlToLadderConverter& ladder,
                        CCommentStore* comments = nullptr);

    // The step instruction a line holds: STL Sn, SET Sn, OUT Sn or RST Sn
    // with an upper-case mnemonic; none for other lines, for a statement
    // longer than 99 characters and for a number past int32.
    static std::optional<SfcStepRecord> ParseStepStatement(const IlLine& line);

    // The steps of the section: records, walk, layout and chart, each
    // callable on its own.
    void CollectStepRecords();
    // The first STL of an initial step from record `from` on, or none.
    std::optional<std::size_t> FindInitialStep(std::size_t from) const;
    void ClearSection();
    // Walks the section from its initial step's record into the grid, the
    // branch records and the ladder segments; `stopped` is the record at
    // which the walk ended.
    bool ConvertSection(std::size_t first, std::size_t& stopped);
    // The chart of the grid, its cells' ladders drawn from the segments.
    bool BuildChart(CSfcChart& chart);

    const IlLines* m_pLines = nullptr;            // not owned, not changed
    CSfcProgram* m_pProgram = nullptr;            // not owned
    CIlToLadderConverter* m_pIlToLadder = nullptr;  // not owned
    CCommentStore* m_pComments = nullptr;         // not owned; the ladder converter reads none
    std::vector<SfcStepRecord> m_stepRecords;
    std::map<int32_t, std::vector<SfcGridNode>> m_gridRows;  // by row number
    std::vector<SfcBranchRecord> m_branches;
    std::vector<SfcLadderSegment> m_segments;
    int32_t m_nJumpCounter = 0;
    std::vector<SfcSectionRange> m_sections;

private:
    enum class GroupKind { kSequence, kDivergence, kParallelConvergence };
    struct Group {
        int32_t first = 0;
        int32_t end = 0;  // exclusive
        GroupKind kind = GroupKind::kSequence;
    };
    struct NodePlace {
        int32_t row = 0;
        std::size_t index = 0;
    };

    Group ClassifyGroup(std::size_t first) const;
    bool PlaceSequence(const Group& group, int32_t row);
    bool PlaceDivergence(const Group& group, int32_t row);
    bool PlaceParallelConvergence(const Group& group);
    // The node of the step a group leaves (made here for an initial step)
    // gets its lines and its new successors.
    void LeaveStep(const SfcStepRecord& step, int32_t row, int32_t lastLine, const std::vector<SfcNodeLink>& links);
    void AssignColumns();
    std::optional<NodePlace> FindLinked(const SfcNodeLink& link) const;
    // The lowest row a branch from the node reaches before it joins nodes
    // already placed.
    int32_t BranchBottom(const NodePlace& start);
    bool LayOutBranches();
    bool AddSequenceTransitions();
    bool ExtractLadderSegment(int32_t first, int32_t last, int32_t row, int32_t column, int32_t type);
    // The built chart's compile gives back the statements of the lines.
    bool CompilesBack(CSfcChart& chart, int32_t firstLine, int32_t lastLine);
    // Records the section's range with its chart when the chart compiles
    // back to the section's statements.
    bool AcceptSection(std::size_t firstRecord, std::size_t lastRecord, std::unique_ptr<CSfcChart> chart);
    // The section walked, laid out and accepted as a chart.
    bool ChartSection(std::size_t first, std::size_t& stopped, bool compact);

    void AssembleBlocks();
    void AppendPlainBlock(int32_t firstLine, int32_t endLine);

    // --- the grid -----------------------------------------------------------
    SfcGridNode& PutNode(int32_t row, SfcGridNode node);
    SfcGridNode* NodeAt(int32_t row, std::size_t index);
    std::optional<NodePlace> FindStep(int32_t number) const;
    std::optional<NodePlace> FindElement(const SfcBranchElement& element) const;
    SfcGridNode* ElementNode(const SfcBranchElement& element, int32_t* row = nullptr);
    bool HasNodeAt(int32_t row, int32_t column) const;
    // A step, jump or end node for SET Sn (n of 10 or more, no such step
    // yet), OUT Sn or RST Sn in the row; none for any other record.
    std::optional<SfcBranchElement> PlaceTarget(const SfcStepRecord& record, int32_t row);
    void MoveStep(int32_t number, int32_t toRow);
    void PutLine(int32_t kind, int32_t subKind, int32_t row, int32_t column);
    void PutLinePieces(int32_t row, std::vector<int32_t> legs, const int32_t pieces[4], int32_t subKind);
    SfcNodeLink LinkTo(const SfcBranchElement& element, int32_t row) const;

    std::unordered_map<int32_t, int32_t> m_stepRows;  // step number → row
    bool m_bTooLarge = false;
    bool m_bCompact = true;     // the column rule: compact, or right of all
    bool m_bCompacted = false;  // the compact rule put a branch further left
};
