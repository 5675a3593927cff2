// Clipboard text of any bytes pasted into an instruction-list unit: every
// line that holds more than blanks before its first zero byte becomes one
// instruction line (refused ones flagged), none of them empty; the paste
// puts in exactly the copy buffer; a copy of the pasted lines pastes as the
// same lines; and a line comment of the same bytes wraps into rows that
// give the text back without the breaks the wrap added.

#include "program/BooleanProgram.h"
#include "program/TextClipboard.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/StringClipboard.h"

namespace {

IlLines InstructionLines(const IlLines& lines)
{
    IlLines instructions;
    for (const IlLine& line : lines)
        if (line.IsInstruction())
            instructions.push_back(line);
    return instructions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CBooleanProgram unit;
    unit.m_lines = {IlLine{1, kIlInstruction, "END", 0}};
    StringClipboard clipboard(text);
    const int32_t taken = unit.PasteFromClipboard(clipboard);
    FUZZ_CHECK(taken == (text.empty() ? 0 : 1));
    for (const IlLine& line : unit.m_copyBuffer) {
        FUZZ_CHECK(line.kind == kIlInstruction || line.kind == kIlElementComment);
        FUZZ_CHECK(line.error == 0 || line.error == 1);
        FUZZ_CHECK(!line.text.empty() && line.text.find('\0') == std::string::npos);
    }
    const IlLines pasted = InstructionLines(unit.m_copyBuffer);
    FUZZ_CHECK(pasted.size() == fuzz::LinesHoldingText(text));
    const size_t buffered = unit.m_copyBuffer.size();
    unit.PasteLines(0);
    FUZZ_CHECK(unit.m_lines.size() == buffered + 1);
    FUZZ_CHECK(unit.m_lines.back().text == "END");

    if (!pasted.empty()) {
        StringClipboard copy;
        FUZZ_CHECK(unit.CopyLinesToClipboard(0, static_cast<int32_t>(buffered) - 1, copy) == 1);
        CBooleanProgram again;
        FUZZ_CHECK(again.PasteFromClipboard(copy) == 1);
        FUZZ_CHECK(InstructionLines(again.m_copyBuffer) == pasted);
    }

    const std::vector<std::string> rows = CBooleanProgram::LineCommentRows(text);
    FUZZ_CHECK(static_cast<int32_t>(rows.size()) == CBooleanProgram::CommentDisplayRows(text));
    std::string joined;
    for (size_t r = 0; r < rows.size(); ++r)
        joined += (r == 0 ? "" : "\r\n") + rows[r];
    std::string wrapped = CBooleanProgram::WrapLineComment(text);
    FUZZ_CHECK(joined == wrapped);
    for (const std::string& row : rows)
        FUZZ_CHECK(row.size() <= 72);
    return 0;
}
