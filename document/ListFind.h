#pragma once
// List find: where in the project an element is used. One search walks
// the programs in list order and gives one hit per use: an instruction
// line, a ladder cell, an FBD block. Programs locked by their own password
// and SFC programs are passed over.

#include "app/ListCells.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMainFrameState;
class CQY700Doc;

struct ListFindHit {
    int32_t nProgramType = 0;  // 0 instruction list, 1 ladder, 3 FBD
    int32_t nProgram = 0;      // index in the document's program list
    int32_t nStep = 0;         // where the line or the cell's network begins (-1 never compiled); the FBD network
    int32_t nPosition = 0;     // line index, the ladder row, or the FBD network
    int32_t nSubPosition = 0;  // the ladder column, or the FBD block
    std::string strText;       // the statement or block name, at most kListFindTextBytes bytes

    bool operator==(const ListFindHit&) const = default;
};

// A hit's text keeps at most this many bytes, cut on a character boundary.
inline constexpr std::size_t kListFindTextBytes = 99;

// Whether the text names an element the model line has: a letter of
// C D I M N P S T V X Y Z and decimal digits (octal for X and Y). The text
// is upper-cased in place, and X and Y get three digits (x7 becomes X007).
bool IsListFindElementName(std::string& name, bool jqxModel);

// Every use of the element (an accepted name) in the frame's project, in
// the order found; locked programs give none. The units' cursors stay
// where they were.
std::vector<ListFindHit> FindElementUses(const CMainFrameState& frame, const std::string& name);

// The rules of the list-find dialog.
class CListFindDlgModel {
public:
    enum Column { kColumnNone, kColumnProgram, kColumnStep, kColumnText, kColumnCount };

    CListFindDlgModel();

    std::vector<ListFindHit> m_hits;
    std::string m_strFind;  // set by the opener, or typed
    // The result rows: row r shows hit r.
    CSelectListCore m_list;

    // Searches the document for the typed name; the name is upper-cased
    // first. A name the model line lacks, or one character, leaves the list
    // empty without a message.
    void OnSearch(const CMainFrameState& frame);
    // The hit of a row; null for no row.
    const ListFindHit* HitOfRow(int32_t row) const;
};
