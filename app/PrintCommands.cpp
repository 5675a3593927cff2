#include "app/MainFrameCore.h"

#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"

#include <algorithm>

void CMainFrameCore::GetProgramNames(std::vector<std::string>& names) const {
    if (m_pDoc == nullptr) {
        return;
    }
    for (const ProgramEntry& entry : m_pDoc->m_programs) {
        names.push_back(entry.strName);
    }
}

void CMainFrameCore::GetPrintRange(int32_t& first, int32_t& last) const {
    const auto job = std::ranges::find_if(m_printSettings.jobs,
                                          [this](const PrintJob& j) { return j.nProgram == m_nCurProgram; });
    if (job != m_printSettings.jobs.end()) {
        first = job->nFirst;
        last = job->nLast;
    }
}

std::string CMainFrameCore::GetHeaderFooterText(int32_t choice, const PrintDate& date) const {
    switch (choice) {
    case kStrChoiceDate: return FormatPrintDate(date);
    case kStrChoicePageNumber: return LoadDocumentString(kStrPageNumberMark);
    case kStrChoiceModel: return FindModelName(m_nModelCode);
    case kStrChoiceProgramName: return GetProjectFileName();
    default: return {};
    }
}

void CMainFrameCore::BuildCommentPrintLines() {
    m_commentPrintLines = ::BuildCommentPrintLines(m_pDoc != nullptr ? m_pDoc->GetCommentStore() : nullptr);
}

void CMainFrameCore::ApplyPrintSetup(const PrintSetupResult& result, const PrintDate& date) {
    PrintSettings& settings = m_printSettings;
    settings.bElementComments = result.flags.bElementComments;
    settings.bCommentList = result.flags.bCommentList;
    settings.bOutputComments = result.flags.bOutputComments;
    settings.bBlockComments = result.flags.bBlockComments;
    settings.bParameters = result.flags.bParameters;
    settings.fTopMargin = result.fTop;
    settings.fBottomMargin = result.fBottom;
    settings.fRightMargin = result.fRight;
    settings.fLeftMargin = result.fLeft;
    settings.jobs = result.jobs;
    // A custom text typed in the dialog counts only now that it ended with OK.
    if (result.customHeaderTexts) {
        settings.headerTexts = *result.customHeaderTexts;
    }
    if (result.customFooterTexts) {
        settings.footerTexts = *result.customFooterTexts;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (result.headerChoices[k] != kStrChoiceCustom) {
            settings.headerTexts[k] = CutSlotText(GetHeaderFooterText(result.headerChoices[k], date));
        }
        if (result.footerChoices[k] != kStrChoiceCustom) {
            settings.footerTexts[k] = CutSlotText(GetHeaderFooterText(result.footerChoices[k], date));
        }
    }
    settings.headerChoices = result.headerChoices;
    settings.footerChoices = result.footerChoices;
}

// Until the print setup was shown for the project, every program prints,
// each whole however it grows; after it, its choice stands, an empty one too.
bool CMainFrameCore::FillUnchosenPrintJobs() {
    PrintSettings& settings = m_printSettings;
    if (!settings.jobs.empty() || m_pDoc == nullptr || m_bPrintSetupDone != 0) {
        return false;
    }
    std::vector<PrintableProgram> programs;
    BuildPrintableList(programs);
    for (const PrintableProgram& program : programs) {
        if (program.nType != kProgramIl && program.nType != kProgramLadder && program.nType != kProgramSfc &&
            program.nType != kProgramFbd) {
            break;
        }
        settings.jobs.push_back({program.nIndex, -1, -1});
    }
    return true;
}

void CMainFrameCore::OnPrintSetup() {
    if (m_pPrompts == nullptr) {
        return;
    }
    // The dialog offers what a print would print; cancelled, it chose nothing.
    const bool filled = FillUnchosenPrintJobs();
    CPrintSetupModel model;
    std::vector<PrintableProgram> programs;
    BuildPrintableList(programs);
    model.Init(*this, std::move(programs));
    if (!m_pPrompts->AskPrintSetup(model)) {
        if (filled) {
            m_printSettings.jobs.clear();
        }
        return;
    }
    ApplyPrintSetup(model.Finish(*this), Today());
    // The choice stands: a print does not ask again, nor puts back the
    // programs left out.
    m_bPrintSetupDone = 1;
}

void CMainFrameCore::ApplyPreviewChoice(int32_t choice) {
    m_bPrintComments = choice == 1 ? 1 : 0;
    m_bPrintParameters = choice == 2 ? 1 : 0;
}

void CMainFrameCore::OnPrintPreview() {
    if (m_pPrompts == nullptr) {
        return;
    }
    CPrintPreviewModel model;
    model.Init(m_printSettings);
    if (!m_pPrompts->AskPreviewChoice(model)) {
        return;
    }
    ApplyPreviewChoice(model.GetChoice());
    PreviewInEditor(m_nEditorKind);
    // The lists are shown for this preview only.
    m_bPrintComments = 0;
    m_bPrintParameters = 0;
}

void CMainFrameCore::OnFilePrint() {
    if (IsProjectLocked()) {
        ShowMessageById(kMsgContentLocked);
        return;
    }
    PrintSettings& settings = m_printSettings;
    FillUnchosenPrintJobs();
    if (m_bPrintSetupDone == 0) {
        OnPrintSetup();
        m_bPrintSetupDone = 1;
    }
    if (settings.jobs.empty() && settings.bCommentList == 0 && settings.bParameters == 0) {
        ShowMessageById(kMsgNoProgramChosen);
        return;
    }

    const int32_t remembered = m_nCurProgram;
    m_bPrintCancelled = 0;
    m_nPrintedPages = 0;
    BeginPrintBatch();
    // The batch's first print asks for the printer; a cancelled printer
    // dialog ends the batch at once.
    bool first = true;
    const auto printThrough = [this, &first](int32_t program) {
        first = false;
        SelectProgram(program);
        return m_bPrintCancelled == 0;
    };
    const auto endBatch = [this] {
        m_bPrintingProject = 0;
        m_nPrintedPages = 0;
        EndPrintBatch();
    };
    m_bPrintingProject = 1;
    if (m_pDoc != nullptr) {
        // The jobs are copied: selecting a program may not change them, but
        // an index must never run past the program list.
        const std::vector<PrintJob> jobs = settings.jobs;
        for (const PrintJob& job : jobs) {
            if (job.nProgram < 0 || static_cast<std::size_t>(job.nProgram) >= m_pDoc->m_programs.size()) {
                continue;  // the program is gone since the job was chosen
            }
            m_bShowPrintDialog = first ? 1 : 0;
            if (!printThrough(job.nProgram)) {
                endBatch();
                return;
            }
        }
    }
    m_bPrintingProject = 0;
    SelectProgram(remembered);

    // The lists print through the current program's editor, after the
    // programs or alone.
    const auto printList = [&](int32_t chosen, int32_t& flag) {
        if (chosen == 0) {
            flag = 0;
            return true;
        }
        if (first) {
            m_bShowPrintDialog = 1;
        }
        m_bPrintingProject = 1;
        flag = 1;
        const bool printed = printThrough(remembered);
        m_bPrintingProject = 0;
        flag = 0;
        return printed;
    };
    if (printList(settings.bCommentList, m_bPrintComments)) {
        printList(settings.bParameters, m_bPrintParameters);
    }
    endBatch();
}
