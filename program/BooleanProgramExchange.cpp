// The instruction-list unit leaving and entering the tool: its body in the
// project file, clipboard text and the import of a text file.

#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/ByteStream.h"
#include "program/InstructionTables.h"
#include "program/ProjectFileVersion.h"
#include "program/TextClipboard.h"
#include "program/TextHelpers.h"

namespace {

constexpr size_t kLineTextField = 1000;
constexpr int32_t kFirstVersionWithShowComments = 4;
constexpr size_t kImportLineLimit = 50;
constexpr size_t kAscTextLength = 8;

bool IsLineKind(int32_t kind)
{
    return kind >= kIlInstruction && kind <= kIlLineComment;
}

// The lines of clipboard or file text that hold something. Lines end at CR
// LF; a lone CR or LF ends one too, as text from other programs on this
// system uses LF. A zero byte ends a line's text there, as it ends a text
// field of the file; a line of white space alone is no line.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        line = line.substr(0, line.find('\0'));
        if (!TrimWhiteSpace(line).empty())
            lines.emplace_back(line);
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

}  // namespace

std::string CBooleanProgram::FormatAscStatement(const std::string& line)
{
    const size_t firstBlank = line.find(' ');
    if (firstBlank == std::string::npos)
        return platform::ToUpperAscii(line);
    const size_t lastBlank = line.rfind(' ');
    std::string text = firstBlank < lastBlank ? line.substr(firstBlank + 1, lastBlank - firstBlank - 1) : "";
    text = platform::CutToByteLimit(text, kAscTextLength);
    text.resize(kAscTextLength, ' ');
    return "ASC " + text + " " + platform::ToUpperAscii(line.substr(lastBlank + 1));
}

namespace {

bool IsAsc(const std::string& mnemonic)
{
    return platform::ToUpperAscii(mnemonic) == "ASC";
}

}  // namespace

void CBooleanProgram::Save(CByteWriter& out) const
{
    out.WriteInt32(static_cast<int32_t>(m_lines.size()));
    out.WriteInt32(m_nCurLine);
    for (const IlLine& line : m_lines) {
        out.WriteInt32(line.kind);
        out.WriteInt32(line.steps);
        out.WriteTextField(line.text, kLineTextField);
    }
    out.WriteInt32(m_bShowComments);
}

bool CBooleanProgram::Load(CByteReader& in)
{
    const bool hasShowComments = g_nProjectFileVersion >= kFirstVersionWithShowComments;
    int32_t count = 0;
    int32_t curLine = 0;
    if (!in.ReadInt32(count) || !in.ReadInt32(curLine) ||
        !in.Fits(count, 8 + in.TextFieldSize(kLineTextField), hasShowComments ? 4 : 0))
        return false;
    IlLines lines;
    lines.reserve(static_cast<size_t>(count));
    bool hasErrors = false;
    int64_t steps = 0;
    for (int32_t i = 0; i < count; ++i) {
        IlLine line;
        in.ReadInt32(line.kind);
        in.ReadInt32(line.steps);
        in.ReadTextField(kLineTextField, line.text);
        // A count no statement can take, or a unit far past any PLC, is damage.
        if (!IsLineKind(line.kind) || !IsPlausibleLineSteps(line.steps))
            return false;
        if (line.IsInstruction() && (steps += line.steps) > kMostUnitSteps)
            return false;
        if (line.IsInstruction() && !IsValidStatement(line.text)) {
            line.error = 1;
            hasErrors = true;
        }
        lines.push_back(std::move(line));
    }
    int32_t showComments = m_bShowComments;
    if (hasShowComments)
        in.ReadInt32(showComments);

    m_lines = std::move(lines);
    m_nCurLine = curLine;
    m_bShowComments = showComments;
    if (hasErrors)
        m_bHasErrors = 1;
    return true;
}

std::string CBooleanProgram::CopyLinesText(int32_t first, int32_t last) const
{
    std::string text;
    for (int32_t i = first; i <= last; ++i) {
        const IlLine& line = m_lines.at(static_cast<size_t>(i));
        if (line.IsInstruction())
            text += line.text + "\r\n";
    }
    return text;
}

int32_t CBooleanProgram::CopyLinesToClipboard(int32_t first, int32_t last, ITextClipboard& clipboard) const
{
    const std::string text = CopyLinesText(first, last);
    if (text.empty())
        return 0;
    return clipboard.PlaceText(text) ? 1 : 0;
}

int32_t CBooleanProgram::PasteText(const std::string& text)
{
    MarkProjectModified();
    m_copyBuffer.clear();
    IlLines pasted;
    for (const std::string& raw : SplitLines(ExpandTabs(text))) {
        // White space at the ends goes as the text's own ends go, so that a
        // copy of the line pastes as the same line.
        const std::string trimmed(TrimWhiteSpace(raw));
        const bool asc = IsAsc(GetMnemonic(trimmed));
        const std::string typed = asc ? FormatAscStatement(trimmed) : platform::ToUpperAscii(trimmed);
        IlLine line{0, kIlInstruction, typed, 1};
        if (const StatementFacts facts = StatementFactsOf(typed); facts.valid) {
            line.steps = facts.steps;
            line.error = 0;
            if (!asc)
                line.text = FormatStatement(typed, kFormatStatement);
        }
        pasted.push_back(line);
        AppendElementComments(line.text, pasted);
    }
    m_copyBuffer = std::move(pasted);
    return 1;
}

int32_t CBooleanProgram::PasteFromClipboard(ITextClipboard& clipboard)
{
    // A clipboard without text leaves the copy buffer as the paste's lines.
    const std::string text = clipboard.ReadText();
    if (text.empty())
        return 0;
    return PasteText(text);
}

int32_t CBooleanProgram::ImportText(std::string_view contents)
{
    m_lines.clear();
    IlLines imported;
    int32_t result = 1;
    for (const std::string& raw : SplitLines(ExpandTabs(contents))) {
        if (raw.size() > kImportLineLimit) {
            result = 0;
            break;
        }
        const std::string statement = FormatStatement(raw, kFormatStatement);
        const std::string mnemonic = GetMnemonic(statement);
        const bool known = IsPointerLabel(mnemonic) || FindInstruction(mnemonic) >= 0;
        const StatementFacts facts = known ? StatementFactsOf(statement) : StatementFacts{};
        if (!facts.valid) {
            result = 0;
            break;
        }
        imported.push_back(IlLine{facts.steps, kIlInstruction, statement, 0});
    }
    m_lines = std::move(imported);
    return result;
}
