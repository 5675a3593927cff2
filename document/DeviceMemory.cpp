/*
 * Checks and converts the texts typed for device memory values, and validates the dialogs that
 * create and rename memory blocks. Hex and decimal texts pass through one scanner, ScanUnsigned,
 * whose count of bytes read lets the validity check demand that the whole text was a number, while
 * the plain readers take whatever leading number there is. The dialog models return 0 when the
 * input is accepted and otherwise a message code, or -1 when no kind is selected; a new block is
 * filled in only after every check has passed.
 */
#include "document/DeviceMemory.h"

#include "platform/Numbers.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// m_nKindIndex is a position in this array, so reordering it changes which kind a selection
// yields.
constexpr int32_t kNewBlockKinds[] = {kDeviceData, kDeviceRelay, kDeviceStep};

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Larger than any base used here, so a single comparison with the base rejects it.
    return 99;
}

struct ScannedNumber {
    uint32_t value = 0;
    std::size_t end = 0;  // bytes read; 0 when the text holds no number
};

// An unsigned number at the start of text as the C library's unsigned
// conversion reads it on a 32-bit machine, without the process locale.
ScannedNumber ScanUnsigned(std::string_view text, int base) {
    std::size_t at = 0;
    while (at < text.size() && IsCSpace(text[at])) {
        ++at;
    }
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    // The prefix is skipped only when a hex digit follows. A bare "0x" therefore reads as the
    // number 0 with one byte used, and ReadsWhole refuses it.
    if (base == 16 && at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        DigitValue(text[at + 2]) < 16) {
        at += 2;
    }
    const std::size_t digits = at;
    uint64_t magnitude = 0;
    bool overflow = false;
    for (; at < text.size() && DigitValue(text[at]) < base; ++at) {
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(text[at]));
        if (magnitude > std::numeric_limits<uint32_t>::max()) {
            overflow = true;
            // Held at the limit so that further digits cannot wrap the 64-bit product; the
            // overflow flag keeps the result at 4294967295 even with a minus sign.
            magnitude = std::numeric_limits<uint32_t>::max();
        }
    }
    if (at == digits) {
        // An end of 0 even if blanks or a sign were passed, so " " and "-" are not whole numbers,
        // while an empty text is.
        return {};
    }
    ScannedNumber number;
    number.end = at;
    // A minus sign wraps modulo 2^32: "-1" becomes 4294967295.
    number.value = overflow ? std::numeric_limits<uint32_t>::max()
                            : static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
    return number;
}

// Whether the whole text is one number of the base; an empty text reads as 0.
bool ReadsWhole(std::string_view text, int base, uint32_t& value) {
    const ScannedNumber number = ScanUnsigned(text, base);
    value = number.value;
    return number.end == text.size();
}

// A ten-character decimal text must not pass 4294967295.
bool FitsTenCharacters(std::string_view text) {
    if (text.size() != 10) {
        return true;
    }
    // Nine digits fit an int, so the last is compared apart: 4294967295 passes, 4294967296 does
    // not. The scanner alone would clamp the second and accept it.
    const int head = platform::LeadingInt(text.substr(0, 9));
    return head < 429496729 || (head == 429496729 && text[9] <= '5');
}

} // namespace

bool IsDeviceNameTaken(const std::vector<DeviceMemoryBlock>& blocks, const std::string& name) {
    for (const DeviceMemoryBlock& block : blocks) {
        if (block.szName == name) {
            return true;
        }
    }
    return false;
}

// A kind without a table row is held only to the order of its ends.
bool IsDeviceRangeValid(int32_t kind, int32_t first, int32_t last, bool jqxModel) {
    if (first < 0 || last < first) {
        return false;
    }
    return FindDeviceKind(kind) == nullptr || IsDeviceRangeAllowed(kind, first, last, jqxModel);
}

std::string DeviceElementName(int32_t kind, int64_t number) {
    const DeviceKindInfo* info = FindDeviceKind(kind);
    std::string name = info != nullptr ? std::string(1, info->letter) : std::string();
    return name + std::to_string(number);
}

