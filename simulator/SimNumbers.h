#pragma once
// Number conversions the simulator's element access and executors share:
// explicit wrapping and narrowing, so no conversion meets undefined
// behaviour.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sim {

// The low 16 bits as a signed number.
inline int32_t Signed16(int64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
// The low 32 bits as a signed number.
inline int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFF)); }

// A double narrowed to single precision; values beyond its range become
// the infinity of their sign, as the hardware rounds them.
inline float NarrowToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(value)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (value > kMax || value < -kMax) {
        // Only values that round past the largest float overflow.
        const double limit = std::nextafter(static_cast<double>(std::numeric_limits<float>::max()), HUGE_VAL);
        if (std::fabs(value) >= (kMax + limit) / 2) {
            return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        }
        return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    }
    return static_cast<float>(value);
}

// The two bytes of each 16-bit half exchanged: 0x12345678 gives 0x34127856.
inline uint32_t SwapBytesOfWords(uint32_t value) { return ((value & 0x00FF00FFu) << 8) | ((value & 0xFF00FF00u) >> 8); }

inline float FloatFromBits(int32_t bits) { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
inline int32_t BitsFromFloat(float value) { return static_cast<int32_t>(std::bit_cast<uint32_t>(value)); }

} // namespace sim
