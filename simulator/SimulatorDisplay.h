#pragma once
// The simulator's display copy as the ladder painter reads it while the
// simulator is on: elements by letter and number, bit groups by their
// text, and the bits of the scan before the last one.

#include "ladder/LadderValueSource.h"

class CMainFrameState;

class CSimulatorDisplay : public ISimulatorDisplay {
public:
    explicit CSimulatorDisplay(const CMainFrameState& frame) : m_frame(frame) {}

    bool ReadElementValue(const std::string& letter, int32_t number, int32_t& value, int32_t width) const override;
    int32_t ReadPreviousScanBit(char letter, int32_t number) const override;

private:
    const CMainFrameState& m_frame;
};
