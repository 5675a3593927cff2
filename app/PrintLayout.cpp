/*
 * Works out the geometry and the texts of printed pages: margins, room per page, page counts,
 * header and footer slots, and the rows of the comment and parameter lists. Lengths are tenths of
 * a millimetre, so a margin of 1 cm is 100. The paper comes from the device, the effective margins
 * from the paper, and the list layouts from both; their line count then feeds the page count and
 * row functions. Nothing is kept between calls, so a caller must pass the same paper, margins and
 * text height for a page count and for the pages themselves.
 */
#include "app/PrintLayout.h"

#include "app/DrawContext.h"

#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/CommentStore.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <initializer_list>

namespace {

// In centimetres like the settings, so it becomes 150 units.
constexpr float kDefaultMargin = 1.5f;
// A list row the margin check keeps room for, with some to spare: the
// print font's rows are about 5 mm apart.
constexpr int32_t kNominalRow = 60;
constexpr int32_t kMinPrintWidth = 100;

// Resource ids for LoadDocumentString. The page label and the two mode texts hold "%d" marks and
// must go through FillNumbers.
enum PrintStringId : int32_t {
    kStrPageLabel = 62712,  // "页码 %d"
    kStrLatchTitle = 61648,
    kStrSymbol = 61558,
    kStrPointCount = 61560,
    kStrLatchFirst = 61563,
    kStrLatchLast = 61564,
    kStrAuxRelay = 61566,
    kStrState = 61567,
    kStrTimer = 61568,
    kStrCounter16 = 61569,
    kStrCounter32 = 61570,
    kStrDataRegister = 61571,
    kStrMemoryCapacity = 62736,
    kStrProgramCapacity = 62737,
    kStrCommentCapacity = 62738,
    kStrRegisterTitle = 62751,
    kStrFunctionTitle = 62752,
    kStrValueTitle = 62753,
    kStrMemorySize = 62754,
    kStrOldAdModules = 62755,
    kStrNewAdModules = 62756,
    kStrOldDaChannels = 62757,
    kStrNewDaChannels = 62758,
    kStrAdFilter = 62759,
    kStrAdMode = 62760,
    kStrDaMode = 62761,
};

// A margin that is negative, not finite or as long as the paper gives way to the default: on paper
// 2970 long, 2.0 gives 200 but 30.0 gives 150. The range is tested in double before the cast,
// since converting a float too large for int32_t is undefined.
int32_t MarginOf(float centimetres, int32_t paperLength) {
    const bool usable = std::isfinite(centimetres) && centimetres >= 0.0f &&
                        static_cast<double>(centimetres) * 100.0 < static_cast<double>(paperLength);
    return static_cast<int32_t>((usable ? centimetres : kDefaultMargin) * 100.0f);
}

// A resource text with each "%d" filled in turn; the texts are data, never
// handed to printf as a format.
std::string FillNumbers(const std::string& format, std::initializer_list<int32_t> numbers) {
    std::string text;
    auto next = numbers.begin();
    std::size_t from = 0;
    // Ends when either the marks or the numbers run out. Marks left over stay in the text as
    // written, and numbers left over are dropped.
    for (std::size_t at = format.find("%d"); at != std::string::npos && next != numbers.end();
         at = format.find("%d", from)) {
        text.append(format, from, at - from).append(std::to_string(*next++));
        // Goes on behind the two characters of the mark in the source text, so inserted digits are
        // not searched again.
        from = at + 2;
    }
    return text.append(format, from);
}

std::string Number(int32_t value) { return std::to_string(value); }

// An index past the end gives an empty cell, so a document with fewer ranges still prints the
// whole table.
std::string LatchRange(const CQY700Doc& doc, std::size_t index) {
    return index < doc.m_latchRanges.size() ? doc.m_latchRanges[index] : std::string();
}

} // namespace

// Turns millimetres into tenths, so 210 by 297 becomes 2100 by 2970. Unless both sides are
// positive, the paper keeps the default size of PrintPaper.
PrintPaper PaperOfDevice(const DrawDevice& device) {
    PrintPaper paper;
    if (device.widthMm > 0 && device.heightMm > 0) {
        paper.nWidth = device.widthMm * 10;
        paper.nHeight = device.heightMm * 10;
    }
    return paper;
}

// Each margin is judged alone against its own paper side. Whether opposite margins together leave
// room is the matter of MarginsLeaveRoom.
PageMargins EffectiveMargins(const PrintSettings& settings, const PrintPaper& paper) {
    PageMargins margins;
    margins.nTop = MarginOf(settings.fTopMargin, paper.nHeight);
    margins.nBottom = MarginOf(settings.fBottomMargin, paper.nHeight);
    margins.nLeft = MarginOf(settings.fLeftMargin, paper.nWidth);
    margins.nRight = MarginOf(settings.fRightMargin, paper.nWidth);
    return margins;
}

