/*
 * Turns the instruction-list rows into printed lines and draws them page by page, in units of 0.1
 * mm. BeginPrinting measures the paper, shows comment rows if the settings want them, picks the
 * row range and fills m_lines through LayoutPrintRow. PrintPage then draws one page's slice of
 * m_lines, so it needs the width, gap, lines per page and lines that BeginPrinting left in the
 * members. EndPrinting puts the comment display back as it was. The kind of a row is read from the
 * colour of its cells, which ties this code to the way the view paints comment rows.
 */
#include "il/BooleanPrint.h"

#include "app/MainFrameCore.h"
#include "app/PrintLayout.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

constexpr int32_t kPrintColumns = 8;

bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Text that is no plain number, such as the blank step cell of a comment row, counts as step 0.
int32_t StepOf(const std::string& cell)
{
    const std::string text(TrimWhiteSpace(cell));
    return IsNumber(text) ? std::stoi(text) : 0;
}

// A row stores no kind of its own. The view paints one cell of a comment row in the comment
// colour, and the column of that cell tells which comment it is.
bool IsCommentCell(const IlRow& row, int32_t column)
{
    return row.cells[static_cast<size_t>(column)].color == kIlCommentColor;
}

} // namespace

IlPrintGeometry MakePrintGeometry(int32_t x0, int32_t width, int32_t averageCharWidth)
{
    // However narrow the paper, a line holds a character and a column one.
    IlPrintGeometry geometry;
    geometry.x0 = x0;
    // With a width of 1800 and characters 22 wide, a line holds 81 characters, a column 10, and a
    // column is 225 units wide. The lower bounds of 1 keep the divisions here and in
    // LayoutPrintRow from dividing by zero.
    geometry.charsPerLine = std::max(width / std::max(averageCharWidth, 1), 1);
    geometry.charsPerColumn = std::max(geometry.charsPerLine / kPrintColumns, 1);
    geometry.columnWidth = std::max(width / kPrintColumns, 1);
    return geometry;
}

std::vector<IlPrintLine> LayoutPrintRow(const IlRow& row, const IlPrintGeometry& g)
{
    // One line exists from the start, so a row of empty cells still takes a line on paper.
    std::vector<IlPrintLine> lines(1);
    int32_t x = g.x0;
    int32_t room = g.charsPerLine;
    const auto newLine = [&] {
        lines.emplace_back();
        x = g.x0;
        room = g.charsPerLine;
    };
    // Moves on by whole columns, so that the next cell starts on a column edge. With 10 characters
    // to a column, a cell of 10 or fewer takes one column, an empty one too, and a cell of 11
    // takes two. x and room must move together, one in paper units and the other in characters.
    const auto take = [&](int32_t length) {
        const int32_t columns = length <= g.charsPerColumn ? 1 : length / g.charsPerColumn + 1;
        x += columns * g.columnWidth;
        room -= columns * g.charsPerColumn;
    };
    for (const IlCell& cell : row.cells) {
        std::string text = cell.text;
        if (room <= 0) {
            // An empty cell starts no line of its own.
            if (text.empty())
                continue;
            newLine();
        }
        auto length = static_cast<int32_t>(text.size());
        // The test is against the whole rest of the line, not one column, so a long operand may
        // run on over the columns to its right.
        if (length <= room) {
            lines.back().push_back({x, text});
            take(length);
            continue;
        }
        // Longer than the room: the rest goes on at the start of the next line.
        std::string head = platform::CutToByteLimit(text, static_cast<size_t>(room));
        // The head may be empty when the cut yields nothing. Then nothing is erased and the whole
        // text moves to the next line.
        lines.back().push_back({x, head});
        text.erase(0, head.size());
        newLine();
        while (static_cast<int32_t>(text.size()) > g.charsPerLine) {
            head = platform::CutToByteLimit(text, static_cast<size_t>(g.charsPerLine));
            // An empty cut would leave the text as long as before and the loop would not end, so
            // one byte is taken.
            if (head.empty())
                head = text.substr(0, 1);
            lines.back().push_back({x, head});
            text.erase(0, head.size());
            newLine();
        }
        // The rest now fits in a line. Its columns are counted, so the following cell goes on
        // behind it on the same line.
        lines.back().push_back({x, text});
        take(static_cast<int32_t>(text.size()));
    }
    return lines;
}

