#pragma once
// The ladder on paper. A print works on a copy of the unit's rows: every
// rung 11 cells wide, wider ones cut into pieces joined by numbered
// continuation arrows, the comment rows the print settings choose, step
// numbers beside the first rung of each compiled network. The pages are a
// page source of the print run, drawn through the view's painters on a
// logical page of 950 x 694 units; the unit itself is never touched.

#include "app/PrintPageSource.h"
#include "ladder/LadderProgram.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLadderViewCore;
class CMainFrameCore;

// Where a step number is printed: a row of the print rows.
struct LadderStepMark {
    int32_t nRow = 0;
    int32_t nStep = 0;
    bool operator==(const LadderStepMark&) const = default;
};

inline constexpr int32_t kPrintedRungCells = 11;
inline constexpr int32_t kLadderPageWidth = 950;
inline constexpr int32_t kSfcLadderPageWidth = 1004;
inline constexpr int32_t kLadderPageHeight = 694;
inline constexpr double kPrintRowHeight = 58.4;
inline constexpr int32_t kPrintCommentLineHeight = 18;

// The rows a print shows, made from a unit: its own rows (cloned; the unit
// keeps its own), the comment rows chosen, the wide rungs cut.
class CLadderPrintRows {
public:
    // The rows of the unit, its empty last one too, and the step marks of
    // its compiled networks (the last row's the step after the program).
    void Build(const CLadderProgram& unit, bool lineComments, bool outputComments);
    // Every cell rung 11 cells wide; wider ones cut after their tenth cell.
    void SplitWideRungs();
    // The rows of the steps first to last (-1 either: all); first and last
    // row index, last below first when nothing is chosen.
    std::pair<int32_t, int32_t> RowsOfSteps(int32_t firstStep, int32_t lastStep) const;

    // The printed rows, with an empty last row behind them that is never
    // printed (the row painters take the unit's last row for a sentinel).
    CLadderProgram& Unit() { return m_rows; }
    const CLadderProgram& Unit() const { return m_rows; }
    int32_t RowCount() const { return m_rows.RungCount() - 1; }
    const std::vector<LadderStepMark>& StepMarks() const { return m_marks; }
    // The unit row a printed row came from (the cut rung's for a piece).
    int32_t SourceRow(int32_t row) const;
    // Continuation labels given so far: "00" is the first.
    int32_t CutCount() const { return m_nLabel + 1; }

private:
    // Cuts the rung at the index; the index to go on after.
    int32_t CutRung(int32_t index);
    int32_t ContinuationPlace(int32_t cut) const;
    void InsertRow(int32_t index, std::unique_ptr<CLadderRung> rung, int32_t sourceRow);
    std::unique_ptr<CLadderRung> RemoveRow(int32_t index);
    void Renumber();

    struct NetworkStart {
        int32_t row = 0;
        int32_t step = 0;
    };

    CLadderProgram m_rows;
    std::vector<int32_t> m_sourceRows;  // per printed row: its unit row
    // Step marks by the printed rung they stand beside, whatever rows the
    // cutting puts in before it.
    std::vector<std::pair<const CLadderRung*, int32_t>> m_markRungs;
    std::vector<LadderStepMark> m_marks;
    std::vector<NetworkStart> m_networkStarts;  // the unit's compiled networks
    int32_t m_nLabel = -1;
    int32_t m_nUnitLastRow = -1;  // the unit's empty last row
};

// How the rows fill pages: R units a page, a unit being a cell row or K
// comment lines (R halved and K 6 with element comments).
struct LadderPageMetrics {
    int32_t nRowsPerPage = 11;
    bool bElementComments = false;

    int32_t UnitsPerPage() const;
    int32_t LinesPerUnit() const { return bElementComments ? 6 : 3; }
};

// The pages the rows first to last take.
int32_t CountLadderPages(const CLadderProgram& rows, int32_t first, int32_t last, const LadderPageMetrics& metrics);
// The rows of page `page` (from 1): first and last index.
std::pair<int32_t, int32_t> LadderPageRows(const CLadderProgram& rows, int32_t first, int32_t last,
                                           const LadderPageMetrics& metrics, int32_t page);

class CLadderPrintPages final : public IPrintPageSource {
public:
    explicit CLadderPrintPages(CLadderViewCore& view);
    ~CLadderPrintPages() override;

    // An uncompiled unit does not print (61676, true when so).
    bool RefuseUncompiled();
    bool PreparePrinting() override;
    // Nothing is set up before the pages begin.
    void PrintCancelled() override {}
    void BeginPrinting(CDrawContext& dc, CPrintInfo& info) override;
    void PrintPage(CDrawContext& dc, CPrintInfo& info) override;
    void EndPrinting(CDrawContext& dc, CPrintInfo& info) override;
    void EndPrintPreview() override;

    // A step's or transition's ladder prints under a band with its chart
    // symbol and number; a kind below 0 prints none.
    void SetSfcSymbol(int32_t kind, std::string number);

    const CLadderPrintRows& Rows() const { return m_rows; }
    int32_t FirstRow() const { return m_nFirstRow; }
    int32_t LastRow() const { return m_nLastRow; }
    const LadderPageMetrics& Metrics() const { return m_metrics; }

private:
    // The mapping of a page and its rows per page; the band in logical units.
    void SetUpPage(CDrawContext& dc);
    void LayOutPage(int32_t first, int32_t last);
    void PrintStepNumbers(CDrawContext& dc, int32_t first, int32_t last);
    // The header texts stand that many bands above the rows.
    void PrintSlotTexts(CDrawContext& dc, int32_t page, int32_t headerBands);
    bool HasSfcSymbolBand() const;
    void PrintSfcSymbol(CDrawContext& dc);
    void Finish();

    CLadderViewCore& m_view;
    CLadderPrintRows m_rows;
    LadderPageMetrics m_metrics;
    int32_t m_nFirstRow = 0;
    int32_t m_nLastRow = -1;
    int32_t m_nBand = 0;       // logical units
    int32_t m_nOriginX = 0;    // logical units of the viewport origin
    float m_fSavedZoom = 1.0f;
    bool m_bActive = false;
    int32_t m_nSfcKind = -1;
    std::string m_strSfcNumber;
};
