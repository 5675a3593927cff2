// The ladder editor's copy buffer of any bytes pasted into a ladder unit at
// a cursor, in insert or overwrite mode, the first bytes choosing where:
// the paste takes what fits or refuses, and the unit after it stays a unit
// the file holds (its body saves, loads and saves again to the same bytes)
// and the compiler can take.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderCompiler.h"
#include "ladder/LadderCopyFile.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderViewCore.h"
#include "program/ByteStream.h"
#include "program/PlcProgram.h"
#include "tests/fuzz/FrontFrame.h"
#include "tests/support/RecordingViews.h"

#include <fstream>

namespace {

// A program of the shapes the copy buffer lands on: contacts and coils,
// a branch, a box, a comparison, a rail label and a line comment.
const char* const kProgram[] = {
    "*a line comment", "LD X000", "OR M0", "ANI X001", "OUT Y000", "LD X002", "MOV K5 D0", "P1",
    "LD= D0 K5", "OUT M1", "LD X003", "MPS", "AND X004", "OUT Y001", "MPP", "OUT Y002", "END",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FrontFrame front;
    CMainFrameCore& frame = front.frame;
    frame.AttachNewDocument(std::make_unique<CQY700Doc>(&frame), kProgramLadder);
    CLadderProgram* unit = frame.m_pDoc->GetCurrentLadderProgram();
    FUZZ_CHECK(unit != nullptr);
    IlLines lines;
    for (const char* text : kProgram)
        lines.push_back(text[0] == '*' ? IlLine{kIlCommentSteps, kIlLineComment, text, 0}
                                       : IlLine{1, kIlInstruction, text, 0});
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    converter.m_pTarget = unit;
    FUZZ_CHECK(converter.Convert());
    unit->PadNarrowRungs();

    fuzz::Input input(data, size);
    {
        RecordingLadderView view(frame);
        view.SetClientSize(1200, 800);
        view.m_bInsertMode = input.Take(2) == 1;
        unit->m_nCursorRow = static_cast<int32_t>(input.Take(static_cast<uint32_t>(unit->RungCount()) + 2)) - 1;
        unit->m_nCursorColumn = static_cast<int32_t>(input.Take(16)) - 3;
        const CLadderRung* rung = unit->GetRung(unit->m_nCursorRow);
        unit->m_nCursorRowKind = rung != nullptr ? rung->m_nKind : kRowCells;
        const std::span<const uint8_t> copy = input.Rest();
        std::ofstream(LadderCopyFilePath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(copy.data()), static_cast<std::streamsize>(copy.size()));
        view.PasteSelection();
    }

    const std::vector<uint8_t> body = fuzz::BodyOf(*unit);
    CLadderProgram back(0);
    CByteReader in(body);
    FUZZ_CHECK(back.Load(in));
    FUZZ_CHECK(fuzz::BodyOf(back) == body);
    CLadderCompiler(back).GenerateInstructionList();
    return 0;
}
