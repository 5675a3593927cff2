/*
 * Keeps a program as a vector of instruction and comment lines, edits it, and translates between
 * line indexes, instruction numbers, display rows and step addresses. The text for InsertLine and
 * ReplaceLine arrives through the global g_strLineText, and CopyLines fills the buffer that
 * PasteLines inserts. Step counts come from CBooleanParser and are stored in the lines, so
 * GetStepAddress works from stored values. Edits shift line indexes without touching the rung map,
 * which BuildRungMap has to build again afterwards.
 */
#include "program/BooleanProgram.h"

#include <algorithm>
#include <memory>

#include "app/MainFrameState.h"
#include "ladder/IlToLadderConverter.h"
#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"

std::string g_strLineText;

namespace {

constexpr int32_t kCommentRowColumns = 70;
constexpr size_t kCommentLookupNames = 10;
constexpr int kTextElement = 61600;
constexpr int kTextComment = 61656;

IlLines::iterator At(IlLines& lines, int32_t index)
{
    return lines.begin() + index;
}

// Lines first to last inclusive, refused when the range lies outside.
void CheckRange(const IlLines& lines, int32_t first, int32_t last)
{
    // The sign tests come first so that the cast of last is sound. An empty list refuses every
    // range.
    if (first < 0 || last < first || static_cast<size_t>(last) >= lines.size())
        throw std::out_of_range("invalid vector<T> subscript");
}

}  // namespace

void CBooleanProgram::MarkProjectModified()
{
    if (CMainFrameState* frame = GetMainFrameState())
        frame->SetModified();
}

bool CBooleanProgram::IsValidStatement(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser && parser->IsValidStatement(statement);
}

int32_t CBooleanProgram::StepCountOf(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser ? parser->GetStepCount(statement) : 0;
}

StatementFacts CBooleanProgram::StatementFactsOf(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser ? parser->GetStatementFacts(statement) : StatementFacts{};
}

// An index equal to the line count appends. New lines carry no error, so the error flag needs no
// update here.
int32_t CBooleanProgram::InsertLine(int32_t index, int32_t type)
{
    MarkProjectModified();
    if (index < 0 || static_cast<size_t>(index) > m_lines.size())
        throw std::out_of_range("invalid vector<T> subscript");
    IlLine line;
    switch (type) {
    case kInsertNop:
        // The step count of a new NOP is fixed at 1, without asking the parser.
        line = IlLine{1, kIlInstruction, "NOP", 0};
        break;
    case kIlInstruction:
        line = IlLine{StepCountOf(g_strLineText), kIlInstruction, g_strLineText, 0};
        break;
    case kIlElementComment:
    case kIlOutputComment:
    case kIlLineComment:
        line = IlLine{kIlCommentSteps, type, g_strLineText, 0};
        break;
    default:
        // Another type leaves the lines as they are and still returns 1.
        return 1;
    }
    m_lines.insert(At(m_lines, index), std::move(line));
    return 1;
}

void CBooleanProgram::ReplaceLine(int32_t index)
{
    MarkProjectModified();
    // A negative index turns into a huge unsigned one, so at() throws for it just as for an index
    // past the end.
    IlLine& line = m_lines.at(static_cast<size_t>(index));
    line.text = g_strLineText;
    line.steps = StepCountOf(g_strLineText);
    line.error = 0;
}

void CBooleanProgram::DeleteLines(int32_t first, int32_t last)
{
    MarkProjectModified();
    CheckRange(m_lines, first, last);
    // The range includes last while erase stops before its end, hence the + 1: first 2 and last 4
    // remove three lines.
    m_lines.erase(At(m_lines, first), At(m_lines, last) + 1);
    // Deleting can clear the error flag but never raise it, so a flag that is already 0 needs no
    // scan.
    if (m_bHasErrors)
        RecomputeHasErrors();
}

void CBooleanProgram::CopyLines(int32_t first, int32_t last)
{
    CheckRange(m_lines, first, last);
    // The buffer holds copies that replace its earlier content, so later edits of the program do
    // not change what is pasted.
    m_copyBuffer.assign(At(m_lines, first), At(m_lines, last) + 1);
}

