/*
 * Translates between element names and PLC addresses, and plans which address ranges a poll pass
 * reads. The planners widen each request to a small group, AddPollGroup drops repeats and
 * MergePollGroups joins neighbours into longer reads. After the exchange, the decoders name each
 * value from its address and not from the request, so the two directions of the map must agree, or
 * a value comes back under a name nobody asked for. The functions keep no state between calls.
 */
#include "monitor/PollMap.h"

#include <algorithm>
#include <limits>

using namespace pollmap;

namespace {

constexpr int64_t kNumberLimit = std::numeric_limits<int32_t>::max();

bool IsOctalDigits(std::string_view digits)
{
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; });
}

// The octal value of the decimal digits of a request number (X017 was
// kept as 17); -1 when a digit is 8 or 9.
int32_t OctalOfRequestNumber(int32_t number)
{
    // The digits are written out again and read as octal: 17 gives 15. A negative number fails on
    // its minus sign.
    const std::string digits = std::to_string(number);
    return IsOctalDigits(digits) ? ParseOctal(digits) : -1;
}

std::string DecimalName(std::string_view prefix, int32_t number)
{
    return std::string(prefix) + std::to_string(number);
}

int32_t RegisterAt(const uint8_t* data, int32_t index)
{
    // The high byte comes first, and the result is 0 to 65535 without a sign; IndexValue applies
    // the sign where one is needed.
    return data[2 * index] * 256 + data[2 * index + 1];
}

int32_t PairValue(int32_t low, int32_t high)
{
    // The sum is unsigned because a high word from 0x8000 on would overflow a signed product. Two
    // words of 0xFFFF give -1.
    return static_cast<int32_t>(static_cast<uint32_t>(low) + 65536u * static_cast<uint32_t>(high));
}

// An M or S number outside its ranges (on the JQX line also the upper
// ranges) reads at address 0: the group of X000 to X007.
int32_t RelayCoilAddress(char letter, int32_t number, bool jqx)
{
    int32_t address = 0;
    const std::string element = ElementName(letter, number);
    if (!GetCoilAddress(element, address)) {
        return 0;
    }
    // M8000 and above do not count as upper, so they keep their own address on the JQX line too.
    const bool upper = letter == 'M' ? number >= 1536 && number <= 7679 : number >= 1024;
    return jqx && upper ? 0 : address;
}

// The JQX line's half groups: the elements below them do not exist there.
bool JqxHalfGroup(char letter, int32_t number, PollGroup& group)
{
    // All four numbers give the same start, so AddPollGroup keeps a single group for them.
    if (letter == 'T' && number >= 196 && number <= 199) {
        group = {kCoilT + 196, 4};
    } else if (letter == 'C' && number >= 96 && number <= 99) {
        group = {kCoilC + 96, 4};
    } else if (letter == 'C' && number >= 220 && number <= 223) {
        group = {kCoilC + 220, 4};
    } else {
        return false;
    }
    return true;
}

} // namespace

int32_t ParseOctal(std::string_view digits)
{
    int64_t value = 0;
    for (const char c : digits) {
        // The digits are not checked here: callers test for 0 to 7 first. An empty text would give
        // 0.
        value = value * 8 + (c - '0');
        if (value > kNumberLimit || value < 0) {
            return -1;
        }
    }
    return static_cast<int32_t>(value);
}

int32_t ParseDecimal(std::string_view digits)
{
    // Empty text and any foreign character give -1, unlike CMonitorWorker::ParseNumber, which
    // stops there and keeps the value so far.
    if (digits.empty()) {
        return -1;
    }
    int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
        if (value > kNumberLimit) {
            return -1;
        }
    }
    return static_cast<int32_t>(value);
}

bool GetCoilAddress(std::string_view element, int32_t& address)
{
    if (element.size() < 2) {
        return false;
    }
    const char letter = element[0];
    const std::string_view digits = element.substr(1);
    if (letter == 'X' || letter == 'Y') {
        const int32_t n = IsOctalDigits(digits) ? ParseOctal(digits) : -1;
        // 255 is octal 377, so X377 and Y377 are the last ones with an address.
        if (n < 0 || n > 255) {
            return false;
        }
        address = (letter == 'Y' ? kCoilY : 0) + n;
        return true;
    }
    const int32_t n = ParseDecimal(digits);
    if (n < 0) {
        return false;
    }
    switch (letter) {
    case 'M':
        // M lies in three separate pieces: M1535 ends the first, M1536 starts at kCoilHighM and
        // M8000 at kCoilSpecialM. M7680 to M7999 have no address.
        if (n <= 1535) {
            address = kCoilM + n;
        } else if (n <= 7679) {
            address = kCoilHighM + (n - 1536);
        } else if (n >= 8000 && n <= 8511) {
            address = kCoilSpecialM + (n - 8000);
        } else {
            return false;
        }
        return true;
    case 'S':
        if (n > 4095) {
            return false;
        }
        address = n <= 1023 ? kCoilS + n : kCoilHighS + (n - 1024);
        return true;
    case 'T':
        // The address is set before the range is tested, so callers may use it only when true is
        // returned.
        address = kCoilT + n;
        return n <= 511;
    case 'C':
        address = kCoilC + n;
        return n <= 255;
    default: return false;
    }
}

