#pragma once
// The rules of the error list (dialog 151): one row for each error's text,
// and a click on a row hands the line of that error of the main frame's
// list to the owner (the instruction-list view, or the main frame for the
// project check).

#include "program/BooleanChecker.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CErrorListModel {
public:
    enum : int32_t { kStrReasonColumn = 61654 };

    std::vector<std::string> m_texts;      // one row each, filled by the opener
    int32_t m_nClickedLine = -1;

    // The errors whose lines the rows name (the main frame's list), and the
    // owner that takes a clicked line.
    CErrorListModel(const std::vector<IlError>& errors, std::function<void(int32_t line)> owner);

    // A click on a row: the owner takes the row's error line; a row with no
    // error in the list, or no row, does nothing.
    void OnClickRow(int32_t row);

private:
    const std::vector<IlError>& m_errors;
    std::function<void(int32_t)> m_owner;
};
