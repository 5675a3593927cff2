/*
 * Supplies constant lists that the rows of the standard boxes refer to, with short aliases for the
 * types a row names. The arrays are inline constants, so the files that include the header share
 * one copy, which lasts for the whole run. An array's name spells its values in their order.
 */
#pragma once
// The parts the descriptor rows of the standard boxes share: the record
// integers and the statement orders, named by the positions in order.

#include "fbd/blocks/OperationBox.h"

namespace box_rows {

using V = OperationVariant;
using R = VariantRule;

inline constexpr RecordInt kD[] = {RecordInt::k32Bit};
inline constexpr RecordInt kP[] = {RecordInt::kPulse};
inline constexpr RecordInt kDP[] = {RecordInt::k32Bit, RecordInt::kPulse};
inline constexpr std::span<const RecordInt> kNoInts;
inline constexpr std::span<const int32_t> kNoOperands;

inline constexpr int32_t kS0[] = {0};
inline constexpr int32_t kS0_1[] = {0, 1};
inline constexpr int32_t kS0_1_2[] = {0, 1, 2};
inline constexpr int32_t kS0_1_2_3_100[] = {0, 1, 2, 3, 100};
inline constexpr int32_t kS0_1_2_100[] = {0, 1, 2, 100};
// Positions from 100 up form a separate range: the ASC box keeps its left text at 0 and its right
// operand at 100. Order matters, so this list and the one above are not interchangeable.
inline constexpr int32_t kS0_1_2_100_3[] = {0, 1, 2, 100, 3};
inline constexpr int32_t kS0_1_2_100_101[] = {0, 1, 2, 100, 101};
inline constexpr int32_t kS0_1_100[] = {0, 1, 100};
inline constexpr int32_t kS0_1_100_2[] = {0, 1, 100, 2};
inline constexpr int32_t kS0_1_100_101[] = {0, 1, 100, 101};
inline constexpr int32_t kS0_1_100_101_2[] = {0, 1, 100, 101, 2};
inline constexpr int32_t kS0_100[] = {0, 100};
inline constexpr int32_t kS0_100_1[] = {0, 100, 1};
inline constexpr int32_t kS0_100_1_2[] = {0, 100, 1, 2};
inline constexpr int32_t kS0_100_101[] = {0, 100, 101};
inline constexpr int32_t kS0_100_101_1[] = {0, 100, 101, 1};
inline constexpr int32_t kS0_100_101_102[] = {0, 100, 101, 102};
inline constexpr int32_t kS100[] = {100};
inline constexpr int32_t kS100_0[] = {100, 0};
inline constexpr int32_t kS100_0_1[] = {100, 0, 1};

} // namespace box_rows