bool GetRegisterAddress(std::string_view element, int32_t& address)
{
    if (element.size() < 2) {
        return false;
    }
    const int32_t n = ParseDecimal(element.substr(1));
    if (n < 0) {
        return false;
    }
    switch (element[0]) {
    case 'T': address = kRegT + n; return n <= 511;
    case 'C':
        if (n > 255) {
            return false;
        }
        // Up to C199 a counter takes one register, from C200 on two: C205 is at kRegWideC + 10.
        address = n <= 199 ? kRegC + n : kRegWideC + 2 * (n - 200);
        return true;
    case 'D': address = kRegD + n; return n <= 8511;
    // Z and V advance in steps of two, which lets DecodeRegisterGroup tell them apart by the
    // parity of the offset.
    case 'Z': address = kRegZ + 2 * n; return n <= 15;
    case 'V': address = kRegV + 2 * n; return n <= 15;
    default: return false;
    }
}

bool IsLastOfArea(std::string_view element, bool jqx)
{
    // A 32-bit read starting at one of these would take its high word from outside the area. Names
    // are compared as text, so leading zeros would not match.
    static constexpr std::string_view kLast[] = {"D8511", "T511", "C199", "V15"};
    static constexpr std::string_view kLastJqx[] = {"D511", "T39", "T255", "C99"};
    return std::find(std::begin(kLast), std::end(kLast), element) != std::end(kLast) ||
           (jqx && std::find(std::begin(kLastJqx), std::end(kLastJqx), element) != std::end(kLastJqx));
}

void AddPollGroup(std::vector<PollGroup>& groups, PollGroup group)
{
    // Just the start is compared: when two groups share it, the first one's length stays.
    const bool planned = std::any_of(groups.begin(), groups.end(), [&](const PollGroup& g) { return g.start == group.start; });
    if (!planned) {
        groups.push_back(group);
    }
}

void MergePollGroups(std::vector<PollGroup>& groups, int32_t limit)
{
    std::vector<PollGroup> merged;
    merged.reserve(groups.size());
    for (const PollGroup& group : groups) {
        // Groups from 0, 8 and 24 with 8 each become 16 from 0 and 8 from 24. Each group is
        // compared with the last one alone, so the input has to be ascending to merge well. A
        // group already above the limit is passed on unsplit.
        if (!merged.empty() && merged.back().start + merged.back().count == group.start &&
            merged.back().count + group.count <= limit) {
            merged.back().count += group.count;
        } else {
            merged.push_back(group);
        }
    }
    groups = std::move(merged);
}

std::vector<PollGroup> PlanCoilGroups(char letter, const MonitorRequestList& numbers, bool jqx)
{
    std::vector<PollGroup> groups;
    for (const MonitorRequestEntry& entry : numbers) {
        const int32_t n = entry.number;
        PollGroup half;
        // The half groups are tried first, since the general rule would widen them to eight.
        if (jqx && JqxHalfGroup(letter, n, half)) {
            AddPollGroup(groups, half);
            continue;
        }
        // An address still at -1 after the switch means the number is out of range, and nothing is
        // planned for it.
        int32_t address = -1;
        switch (letter) {
        case 'X':
        case 'Y': {
            const int32_t octal = OctalOfRequestNumber(n);
            if (octal >= 0 && octal <= 255) {
                address = (letter == 'Y' ? kCoilY : 0) + octal;
            }
            break;
        }
        case 'M':
        case 'S': address = RelayCoilAddress(letter, n, jqx); break;
        case 'T':
            if (n >= 0 && n <= 511) {
                address = kCoilT + n;
            }
            break;
        case 'C':
            if (n >= 0 && n <= 255) {
                address = kCoilC + n;
            }
            break;
        default: break;
        }
        if (address >= 0) {
            // Rounding down to a multiple of eight makes neighbours share a read: addresses 17 and
            // 21 both give the group from 16.
            AddPollGroup(groups, {address - address % 8, 8});
        }
    }
    return groups;
}

