#pragma once
// The ladder editor's copy buffer: what a copy took, as a file in the
// per-user folder that every ladder window of every running Vantor of the
// user reads back on paste. The file is outside data: a reader checks every
// count, kind and text before it takes one item.
//
// Layout, little-endian: the item count, then per item its kind, row and
// column; a comment row then its 900-byte text field (912 bytes in all), a
// cell its link flag and the cell record of the unit body (2032 bytes).

#include "ladder/LadderCell.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kCopyTextSize = 900;
inline constexpr std::size_t kCopyCommentRecordSize = 12 + kCopyTextSize;
inline constexpr std::size_t kCopyCellRecordSize = 16 + kCellRecordSize;
inline constexpr char kLadderCopyFileName[] = "~orvekladcopy";

// One copied cell or comment row.
struct LadderCopyItem {
    int32_t nRow = 0;
    int32_t nColumn = 0;  // -1 the rail or a line comment
    std::unique_ptr<CLadderCell> pCell;  // cell items only; owned, in no rung
    int32_t nLink = 0;    // the link down from the cell's right edge
    int32_t nKind = 0;    // 0 cell, 1 line comment, 2 output comment
    std::string strText;  // comment rows: the row's text, marker first
};

using LadderCopyItems = std::vector<LadderCopyItem>;

// The file's bytes. Comment texts must fit their field (at most 899 bytes).
std::vector<uint8_t> WriteLadderCopyBytes(const LadderCopyItems& items);
// The items of a file; false, with the list left empty, for a damaged one.
bool ReadLadderCopyBytes(std::span<const uint8_t> bytes, LadderCopyItems& items);

// The file in the per-user folder; empty when there is no such folder.
std::string LadderCopyFilePath();
bool LadderCopyFileExists();
// Writes a new file and renames it over the old one; false when it could
// not be written (the old file is gone then, so nothing stale is pasted).
bool SaveLadderCopyFile(const LadderCopyItems& items);
// What the file holds. A missing file gives an empty list; a damaged one
// an empty list and false.
bool LoadLadderCopyFile(LadderCopyItems& items);
