/*
 * Serves the ladder painter from the frame: element values through ReadElementValue, and bits of
 * the scan before the last through a reader built over the display image.
 */
#include "simulator/SimulatorDisplay.h"

#include "app/MainFrameState.h"
#include "simulator/ElementAccess.h"

bool CSimulatorDisplay::ReadElementValue(const std::string& letter, int32_t number, int32_t& value,
                                         int32_t width) const
{
    return m_frame.ReadElementValue(letter, number, &value, width) != 0;
}

int32_t CSimulatorDisplay::ReadPreviousScanBit(char letter, int32_t number) const
{
    const bool jqx = m_frame.m_bJQXModel.load(std::memory_order_relaxed) != 0;
    return m_frame.m_plcDisplay.Read([&](const PlcMemoryImage& image) {
        const CElementReader reader(image, jqx);
        int32_t current = 0;
        // Only success counts here; an element that cannot be read gives -1, not 0.
        if (!reader.ReadElement(letter, number, kAccessBit, current)) {
            return -1;
        }
        return reader.ReadPreviousBit(letter, number);
    });
}
