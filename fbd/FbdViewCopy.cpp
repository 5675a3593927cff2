// Copy, cut and paste of the FBD view: the selected parts of networks go
// into the copy buffer file (fbd/FbdCopyBuffer.h) and come back as
// networks inserted at the current position.

#include "fbd/FbdViewCore.h"

#include "app/MainFrameCore.h"
#include "fbd/FbdCopyBuffer.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "program/CopyBufferFile.h"
#include "program/ResourceTexts.h"

bool CFBDViewCore::BeginClipboardCommand()
{
    TakeFocus();
    if (!CanEdit() || m_frame.IsSimulating())
        return false;
    DropWireInProgress();
    CancelOperandEditor();
    return true;
}

void CFBDViewCore::CopyToBuffer()
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return;
    unit->CopySelection();
    // A buffer that cannot be written leaves nothing to paste, unsaid.
    WriteCopyBufferFile(kFbdCopyFileName, WriteFbdCopyBytes(unit->m_clipNetworks));
}

void CFBDViewCore::OnEditCopy()
{
    if (!BeginClipboardCommand())
        return;
    CopyToBuffer();
    // The copy list points into the diagram; once written it is not kept,
    // so no later edit leaves it naming a deleted block.
    GetProgram()->m_clipNetworks.clear();
}

void CFBDViewCore::OnEditCut()
{
    if (!BeginClipboardCommand())
        return;
    CFBDProgram* unit = GetProgram();
    CFbdBlockContextScope scope(*this);
    const std::vector<uint8_t> before = UnitBytes();
    CopyToBuffer();
    const bool copied = !unit->m_clipNetworks.empty();
    unit->m_clipNetworks.clear();
    if (copied)
        DeleteSelection();
    EndEdit(before);
    unit->Relayout();
    UpdateScrollSizes();
    InvalidateAll();
}

void CFBDViewCore::OnEditPaste()
{
    if (!BeginClipboardCommand())
        return;
    CFBDProgram* unit = GetProgram();
    CFbdBlockContextScope scope(*this);
    const std::vector<uint8_t> before = UnitBytes();
    if (PasteFromBuffer()) {
        EndEdit(before);
        m_frame.SetModified();
    }
    unit->Relayout();
    UpdateScrollSizes();
    ScrollToSelection();
    InvalidateAll();
}

bool CFBDViewCore::PasteFromBuffer()
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return false;
    unit->m_clipNetworks.clear();
    unit->m_pasteNetworks.clear();
    std::vector<uint8_t> bytes;
    if (!ReadCopyBufferFile(kFbdCopyFileName, bytes))
        return false;
    std::vector<CFBDNetwork> read;
    if (!ReadFbdCopyBytes(bytes, read)) {
        const CResourceTexts* texts = CResourceTexts::GetInstance();
        m_frame.ShowMessage(texts != nullptr ? texts->LoadString(kStrFbdCopyBufferDamaged) : std::string());
        return false;
    }
    std::vector<CFBDNetwork>& pasted = unit->m_pasteNetworks;
    for (CFBDNetwork& network : read) {
        // The wires are made anew from the links of each connected group.
        network.m_wires.clear();
        const std::size_t index = pasted.size();
        pasted.push_back(std::move(network));
        unit->PruneCopiedLinks(index);
        unit->SplitCopiedNetwork(index);
        for (std::size_t i = index; i < pasted.size(); ++i)
            unit->RebuildCopiedWires(i);
    }
    // Comments alone go to the network after them; a last one stays.
    for (std::size_t i = 0; i + 1 < pasted.size();) {
        if (!pasted[i].m_blocks.empty()) {
            ++i;
            continue;
        }
        auto& next = pasted[i + 1].m_comments;
        next.insert(next.begin(), pasted[i].m_comments.begin(), pasted[i].m_comments.end());
        pasted.erase(pasted.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (CFBDNetwork& network : pasted)
        network.m_bCompiled = 0;
    if (pasted.empty())
        return false;
    if (unit->m_nCurNetwork < 0 && pasted.back().m_blocks.empty()) {
        const CResourceTexts* texts = CResourceTexts::GetInstance();
        m_frame.ShowMessage(texts != nullptr ? texts->FindLadErrorStr(kLadFbdCannotPasteHere) : std::string());
        pasted.clear();
        return false;
    }
    SyncCurrentPosition();
    // Pasted boxes keep their numbers, which now count once more.
    for (const CFBDNetwork& network : pasted)
        for (const auto& block : network.m_blocks)
            unit->AddBlockUsage(*block, 1);
    InsertNetworks(std::move(pasted));
    pasted.clear();
    return true;
}