// Rows without a comment colour in these three columns, such as statements and the end row, print
// whatever the flags say.
bool IsPrintableRow(const IlRow& row, bool lineComments, bool outputComments)
{
    if (IsCommentCell(row, kIlOperand1Column))
        return false;
    if (IsCommentCell(row, kIlStepColumn))
        return lineComments;
    if (IsCommentCell(row, kIlInstructionColumn))
        return outputComments;
    return true;
}

CBooleanPrintPages::CBooleanPrintPages(CBooleanViewCore& view, CMainFrameCore& frame) : m_view(view), m_frame(frame)
{
}

DrawFont CBooleanPrintPages::PrintFont()
{
    DrawFont font = DrawFont::Face("Courier New", -36, 22, 400);
    font.pitchAndFamily = 0x20;
    return font;
}

bool CBooleanPrintPages::PreparePrinting()
{
    if (m_bAskBeforePrint == 0)
        return true;
    // Without a prompt handler the question can't be put, and the print doesn't start. No and
    // Cancel both stop it as well.
    IUserPrompts* prompts = m_frame.GetPrompts();
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return prompts != nullptr &&
           prompts->AskYesNoCancel(texts != nullptr ? texts->LoadString(kMsgAskPrintListing) : std::string(), {}) ==
               PromptAnswer::Yes;
}

// Translates the frame's step range into rows of the view. If either end is -1 the whole list is
// taken, the end row included. The rows are read as they stand now, so the result holds only until
// the comment rows are switched on or off.
void CBooleanPrintPages::GetPrintRows(int32_t& first, int32_t& last) const
{
    int32_t firstStep = -1;
    int32_t lastStep = -1;
    m_frame.GetPrintRange(firstStep, lastStep);
    const int32_t rows = m_view.RowCount();
    if (firstStep == -1 || lastStep == -1) {
        first = 0;
        last = rows - 1;
        return;
    }
    first = -1;
    int32_t commentRows = 0;
    for (int32_t row = 0; row < rows; ++row) {
        const IlRow& cells = m_view.Rows()[static_cast<size_t>(row)];
        const std::string step(TrimWhiteSpace(cells.cells[kIlStepColumn].text));
        // Tested before the number, because a piece of a line comment may consist of digits and
        // would pass for a step.
        if (IsCommentCell(cells, kIlStepColumn) || (!step.empty() && step[0] == '*')) {
            ++commentRows;
            continue;
        }
        if (!IsNumber(step))
            continue;
        // The comments counted so far stood before a statement outside the range, so the count
        // starts again. For a range from step 10 and rows "0", "* note", "10", the count is 1 at
        // row 2 and the job starts at row 1.
        if (std::stoi(step) < firstStep) {
            commentRows = 0;
            continue;
        }
        // A job starting at a commented statement starts with its comment.
        first = row - commentRows;
        break;
    }
    // No row reaches the first step. The pair 1 and 0 makes the caller's loop run zero times.
    if (first < 0) {
        first = 1;
        last = 0;
        return;
    }
    last = rows - 1;
    for (int32_t row = first; row < rows; ++row) {
        const IlRow& cells = m_view.Rows()[static_cast<size_t>(row)];
        // The first step at or past the end closes the range: with a last step of 5 and statements
        // at 4 and 6, the row of step 6 is the last. If no step gets that far, the range runs to
        // the end row.
        if (!IsCommentCell(cells, kIlStepColumn) && StepOf(cells.cells[kIlStepColumn].text) >= lastStep) {
            last = row;
            break;
        }
    }
}

