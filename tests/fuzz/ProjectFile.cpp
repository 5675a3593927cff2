// The project file of any bytes. A project that loads converts, compiles
// and saves to a file that loads again and saves to the same bytes.

#include "app/MainFrameState.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "program/ByteStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingFrame.h"

#include <memory>

namespace {

// Reads the bytes into a new document; null when they do not load.
std::unique_ptr<CQY700Doc> Load(std::span<const uint8_t> bytes, ProjectSettings& settings)
{
    auto doc = std::make_unique<CQY700Doc>();
    CByteReader in(bytes);
    return doc->ReadProject(in, settings) ? std::move(doc) : nullptr;
}

std::vector<uint8_t> Save(CQY700Doc& doc, const ProjectSettings& settings)
{
    SeedPasswordFiller(1);
    std::vector<uint8_t> bytes;
    FUZZ_CHECK(doc.WriteProject(settings, bytes));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingFrameState frame;
    SetMainFrameState(&frame);
    ProjectSettings settings;
    std::unique_ptr<CQY700Doc> doc = Load(fuzz::Bytes(data, size), settings);
    if (doc) {
        frame.m_pDoc = doc.get();
        // Every unit in the other language where it converts, then all compiled.
        for (uint32_t n = 0; n < doc->m_programs.size(); ++n) {
            doc->SelectProgram(n);
            if (doc->ConvertIlToLadder() == 0)
                doc->ConvertLadderToIl();
        }
        doc->CompileAll();
        const std::vector<uint8_t> saved = Save(*doc, settings);
        ProjectSettings again;
        std::unique_ptr<CQY700Doc> reloaded = Load(saved, again);
        FUZZ_CHECK(reloaded != nullptr);
        FUZZ_CHECK(Save(*reloaded, again) == saved);
        frame.m_pDoc = nullptr;
    }
    SetMainFrameState(nullptr);
    return 0;
}