// Takes centimetres as typed. Unlike MarginOf, which puts the default in place of an unusable
// margin, this refuses it. What remains must hold four nominal rows, 240 units, in height and 100
// units, or 10 mm, in width.
bool MarginsLeaveRoom(float top, float bottom, float left, float right, const PrintPaper& paper) {
    for (float margin : {top, bottom, left, right}) {
        if (!std::isfinite(margin) || margin < 0.0f || margin > 1000.0f) {
            return false;
        }
    }
    // The band is taken off twice, once for the header and once for the footer, as in the list
    // layouts.
    const double height = paper.nHeight - 100.0 * (top + bottom) - 2.0 * PageBand(paper);
    const double width = paper.nWidth - 100.0 * (left + right);
    return height >= 4.0 * kNominalRow && width >= kMinPrintWidth;
}

// Slots start at the left margin, at half and at four fifths of the print width: a margin of 150
// and a width of 1800 give 150, 1050 and 1590.
std::array<int32_t, 3> SlotColumns(const PageMargins& margins, int32_t printWidth) {
    return {margins.nLeft, margins.nLeft + printWidth / 2, margins.nLeft + printWidth * 4 / 5};
}

// Negative because heights below the top edge count downwards from 0. With paper 2970 long and a
// bottom margin of 150 the footer starts at -2820 plus the band.
int32_t FooterTop(const PrintPaper& paper, const PageMargins& margins) {
    return -(paper.nHeight - margins.nBottom - PageBand(paper));
}

// Three rows of each page are held back from the entries: a print height of 2400 at a pitch of 60
// fits 40 rows and leaves 37 lines.
ListPageLayout CommentPageLayout(const PrintPaper& paper, const PageMargins& margins, int32_t textHeight) {
    ListPageLayout layout;
    layout.nPrintWidth = paper.nWidth - margins.nLeft - margins.nRight;
    layout.nPrintHeight = paper.nHeight - margins.nTop - margins.nBottom - 2 * PageBand(paper);
    // At least 1, as the pitch is a divisor below.
    const int32_t pitch = std::max(ListRowPitch(textHeight), 1);
    layout.nLinesPerPage = std::max(layout.nPrintHeight / pitch - 3, 1);
    return layout;
}

// Same room as CommentPageLayout but with no rows held back, so a height of 2400 at a pitch of 60
// gives the full 40 lines.
ListPageLayout ParameterPageLayout(const PrintPaper& paper, const PageMargins& margins, int32_t textHeight) {
    ListPageLayout layout;
    layout.nPrintWidth = paper.nWidth - margins.nLeft - margins.nRight;
    layout.nPrintHeight = paper.nHeight - margins.nTop - margins.nBottom - 2 * PageBand(paper);
    const int32_t pitch = std::max(ListRowPitch(textHeight), 1);
    layout.nLinesPerPage = std::max(layout.nPrintHeight / pitch, 1);
    return layout;
}

// Counts two entries to a line and rounds up: 37 lines hold 74 entries, so 75 entries need 2
// pages. An empty list still counts as 1 page.
int32_t CommentPageCount(std::size_t entries, int32_t linesPerPage) {
    const std::size_t perPage = 2 * static_cast<std::size_t>(std::max(linesPerPage, 1));
    return static_cast<int32_t>(std::max<std::size_t>((entries + perPage - 1) / perPage, 1));
}

// Page 1 stands apart from the register rows, which start on page 2; their pages are rounded up.
// ParameterPageRows repeats this rounding, so the two must change together.
int32_t ParameterPageCount(int32_t linesPerPage) {
    const int32_t lines = std::max(linesPerPage, 1);
    return 1 + (kParameterRegisterRows + lines - 1) / lines;
}

// Gives a half-open range of register rows: with 10 lines, page 2 has rows 0 to 9 as {0, 10} and
// page 3 starts at 10. Page 1 and pages past the last give {0, 0}, an empty range.
std::pair<int32_t, int32_t> ParameterPageRows(int32_t page, int32_t linesPerPage) {
    const int32_t lines = std::max(linesPerPage, 1);
    if (page < 2 || (page - 2) >= (kParameterRegisterRows + lines - 1) / lines) {
        return {0, 0};
    }
    const int32_t first = (page - 2) * lines;
    // The last page is cut at the table's end, so the range can index the result of
    // BuildRegisterRows directly.
    return {first, std::min(first + lines, kParameterRegisterRows)};
}

