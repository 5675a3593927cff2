#pragma once
// The SFC program unit. It keeps the program twice: as the ordered list of
// blocks (SFC charts, ladder blocks, instruction-list blocks) that the
// project file stores and the compile reads, and as one editing chart in
// which the blocks stand one below the other, the only chart the SFC view
// edits. RebuildChart lays the list out into a new editing chart; a split
// makes the list again from the editing chart before it is read.

#include "sfc/SfcChart.h"

class CQY700Doc;

// Kinds of a block of the list.
enum SfcBlockKind : int32_t { kSfcBlockChart = 0, kSfcBlockLadder = 1, kSfcBlockIl = 2 };

// The size of a block's record in the project file.
inline constexpr std::size_t kSfcBlockRecordSize = 272;
inline constexpr std::size_t kSfcCellRecordSize = 72;

// One block of the list. A chart block is owned by the list (a chart made
// by splitting views the editing chart's rows). A ladder or instruction
// list block is owned here until RebuildChart hands it to the block cell
// that lays it out; from then on the entry only points at it.
struct SfcBlockEntry {
    std::string name;   // empty for every block made by splitting
    int32_t listRow = 0;
    int32_t kind = kSfcBlockChart;
    std::unique_ptr<CSfcChart> chart;
    CLadderProgram* ladder = nullptr;
    CBooleanProgram* il = nullptr;
    std::unique_ptr<CPlcProgram> unplaced;  // the ladder or list until laid out

    CPlcProgram* Object() const;
};

class CSfcProgram : public CPlcProgram {
public:
    explicit CSfcProgram(CQY700Doc* doc = nullptr);
    ~CSfcProgram() override;
    CSfcProgram(const CSfcProgram&) = delete;
    CSfcProgram& operator=(const CSfcProgram&) = delete;

    CSfcChart* GetChart() const { return m_pChart.get(); }
    CQY700Doc* GetDocument() const { return m_pDoc; }
    // Points the unit, its charts and their cells at the document that holds
    // it and at that document's converter.
    void BelongTo(CQY700Doc& doc);
    CLadderProgram* GetCurrentLadder() const;
    CBooleanProgram* GetCurrentIl() const;
    int32_t HasStep(const std::string& element) const;

    // --- the block list ------------------------------------------------------
    // Each keeps the list ordered by list row (equal rows in their order of
    // arrival); the list takes the block. The chart gets the unit's
    // converter.
    void AppendChartBlock(const std::string& name, std::unique_ptr<CSfcChart> chart);
    void AppendLadderBlock(const std::string& name, std::unique_ptr<CLadderProgram> ladder);
    void AppendIlBlock(const std::string& name, std::unique_ptr<CBooleanProgram> il);
    void ClearBlocks();
    // A new editing chart from the list, whose blocks no chart has laid out
    // yet (after a load or a conversion, for a new program).
    void RebuildChart();
    // The list made again from the editing chart.
    void SplitIntoBlocks();

    // --- the unit body (SfcBody.cpp) ------------------------------------------
    // The body as the split editing chart gives it; the unit is not changed.
    void Save(CByteWriter& out) const;
    // Replaces the list, leaving the editing chart for RebuildChart. False
    // for a damaged body, or one whose blocks do not lay out (FitsTheGrid),
    // or, with `whole`, one with more bytes behind it; the unit then as it
    // was.
    bool Load(CByteReader& in, bool whole = false);
    // Whether the blocks lay out one below the other: every chart's rows in
    // ascending order, each block below the rows laid out before it, none
    // past the chart's last row.
    static bool FitsTheGrid(const std::vector<SfcBlockEntry>& blocks);

    // --- compile, comments, texts ---------------------------------------------
    // Rebuilds m_lines from the blocks; 0 on failure, the old lines kept and
    // the failure reported (unless a compile-all runs).
    int32_t Compile() override;
    // Each chart block compiled on its own, as Compile does it, without the
    // ladder and list blocks and without a word to the window; false with
    // the first failing block's error record in the editing chart.
    bool CompileCharts();
    void GetUsedElements(NameList& named, NameList& covered) const override;
    void SetShowComments(int32_t on);
    // The comment texts of the ladder and instruction-list blocks from
    // GB2312 to Big5.
    void ConvertTexts();

    int32_t m_bShowComments = 0;
    CIlToLadderConverter* m_pIlToLadder = nullptr;  // the document's, not owned
    std::vector<SfcBlockEntry> m_blocks;
    CQY700Doc* m_pDoc = nullptr;  // not owned
    std::unique_ptr<CSfcChart> m_pChart;

private:
    // An entry numbered behind the list's last, to be inserted.
    SfcBlockEntry NewEntry(const std::string& name, int32_t kind) const;
    void InsertEntry(SfcBlockEntry entry);
    // A failed compile told to the window: the chart's cell selected and its
    // error text, or message 61597 for a block; nothing in a compile-all.
    void ReportChartFailure(const CSfcChart& chart) const;
    void ReportBlockFailure() const;
    bool CompileChart(CSfcChart& chart);
    bool CompileChartBlock(CSfcChart& chart, IlLines& result);
    bool CompileLadderBlock(CLadderProgram& ladder, IlLines& result);
};

// The unit the document's SFC entry holds (kind 2 of the program list).
std::unique_ptr<CSfcProgram> MakeSfcUnit(CQY700Doc& doc);

// The content of an undo step (the body, text fields packed, in the
// current layout) taken into the unit, its editing chart left for
// RebuildChart; false, the unit as it was, for a damaged one.
bool LoadSfcStep(std::span<const uint8_t> content, CSfcProgram& unit);
