#pragma once
// Values as the simulator shows them: the frame of the block context
// simulates over a display copy that the test fills.

#include "fbd/blocks/BlockContext.h"
#include "tests/support/RecordingFrame.h"

#include <bit>
#include <cstdint>
#include <functional>

inline void SimulateValues(CFbdFixedBlockContext& context, RecordingFrameState& frame,
                           const std::function<void(PlcMemoryImage&)>& fill)
{
    context.m_pFrame = &frame;
    frame.m_bSimulating = 1;
    PlcMemoryImage image;
    fill(image);
    frame.m_plcDisplay.Publish(image);
}

// A real number in two data registers, its low word first.
inline void PutReal(PlcMemoryImage& image, std::size_t first, float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    image.m_dataRegisters[first] = static_cast<int16_t>(bits & 0xFFFF);
    image.m_dataRegisters[first + 1] = static_cast<int16_t>(bits >> 16);
}