// --- Slots -----------------------------------------------------------------------

std::string CutSlotText(const std::string& text) {
    return platform::CutToByteLimit(text, PrintSettings::kSlotTextSize - 1);
}

// Leaves the font, colour and background mode selected in dc; a caller that needs the former ones
// must set them again.
void SelectProgramSlotFont(CDrawContext& dc) {
    DrawFont font;
    font.height = 18;
    font.width = 11;
    font.weight = 400;
    font.pitchAndFamily = kFontFamilySwiss;
    dc.SelectFont(font);
    dc.SetTextColor(kDrawBlack);
    dc.SetBkMode(BackgroundMode::Transparent);
}

// Columns relative to originX at the half and three quarters of the page: a width of 2000 and an
// origin of 100 give 0, 900 and 1400. The first slot starts at the origin itself.
std::array<int32_t, 3> ProgramSlotColumns(int32_t pageWidth, int32_t originX) {
    return {0, pageWidth / 2 - originX, pageWidth / 4 * 3 - originX};
}

// Only a slot that is the page number mark as a whole becomes the page label; a mark inside other
// text stays. The mark is known both as loaded and in Big5, the latter cut like a stored slot so
// that a shortened one still matches.
std::string ResolveSlotText(const std::string& slot, int32_t page) {
    const std::string marker = LoadDocumentString(kStrPageNumberMark);
    // The empty test comes first: should the mark load as an empty text, blank slots would
    // otherwise all print a page number.
    if (!slot.empty() && (slot == marker || slot == CutSlotText(ConvertToBig5(marker)))) {
        return FillNumbers(PrintLabel(kStrPageLabel), {page});
    }
    return slot;
}

// Labels must share the code page of the project's own texts, hence the conversion for a Big5
// project.
std::string PrintLabel(int32_t textId) {
    const std::string label = LoadDocumentString(textId);
    return platform::ProjectCodePage() == platform::CodePage::Big5 ? ConvertToBig5(label) : label;
}

std::array<std::string, 3> PageHeaderTexts(const PrintSettings& settings, int32_t page) {
    std::array<std::string, 3> texts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Cut before resolving, so the limit applies to the stored text and not to the page label
        // put in its place.
        texts[k] = ResolveSlotText(CutSlotText(settings.headerTexts[k]), page);
    }
    return texts;
}

std::array<std::string, 3> PageFooterTexts(const PrintSettings& settings, int32_t page) {
    std::array<std::string, 3> texts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        texts[k] = ResolveSlotText(CutSlotText(settings.footerTexts[k]), page);
    }
    return texts;
}

PrintDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string FormatPrintDate(const PrintDate& date) {
    // Month and day are not padded: the third month prints as 3, not 03.
    return platform::Format("%d/%d/%d", date.nYear, date.nMonth, date.nDay);
}

// --- The comment list ------------------------------------------------------------

std::vector<CommentPrintLine> BuildCommentPrintLines(const CCommentStore* store) {
    std::vector<CommentPrintLine> lines;
    if (store == nullptr) {
        return lines;
    }
    // Both ends are included. The octal mark affects only how the number is written in the name,
    // not how it is counted.
    struct Span {
        char letter;
        int32_t first;
        int32_t last;
        bool octal;
    };
    // The order here is the order of the printed list. M has two spans, so 7680 to 7999 are not
    // looked up; 0377 is 255, which makes X and Y run from X000 to X377.
    static constexpr Span kSpans[] = {
        {'X', 0, 0377, true}, {'Y', 0, 0377, true}, {'M', 0, 7679, false}, {'M', 8000, 8511, false},
        {'S', 0, 4095, false}, {'T', 0, 511, false}, {'C', 0, 255, false}, {'D', 0, 8511, false},
        {'P', 0, 255, false}, {'I', 0, 899, false},
    };
    for (const Span& span : kSpans) {
        for (int32_t n = span.first; n <= span.last; ++n) {
            // Octal names have at least three digits, decimal ones no padding: number 8 is X010
            // but M8. The name is also the key for the store, so its form must match the one
            // comments are kept under.
            const std::string name = span.octal ? platform::Format("%c%.3o", span.letter, static_cast<unsigned>(n))
                                                : platform::Format("%c%d", span.letter, n);
            const std::string comment(TrimWhiteSpace(store->GetComment(name)));
            // Tested after trimming, so a comment of blanks alone takes no line.
            if (!comment.empty()) {
                lines.push_back({name, comment});
            }
        }
    }
    return lines;
}

