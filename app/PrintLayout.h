#pragma once
// The arithmetic of printed pages, without drawing: paper and margins in
// 0.1 mm, the lines a list page holds and the pages a list takes, the
// header and footer slot texts, and the rows of the element comment list
// and the parameter list. Every page kind of the program (the editors'
// program pages, the comment and parameter pages) measures through here.

#include "app/PrintSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCommentStore;
class CDrawContext;
class CQY700Doc;

// The paper of the chosen printer, 0.1 mm. A4 until a printer says more.
struct PrintPaper {
    int32_t nWidth = 2100;
    int32_t nHeight = 2970;
};

struct DrawDevice;
// The paper a printing context draws on: its size in millimetres x 10.
PrintPaper PaperOfDevice(const DrawDevice& device);

// The margins a page uses, 0.1 mm.
struct PageMargins {
    int32_t nTop = 150;
    int32_t nBottom = 150;
    int32_t nLeft = 150;
    int32_t nRight = 150;
};

// The margins of the settings on this paper. A margin no page can use
// (not a number, negative, or as wide as the paper) is taken as 1.5 cm: a
// damaged project file must not leave the pages without room.
PageMargins EffectiveMargins(const PrintSettings& settings, const PrintPaper& paper);

// Typed margins, in centimetres: usable when each is a number from 0 up and
// together they leave a list page room for at least one line.
bool MarginsLeaveRoom(float top, float bottom, float left, float right, const PrintPaper& paper);

// The band above and below the rows that holds the header or the footer:
// the paper height / 50.
inline int32_t PageBand(const PrintPaper& paper) { return paper.nHeight / 50; }

// Where the listing and the list pages write their three header or footer
// texts: x of each slot and y of the footer (0.1 mm, y upward); the header
// stands at minus the top margin.
std::array<int32_t, 3> SlotColumns(const PageMargins& margins, int32_t printWidth);
int32_t FooterTop(const PrintPaper& paper, const PageMargins& margins);

// Room of a comment or parameter page.
struct ListPageLayout {
    int32_t nLinesPerPage = 1;  // never below 1
    int32_t nPrintHeight = 0;   // 0.1 mm
    int32_t nPrintWidth = 0;
};

// The distance of two rows of a list page, for the print font's text
// height (0.1 mm).
inline int32_t ListRowPitch(int32_t textHeight) { return textHeight + textHeight / 3; }

// The comment pages: the header and footer bands come off the height, and
// the title takes three rows. The rows are counted at their own pitch, so
// the table ends inside the bottom margin.
ListPageLayout CommentPageLayout(const PrintPaper& paper, const PageMargins& margins, int32_t textHeight);
// The parameter pages: the register rows start at the top and end above
// the footer's band.
ListPageLayout ParameterPageLayout(const PrintPaper& paper, const PageMargins& margins, int32_t textHeight);

// Two entries a row: the pages of a comment list, rounded up, at least one
// (an empty list prints its title and an empty table).
int32_t CommentPageCount(std::size_t entries, int32_t linesPerPage);
// Page 1 holds the capacity and latched-range tables, the later pages the
// special-register rows.
inline constexpr int32_t kParameterRegisterRows = 26;
int32_t ParameterPageCount(int32_t linesPerPage);
// The register rows of parameter page `page` (from 2): first and one past
// the last; empty for page 1 and for pages past the table.
std::pair<int32_t, int32_t> ParameterPageRows(int32_t page, int32_t linesPerPage);

// --- Header and footer slots -------------------------------------------------
// The ladder's and the FBD's pages: the slots in an 18 x 11 plain Swiss
// font, black, over what is drawn; the three start at the diagram's left
// edge, the middle and three quarters of the page width less the
// diagram's left edge (originX), in logical units.
void SelectProgramSlotFont(CDrawContext& dc);
std::array<int32_t, 3> ProgramSlotColumns(int32_t pageWidth, int32_t originX);
// A slot text as the settings may hold it: at most 99 bytes, cut on a
// character boundary.
std::string CutSlotText(const std::string& text);
// The text a slot prints on a page: the page-number marker (also as the
// conversion to Big5 left it) becomes the page label with the number;
// anything else prints as it stands.
std::string ResolveSlotText(const std::string& slot, int32_t page);
// A label of the program as the pages print it: in the project's code page,
// like the project's texts beside it.
std::string PrintLabel(int32_t textId);
// The three header and the three footer texts of a page, resolved.
std::array<std::string, 3> PageHeaderTexts(const PrintSettings& settings, int32_t page);
std::array<std::string, 3> PageFooterTexts(const PrintSettings& settings, int32_t page);

// The date a header or footer slot shows: year/month/day without leading
// zeros (2026/3/5).
struct PrintDate {
    int32_t nYear = 1970;
    int32_t nMonth = 1;
    int32_t nDay = 1;
};
PrintDate Today();
std::string FormatPrintDate(const PrintDate& date);

// --- The element comment list ------------------------------------------------
struct CommentPrintLine {
    std::string strName;
    std::string strComment;  // trimmed, never empty
};

// Every commented element in print order: X and Y 000-377 (octal), M 0-7679
// and 8000-8511, S 0-4095, T 0-511, C 0-255, D 0-8511, P 0-255, I 0-899.
std::vector<CommentPrintLine> BuildCommentPrintLines(const CCommentStore* store);

// --- The parameter list --------------------------------------------------------
// Label and value of the capacity table.
std::array<std::array<std::string, 2>, 3> BuildCapacityRows(const CQY700Doc& doc);
// The latched-range table: a title row and six element rows of five texts.
std::array<std::array<std::string, 5>, 7> BuildLatchRows(const CQY700Doc& doc);
// The special-register table: a title row and 25 register rows of three
// texts (register, function, value).
std::array<std::array<std::string, 3>, kParameterRegisterRows> BuildRegisterRows(const CQY700Doc& doc);
// An operating-mode word of the analog tables: two bytes, high byte first.
int32_t ModeWord(const uint8_t* bytes);
