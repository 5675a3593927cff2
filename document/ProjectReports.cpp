/*
 * Fills two models from the document: a listing of the instruction lines with running step
 * numbers, and the project's texts with the dates of its file. Only the title and the comment flow
 * back, each change at once, and the frame state is then marked modified. Dates travel as seconds
 * from statx through FormatFileDate to text, and a failure at either stage leaves that text empty.
 */
#include "document/ProjectReports.h"

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "platform/Numbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <optional>

// --- Memory program -------------------------------------------------------------

CMemoryProgramModel::CMemoryProgramModel() { m_list.SetColumnCount(kColumnCount); }

void CMemoryProgramModel::Fill(const CQY700Doc& doc) {
    // Redrawing stays off until the last line of this method, so a return added in between would
    // have to turn it on again.
    m_list.SetRedraw(false);
    m_list.DeleteAllRows();
    // The count runs on across programs: lines of 1, 3 and 1 steps show 0, 1 and 4, and the next
    // program starts at 5.
    int64_t step = 0;
    for (const ProgramEntry& entry : doc.m_programs) {
        if (!entry.pUnit) {
            continue;
        }
        for (const IlLine& line : entry.pUnit->m_lines) {
            if (!line.IsInstruction()) {
                continue;
            }
            const int32_t row = m_list.InsertRow(m_list.GetRowCount(), std::to_string(step), kColumnStep);
            m_list.SetText(row, kColumnStatement, line.text);
            step += line.steps;
        }
    }
    // The total has no statement beside it and appears even for an empty project, as 0.
    m_list.InsertRow(m_list.GetRowCount(), std::to_string(step), kColumnStep);
    m_list.SetRedraw(true);
}

// --- Project information ----------------------------------------------------------

namespace {

struct FileDates {
    int64_t nCreated = 0;
    int64_t nModified = 0;
};

// The birth time where the file system keeps one, else the status change.
std::optional<FileDates> ReadFileDates(const std::string& path) {
    struct statx status {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME | STATX_MTIME, &status) != 0) {
        return std::nullopt;
    }
    // The kernel clears this bit in stx_mask when it has no birth time to give, so the field
    // counts only when the bit is set.
    const bool born = (status.stx_mask & STATX_BTIME) != 0;
    return FileDates{born ? status.stx_btime.tv_sec : status.stx_ctime.tv_sec, status.stx_mtime.tv_sec};
}

} // namespace

std::string FormatFileDate(int64_t secondsSinceEpoch) {
    const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    // tm_mon counts from 0 and tm_year from 1900, so 2, 7 and 104 give 3/7/2004.
    return platform::Format("%d/%d/%d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

void CProjectInfoModel::OnInitDialog(const CQY700Doc& doc) {
    m_strCreated.clear();
    m_strModified.clear();
    if (m_strPath.empty()) {
        return;
    }
    m_strTitle = doc.m_strTitle;
    m_strComment = doc.m_strComment;
    // An unreadable status shows no dates rather than those of time 0.
    if (const std::optional<FileDates> dates = ReadFileDates(m_strPath)) {
        m_strCreated = FormatFileDate(dates->nCreated);
        m_strModified = FormatFileDate(dates->nModified);
    }
}

void CProjectInfoModel::OnTitleChange(CQY700Doc& doc, CMainFrameState& frame) {
    doc.m_strTitle = m_strTitle;
    frame.SetModified();
}

void CProjectInfoModel::OnCommentChange(CQY700Doc& doc, CMainFrameState& frame) {
    doc.m_strComment = m_strComment;
    frame.SetModified();
}
