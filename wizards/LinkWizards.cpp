/*
 * Builds the ladder networks of two station links, DTLK and RMIO, and the texts of the device
 * areas a station uses in them. The page constructors work out the area texts once, and the area
 * methods look them up by station and, for DTLK, by option. Both Networks methods hand their
 * registers to StationNetwork and pass its result to LinkNetworks, which puts the port set-up
 * first, then the station settings, then the link instruction.
 */
#include "wizards/LinkWizards.h"

#include <algorithm>

namespace {

constexpr int32_t kDtlkStations = 16;
constexpr int32_t kRmioRemoteStations = 4;

std::string Area(char letter, int32_t first, int32_t last)
{
    return letter + std::to_string(first) + "~" + letter + std::to_string(last);
}

WizardOutput MoveBox(const std::string& source, const std::string& destination)
{
    return {{"MOV", source, destination}, false};
}

} // namespace

// Each of the three networks has its own condition, so port, station and instruction can be
// switched separately. The station network is taken by value so that it can be moved into the
// result.
template <typename StationPage>
std::vector<WizardNetwork> CLinkWizard<StationPage>::LinkNetworks(WizardNetwork station, const char* mnemonic) const
{
    WizardNetwork port{m_strEnable,
                       {MoveBox(CanonicalOperand(FormatHexWord(m_link.FormatWord())), m_link.PortElement('D', 8120))}};
    WizardNetwork instruction{m_strStart, {{{mnemonic, m_link.PortConstant()}, false}}};
    return {std::move(port), std::move(station), std::move(instruction)};
}

// The station number is written in any case, the settings just for station 0, so another station's
// network holds a single MOV. The boxes keep the order of the list.
WizardNetwork CLinkStationPage::StationNetwork(const std::string& condition, const char* stationRegister,
                                               std::initializer_list<std::pair<int32_t, const char*>> settings) const
{
    WizardNetwork station{condition, {MoveBox(FormatConstant(m_nStation), stationRegister)}};
    if (m_nStation == 0) {
        for (const auto& [value, destination] : settings)
            station.outputs.push_back(MoveBox(FormatConstant(value), destination));
    }
    return station;
}

// --- DTLK ------------------------------------------------------------------------------

CDtlkStationPage::CDtlkStationPage()
{
    m_nStations = 7;
    // Five groups of 16 texts lie one after another: group 0 for option 0, groups 1 and 2 for
    // option 1, groups 3 and 4 for option 2. Station 3 starts at D30 and M2192, and its group 3
    // text, M2192~M2255, has index 3 * 16 + 3 = 51.
    for (int32_t k = 0; k < kDtlkStations; ++k) {
        const int32_t registers = 10 * k;
        const int32_t relays = 2000 + 64 * k;
        const auto at = [k](int32_t group) { return static_cast<std::size_t>(group * kDtlkStations + k); };
        m_areaTexts[at(0)] = Area('D', registers, registers + 3);
        m_areaTexts[at(1)] = Area('M', relays, relays + 31);
        m_areaTexts[at(2)] = Area('D', registers, registers + 3);
        m_areaTexts[at(3)] = Area('M', relays, relays + 63);
        m_areaTexts[at(4)] = Area('D', registers, registers + 7);
    }
}

WizardStep CDtlkStationPage::CheckRanges() const
{
    // The :: is needed because the member of the same name hides the free function.
    return ::CheckRanges(kSecondPage, {{1141, m_nStations, 1, 15}, {1142, m_nRetries, 0, 10}, {1143, m_nTimeout, 5, 255}});
}

std::string CDtlkStationPage::RelayArea() const
{
    if (m_nOption != 1 && m_nOption != 2)
        return "-";
    // A station outside 0 to 15 shows the nearest station's area, which keeps the index inside the
    // table.
    const int32_t k = std::clamp(m_nStation, 0, kDtlkStations - 1);
    return m_areaTexts[static_cast<std::size_t>((m_nOption == 1 ? 1 : 3) * kDtlkStations + k)];
}

std::string CDtlkStationPage::RegisterArea() const
{
    const int32_t k = std::clamp(m_nStation, 0, kDtlkStations - 1);
    // Station 3 with option 2 reads index 4 * 16 + 3 = 67, the text D30~D37.
    const int32_t group = m_nOption == 1 ? 2 : m_nOption == 2 ? 4 : 0;
    return m_areaTexts[static_cast<std::size_t>(group * kDtlkStations + k)];
}

std::vector<WizardNetwork> CDtlkWizard::Networks() const
{
    const CDtlkStationPage& page = m_station;
    return LinkNetworks(page.StationNetwork(m_strSecond, "D8176",
                                            {{page.m_nStations, "D8177"},
                                             {page.m_nOption, "D8178"},
                                             {page.m_nRetries, "D8179"},
                                             {page.m_nTimeout, "D8180"}}),
                        "DTLK");
}

// --- RMIO ------------------------------------------------------------------------------

CRmioStationPage::CRmioStationPage()
{
    m_nStations = 4;
    // Station 2 gets M4240~M4275 and M4624~M4647. Stations count from 1 and the arrays from 0,
    // hence k - 1.
    for (int32_t k = 1; k <= kRmioRemoteStations; ++k) {
        const int32_t first = 4200 + 40 * (k - 1);
        const int32_t second = 4600 + 24 * (k - 1);
        m_firstAreas[static_cast<std::size_t>(k - 1)] = Area('M', first, first + 35);
        m_secondAreas[static_cast<std::size_t>(k - 1)] = Area('M', second, second + 23);
    }
}

WizardStep CRmioStationPage::CheckRanges() const
{
    return ::CheckRanges(kSecondPage, {{1141, m_nStations, 1, 4}, {1143, m_nTimeout, 5, 255}, {1142, m_nRetries, 0, 10}});
}

std::string CRmioStationPage::FirstArea() const
{
    // Station 0 has no area of its own and shows a dash, as does a number above 4.
    return m_nStation >= 1 && m_nStation <= kRmioRemoteStations ? m_firstAreas[static_cast<std::size_t>(m_nStation - 1)]
                                                                 : "-";
}

std::string CRmioStationPage::SecondArea() const
{
    return m_nStation >= 1 && m_nStation <= kRmioRemoteStations ? m_secondAreas[static_cast<std::size_t>(m_nStation - 1)]
                                                                 : "-";
}

std::vector<WizardNetwork> CRmioWizard::Networks() const
{
    const CRmioStationPage& page = m_station;
    // D8378 is left to the PLC.
    return LinkNetworks(
        page.StationNetwork(m_strSecond, "D8376",
                            {{page.m_nStations, "D8377"}, {page.m_nRetries, "D8379"}, {page.m_nTimeout, "D8380"}}),
        "RMIO");
}

// LinkNetworks has its body in this source file, so other translation units can link to it through
// these instantiations; a further station page type needs its own line.
template class CLinkWizard<CDtlkStationPage>;
template class CLinkWizard<CRmioStationPage>;
