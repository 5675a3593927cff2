#pragma once
// Two read-mostly views of the project without their windows: the program
// as it lies in PLC memory (every instruction line of every program with
// the step it starts at, and the total), and the project information (title
// and comment, edited in place, and the dates of the project file).

#include "app/ListCells.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CMainFrameState;
class CQY700Doc;

class CMemoryProgramModel {
public:
    enum Column { kColumnNone, kColumnStep, kColumnStatement, kColumnCount };

    CMemoryProgramModel();

    // One row per instruction line in list order, then the total steps.
    void Fill(const CQY700Doc& doc);

    CEditListCore m_list;
};

// A date as the project information shows it: month/day/year, local time,
// no leading zeros (3/7/2004).
std::string FormatFileDate(int64_t secondsSinceEpoch);

class CProjectInfoModel {
public:
    static constexpr std::size_t kTitleBytes = 50;
    static constexpr std::size_t kCommentBytes = 200;

    // The texts from the document and the dates of the file at m_strPath;
    // empty dates without a path or when the file's status cannot be read.
    void OnInitDialog(const CQY700Doc& doc);
    // A change of either field goes into the document at once and marks the
    // project modified; there is nothing to confirm.
    void OnTitleChange(CQY700Doc& doc, CMainFrameState& frame);
    void OnCommentChange(CQY700Doc& doc, CMainFrameState& frame);

    std::string m_strPath;
    std::string m_strTitle;
    std::string m_strComment;
    std::string m_strCreated;
    std::string m_strModified;
};
