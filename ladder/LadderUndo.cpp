// Undo and redo of the ladder editor: whole-unit snapshots in files of the
// per-user "temp" folder (ladder/LadderSnapshot.h), at most 17 a list. An
// edit keeps the state before it as an undo step only when it changed the
// unit.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderMessages.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderSnapshot.h"
#include "program/ByteStream.h"
#include "program/ResourceTexts.h"
#include "program/SnapshotFiles.h"

#include <algorithm>

namespace {

constexpr std::string_view kSnapshotStem = "ladder-";

std::string LoadText(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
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
    // A body too short to hold the whole cursor comes back unchanged. Otherwise bytes 8 to 15
    // become zero, so bodies that differ only in the cursor turn out equal.
    if (body.size() >= kLadderBodyCursorAt + kLadderBodyCursorSize) {
        std::fill_n(body.begin() + kLadderBodyCursorAt, kLadderBodyCursorSize, uint8_t{0});
    }
    return body;
}

void CLadderViewCore::RemoveOrphanSnapshots() { ::RemoveOrphanSnapshots(kSnapshotStem); }

std::optional<std::string> CLadderViewCore::WriteSnapshotFile(const std::function<bool(platform::OutputFile&)>& write)
{
    return ::WriteSnapshotFile(kSnapshotStem, write);
}

std::optional<std::string> CLadderViewCore::WriteSnapshotFile(const CLadderProgram& unit)
{
    return WriteSnapshotFile([&](platform::OutputFile& file) { return WriteLadderSnapshot(file, unit); });
}

void CLadderViewCore::DeleteSnapshotFile(const std::string& path) { ::DeleteSnapshotFile(path); }

// True drops the undo list, false the redo list.
void CLadderViewCore::DiscardSnapshots(bool undo)
{
    DiscardSnapshotFiles(undo ? m_undoFiles : m_redoFiles);
}

bool CLadderViewCore::PushSnapshot(std::vector<std::string>& files, const std::optional<std::string>& path)
{
    return KeepSnapshot(files, path, m_bUndoFailureShown, [this] { ShowLadderNotice(LoadText(kStrUndoUnavailable)); });
}

bool CLadderViewCore::PushUnitSnapshot(std::vector<std::string>& files)
{
    const CLadderProgram* unit = GetProgram();
    // Without a unit the && stops before any file is written.
    return unit != nullptr && PushSnapshot(files, WriteSnapshotFile(*unit));
}

void CLadderViewCore::SaveUndoSnapshot()
{
    // A new step leaves the redo states without the state they followed from, so they go, except
    // while a step is being restored.
    if (!m_bRestoring) {
        DiscardSnapshots(false);
    }
    PushUnitSnapshot(m_undoFiles);
}

void CLadderViewCore::SaveRedoSnapshot() { PushUnitSnapshot(m_redoFiles); }

void CLadderViewCore::BeginEdit()
{
    // Only the outermost call takes the state; nested ones just raise the depth, so a group of
    // edits becomes one undo step. Each call needs its EndEdit, or the depth never returns to 0
    // and later edits record nothing.
    if (m_nEditDepth++ == 0) {
        // Packed, the state before the edit is small enough to hold until
        // the edit shows whether it changed anything.
        const CLadderProgram* unit = GetProgram();
        m_editBefore = unit != nullptr ? PackLadderBody(*unit, std::move(m_editBefore)) : std::vector<uint8_t>();
    }
}

bool CLadderViewCore::EndEdit()
{
    // A call without its BeginEdit stops at the first test, before the depth could drop below 0.
    // Begin, Begin, End, End gives depths 1, 2, 1, 0, and only the last End goes on to compare.
    if (m_nEditDepth == 0 || --m_nEditDepth != 0) {
        return false;
    }
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return false;
    }
    m_editAfter = PackLadderBody(*unit, std::move(m_editAfter));
    // An edit that moved nothing but the cursor ends here: no undo step, the redo list kept, the
    // document not marked.
    if (SameLadderContent(m_editBefore, m_editAfter)) {
        return false;
    }
    if (!m_bRestoring) {
        DiscardSnapshots(false);
    }
    const std::span<const uint8_t> before = m_editBefore;
    PushSnapshot(m_undoFiles,
                 WriteSnapshotFile([&](platform::OutputFile& file) { return WriteLadderSnapshot(file, before); }));
    // The edit stands even when its undo step could not be kept, so the result of PushSnapshot
    // does not matter here.
    MarkModified();
    return true;
}

bool CLadderViewCore::RevertEdit()
{
    CLadderProgram* unit = GetProgram();
    // Works only between BeginEdit and EndEdit, while m_editBefore holds the state to go back to.
    // The depth stays as it is, so the caller's EndEdit must still follow.
    if (m_nEditDepth == 0 || unit == nullptr) {
        return false;
    }
    LadderBodyContent body;
    if (!UnpackLadderBody(m_editBefore, *unit, body)) {
        return false;
    }
    unit->TakeBody(std::move(body));
    return true;
}

bool CLadderViewCore::RestoreSnapshot(std::vector<std::string>& from, bool redo)
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr || from.empty()) {
        return false;
    }
    // A copy, not a reference: pop_back destroys the list's entry while the path is still needed
    // to delete the file.
    const std::string path = from.back();
    LadderBodyContent body;
    if (!ReadLadderSnapshot(path, *unit, body)) {
        // A snapshot lost or damaged on disk: the step goes, the unit stays.
        from.pop_back();
        DeleteSnapshotFile(path);
        ShowLadderNotice(LoadText(kStrUndoStepLost));
        return false;
    }
    // The state the step replaces becomes the step back; one that cannot be
    // kept (a full disk) would be lost, so the unit and the step stay.
    const std::optional<std::string> replaced = WriteSnapshotFile(*unit);
    if (!replaced) {
        ShowLadderNotice(LoadText(kStrUndoStepNotDone));
        return false;
    }
    // From here the new body is read and the way back is on disk, so the list and the unit may
    // change.
    from.pop_back();
    ClearSelection();
    if (redo) {
        m_bRestoring = true;
        PushSnapshot(m_undoFiles, replaced);
        m_bRestoring = false;
    } else {
        PushSnapshot(m_redoFiles, replaced);
    }
    unit->TakeBody(std::move(body));
    DeleteSnapshotFile(path);
    OnInitialUpdate();
    InvalidateAll();
    return true;
}

void CLadderViewCore::OnEditUndo() { RestoreSnapshot(m_undoFiles, false); }

void CLadderViewCore::OnEditRedo() { RestoreSnapshot(m_redoFiles, true); }

bool CLadderViewCore::CanUndoRedo(bool undo) const
{
    // A frame without a document counts as not syncing. RestoreSnapshot checks only the unit and
    // the list, so the other conditions hold only if the caller asks here first.
    const bool sync = m_frame.m_pDoc != nullptr && m_frame.m_pDoc->m_bSyncUpdate != 0;
    const std::vector<std::string>& files = undo ? m_undoFiles : m_redoFiles;
    return m_frame.m_bEditEnabled != 0 && !sync && !m_frame.IsSimulating() && !files.empty();
}