void CBooleanProgram::PasteLines(int32_t index)
{
    MarkProjectModified();
    if (index < 0 || static_cast<size_t>(index) > m_lines.size())
        index = static_cast<int32_t>(m_lines.size());
    m_lines.insert(At(m_lines, index), m_copyBuffer.begin(), m_copyBuffer.end());
    // Pasted lines bring their stored error values with them, so the flag may have to rise.
    RecomputeHasErrors();
}

void CBooleanProgram::RecomputeHasErrors()
{
    m_bHasErrors = std::any_of(m_lines.begin(), m_lines.end(), [](const IlLine& line) {
        return line.IsInstruction() && line.error != 0;
    }) ? 1 : 0;
}

// Counts instruction lines from 0 to find the start. With the lines instruction, element comment,
// instruction, line comment, instruction, row 0 and rows 1 give start 0 and length 2, while row 1
// and rows 2 give start 2 and length 3. If there is no such row, row becomes the line count and
// the result is 0.
int32_t CBooleanProgram::GetLineRange(int32_t& row, int32_t rows) const
{
    const auto count = static_cast<int32_t>(m_lines.size());
    int32_t start = count;
    for (int32_t i = 0, instruction = -1; i < count; ++i) {
        if (m_lines[i].IsInstruction() && ++instruction == row) {
            start = i;
            break;
        }
    }
    row = start;
    if (start == count)
        return 0;
    int32_t end = start;
    // If fewer than rows instructions remain, or rows is below 1, the count never matches and the
    // range runs to the end.
    for (int32_t passed = 0; end < count; ++end) {
        if (m_lines[end].IsInstruction() && ++passed == rows) {
            ++end;
            break;
        }
    }
    // Comments behind the last instruction belong to it, except a line comment, which stays out of
    // the range.
    while (end < count && !m_lines[end].IsInstruction() && m_lines[end].kind != kIlLineComment)
        ++end;
    return end - start;
}

std::string CBooleanProgram::WrapLineComment(std::string_view text)
{
    std::string wrapped;
    wrapped.reserve(text.size() + text.size() / 32);
    int32_t column = 0;
    // The last byte starts no new row.
    for (size_t i = 0; i < text.size(); ++i) {
        // Handling the last byte apart also makes text[i + 1] below a valid read. It means 71
        // single-byte characters stay on one row, while 72 break after the 70th and leave 2 for
        // the next.
        if (i + 1 >= text.size()) {
            wrapped += text[i];
            break;
        }
        // The text's own break is taken before the width test, so a row of exactly 70 columns
        // followed by CR LF does not get a second break.
        if (text[i] == '\r' && text[i + 1] == '\n') {
            wrapped += "\r\n";
            column = 0;
            ++i;
            continue;
        }
        if (column >= kCommentRowColumns) {
            wrapped += "\r\n";
            column = 0;
        }
        wrapped += text[i];
        // Both bytes are copied in one step, so no break can fall between them and the second is
        // never examined as a character of its own.
        if (platform::IsDbcsLeadByte(text[i])) {
            wrapped += text[i + 1];
            column += 2;
            ++i;
        } else {
            column += 1;
        }
    }
    return wrapped;
}

std::vector<std::string> CBooleanProgram::LineCommentRows(std::string_view text)
{
    const std::string wrapped = WrapLineComment(text);
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t end = wrapped.find("\r\n"); end != std::string::npos; end = wrapped.find("\r\n", start)) {
        rows.push_back(wrapped.substr(start, end - start));
        start = end + 2;
    }
    // What follows the last break is a row too, so empty text gives one empty row.
    rows.push_back(wrapped.substr(start));
    return rows;
}

int32_t CBooleanProgram::CommentDisplayRows(std::string_view text)
{
    const std::string wrapped = WrapLineComment(text);
    // Starts at 1 for the row that no break ends, so the count agrees with the size of
    // LineCommentRows.
    int32_t rows = 1;
    for (size_t at = wrapped.find("\r\n"); at != std::string::npos; at = wrapped.find("\r\n", at + 2))
        ++rows;
    return rows;
}

