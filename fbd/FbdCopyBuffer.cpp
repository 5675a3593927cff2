/*
 * Turns copied parts of networks into bytes and back, leaving each record's format to CFBDNetwork.
 */
#include "fbd/FbdCopyBuffer.h"

#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"

namespace {

// The least a contents record takes: its three counts.
constexpr std::size_t kLeastContentsRecord = 12;

} // namespace

std::vector<uint8_t> WriteFbdCopyBytes(const std::vector<FbdNetworkSelection>& parts)
{
    CByteWriter out;
    out.WriteInt32(static_cast<int32_t>(parts.size()));
    for (const FbdNetworkSelection& part : parts)
        CFBDNetwork::SaveContents(out, part.comments, part.blocks, part.wires);
    return out.TakeBytes();
}

bool ReadFbdCopyBytes(std::span<const uint8_t> bytes, std::vector<CFBDNetwork>& networks)
{
    networks.clear();
    // The buffer carries no version of its own, so its records are read under the current one.
    CProjectFileVersionScope version(kCurrentProjectFileVersion);
    CByteReader in(bytes);
    int32_t count = 0;
    // Must come before the vector is sized, or a damaged count could demand a huge allocation.
    if (!in.ReadInt32(count) || !in.Fits(count, kLeastContentsRecord))
        return false;
    std::vector<CFBDNetwork> read(static_cast<std::size_t>(count));
    for (CFBDNetwork& network : read)
        if (!network.LoadSelectionContents(in))
            return false;
    // Bytes left over mean damage too. The networks reach the caller only after this last check.
    if (!in.AtEnd())
        return false;
    networks = std::move(read);
    return true;
}
