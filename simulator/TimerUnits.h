#pragma once
// The unit and retention of a timer by its number, for the timer coils and
// the annunciator timer.

#include <cstdint>
#include <iterator>

struct TimerUnit {
    int32_t last;    // highest timer number of the kind
    int32_t unitMs;
    bool retentive;  // keeps its value when a timing run starts
};

inline const TimerUnit& UnitOfTimer(int32_t number)
{
    static constexpr TimerUnit kUnits[] = {
        {199, 100, false}, {245, 10, false}, {249, 1, true}, {255, 100, true}, {511, 1, false},
    };
    for (const TimerUnit& unit : kUnits) {
        if (number <= unit.last) {
            return unit;
        }
    }
    return kUnits[std::size(kUnits) - 1];
}
