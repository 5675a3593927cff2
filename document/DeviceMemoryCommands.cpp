// The frame's device-memory commands: new, rename, delete, export and
// import of the project's blocks, and the block window.

#include "app/MainFrameCore.h"

#include "app/ProjectTree.h"
#include "document/DeviceMemory.h"
#include "document/DeviceMemoryFile.h"
#include "document/DocumentTexts.h"
#include "platform/CodePage.h"

#include <fstream>
#include <optional>

namespace {

constexpr const char* kTextFilePattern = "*.txt";

// The search resumes behind the inserted text, so a replacement that holds the mark itself is not
// replaced again. The mark must not be empty; the calls here pass "%s" and "%d".
std::string ReplaceAll(std::string text, std::string_view mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
        text.replace(at, mark.size(), by);
    }
    return text;
}

} // namespace

std::string TextFileFilter() { return ReplaceAll(LoadDocumentString(kStrDeviceFileFilter), "%s", kTextFilePattern); }

// With nothing selected, -1 stands in for the item's data. The lower bound is tested before the
// subtraction, so the cast to an unsigned index never sees a negative number. The commands below
// index m_deviceBlocks with nData - kTreeFirstBlock on the strength of this check alone.
bool CMainFrameCore::IsDeviceMemoryItemSelected() const {
    const TreeItem* item = m_projectTree.GetSelectedItem();
    const int32_t data = item != nullptr ? item->nData : -1;
    return data >= kTreeFirstBlock && data <= kTreeLastDeviceMemory &&
           static_cast<std::size_t>(data - kTreeFirstBlock) < m_deviceBlocks.size();
}

void CMainFrameCore::OpenDeviceMemoryBlock(std::size_t index) {
    // A locked project shows none of its values.
    if (index < m_deviceBlocks.size() && m_pPrompts != nullptr && !IsProjectLocked() &&
        m_pPrompts->EditDeviceMemory(m_deviceBlocks[index], m_bJQXModel != 0)) {
        // Only a true result from the window marks the project as changed.
        SetModified();
    }
}

void CMainFrameCore::OnNewDeviceMemory() {
    // The blocks belong to the open project.
    if (m_pDoc == nullptr || m_pPrompts == nullptr) {
        return;
    }
    // An empty result leaves the list, the tree and the modified state as they were.
    std::optional<DeviceMemoryBlock> block = m_pPrompts->AskNewDeviceMemory(m_deviceBlocks, m_bJQXModel != 0);
    if (!block) {
        return;
    }
    m_deviceBlocks.push_back(std::move(*block));
    // Tree items carry positions in m_deviceBlocks, so the tree is rebuilt after the list changes.
    BuildProjectTree();
    RefreshProgramBranch();
    // The new block stays, with its zeros, whether the window ends with OK
    // or with Cancel.
    m_pPrompts->EditDeviceMemory(m_deviceBlocks.back(), m_bJQXModel != 0);
    SetModified();
}

void CMainFrameCore::OnRenameDeviceMemory() {
    if (!IsDeviceMemoryItemSelected() || m_pPrompts == nullptr) {
        return;
    }
    // The check above keeps this offset below m_deviceBlocks.size(). It is taken before the tree
    // is rebuilt.
    const auto index = static_cast<std::size_t>(m_projectTree.GetSelectedItem()->nData - kTreeFirstBlock);
    const std::optional<std::string> name = m_pPrompts->AskDeviceMemoryName(m_deviceBlocks);
    if (!name) {
        return;
    }
    m_deviceBlocks[index].szName = *name;
    BuildProjectTree();
    RefreshProgramBranch();
    SetModified();
}

void CMainFrameCore::OnDeleteDeviceMemory() {
    if (!IsDeviceMemoryItemSelected()) {
        return;
    }
    const auto index = static_cast<std::size_t>(m_projectTree.GetSelectedItem()->nData - kTreeFirstBlock);
    // Later blocks move down by one: with three blocks, deleting index 1 turns index 2 into 1. The
    // old item data no longer fits until the rebuild that follows.
    m_deviceBlocks.erase(m_deviceBlocks.begin() + static_cast<std::ptrdiff_t>(index));
    BuildProjectTree();
    RefreshProgramBranch();
    SetModified();
}

void CMainFrameCore::OnExportDeviceMemory() {
    if (!IsDeviceMemoryItemSelected() || m_pPrompts == nullptr || IsProjectLocked()) {
        return;
    }
    // This is a copy, so the write after the file dialog does not depend on the selection or the
    // list staying unchanged.
    const DeviceMemoryBlock block =
        m_deviceBlocks[static_cast<std::size_t>(m_projectTree.GetSelectedItem()->nData - kTreeFirstBlock)];
    const std::optional<std::string> path =
        m_pPrompts->AskSaveFile(TextFileFilter(), platform::GbkToUtf8(block.szName), kTextFileSuffix);
    // A dismissed dialog ends quietly; only a failed write brings the message.
    if (path && !ExportDeviceMemory(block, *path)) {
        ShowMessageById(kStrCannotOpenFile);
    }
}

void CMainFrameCore::OnImportDeviceMemory() {
    if (m_pDoc == nullptr || m_pPrompts == nullptr) {
        return;
    }
    const std::optional<std::string> path = m_pPrompts->AskOpenFile(TextFileFilter(), kTextFileSuffix);
    if (!path) {
        return;
    }
    // The file is opened twice, since the layout depends on its first lines and the data must then
    // be read from the start again. Binary mode leaves the CR bytes for the line reader to strip.
    std::ifstream first(*path, std::ios::binary);
    if (!first) {
        ShowMessageById(kStrCannotOpenFile);
        return;
    }
    const DeviceMemoryLayout layout = ReadDeviceMemoryLayout(first);
    first.close();

    // A taken name (or none) is replaced by one the user gives, which the
    // rename dialog keeps apart from every block's.
    std::string name = DeviceMemoryNameOfFile(*path);
    if (name.empty() || IsDeviceNameTaken(m_deviceBlocks, name)) {
        ShowMessageById(name.empty() ? kMsgDeviceNameEmpty : kMsgDeviceNameTaken);
        const std::optional<std::string> given = m_pPrompts->AskDeviceMemoryName(m_deviceBlocks);
        if (!given) {
            return;
        }
        // The limit counts bytes, so the given name is cut with the same helper that cuts a name
        // taken from the file.
        name = platform::CutToByteLimit(*given, kDeviceNameLimit);
    }

    std::ifstream second(*path, std::ios::binary);
    if (!second) {
        ShowMessageById(kStrCannotOpenFile);
        return;
    }
    DeviceMemoryImport imported = ReadDeviceMemoryText(second, layout, m_bJQXModel != 0);
    if (imported.block) {
        imported.block->szName = name;
        m_deviceBlocks.push_back(std::move(*imported.block));
        BuildProjectTree();
        RefreshProgramBranch();
        SetModified();
    }
    if (imported.nBadLine > 0) {
        ShowMessage(ReplaceAll(LoadDocumentString(kMsgDeviceBadLine), "%d", std::to_string(imported.nBadLine)));
    }
}
