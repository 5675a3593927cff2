// The main frame's project commands: import of an instruction-list file,
// the model selection, the project lists, the help files and the jump to
// a line counted over the whole project.

#include "app/MainFrameCore.h"

#include "app/ProjectTree.h"
#include "document/DeviceMemory.h"
#include "document/DocumentTexts.h"
#include "document/ModelList.h"
#include "document/ProgramNameRules.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

enum ProjectCommandTextId : int32_t {
    kMsgImportFailed = 62743,
    kMsgExpansionDoesNotFit = 62732,
    kMsgHelpMissing = 62717,
    kMsgManualMissing = 62885,
};

// The manuals beside the program, opened by the desktop's handler for HTML.
constexpr const char* kHelpFile = "help/index.html";
constexpr const char* kManualFile = "help/ProgrammingManual.html";
constexpr std::size_t kModelNameField = 48;

bool IsFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file passes; a directory, a missing path
    // or a failed call gives false.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

// --- Import ------------------------------------------------------------------------------

void CMainFrameCore::OnImport()
{
    // The prompts and the parsing all come before the first change to the document, so a cancelled
    // dialog, an unreadable file or a failed import leaves the program list as it was.
    if (m_pDoc == nullptr || m_pPrompts == nullptr) {
        return;
    }
    const std::optional<std::string> path = m_pPrompts->AskOpenFile(TextFileFilter(), kTextFileSuffix);
    if (!path) {
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        ShowMessageById(kStrCannotOpenFile);
        return;
    }
    // The stream is binary, so ImportText gets the file's bytes with line ends and character codes
    // untouched.
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<std::string> name = m_pPrompts->AskProgramName(ProgramNames(m_pDoc));
    if (!name) {
        return;
    }
    auto unit = std::make_shared<CBooleanProgram>();
    if (unit->ImportText(contents) == 0) {
        ShowMessageById(kMsgImportFailed);
        return;
    }
    std::vector<ProgramEntry>& programs = m_pDoc->m_programs;
    // Puts the new program behind the last one: if that has order 4, this gets 5. An empty list
    // starts at 0.
    const int32_t order = programs.empty() ? 0 : programs.back().nOrder + 1;
    programs.push_back(ProgramEntry{kProgramIl, std::move(unit), *name, order});
    const auto index = static_cast<int32_t>(programs.size()) - 1;
    SelectProgram(index);
    SetModified();
    if (TreeItem* node = FindProgramsNode()) {
        // The item goes in with data 0, which is the project node's value, so the renumbering has
        // to follow at once. Selecting the tree item comes last, when the item exists.
        m_projectTree.InsertItem(*name, platform::CodePage::Gbk, 0, node, nullptr);
        RenumberProgramItems(node);
    }
    m_pDoc->RenumberPrograms();
    SelectProgramTreeItem();
}

// --- Model selection -----------------------------------------------------------------------

bool CMainFrameCore::OnUpdateSelectModel() const { return m_pDoc != nullptr && m_pDoc->m_bSyncUpdate == 0; }

void CMainFrameCore::OnSelectModel()
{
    // The first test also guarantees m_pDoc is not null for the rest of the method. The dialog
    // works on the frame itself, and the chosen code is read from m_nModelCode afterwards.
    if (!OnUpdateSelectModel() || m_pPrompts == nullptr || !m_pPrompts->AskSelectModel(*this)) {
        return;
    }
    const MainUnitModel* model = FindMainUnitModel(m_nModelCode);
    if (model == nullptr) {
        return;
    }
    std::string name = FindModelName(m_nModelCode);
    // Limits the name to 47 bytes, not characters. The document and the status bar both get this
    // shortened form.
    name = platform::CutToByteLimit(name, kModelNameField - 1);
    m_pDoc->SetMainUnit(*model, name);
    m_pDoc->UpdateExpansionIo();
    // Checked after the new unit is set and the expansion I/O updated, so it judges the new model.
    // A result of 0 only shows the message; the selection stays.
    if (m_pDoc->CheckExpansionLimits() == 0) {
        ShowMessageById(kMsgExpansionDoesNotFit);
    }
    SetStatusText(1, name);
}

// --- The project's lists and windows ----------------------------------------------------------

bool CMainFrameCore::OnUpdateProjectLists() const
{
    return HasActiveEditor() && m_pDoc != nullptr && !m_pDoc->m_programs.empty();
}

// --- Help ------------------------------------------------------------------------------

void CMainFrameCore::OpenHelp(const char* file, int32_t missingMessage)
{
    // Joined without a separator, so m_strProgramDir has to end with one.
    const std::string path = m_strProgramDir + file;
    // A missing file and a refused opening show the same message; the opener is not called for a
    // missing file.
    if (!IsFile(path) || !OpenHelpFile(path)) {
        ShowMessageById(missingMessage);
    }
}

void CMainFrameCore::OnHelpContents() { OpenHelp(kHelpFile, kMsgHelpMissing); }

void CMainFrameCore::OnProgrammingManual() { OpenHelp(kManualFile, kMsgManualMissing); }

// --- A line of the whole project ------------------------------------------------------------------

void CMainFrameCore::OnGoToGlobalLine(int32_t line)
{
    if (m_pDoc == nullptr || line < 0) {
        return;
    }
    int64_t before = 0;
    for (std::size_t i = 0; i < m_pDoc->m_programs.size(); ++i) {
        const ProgramEntry& entry = m_pDoc->m_programs[i];
        // A program without a unit counts as 0 lines and so can never be the target.
        const auto count = static_cast<int64_t>(entry.pUnit ? entry.pUnit->m_lines.size() : 0);
        if (line < before + count) {
            const auto index = static_cast<int32_t>(i);
            SelectProgram(index);
            m_nCurProgram = index;
            SelectProgramTreeItem();
            const int32_t kind = CurrentProgramType();
            // The type is read after the switch and so describes the target program. With another
            // editor kind the program is still selected, but no line is.
            if (kind == kEditorIl || kind == kEditorLadder || kind == kEditorSfc) {
                SelectErrorLine(static_cast<int32_t>(line - before));
            }
            return;
        }
        before += count;
    }
}
