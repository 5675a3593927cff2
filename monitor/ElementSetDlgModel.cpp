/*
 * Checks the element and value typed in the element set dialog and writes them to the simulator's
 * memory while simulating, or else to the PLC over Modbus. Each handler returns the id of a text
 * to show, or 0 for none; 0 also comes back when there is no connection and nothing was written. A
 * value passes from the text field of the current width through Value16, Value32 or ValueFloat
 * into one 32-bit pattern, which OnWriteValue sends on. Simulator access happens under the shared
 * memory hold.
 */
#include "monitor/ElementSetDlgModel.h"

#include "app/MainFrameState.h"
#include "monitor/ElementRanges.h"
#include "monitor/PollMap.h"
#include "platform/CodePage.h"
#include "platform/TimedLock.h"
#include "simulator/PlcSimulator.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A hexadecimal field: leading zeros dropped, at most `digits` digits.
bool ParseHexField(const std::string& text, std::size_t digits, uint32_t& value)
{
    std::string rest = Trimmed(text);
    // A field of zeros only becomes empty here, which ParseHex reads as 0. With four digits
    // allowed, 00012AB passes as 12AB.
    rest.erase(0, rest.find_first_not_of('0') == std::string::npos ? rest.size() : rest.find_first_not_of('0'));
    if (rest.size() > digits) {
        return false;
    }
    const int64_t parsed = CElementSetDlgModel::ParseHex(platform::ToUpperAscii(rest));
    if (parsed < 0) {
        return false;
    }
    value = static_cast<uint32_t>(parsed);
    return true;
}

} // namespace

CElementSetDlgModel::CElementSetDlgModel(CMainFrameState& frame) : m_frame(frame), m_modbus(&frame) {}

CElementSetDlgModel::Focus CElementSetDlgModel::InitialFocus() const
{
    if (!m_strBitElement.empty()) {
        return kFocusBitElement;
    }
    return m_strWordElement.empty() ? kFocusDefault : kFocusValue;
}

// Returns a reference to the field itself, so OnSelChangeWidth can both read and replace the text
// through it.
std::string& CElementSetDlgModel::ValueText(int32_t width)
{
    return width == kWidth32 ? m_strValue32 : width == kWidthFloat ? m_strFloat : m_strValue16;
}

bool CElementSetDlgModel::IsSimulating() const { return m_frame.IsSimulating(); }
bool CElementSetDlgModel::IsConnected() const { return m_frame.m_bConnected != 0 && m_modbus.Link() != nullptr; }

int32_t CElementSetDlgModel::ParseOctal(std::string_view digits) { return ::ParseOctal(digits); }

// Takes upper-case digits only, so callers convert first. Gives -1 for a wrong digit or an
// overflow, and 0 for no digits.
int64_t CElementSetDlgModel::ParseHex(std::string_view digits)
{
    int64_t value = 0;
    for (const char c : digits) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        // Tested before the multiplication: a value up to the maximum shifted right by 4 still has
        // room for one more digit.
        if (d < 0 || value > (std::numeric_limits<int64_t>::max() >> 4)) {
            return -1;
        }
        value = value * 16 + d;
    }
    return value;
}

bool CElementSetDlgModel::IsValidElement(std::string text) const
{
    return IsElementOfModelLine(std::move(text), m_frame.m_bJQXModel.load() != 0);
}

bool CElementSetDlgModel::GetCoilAddress(int32_t& address) const
{
    const std::string element = Trimmed(m_strBitElement);
    if (element.empty() || !IsValidElement(element)) {
        return false;
    }
    return ::GetCoilAddress(element, address);
}

bool CElementSetDlgModel::GetRegisterAddress(int32_t& address) const
{
    const std::string element = Trimmed(m_strWordElement);
    if (element.empty() || !IsValidElement(element)) {
        return false;
    }
    // V alone is one register; its 32-bit value is the pair from Z.
    if (element[0] == 'V' && m_nWidth != kWidth16) {
        return false;
    }
    return ::GetRegisterAddress(element, address);
}