// With comments hidden, row counts instruction lines, and the line count is returned when there
// are too few. With comments shown, row counts display rows, and a line comment may take several.
int32_t CBooleanProgram::RowToLine(int32_t row, bool commentsShown) const
{
    const auto count = static_cast<int32_t>(m_lines.size());
    if (!commentsShown) {
        for (int32_t i = 0, instruction = -1; i < count; ++i) {
            if (m_lines[i].IsInstruction() && ++instruction == row)
                return i;
        }
        return count;
    }
    int32_t line = row;
    for (int32_t i = 0; i < count && i < line; ++i) {
        if (m_lines[i].kind == kIlLineComment) {
            const int32_t rows = CommentDisplayRows(m_lines[i].text);
            if (rows > 1)
                line -= rows - 1;
        }
        if (line == i)
            break;
        if (line < i)
            return i;
    }
    return line;
}

int32_t CBooleanProgram::FindNextLine(int32_t index, int32_t& isOutputComment) const
{
    const auto count = static_cast<int32_t>(m_lines.size());
    // An index of -1 starts the search at the first line. Element comments are passed over.
    for (int32_t i = std::max(index + 1, 0); i < count; ++i) {
        const int32_t kind = m_lines[i].kind;
        if (kind == kIlInstruction || kind == kIlLineComment || kind == kIlOutputComment) {
            isOutputComment = kind == kIlOutputComment ? 1 : 0;
            return i;
        }
    }
    isOutputComment = 0;
    return count;
}

int32_t CBooleanProgram::GetStepAddress(int32_t index) const
{
    int32_t steps = 0;
    // The line at index is not counted itself, so index 0 or below gives 0, and an index past the
    // end takes in the whole program.
    const size_t end = std::min(static_cast<size_t>(std::max(index, 0)), m_lines.size());
    for (size_t i = 0; i < end; ++i) {
        if (m_lines[i].IsInstruction())
            steps = AddSteps(steps, m_lines[i].steps);
    }
    return steps;
}

void CBooleanProgram::BuildRungMap()
{
    m_rungMap.clear();
    auto converter = std::make_unique<CIlToLadderConverter>();
    // The converter works on the live lines through this pointer, so they must not change until it
    // is done.
    converter->m_pLines = &m_lines;  // read only
    converter->ParseInstructionList();
    for (const IlNetwork& network : converter->m_networks)
        m_rungMap.emplace_back(network.firstLine, network.lastLine);
    converter->Reset();
}

void CBooleanProgram::AppendElementComments(const std::string& statement, IlLines& lines) const
{
    if (!m_pComments)
        return;
    std::vector<std::string> names;
    GetStatementElements(statement, names);
    // The cut comes before the lookup, so elements without a comment use up places among the ten
    // as well.
    names.resize(std::min(names.size(), kCommentLookupNames));
    for (const std::string& name : names) {
        const std::string comment = m_pComments->GetComment(name);
        if (!comment.empty())
            lines.push_back(IlLine{kIlCommentSteps, kIlElementComment, FormatCommentLine(name, comment), 0});
    }
}

void CBooleanProgram::RefreshElementComments()
{
    // The new list is built apart because adding to m_lines inside the loop would invalidate the
    // iteration. Old element comments are dropped and fresh ones placed behind their instruction;
    // with no comment store they just disappear. Line indexes held from before may no longer fit.
    IlLines refreshed;
    refreshed.reserve(m_lines.size());
    for (const IlLine& line : m_lines) {
        if (line.kind == kIlElementComment)
            continue;
        refreshed.push_back(line);
        if (line.IsInstruction())
            AppendElementComments(line.text, refreshed);
    }
    m_lines = std::move(refreshed);
}

void CBooleanProgram::ConvertCommentsToBig5()
{
    for (IlLine& line : m_lines) {
        // Instruction text is left alone; just the comment kinds are converted.
        if (!line.IsInstruction())
            line.text = ConvertToBig5(line.text);
    }
}

std::string CBooleanProgram::FormatCommentLine(const std::string& element, const std::string& comment)
{
    // Element X0 with the comment motor gives ;X0=motor.
    return ";" + element + "=" + comment;
}

std::string CBooleanProgram::FormatCommentTitle(const std::string& element)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    // Without the resource texts the caption is reduced to the element in brackets, such as
    // [X000].
    if (!texts)
        return "[" + element + "]";
    return texts->LoadString(kTextElement) + "[" + element + "]" + texts->LoadString(kTextComment);
}
