/*
 * Packs copied ladder cells and comment rows into bytes and back, and keeps those bytes in the
 * copy buffer file. Saving builds the whole buffer first and writes it in one call; loading reads
 * the whole file before parsing. Parsing is all or nothing: items gather in a local list that
 * replaces the caller's list only after the last byte is accounted for.
 */
#include "ladder/LadderCopyFile.h"

#include "program/ByteStream.h"
#include "program/CopyBufferFile.h"
#include "program/ProjectFileVersion.h"

#include <algorithm>

namespace {

// Spans of real elements stay far below this.
constexpr int32_t kMostCellSpan = 1024;

bool HoldsNul(std::span<const uint8_t> field) { return std::find(field.begin(), field.end(), uint8_t{0}) != field.end(); }

// A cell record whose two text fields end inside themselves, of a kind a
// unit holds (the print-only arrow is none).
std::unique_ptr<CLadderCell> ReadCell(CByteReader& in)
{
    std::span<const uint8_t> record;
    if (!in.ReadBytes(kCellRecordSize, record)) {
        return nullptr;
    }
    constexpr std::size_t kTextAt = 8;
    constexpr std::size_t kCommentAt = kTextAt + kCellTextSize + 8;
    // Checked on the raw record, before Load runs, so neither text can run on past its own field.
    if (!HoldsNul(record.subspan(kTextAt, kCellTextSize)) || !HoldsNul(record.subspan(kCommentAt, kCellTextSize))) {
        return nullptr;
    }
    auto cell = std::make_unique<CLadderCell>();
    CProjectFileVersionScope version(kCurrentProjectFileVersion);
    CByteReader cellIn(record);
    if (!cell->Load(cellIn) || cell->m_nKind == kCellContinuation || cell->m_nColumn < -1 || cell->m_nSpan < 0 ||
        cell->m_nSpan > kMostCellSpan) {
        return nullptr;
    }
    return cell;
}

bool ReadItem(CByteReader& in, LadderCopyItem& item)
{
    if (!in.ReadInt32(item.nKind) || !in.ReadInt32(item.nRow) || !in.ReadInt32(item.nColumn)) {
        return false;
    }
    if (item.nKind < 0 || item.nKind > 2 || item.nRow < 0 || !IsPlausibleLadderNumber(item.nRow) ||
        item.nColumn < -1 || !IsPlausibleLadderNumber(item.nColumn)) {
        return false;
    }
    // The full 900 bytes are consumed even for a short text, so the next item starts at the right
    // place.
    if (item.nKind != 0) {
        std::span<const uint8_t> field;
        if (!in.ReadBytes(kCopyTextSize, field) || !HoldsNul(field)) {
            return false;
        }
        item.strText.assign(field.begin(), std::find(field.begin(), field.end(), uint8_t{0}));
        return true;
    }
    if (!in.ReadInt32(item.nLink)) {
        return false;
    }
    item.pCell = ReadCell(in);
    return item.pCell != nullptr;
}

} // namespace

std::vector<uint8_t> WriteLadderCopyBytes(const LadderCopyItems& items)
{
    CByteWriter out;
    out.WriteInt32(static_cast<int32_t>(items.size()));
    for (const LadderCopyItem& item : items) {
        out.WriteInt32(item.nKind);
        out.WriteInt32(item.nRow);
        out.WriteInt32(item.nColumn);
        if (item.nKind != 0) {
            out.WriteTextField(item.strText, kCopyTextSize);
            continue;
        }
        out.WriteInt32(item.nLink);
        // An item without a cell still writes a full default record; skipping it would shift every
        // item that follows.
        if (item.pCell != nullptr) {
            item.pCell->Save(out);
        } else {
            CLadderCell().Save(out);
        }
    }
    return out.TakeBytes();
}

bool ReadLadderCopyBytes(std::span<const uint8_t> bytes, LadderCopyItems& items)
{
    items.clear();
    CByteReader in(bytes);
    int32_t count = 0;
    // The count is measured against 912 bytes, the smaller of the two record sizes, so a wild
    // count fails here and never reaches reserve.
    if (!in.ReadInt32(count) || !in.Fits(count, kCopyCommentRecordSize)) {
        return false;
    }
    LadderCopyItems read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        LadderCopyItem item;
        if (!ReadItem(in, item)) {
            return false;
        }
        read.push_back(std::move(item));
    }
    // Bytes left over after the last item reject the whole buffer, even though each item parsed.
    if (!in.AtEnd()) {
        return false;
    }
    items = std::move(read);
    return true;
}

std::string LadderCopyFilePath() { return CopyBufferPath(kLadderCopyFileName); }

bool LadderCopyFileExists() { return CopyBufferExists(kLadderCopyFileName); }

bool SaveLadderCopyFile(const LadderCopyItems& items)
{
    return WriteCopyBufferFile(kLadderCopyFileName, WriteLadderCopyBytes(items));
}

bool LoadLadderCopyFile(LadderCopyItems& items)
{
    items.clear();
    std::vector<uint8_t> bytes;
    // When no bytes could be read, this reports success with the list already emptied, so a paste
    // simply finds nothing.
    if (!ReadCopyBufferFile(kLadderCopyFileName, bytes))
        return true;
    return ReadLadderCopyBytes(bytes, items);
}