std::vector<PollGroup> PlanTimerValueGroups(const MonitorRequestList& numbers, bool jqx)
{
    std::vector<PollGroup> groups;
    for (const MonitorRequestEntry& entry : numbers) {
        const int32_t n = entry.number;
        if (n < 0 || n > 511) {
            continue;
        }
        // T197 would otherwise be read from T192 on; here the group is just T196 to T199.
        if (jqx && n >= 196 && n <= 199) {
            AddPollGroup(groups, {kRegT + 196, 4});
        } else {
            AddPollGroup(groups, {kRegT + n - n % 8, 8});
        }
    }
    return groups;
}

std::vector<PollGroup> PlanDataRegisterGroups(const MonitorRequestList& numbers)
{
    std::vector<PollGroup> groups;
    for (const MonitorRequestEntry& entry : numbers) {
        if (entry.number >= 0 && entry.number <= 8511) {
            // D13 reads D8 to D15. The last number, 8511, gives 8504 to 8511, so a group does not
            // pass the end of the area.
            AddPollGroup(groups, {kRegD + entry.number - entry.number % 8, 8});
        }
    }
    return groups;
}

std::string ElementName(char letter, int32_t number)
{
    if (letter != 'X' && letter != 'Y') {
        return letter + std::to_string(number);
    }
    std::string digits;
    // The loop runs at least once, so 0 still gives a digit. 15 becomes 17 and is padded to X017,
    // the three-digit form of the request texts.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + number % 8));
        number /= 8;
    } while (number > 0);
    while (digits.size() < 3) {
        digits.insert(digits.begin(), '0');
    }
    return letter + digits;
}

std::string CoilElementName(int32_t address)
{
    if (address < 0 || address >= kCoilEnd) {
        return {};
    }
    // Each test relies on the ones before it having ruled out the lower areas, so the order must
    // follow the rising area starts.
    if (address < kCoilY) {
        return ElementName('X', address);
    }
    if (address < kCoilM) {
        return ElementName('Y', address - kCoilY);
    }
    if (address < kCoilS) {
        return DecimalName("M", address - kCoilM);
    }
    if (address < kCoilT) {
        return DecimalName("S", address - kCoilS);
    }
    if (address < kCoilC) {
        return DecimalName("T", address - kCoilT);
    }
    if (address < kCoilSpecialM) {
        return DecimalName("C", address - kCoilC);
    }
    if (address < kCoilHighS) {
        return DecimalName("M", address - kCoilSpecialM + 8000);
    }
    if (address < kCoilHighM) {
        return DecimalName("S", address - kCoilHighS + 1024);
    }
    return DecimalName("M", address - kCoilHighM + 1536);
}

void DecodeCoilGroup(const PollGroup& group, const uint8_t* data, std::vector<MonitorResult>& results)
{
    for (int32_t j = 0; j < group.count; ++j) {
        std::string name = CoilElementName(group.start + j);
        if (!name.empty()) {
            // Coil j is bit j % 8 of byte j / 8: the tenth coil is bit 1 of the second byte.
            results.push_back({std::move(name), (data[j / 8] >> (j % 8)) & 1});
        }
    }
}

void DecodeRegisterGroup(const PollGroup& group, const uint8_t* data, std::vector<MonitorResult>& results)
{
    const int32_t a = group.start;
    // The first register decides the name of the whole group, so the planners must keep a group
    // within one area.
    if (a >= kRegT && a < kRegC) {
        for (int32_t i = 0; i < group.count; ++i) {
            results.push_back({DecimalName(";T", a + i - kRegT), RegisterAt(data, i)});
        }
    } else if (a >= kRegC && a < kRegWideC) {
        for (int32_t i = 0; i < group.count; ++i) {
            results.push_back({DecimalName(";C", a + i - kRegC), RegisterAt(data, i)});
        }
    } else if (a >= kRegWideC && a < kRegD) {
        // Two registers make one counter, low word first; offset 2 is C201. A single register left
        // over at the end is ignored.
        for (int32_t i = 0; i + 1 < group.count; i += 2) {
            results.push_back({DecimalName(";C", (a + i - kRegWideC) / 2 + 200),
                               PairValue(RegisterAt(data, i), RegisterAt(data, i + 1))});
        }
    } else if (a >= kRegD && a < kRegZ) {
        for (int32_t i = 0; i < group.count; ++i) {
            results.push_back({DecimalName("D", a + i - kRegD), RegisterAt(data, i)});
        }
    } else if (a >= kRegZ && a < kRegIndexEnd && group.count > 0) {
        // Even offsets from kRegZ are Z, odd ones V: offset 4 is Z2. Just the first register of
        // the group is decoded, which suits the single reads ReadPass plans.
        const bool z = (a - kRegZ) % 2 == 0;
        results.push_back({DecimalName(z ? "Z" : "V", (a - (z ? kRegZ : kRegV)) / 2), RegisterAt(data, 0)});
    }
}
