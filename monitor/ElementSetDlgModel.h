#pragma once
// The rules of the element set dialog: force a bit element on or off or
// invert it, and write a word element as a 16-bit, 32-bit or real value,
// into the PLC through the dialog's own request object or, while the
// simulator runs, into the working memory under the memory hold.
// Each action gives the number of the text to show (0 for none).

#include "link/ModbusMaster.h"

#include "platform/TimedLock.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class CMainFrameState;

enum MonitorStringId : int32_t {
    kMsgValueInvalid = 61467,        // 设定值无效!
    kMsgInvalidElement = 61483,      // 无效元件名称!
    kMsgEnterIntegerInRange = 64100, // the 16-bit value outside its range
    kMsgEnterNumberInRange = 64101,  // the real value outside its range
    kMsgEnterAnInteger = 61712,
    kMsgEnterANumber = 61713,
    kMsgMemoryBusy = 64102,          // the memory hold was not had in time
    kStrElementSetTitle = 64103,
    kStrBitElement = 64104,
    kStrWordElement = 64105,
    kStrSetBit = 64106,
    kStrResetBit = 64107,
    kStrInvertBit = 64108,
    kStrWriteValue = 64109,
    kStrWidth16 = 64110,
    kStrWidth32 = 64111,
    kStrWidthFloat = 64112,
    kStrRadixDecimal = 64113,
    kStrRadixHex = 64114,
    kStrSetValue = 64115,
    kStrValueWidth = 64116,
    kStrValueRadix = 64117,
    kStrClose = 63720,               // 关闭
};

class CElementSetDlgModel {
public:
    enum Width : int32_t { kWidth16 = 0, kWidth32 = 1, kWidthFloat = 2 };
    enum Radix : int32_t { kDecimal = 0, kHex = 1 };
    enum Focus : int32_t { kFocusDefault, kFocusBitElement, kFocusValue };

    // Takes the frame's link as it is now (none when not connected).
    explicit CElementSetDlgModel(CMainFrameState& frame);

    // The fields, as the dialog shows them.
    std::string m_strBitElement;
    std::string m_strWordElement;
    int32_t m_nWidth = kWidth16;
    int32_t m_nRadix = kDecimal;
    // The text of each width's value field; only the one of the width is
    // shown, the others keep a text their own check takes.
    std::string m_strValue16 = "0";
    std::string m_strValue32 = "0";
    std::string m_strFloat = "0.0";
    int32_t m_nLastWidth = kWidth16;
    // How long a write into the working memory waits for the memory hold.
    std::chrono::milliseconds m_holdWait = platform::kMemoryHoldTimeout;

    // Where the focus goes when the dialog opens.
    Focus InitialFocus() const;
    bool IsRadixEnabled() const { return m_nWidth != kWidthFloat; }
    std::string& ValueText(int32_t width);

    // The element rules: an element of the model line's ranges, in upper
    // case for the address steps.
    bool IsValidElement(std::string text) const;
    bool GetCoilAddress(int32_t& address) const;
    bool GetRegisterAddress(int32_t& address) const;
    static int32_t ParseOctal(std::string_view digits);
    // Digits 0 to 9 and A to F; -1 for others.
    static int64_t ParseHex(std::string_view digits);

    int32_t OnSetBit() { return WriteBit(1); }
    int32_t OnResetBit() { return WriteBit(0); }
    int32_t OnInvertBit();
    int32_t OnWriteValue();
    void OnSelChangeWidth(int32_t width);

private:
    bool IsSimulating() const;
    bool IsConnected() const;
    int32_t WriteBit(int32_t value);
    // The value of the width's field, or the text to show.
    int32_t Value16(int32_t& value);
    int32_t Value32(int32_t& value);
    int32_t ValueFloat(int32_t& bits);
    // One write into the working memory under the memory hold.
    int32_t WriteToImage(const std::string& element, int32_t value, int32_t width);

    CMainFrameState& m_frame;
    CModbusMaster m_modbus;
};
