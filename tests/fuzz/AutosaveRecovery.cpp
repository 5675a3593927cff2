// The recovery check at start-up on an index of any bytes, the offered copy
// then kept aside or taken over (the first byte chooses), and the close's
// cleanup. Index paths beginning with "@F" name files under the test's
// autosave folder. Whatever the index names, an offered copy is a copy
// directly in the folder, no file elsewhere is renamed or removed, and the
// close leaves no entry of this instance.

#include "app/Autosave.h"
#include "platform/Processes.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Files beside and below the folder that look like copies.
const char* const kOutside[] = {"../save1.rnx", "sub/save2.rnx", "../~save3.rnx"};

void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The index with "@F" at the start of a path replaced by the folder, and the
// copies its paths name directly in the folder made for the odd process
// ids, so that the others are missing.
std::string PlaceIndex(std::string bytes, const std::string& folder)
{
    const std::string marker = "@F";
    for (std::size_t at = 8; at + kAutosavePathField <= bytes.size(); at += kAutosaveRecordSize) {
        std::string path(bytes.data() + at, strnlen(bytes.data() + at, kAutosavePathField));
        if (path.compare(0, marker.size(), marker) == 0)
            path = (folder + path.substr(marker.size())).substr(0, kAutosavePathField - 1);
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kAutosavePathField, '\0');
        std::copy(path.begin(), path.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        const bool odd = (static_cast<uint8_t>(bytes[at - 4]) & 1) != 0;
        if (odd && path.compare(0, folder.size(), folder) == 0 && path.find('/', folder.size()) == std::string::npos)
            WriteFile(path, "copy");
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path base = fs::path(fuzz::PrivateUserFolder()) / "recovery";
    const std::string folder = (base / "save").string() + "/";
    fs::remove_all(base);
    fs::create_directories(base / "save" / "sub");
    for (const char* name : kOutside)
        WriteFile(folder + name, name);

    fuzz::Input input(data, size);
    const bool takeOver = input.Take(2) == 1;
    const std::span<const uint8_t> index = input.Rest();
    WriteFile(folder + "save.sav",
              PlaceIndex(std::string(reinterpret_cast<const char*>(index.data()), index.size()), folder));

    const CAutosaveSession session(folder, platform::CurrentProcessId(), platform::CurrentExecutableName());
    const RecoveryCheckResult found = CAutosaveSession(session).Check();
    if (found.deadCopy) {
        FUZZ_CHECK(session.IsCopyPath(*found.deadCopy));
        if (takeOver)
            FUZZ_CHECK(session.TakeOver(*found.deadCopy) == session.CopyPath());
        else
            session.KeepAside(*found.deadCopy);
    }
    session.Cleanup();

    for (const char* name : kOutside) {
        std::ifstream kept(folder + name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()};
        FUZZ_CHECK(bytes == name);
    }
    std::ifstream left(session.IndexPath(), std::ios::binary);
    const std::string after{std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>()};
    for (const AutosaveEntry& entry : ParseAutosaveIndex(after))
        FUZZ_CHECK(entry.nProcessId != static_cast<int32_t>(platform::CurrentProcessId()));
    return 0;
}