// The text is parsed by format first, then its value is held to what the kind and width can store.
// Decimal "-1" reads as 4294967295, so it is refused for a 16-bit block and accepted for a 32-bit
// one.
bool IsValidDeviceValue(std::string_view text, int32_t format, int32_t width, int32_t kind) {
    if (text.find("\r\n") != std::string_view::npos) {
        text.remove_suffix(2);
    }
    uint32_t value = 0;
    switch (format) {
    case kDeviceHex:
        if (text.size() > 8 || !ReadsWhole(text, 16, value)) {
            return false;
        }
        break;
    case kDeviceDec:
        if (text.size() > 10 || !FitsTenCharacters(text) || !ReadsWhole(text, 10, value)) {
            return false;
        }
        break;
    case kDeviceFloat:
        // Only the characters are checked, and an upper-case E is refused. The value stays 0, so
        // the limits below do not restrict a float.
        if (text.find_first_not_of("0123456789+-.e") != std::string_view::npos) {
            return false;
        }
        break;
    default:
        return false;
    }
    switch (kind) {
    // Accepted whatever the block's width says.
    case kDeviceCounter32: return true;
    case kDeviceRelay:
    case kDeviceStep: return value <= 1;
    default:
        if (width == kDevice16) {
            return value <= 0xFFFF;
        }
        return width == kDevice32;
    }
}

uint32_t ReadDeviceHex(std::string_view text) { return ScanUnsigned(text, 16).value; }

uint32_t ReadDeviceDec(std::string_view text) { return ScanUnsigned(text, 10).value; }

uint32_t ReadDeviceFloat(std::string_view text) {
    const double number = platform::LeadingDouble(text);
    float single = 0.0f;
    // Converting a double beyond float's range is undefined in C++, so NaN and both overflows are
    // settled before the cast. The result is the bit pattern: 1.0 gives 0x3F800000.
    if (std::isnan(number)) {
        single = std::numeric_limits<float>::quiet_NaN();
    } else if (number > FLT_MAX) {
        single = std::numeric_limits<float>::infinity();
    } else if (number < -FLT_MAX) {
        single = -std::numeric_limits<float>::infinity();
    } else {
        single = static_cast<float>(number);
    }
    return std::bit_cast<uint32_t>(single);
}

// --- The new-block and rename dialogs -------------------------------------------

int32_t CNewDeviceMemoryDlgModel::SelectedKind() const {
    if (m_nKindIndex < 0 || m_nKindIndex >= static_cast<int32_t>(std::size(kNewBlockKinds))) {
        return -1;
    }
    return kNewBlockKinds[m_nKindIndex];
}

// Tests the first number as a range of one element; CheckLast does the same for the other end, so
// each can be judged by itself.
bool CNewDeviceMemoryDlgModel::CheckFirst(bool jqxModel) const {
    return m_nFirst >= 0 && m_nFirst <= m_nLast && IsDeviceRangeAllowed(SelectedKind(), m_nFirst, m_nFirst, jqxModel);
}

bool CNewDeviceMemoryDlgModel::CheckLast(bool jqxModel) const {
    return m_nLast >= 0 && m_nLast >= m_nFirst && IsDeviceRangeAllowed(SelectedKind(), m_nLast, m_nLast, jqxModel);
}

int32_t CNewDeviceMemoryDlgModel::OnOK(const std::vector<DeviceMemoryBlock>& blocks, bool jqxModel) {
    if (m_strName.empty()) {
        return kMsgDeviceNameEmpty;
    }
    if (IsDeviceNameTaken(blocks, m_strName)) {
        return kMsgDeviceNameTaken;
    }
    if (m_nLast < m_nFirst || !CheckFirst(jqxModel) || !CheckLast(jqxModel)) {
        return kMsgDeviceRangeError;
    }
    const int32_t kind = SelectedKind();
    // -1 is no message code; it tells the caller that no kind is selected.
    if (kind < 0) {
        return -1;
    }
    m_block = DeviceMemoryBlock{};
    m_block.szName = m_strName;
    m_block.nKind = kind;
    m_block.nFirst = m_nFirst;
    m_block.nLast = m_nLast;
    m_block.nWidth = kDevice16;
    m_block.nFormat = kDeviceHex;
    // Both ends are included, so 0 to 9 makes ten zeroed values; the checks above keep the count
    // at one or more.
    m_block.values.assign(static_cast<std::size_t>(m_nLast - m_nFirst + 1), 0);
    return 0;
}

int32_t CRenameDeviceMemoryDlgModel::OnOK(const std::vector<DeviceMemoryBlock>& blocks) const {
    if (m_strName.empty()) {
        return kMsgDeviceNameEmpty;
    }
    return IsDeviceNameTaken(blocks, m_strName) ? kMsgDeviceNameTaken : 0;
}