// The width is 0 for a bit, or 16 or 32 for a word value. If the memory hold is not obtained
// within the wait, nothing is written and the busy text is returned.
int32_t CElementSetDlgModel::WriteToImage(const std::string& element, int32_t value, int32_t width)
{
    platform::TimedLockGuard hold(platform::MemoryHold(), m_holdWait);
    if (!hold.OwnsLock()) {
        return kMsgMemoryBusy;
    }
    CPlcSimulator simulator;
    simulator.m_pFrame = &m_frame;
    return simulator.WriteOperand(element, value, width) != 0 ? 0 : kMsgInvalidElement;
}

int32_t CElementSetDlgModel::WriteBit(int32_t value)
{
    int32_t address = 0;
    if (IsSimulating()) {
        // The address is not used here; the lookup only refuses elements that are not coils.
        return GetCoilAddress(address) ? WriteToImage(Trimmed(m_strBitElement), value, 0) : kMsgInvalidElement;
    }
    if (!IsConnected()) {
        return 0;
    }
    if (!GetCoilAddress(address)) {
        return kMsgInvalidElement;
    }
    m_modbus.WriteSingleCoil(m_frame.m_nStation, address, value);
    return 0;
}

int32_t CElementSetDlgModel::OnInvertBit()
{
    int32_t address = 0;
    if (IsSimulating()) {
        if (!GetCoilAddress(address)) {
            return kMsgInvalidElement;
        }
        const std::string element = Trimmed(m_strBitElement);
        // One hold covers both the read and the write, so no other holder of it can change the bit
        // in between.
        platform::TimedLockGuard hold(platform::MemoryHold(), m_holdWait);
        if (!hold.OwnsLock()) {
            return kMsgMemoryBusy;
        }
        CPlcSimulator simulator;
        simulator.m_pFrame = &m_frame;
        int32_t bit = 0;
        simulator.ReadOperand(element, &bit, 0);
        simulator.WriteOperand(element, bit == 0 ? 1 : 0, 0);
        return 0;
    }
    if (!IsConnected()) {
        return 0;
    }
    if (!GetCoilAddress(address)) {
        return kMsgInvalidElement;
    }
    std::vector<uint8_t> bits;
    // A failed read has shown its text: nothing is written on a guess.
    if (m_modbus.ReadCoils(m_frame.m_nStation, address - address % 8, 8, bits) == 0 || bits.empty()) {
        return 0;
    }
    // The read starts at the multiple of 8 at or below the address, lowest coil in the lowest bit:
    // coil 13 is bit 5 of the byte read from coil 8.
    const bool on = ((bits[0] >> (address % 8)) & 1) != 0;
    m_modbus.WriteSingleCoil(m_frame.m_nStation, address, on ? 0 : 1);
    return 0;
}

int32_t CElementSetDlgModel::Value16(int32_t& value)
{
    if (m_nRadix == kHex) {
        uint32_t bits = 0;
        if (!ParseHexField(m_strValue16, 4, bits)) {
            return kMsgValueInvalid;
        }
        // Hexadecimal input is a bit pattern, so FFFF becomes -1 and 8000 becomes -32768.
        value = static_cast<int16_t>(bits);
        return 0;
    }
    const std::string text = Trimmed(m_strValue16);
    int64_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // A number too large for 64 bits still counts as an integer here, so that it gets the range
    // text below. Trailing characters or a leading plus sign get the integer text.
    if (text.empty() || end != text.data() + text.size() || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return kMsgEnterAnInteger;
    }
    if (error == std::errc::result_out_of_range || parsed < -32768 || parsed > 32767) {
        return kMsgEnterIntegerInRange;
    }
    value = static_cast<int32_t>(parsed);
    return 0;
}

