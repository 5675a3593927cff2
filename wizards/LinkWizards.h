#pragma once
// The DTLK wizard (the link between up to sixteen stations) and the RMIO
// wizard (remote relay stations): the line page, a station page each, and
// their networks: the format word under the enable condition, the
// station's settings under the configuration condition, the instruction.

#include "wizards/WizardFrame.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// What the DTLK and RMIO station pages share: the configuration and start
// conditions, this station's number and the three settings station 0
// writes.
class CLinkStationPage {
public:
    WizardCondition m_config;  // lists 1181, 1182, number 1022
    WizardCondition m_start;   // lists 1184, 1185, number 1023
    int32_t m_nStation = 0;    // 1197
    int32_t m_nStations = 0;   // 1141
    int32_t m_nRetries = 3;    // 1142: 0 to 10
    int32_t m_nTimeout = 5;    // 1143: 5 to 255

    // The station network: the station's number to its register, and on
    // station 0 the settings after it, each value with its register.
    WizardNetwork StationNetwork(const std::string& condition, const char* stationRegister,
                                 std::initializer_list<std::pair<int32_t, const char*>> settings) const;
};

class CDtlkStationPage : public CLinkStationPage {
public:
    CDtlkStationPage();

    int32_t m_nOption = 0;  // 1044: area option 0 to 2; m_nStation 0 to 15, m_nStations 1 to 15

    WizardStep CheckRanges() const;
    // The chosen station's relay and register areas under its option.
    std::string RelayArea() const;
    std::string RegisterArea() const;

    // Five groups of sixteen: option 0's registers, option 1's relays and
    // registers, option 2's relays and registers.
    std::array<std::string, 80> m_areaTexts;
};

class CRmioStationPage : public CLinkStationPage {
public:
    CRmioStationPage();  // m_nStation 0 to 4, m_nStations 1 to 4

    WizardStep CheckRanges() const;
    // The chosen remote station's two relay areas; "-" for station 0.
    std::string FirstArea() const;
    std::string SecondArea() const;

    std::array<std::string, 4> m_secondAreas;
    std::array<std::string, 4> m_firstAreas;
};

// The frame of both: Next asks for eight data bits and sets them.
template <typename StationPage>
class CLinkWizard : public CTwoPageWizard {
public:
    CWizardLinkPage m_link;
    StationPage m_station;

protected:
    WizardCondition EnableCondition() const override { return m_link.m_enable; }
    WizardCondition SecondCondition() const override { return m_station.m_config; }
    WizardCondition StartCondition() const override { return m_station.m_start; }
    int32_t SecondConditionMessage() const override { return kStrConfigConditionWrong; }
    // The line page has no ranged field.
    WizardStep CheckFirstPage() const override { return WizardStep::Done(); }
    WizardStep CheckSecondPage() const override { return m_station.CheckRanges(); }
    WizardStep NextStep() override
    {
        WizardStep step = WizardStep::Done();
        if (m_link.m_nDataBits == 0) {
            step.message = kStrEightBitsSet;
            m_link.m_nDataBits = 1;
        }
        return step;
    }
    // Back and OK have no steps of their own here.
    void BackStep() override {}
    WizardStep OKStep() override { return WizardStep::Done(); }

    // The format word to the port's register, the station network, and
    // the instruction with the port.
    std::vector<WizardNetwork> LinkNetworks(WizardNetwork station, const char* mnemonic) const;
};

class CDtlkWizard final : public CLinkWizard<CDtlkStationPage> {
public:
    WizardKind Kind() const override { return WizardKind::Dtlk; }
    std::vector<WizardNetwork> Networks() const override;
};

class CRmioWizard final : public CLinkWizard<CRmioStationPage> {
public:
    WizardKind Kind() const override { return WizardKind::Rmio; }
    std::vector<WizardNetwork> Networks() const override;
};
