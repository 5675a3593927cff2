// Undo and redo of the chart view: the SFC unit's body, its text fields
// packed, in checked step files of the per-user "temp" folder
// (program/SnapshotFiles.h), at most 17 a list. An edit keeps the state
// before it as an undo step only when it changed the unit, so a refused or
// cancelled edit takes none.

#include "sfc/SfcViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "program/ByteStream.h"
#include "program/ResourceTexts.h"
#include "program/SnapshotFiles.h"
#include "sfc/SfcProgram.h"

namespace {

constexpr std::string_view kSnapshotStem = "sfc-";

} // namespace

std::vector<uint8_t> CQYPlcViewCore::UnitBytes() const
{
    // Text fields packed: the padded body of the largest unit is nearly all
    // the zeros of its ladders' texts.
    CByteWriter out(std::vector<uint8_t>{}, TextFields::Packed);
    if (const CSfcProgram* program = GetProgram()) {
        program->Save(out);
    }
    return out.TakeBytes();
}

void CQYPlcViewCore::BeginEdit()
{
    if (m_nEditDepth++ == 0) {
        m_editBefore = UnitBytes();
    }
}

void CQYPlcViewCore::EndEdit()
{
    if (m_nEditDepth == 0 || --m_nEditDepth != 0 || GetProgram() == nullptr) {
        return;
    }
    FollowProgram();
    if (UnitBytes() != m_editBefore) {
        PushSnapshot(m_undoFiles, m_editBefore);
        DiscardSnapshotFiles(m_redoFiles);
    }
    m_editBefore.clear();
}

bool CQYPlcViewCore::PushSnapshot(std::vector<std::string>& files, std::span<const uint8_t> bytes)
{
    return KeepSnapshot(files, WriteCheckedSnapshot(kSnapshotStem, bytes), m_bUndoFailureShown,
                        [this] { ShowText(kStrSfcUndoUnavailable); });
}

void CQYPlcViewCore::DiscardSnapshots()
{
    DiscardSnapshotFiles(m_undoFiles);
    DiscardSnapshotFiles(m_redoFiles);
}

void CQYPlcViewCore::FollowProgram()
{
    const CSfcProgram* program = GetProgram();
    if (program != m_pHistoryProgram) {
        DiscardSnapshots();
        m_pHistoryProgram = program;
    }
}

bool CQYPlcViewCore::RestoreSnapshot(std::vector<std::string>& from, bool redo)
{
    CSfcProgram* program = GetProgram();
    if (program == nullptr || from.empty()) {
        return false;
    }
    const std::string path = from.back();
    const std::optional<std::vector<uint8_t>> bytes = ReadCheckedSnapshot(path);
    // The state the step replaces becomes the step back, written before
    // the unit changes: when it cannot be kept the unit and the step stay.
    const std::optional<std::string> replaced = bytes ? WriteCheckedSnapshot(kSnapshotStem, UnitBytes()) : std::nullopt;
    if (bytes && !replaced) {
        ShowText(kStrSfcUndoStepNotDone);
        return false;
    }
    bool loaded = false;
    if (bytes) {
        // A damaged body, or one with more behind it, leaves the unit as it was.
        loaded = LoadSfcStep(*bytes, *program);
    }
    from.pop_back();
    DeleteSnapshotFile(path);
    if (!loaded) {
        // A step lost or damaged on disk: it goes, the unit stays.
        if (replaced) {
            DeleteSnapshotFile(*replaced);
        }
        ShowText(kStrSfcUndoStepLost);
        return false;
    }
    KeepSnapshot(redo ? m_undoFiles : m_redoFiles, replaced, m_bUndoFailureShown, [] {});
    ShowLoadedUnit();
    SetModified();
    return true;
}

bool CQYPlcViewCore::ReloadUnit(std::span<const uint8_t> bytes)
{
    CSfcProgram* program = GetProgram();
    if (program == nullptr || !LoadSfcStep(bytes, *program)) {
        return false;
    }
    ShowLoadedUnit();
    return true;
}

void CQYPlcViewCore::ShowLoadedUnit()
{
    ClearAreaSelection();
    const int32_t row = m_sel.nRow;
    const int32_t column = m_sel.nColumn;
    GetProgram()->RebuildChart();
    if (CSfcChart* chart = GetChart()) {
        chart->m_nCurRow = row;
        chart->m_nCurColumn = column;
    }
    OnInitialUpdate();
    CollectMonitorElementsAgain();
}

void CQYPlcViewCore::OnEditUndo()
{
    if (CanUndoRedo(true)) {
        RestoreSnapshot(m_undoFiles, false);
    }
}

void CQYPlcViewCore::OnEditRedo()
{
    if (CanUndoRedo(false)) {
        RestoreSnapshot(m_redoFiles, true);
    }
}

bool CQYPlcViewCore::CanUndoRedo(bool undo) const
{
    const bool sync = m_frame.m_pDoc != nullptr && m_frame.m_pDoc->m_bSyncUpdate != 0;
    const std::vector<std::string>& files = undo ? m_undoFiles : m_redoFiles;
    return IsEditable() && !sync && !m_frame.IsMonitoring() && !m_frame.IsSimulating() && !files.empty() &&
           GetProgram() == m_pHistoryProgram;
}
