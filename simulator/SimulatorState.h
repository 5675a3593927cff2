#pragma once
// What the simulator keeps in the main frame between scans. The project
// file reads and writes its rule list.

#include <vector>

#include "simulator/SimRule.h"

struct SimulatorState {
    std::vector<SimRule> m_rules;  // rule k at index k - 1
};
