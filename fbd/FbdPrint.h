#pragma once
// The FBD unit on paper: the diagram cut into a grid of pages as wide and
// high as the printable area holds at the isotropic 950 x 694 mapping,
// pages without a block corner (or, in the first column, a network
// comment) left out, three header and three footer slots and the grid
// label ("row.column") on each printed page. A page is printed by moving
// the drawing's origin to it: the unit's blocks never move.

#include "app/DrawContext.h"
#include "app/PrintPageSource.h"

#include <cstdint>
#include <string>
#include <vector>

class CFBDProgram;
class CFBDViewCore;
struct PrintSettings;

inline constexpr int32_t kFbdPrintWindowWidth = 950;
inline constexpr int32_t kFbdPrintWindowHeight = 694;

enum FbdPrintStringId : int32_t {
    kMsgAskPrintFbd = 62879,
    kMsgFbdUncompiledNoPreview = 62880,
};

// The printable area of a page in millimetres and device pixels, and where
// the diagram starts on the device.
struct FbdPageGeometry {
    int32_t nBandMm = 0;          // the header and footer band each
    int32_t nPrintWidthMm = 0;
    int32_t nPrintHeightMm = 0;   // both bands taken off
    int32_t nViewportWidth = 1;   // device pixels, at least 1
    int32_t nViewportHeight = 1;
    int32_t nLeftOffset = 0;      // device pixels of the diagram's top-left corner
    int32_t nTopOffset = 0;
};

// Margins that leave no room are taken as 1.5 cm each.
FbdPageGeometry MeasureFbdPage(const DrawDevice& device, const PrintSettings& settings);
// The isotropic mapping of a page with its origin at the diagram's corner.
void SetUpFbdPage(CDrawContext& dc, const FbdPageGeometry& geometry);

// Which pages of the grid print: content[column][row] is 1 for a page
// printed, 0 for one left out.
struct FbdPageGrid {
    int32_t nPageWidth = 1;   // drawing units, at least 1
    int32_t nPageHeight = 1;
    int32_t nColumns = 1;
    int32_t nRows = 1;
    std::vector<std::vector<uint8_t>> content;

    int32_t PageCount() const;
    // The grid place of printed page `page` (from 1), column by column;
    // false past the last.
    bool Locate(int32_t page, int32_t& column, int32_t& row) const;
};

// The grid of a laid-out unit for pages of the size. Block sizes are
// measured as with block comments shown and left as they were.
FbdPageGrid BuildFbdPageGrid(CFBDProgram& unit, int32_t pageWidth, int32_t pageHeight);
// The label of a page: row, then column, both from 0 ("2.0").
std::string FbdPageLabel(int32_t column, int32_t row);

class CFBDPrintPages final : public IPrintPageSource {
public:
    explicit CFBDPrintPages(CFBDViewCore& view) : m_view(view) {}

    // Before the unit prints: the question 62879 when it prints alone (not
    // in a project print, not for the lists); true to print. Nothing prints
    // while editing is locked.
    bool ConfirmPrint();
    // Before a preview of the unit: refused with 62880 while a network is
    // not compiled; true to go on.
    bool AllowPreview();

    bool PreparePrinting() override;
    // Nothing is set up before the pages begin.
    void PrintCancelled() override {}
    void BeginPrinting(CDrawContext& dc, CPrintInfo& info) override;
    void PrintPage(CDrawContext& dc, CPrintInfo& info) override;
    // The unit was never moved: nothing to put back.
    void EndPrinting(CDrawContext&, CPrintInfo&) override {}
    void EndPrintPreview() override {}

    const FbdPageGrid& Grid() const { return m_grid; }
    const std::string& PageLabel() const { return m_strPageLabel; }

private:
    void PrintSlots(CDrawContext& dc, const CPrintInfo& info, const FbdPageGeometry& geometry);

    CFBDViewCore& m_view;
    FbdPageGrid m_grid;
    std::string m_strPageLabel;
};