// --- The parameter list ----------------------------------------------------------

int32_t ModeWord(const uint8_t* bytes) { return bytes[0] * 256 + bytes[1]; }

// The program's share is not stored but is the total less the comment capacity.
std::array<std::array<std::string, 2>, 3> BuildCapacityRows(const CQY700Doc& doc) {
    return {{
        {LoadDocumentString(kStrMemoryCapacity), Number(doc.m_nProgramCapacity)},
        {LoadDocumentString(kStrProgramCapacity), Number(doc.m_nProgramCapacity - doc.m_nCommentCapacity)},
        {LoadDocumentString(kStrCommentCapacity), Number(doc.m_nCommentCapacity)},
    }};
}

// The ranges lie in pairs, first address at the even index and last at the odd one: S uses 2 and
// 3. Timers have no pair and show dashes, so the 16-bit counters go on with 4 and 5.
std::array<std::array<std::string, 5>, 7> BuildLatchRows(const CQY700Doc& doc) {
    const auto range = [&doc](std::size_t index) { return LatchRange(doc, index); };
    return {{
        {LoadDocumentString(kStrLatchTitle), LoadDocumentString(kStrSymbol), LoadDocumentString(kStrPointCount),
         LoadDocumentString(kStrLatchFirst), LoadDocumentString(kStrLatchLast)},
        {LoadDocumentString(kStrAuxRelay), "M", "7680", range(0), range(1)},
        {LoadDocumentString(kStrState), "S", "4096", range(2), range(3)},
        {LoadDocumentString(kStrTimer), "T", "512", "--", "--"},
        {LoadDocumentString(kStrCounter16), "C", "200", range(4), range(5)},
        {LoadDocumentString(kStrCounter32), "C", "56", range(6), range(7)},
        {LoadDocumentString(kStrDataRegister), "D", "8000", range(8), range(9)},
    }};
}

// Row 0 holds the titles, 1 to 6 single registers, 7 to 22 the input modes and 23 to 25 the output
// modes. The row numbers are fixed, so a register put in between moves all those behind it, and
// kParameterRegisterRows must cover them.
std::array<std::array<std::string, 3>, kParameterRegisterRows> BuildRegisterRows(const CQY700Doc& doc) {
    std::array<std::array<std::string, 3>, kParameterRegisterRows> rows;
    rows[0] = {LoadDocumentString(kStrRegisterTitle), LoadDocumentString(kStrFunctionTitle),
               LoadDocumentString(kStrValueTitle)};
    rows[1] = {"D8006", LoadDocumentString(kStrMemorySize), Number(doc.m_nProgramCapacity)};
    rows[2] = {"D8256", LoadDocumentString(kStrOldAdModules), Number(doc.m_nOldAdModules)};
    rows[3] = {"D8257", LoadDocumentString(kStrNewAdModules), Number(doc.m_nNewAdModules)};
    rows[4] = {"D8258", LoadDocumentString(kStrOldDaChannels), Number(doc.m_nOldDaChannels)};
    rows[5] = {"D8259", LoadDocumentString(kStrNewDaChannels), Number(doc.m_nNewDaChannels)};
    // The software filter of the analog inputs is the setting common to all
    // their channels.
    rows[6] = {"D8260", LoadDocumentString(kStrAdFilter), Number(doc.m_nAdCommonChoice)};
    const std::string adMode = LoadDocumentString(kStrAdMode);
    // Each register covers four channels and two bytes, high byte first: k = 1 gives D8262,
    // channels 5 to 8 and bytes 2 and 3, where 1 and 2 would read as 258. The sixteen rounds need
    // 32 bytes in m_abAdModes.
    for (int32_t k = 0; k < 16; ++k) {
        rows[static_cast<std::size_t>(7 + k)] = {"D" + Number(8261 + k), FillNumbers(adMode, {4 * k + 1, 4 * k + 4}),
                                                 Number(ModeWord(&doc.m_abAdModes[static_cast<std::size_t>(2 * k)]))};
    }
    const std::string daMode = LoadDocumentString(kStrDaMode);
    // Goes on at D8277, right behind the last input register D8276, with channels 1 to 12 in fours
    // and 6 bytes of m_abDaModes.
    for (int32_t k = 0; k < 3; ++k) {
        rows[static_cast<std::size_t>(23 + k)] = {"D" + Number(8277 + k), FillNumbers(daMode, {4 * k + 1, 4 * k + 4}),
                                                  Number(ModeWord(&doc.m_abDaModes[static_cast<std::size_t>(2 * k)]))};
    }
    return rows;
}
