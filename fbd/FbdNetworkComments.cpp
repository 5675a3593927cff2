// Network comments of the FBD view through the line comment dialog, and
// the show-comments command that switches every comment display of the
// project at once.

#include "fbd/FbdViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "ladder/LadderViewCore.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"

namespace {

// Adds or rewrites network comments and switches the comment display on and off. Both ways of
// editing run the dialog on a model first and touch the unit only once it is confirmed: undo
// snapshot, change, relayout, then the network marked uncompiled and the project modified. The
// switch takes no snapshot and marks nothing uncompiled.
constexpr int32_t kStrBlockCommentTitle = 62706;
constexpr int32_t kStrSelectNetworkFirst = 62873;

std::string LoadText(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

std::string Trimmed(std::string_view text) { return std::string(TrimWhiteSpace(text)); }

// The line comment dialog over a network comment, which its record limits.
LadderCommentModel NetworkCommentModel(std::string_view text)
{
    LadderCommentModel model;
    model.kind = LadderCommentModel::Kind::FbdNetwork;
    model.title = LoadText(kStrBlockCommentTitle);
    model.text = Trimmed(text);
    return model;
}

} // namespace

void CFBDViewCore::EditNetworkCommentText(CFBDProgram& unit, std::size_t network, std::size_t comment)
{
    LadderCommentModel model = NetworkCommentModel(unit.m_networks[network].m_comments[comment].GetText());
    if (!RunCommentDialog(model))
        return;
    SaveUndoSnapshot();
    // The row is looked up only after the dialog and the snapshot. Nothing here checks the two
    // indices, so the caller must pass ones in range.
    CFBDNetwork& row = unit.m_networks[network];
    row.m_comments[comment].SetText(Trimmed(model.text));
    unit.Relayout();
    // The instruction list starts with the comments, so a new text makes the compiled lines stale.
    row.m_bCompiled = 0;
    m_frame.SetModified();
}

void CFBDViewCore::OnNetworkComment()
{
    CFBDProgram* unit = GetProgram();
    if (!CanEdit() || unit == nullptr)
        return;
    // Closes an open operand editor with its text thrown away.
    CancelOperandEditor();
    DropWireInProgress();
    SyncCurrentPosition();
    const int32_t n = unit->m_nCurNetwork;
    if (n < 0 || static_cast<std::size_t>(n) >= unit->m_networks.size()) {
        m_frame.ShowMessage(LoadText(kStrSelectNetworkFirst));
        return;
    }
    CFBDNetwork& network = unit->m_networks[static_cast<std::size_t>(n)];
    // A reference to the unit's own position, so stepping it below moves the current comment
    // itself.
    int32_t& c = unit->m_nCurComment;
    const bool onComment = c >= 0 && static_cast<std::size_t>(c) < network.m_comments.size();
    LadderCommentModel model =
        NetworkCommentModel(onComment ? network.m_comments[static_cast<std::size_t>(c)].GetText() : std::string());
    CFbdBlockContextScope scope(*this);
    if (RunCommentDialog(model)) {
        SaveUndoSnapshot();
        CFBDComment added;
        added.SetText(Trimmed(model.text));
        // With no comment current, the dialog started empty and its text becomes the network's
        // last comment.
        if (!onComment) {
            network.m_comments.push_back(added);
        } else if (m_bInsertMode) {
            // The new comment goes in front of the current one, and the step keeps the old one
            // current: with c = 1 the new comment takes place 1, the old one moves to 2 and c
            // becomes 2.
            network.m_comments.insert(network.m_comments.begin() + c, added);
            ++c;
        } else {
            network.m_comments[static_cast<std::size_t>(c)].SetText(added.GetText());
        }
        unit->Relayout();
        UpdateScrollSizes();
        network.m_bCompiled = 0;
        m_frame.SetModified();
    }
    InvalidateAll();
}

void CFBDViewCore::OnShowComments()
{
    CFBDProgram* unit = GetProgram();
    if (!CanEdit() || unit == nullptr)
        return;
    TakeFocus();
    CancelOperandEditor();
    m_nToolMode = kFbdToolSelect;
    m_bTargetChosen = m_bSourceChosen = 0;
    SetCursor(FbdCursor::Arrow);
    const int32_t on = unit->m_bShowComments ? 0 : 1;
    // Comments going off must leave none of them current.
    if (!on) {
        unit->m_nCurComment = -1;
        SelectRow(unit->m_nCurNetwork, -1);
    }
    unit->SetShowComments(on);
    RedrawNow();
    if (m_frame.m_pDoc != nullptr)
        m_frame.m_pDoc->ShowComments(on);
    CFbdBlockContextScope scope(*this);
    unit->Relayout();
    UpdateScrollSizes();
    InvalidateAll();
}