int32_t CElementSetDlgModel::Value32(int32_t& value)
{
    if (m_nRadix == kHex) {
        uint32_t bits = 0;
        if (!ParseHexField(m_strValue32, 8, bits)) {
            return kMsgValueInvalid;
        }
        value = static_cast<int32_t>(bits);
        return 0;
    }
    const std::string text = Trimmed(m_strValue32);
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return kMsgEnterAnInteger;
    }
    // At most ten digits remain after this, which always fit in 64 bits, so the conversion below
    // needs no error check. Leading zeros count towards the length, and 9999999999 is refused by
    // the range test instead.
    if (text.size() > (negative ? 11u : 10u)) {
        return kMsgValueInvalid;
    }
    int64_t parsed = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    parsed = negative ? -parsed : parsed;
    if (parsed < std::numeric_limits<int32_t>::min() || parsed > std::numeric_limits<int32_t>::max()) {
        return kMsgValueInvalid;
    }
    value = static_cast<int32_t>(parsed);
    return 0;
}

int32_t CElementSetDlgModel::ValueFloat(int32_t& bits)
{
    const std::string text = Trimmed(m_strFloat);
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars also accepts inf and nan, hence the test for a finite number.
    if (text.empty() || end != text.data() + text.size() || error != std::errc() || !std::isfinite(parsed)) {
        return error == std::errc::result_out_of_range ? kMsgEnterNumberInRange : kMsgEnterANumber;
    }
    // The bound lies just below the largest float, so the narrowing that follows cannot overflow.
    if (parsed < -3.4e38 || parsed > 3.4e38) {
        return kMsgEnterNumberInRange;
    }
    // The float travels as its bit pattern from here on: 1.0 becomes 0x3F800000.
    bits = std::bit_cast<int32_t>(static_cast<float>(parsed));
    return 0;
}

int32_t CElementSetDlgModel::OnWriteValue()
{
    int32_t address = 0;
    // The element is checked before the value and before the connection, so a wrong element is
    // reported even offline, and first when both entries are wrong.
    if (!GetRegisterAddress(address)) {
        return kMsgInvalidElement;
    }
    const std::string element = Trimmed(m_strWordElement);
    int32_t value = 0;
    const int32_t refused = m_nWidth == kWidth16 ? Value16(value) : m_nWidth == kWidth32 ? Value32(value) : ValueFloat(value);
    if (refused != 0) {
        return refused;
    }
    const bool wide = m_nWidth != kWidth16;
    if (IsSimulating()) {
        return WriteToImage(element, value, wide ? 32 : 16);
    }
    if (!IsConnected()) {
        return 0;
    }
    if (!wide) {
        // The mask turns a negative value into its 16-bit pattern: -1 is sent as 65535.
        m_modbus.WriteSingleRegister(m_frame.m_nStation, address, value & 0xFFFF);
        return 0;
    }
    const uint32_t bits = static_cast<uint32_t>(value);
    // The low word goes to the first register, the order in which ReadElementValue joins a pair:
    // 1.0 is sent as 0x0000, then 0x3F80.
    const uint16_t words[2] = {static_cast<uint16_t>(bits & 0xFFFF), static_cast<uint16_t>(bits >> 16)};
    m_modbus.WriteMultipleRegisters(m_frame.m_nStation, address, 2, words);
    return 0;
}

void CElementSetDlgModel::OnSelChangeWidth(int32_t width)
{
    if (width < kWidth16 || width > kWidthFloat) {
        return;
    }
    // The text must be copied before the resets, which would overwrite it. It then moves to the
    // new width's field while the others return to their defaults: 25 typed at 16 bits shows as 25
    // at 32 bits.
    std::string taken = ValueText(m_nLastWidth);
    m_strValue16 = "0";
    m_strValue32 = "0";
    m_strFloat = "0.0";
    m_nWidth = width;
    ValueText(width) = std::move(taken);
    m_nLastWidth = width;
}
