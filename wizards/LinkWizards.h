#pragma once
// The DTLK wizard (the link between up to sixteen stations) and the RMIO
// wizard (remote relay stations): the line page, a station page each, and
// their networks: the format word under the enable condition, the
// station's settings under the configuration condition, the instruction.

#include "wizards/WizardFrame.h"

#include <array>
#include <string>
#include <vector>

class CDtlkStationPage {
public:
    CDtlkStationPage();

    WizardCondition m_config;  // lists 1181, 1182, number 1022
    WizardCondition m_start;   // lists 1184, 1185, number 1023
    int32_t m_nStation = 0;    // 1197: 0 to 15
    int32_t m_nOption = 0;     // 1044: area option 0 to 2
    int32_t m_nStations = 7;   // 1141: 1 to 15, to D8177
    int32_t m_nRetries = 3;    // 1142: 0 to 10, to D8179
    int32_t m_nTimeout = 5;    // 1143: 5 to 255, to D8180

    WizardStep CheckRanges() const;
    // The chosen station's relay and register areas under its option.
    std::string RelayArea() const;
    std::string RegisterArea() const;

    // Five groups of sixteen: option 0's registers, option 1's relays and
    // registers, option 2's relays and registers.
    std::array<std::string, 80> m_areaTexts;
};

class CRmioStationPage {
public:
    CRmioStationPage();

    WizardCondition m_config;  // lists 1181, 1182, number 1022
    WizardCondition m_start;   // lists 1184, 1185, number 1023
    int32_t m_nStation = 0;    // 1197: 0 to 4
    int32_t m_nStations = 4;   // 1141: 1 to 4, to D8377
    int32_t m_nTimeout = 5;    // 1143: 5 to 255, to D8380
    int32_t m_nRetries = 3;    // 1142: 0 to 10, to D8379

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

    // The first network: the format word to the port's register.
    WizardNetwork PortNetwork() const;
    std::string PortConstant() const { return FormatConstant(m_link.m_nPort == 1 ? 1 : 0); }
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
