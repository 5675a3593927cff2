#pragma once
// The FBD editor's copy buffer: the copied parts of networks as a file in
// the per-user folder, which every FBD window of every running Vantor of
// the user reads on paste. The file is outside data: the reader checks
// every count before it takes a network.
//
// Layout, little-endian: the int32 count of networks, then each network's
// contents record (comments, blocks, the wires between them).

#include "fbd/FbdNetwork.h"
#include "fbd/FbdProgram.h"

#include <cstdint>
#include <span>
#include <vector>

inline constexpr char kFbdCopyFileName[] = "~orvekfbdcopy";

std::vector<uint8_t> WriteFbdCopyBytes(const std::vector<FbdNetworkSelection>& parts);
// The networks of a buffer, their blocks linked as its wires say; false,
// with the list empty, for a damaged one.
bool ReadFbdCopyBytes(std::span<const uint8_t> bytes, std::vector<CFBDNetwork>& networks);
