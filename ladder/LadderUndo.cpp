// Undo and redo of the ladder editor: whole-unit snapshots in files of the
// per-user "temp" folder, at most 17 a list. An edit keeps the state before
// it as an undo step only when it changed the unit.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderMessages.h"
#include "ladder/LadderProgram.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"
#include "program/ResourceTexts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::size_t kMaxSnapshots = 17;
constexpr std::string_view kSnapshotStem = "ladder-";

std::string SnapshotPrefix() { return std::string(kSnapshotStem) + std::to_string(platform::CurrentProcessId()) + "-"; }

std::string LoadText(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The body read in the current layout, whatever file the project came from.
bool LoadBody(CLadderProgram& unit, const std::vector<uint8_t>& bytes)
{
    const int32_t version = g_nProjectFileVersion;
    g_nProjectFileVersion = kCurrentProjectFileVersion;
    CByteReader in{std::span<const uint8_t>(bytes)};
    const bool loaded = unit.Load(in);
    g_nProjectFileVersion = version;
    return loaded;
}

} // namespace

std::vector<uint8_t> CLadderViewCore::BodyBytes() const
{
    CByteWriter out;
    if (const CLadderProgram* unit = GetProgram()) {
        unit->Save(out);
    }
    return out.TakeBytes();
}

std::vector<uint8_t> CLadderViewCore::ContentBytes() const
{
    return WithoutCursor(BodyBytes());
}

std::vector<uint8_t> CLadderViewCore::WithoutCursor(std::vector<uint8_t> body)
{
    // The cursor moves without editing anything: its row and column follow
    // the rung count and width at the body's start.
    constexpr std::size_t kCursorAt = 8;
    constexpr std::size_t kCursorSize = 8;
    if (body.size() >= kCursorAt + kCursorSize) {
        std::fill_n(body.begin() + kCursorAt, kCursorSize, uint8_t{0});
    }
    return body;
}

void CLadderViewCore::RemoveOrphanSnapshots()
{
    const std::string folder = platform::UserSubfolder("temp");
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kSnapshotStem, 0) != 0) {
            continue;
        }
        // The process that wrote it: its snapshots stay while it runs.
        const std::size_t dash = name.find('-', kSnapshotStem.size());
        int64_t pid = 0;
        try {
            pid = std::stoll(name.substr(kSnapshotStem.size(), dash - kSnapshotStem.size()));
        } catch (...) {
            continue;
        }
        if (!platform::IsProcessRunning(pid)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

std::optional<std::string> CLadderViewCore::WriteSnapshotFile(const std::vector<uint8_t>& body)
{
    const std::string folder = platform::UserSubfolder("temp");
    if (folder.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> path = platform::CreateUniqueFile(folder, SnapshotPrefix(), "");
    if (!path) {
        return std::nullopt;
    }
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    file.close();
    if (!file) {
        DeleteSnapshotFile(*path);
        return std::nullopt;
    }
    return path;
}

void CLadderViewCore::DeleteSnapshotFile(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void CLadderViewCore::DiscardSnapshots(bool undo)
{
    std::vector<std::string>& files = undo ? m_undoFiles : m_redoFiles;
    for (const std::string& path : files) {
        DeleteSnapshotFile(path);
    }
    files.clear();
}

bool CLadderViewCore::PushSnapshot(std::vector<std::string>& files, const std::vector<uint8_t>& body)
{
    const std::optional<std::string> path = WriteSnapshotFile(body);
    if (!path) {
        // The edit goes on; the user learns once that it cannot be undone.
        if (!m_bUndoFailureShown) {
            m_bUndoFailureShown = true;
            ShowLadderNotice(LoadText(kStrUndoUnavailable));
        }
        return false;
    }
    m_bUndoFailureShown = false;
    if (files.size() >= kMaxSnapshots) {
        DeleteSnapshotFile(files.front());
        files.erase(files.begin());
    }
    files.push_back(*path);
    return true;
}

void CLadderViewCore::SaveUndoSnapshot()
{
    if (!m_bRestoring) {
        DiscardSnapshots(false);
    }
    PushSnapshot(m_undoFiles, BodyBytes());
}

void CLadderViewCore::SaveRedoSnapshot() { PushSnapshot(m_redoFiles, BodyBytes()); }

void CLadderViewCore::BeginEdit()
{
    if (m_nEditDepth++ == 0) {
        m_editBefore = BodyBytes();
        m_editContent = WithoutCursor(m_editBefore);
    }
}

bool CLadderViewCore::EndEdit()
{
    if (m_nEditDepth == 0 || --m_nEditDepth != 0) {
        return false;
    }
    std::vector<uint8_t> before = std::move(m_editBefore);
    const std::vector<uint8_t> content = std::move(m_editContent);
    m_editBefore.clear();
    m_editContent.clear();
    if (GetProgram() == nullptr || ContentBytes() == content) {
        return false;
    }
    if (!m_bRestoring) {
        DiscardSnapshots(false);
    }
    PushSnapshot(m_undoFiles, before);
    MarkModified();
    return true;
}

bool CLadderViewCore::RestoreSnapshot(std::vector<std::string>& from, bool redo)
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr || from.empty()) {
        return false;
    }
    const std::string path = from.back();
    from.pop_back();
    std::vector<uint8_t> bytes;
    CLadderProgram check(unit->m_bSfcLadder);
    if (!ReadFile(path, bytes) || !LoadBody(check, bytes)) {
        // A snapshot lost or damaged on disk: the step goes, the unit stays.
        DeleteSnapshotFile(path);
        ShowLadderNotice(LoadText(kStrUndoStepLost));
        return false;
    }
    ClearSelection();
    if (redo) {
        m_bRestoring = true;
        PushSnapshot(m_undoFiles, BodyBytes());
        m_bRestoring = false;
    } else {
        PushSnapshot(m_redoFiles, BodyBytes());
    }
    LoadBody(*unit, bytes);
    DeleteSnapshotFile(path);
    OnInitialUpdate();
    InvalidateAll();
    return true;
}

void CLadderViewCore::OnEditUndo() { RestoreSnapshot(m_undoFiles, false); }

void CLadderViewCore::OnEditRedo() { RestoreSnapshot(m_redoFiles, true); }

bool CLadderViewCore::CanUndoRedo(bool undo) const
{
    const bool sync = m_frame.m_pDoc != nullptr && m_frame.m_pDoc->m_bSyncUpdate != 0;
    const std::vector<std::string>& files = undo ? m_undoFiles : m_redoFiles;
    return m_frame.m_bEditEnabled != 0 && !sync && !m_frame.IsSimulating() && !files.empty();
}