void CBooleanPrintPages::BeginPrinting(CDrawContext& dc, CPrintInfo& info)
{
    const PrintSettings& settings = m_frame.m_printSettings;
    // The mapping mode is set before the font and the text metrics, since the font's height and
    // the measured character width are meant in 0.1 mm.
    dc.SetMapMode(MapMode::LoMetric);
    dc.SelectFont(PrintFont());
    const PrintPaper paper = PaperOfDevice(dc.GetDevice());
    const PageMargins margins = EffectiveMargins(settings, paper);
    m_nPrintGap = PageBand(paper);
    m_nPrintWidth = std::max(paper.nWidth - margins.nLeft - margins.nRight, 1);
    // The gap is taken off twice, once below the header and once above the footer.
    m_nPrintHeight = std::max(paper.nHeight - margins.nTop - margins.nBottom - 2 * m_nPrintGap, 0);
    m_nLinesPerPage = std::max(m_nPrintHeight / kIlPrintLinePitch, 1);

    // The comment rows the settings print are shown for the print.
    m_bShowCommentsBeforePrint = m_view.m_bShowComments;
    const bool lineComments = settings.bBlockComments != 0;
    const bool outputComments = settings.bOutputComments != 0;
    if (!m_view.m_bShowComments && (lineComments || outputComments))
        m_view.OnShowComments();

    const IlPrintGeometry geometry =
        MakePrintGeometry(margins.nLeft, m_nPrintWidth, dc.GetTextMetrics().averageCharWidth);
    int32_t first = 0;
    int32_t last = -1;
    // Asked after the comment rows were switched on, because that moves the row numbers.
    GetPrintRows(first, last);
    m_lines.clear();
    for (int32_t row = std::max(first, 0); row <= last && row < m_view.RowCount(); ++row) {
        const IlRow& cells = m_view.Rows()[static_cast<size_t>(row)];
        if (!IsPrintableRow(cells, lineComments, outputComments))
            continue;
        for (IlPrintLine& line : LayoutPrintRow(cells, geometry))
            m_lines.push_back(std::move(line));
    }
    const auto lines = static_cast<int32_t>(m_lines.size());
    // Rounds up: 105 lines at 52 to a page give (105 + 51) / 52 = 3 pages. An empty job still gets
    // one page, with header and footer.
    info.nMaxPage = std::max((lines + m_nLinesPerPage - 1) / m_nLinesPerPage, 1);
}

void CBooleanPrintPages::PrintPage(CDrawContext& dc, CPrintInfo& info)
{
    const PrintSettings& settings = m_frame.m_printSettings;
    dc.SetMapMode(MapMode::LoMetric);
    dc.SelectFont(PrintFont());
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextColor(kDrawBlack);
    dc.SetTextCodePage(platform::ProjectCodePage());
    const PrintPaper paper = PaperOfDevice(dc.GetDevice());
    const PageMargins margins = EffectiveMargins(settings, paper);
    const auto slots = SlotColumns(margins, m_nPrintWidth);
    const auto header = PageHeaderTexts(settings, info.PageNumber());
    const auto footer = PageFooterTexts(settings, info.PageNumber());
    // One index runs over the slots, the header and the footer, so the three must have the same
    // length.
    for (size_t k = 0; k < header.size(); ++k) {
        dc.TextOut(slots[k], -margins.nTop, header[k]);
        dc.TextOut(slots[k], FooterTop(paper, margins), footer[k]);
    }
    const auto firstLine = static_cast<size_t>(std::max(info.nCurPage - 1, 0)) * static_cast<size_t>(m_nLinesPerPage);
    int32_t y = -margins.nTop - m_nPrintGap;
    for (size_t k = firstLine; k < m_lines.size() && k < firstLine + static_cast<size_t>(m_nLinesPerPage); ++k) {
        for (const IlPrintText& text : m_lines[k]) {
            // Text sits lower than its line position by 1/200 of the print width, 9 units for a
            // width of 1800.
            if (!text.text.empty())
                dc.TextOut(text.x, y - m_nPrintWidth / 200, text.text);
        }
        y -= kIlPrintLinePitch;
    }
}

void CBooleanPrintPages::EndPrinting(CDrawContext& /*dc*/, CPrintInfo& /*info*/)
{
    // The display is switched back only if BeginPrinting changed it; otherwise this call would
    // itself change what the user sees.
    if (m_view.m_bShowComments != m_bShowCommentsBeforePrint)
        m_view.OnShowComments();
}

void CBooleanPrintPages::EndPrintPreview()
{
    m_frame.m_bPrintComments = 0;
    m_frame.m_bPrintParameters = 0;
}
