// The main frame's device-memory commands: the tree's block menu.

#include "app/ui/MainFrame.h"

namespace {

enum DeviceMemoryCommandId : int {
    kCmdExportDeviceMemory = 32976,
    kCmdNewDeviceMemory = 32985,
    kCmdImportDeviceMemory = 32986,
    kCmdDeleteDeviceMemory = 32987,
    kCmdRenameDeviceMemory = 32988,
};

} // namespace

// Files each action under its command id. Export, rename and delete work on a block selected in
// the tree, so they carry the blockSelected test; new and import carry null in its place. The
// lambda asks for the selection when it is called, not while the table is built.
void CMainFrame::DefineDeviceMemoryCommands() {
    const auto blockSelected = [this] { return IsDeviceMemoryItemSelected(); };
    m_commands[kCmdNewDeviceMemory] = {[this] { OnNewDeviceMemory(); }, nullptr, nullptr};
    m_commands[kCmdImportDeviceMemory] = {[this] { OnImportDeviceMemory(); }, nullptr, nullptr};
    m_commands[kCmdExportDeviceMemory] = {[this] { OnExportDeviceMemory(); }, blockSelected, nullptr};
    m_commands[kCmdRenameDeviceMemory] = {[this] { OnRenameDeviceMemory(); }, blockSelected, nullptr};
    m_commands[kCmdDeleteDeviceMemory] = {[this] { OnDeleteDeviceMemory(); }, blockSelected, nullptr};
}
