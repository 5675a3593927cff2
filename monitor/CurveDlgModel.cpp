/*
 * Checks the texts typed on the curve dialog's two pages and converts between the curve's fields
 * and the page's. OnInitDialog copies the curve into the page that m_nPage selects. OnOK has that
 * page validate its own fields, copies the result back in the curve's encoding and compares the
 * bounds last. A refusal is returned as the id of the text to show, and 0 means accepted.
 */
#include "monitor/CurveDlgModel.h"

#include "monitor/ElementRanges.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A real-number field: a finite value a 32-bit float holds.
std::optional<float> RealField(const std::string& text)
{
    const std::optional<float> value = platform::ParseFloat(TrimWhiteSpace(text));
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// A whole-number field of 32 bits without a sign.
std::optional<uint32_t> UnsignedField(const std::string& text)
{
    // A sign is refused before parsing, so "+5" and "-0" fail as well; 4294967295 still passes and
    // 4294967296 does not.
    const std::string_view trimmed = TrimWhiteSpace(text);
    const std::optional<int64_t> value =
        trimmed.starts_with('-') || trimmed.starts_with('+') ? std::nullopt : platform::ParseInteger(trimmed);
    if (!value || *value > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(*value);
}

std::string RealText(float value) { return platform::Format("%g", static_cast<double>(value)); }

// A range bound shown as a whole number on the bit page.
std::string WholeText(float value)
{
    // The clamp keeps the cast to unsigned defined: -5 gives 0, 99.7 gives 99, and an infinity or
    // NaN gives 0.
    const double held = std::isfinite(value) ? std::clamp(static_cast<double>(value), 0.0, 4294967295.0) : 0.0;
    return platform::Format("%u", static_cast<unsigned>(held));
}

} // namespace

bool IsCurveElement(const std::string& text, std::string_view letters, bool jqx)
{
    const std::string upper = platform::ToUpperAscii(text);
    return upper.size() >= 2 && letters.find(upper[0]) != std::string_view::npos && IsElementOfModelLine(upper, jqx);
}

void CCurveWordPageModel::OnFloat()
{
    m_nFormat = 1;
    m_n32Bit = 1;
}

int32_t CCurveWordPageModel::OnOK(bool jqx)
{
    // Cleared first, so every refusal below leaves the page marked invalid.
    m_bValid = false;
    const std::optional<float> maximum = RealField(m_strMax);
    const std::optional<float> minimum = RealField(m_strMin);
    if (!maximum || !minimum) {
        return kMsgCurveEnterANumber;
    }
    m_fMax = *maximum;
    m_fMin = *minimum;
    if (!IsValidElement(m_strElement, jqx)) {
        return kMsgCurveElementInvalid;
    }
    if (m_n32Bit != 0 && platform::ToUpperAscii(m_strElement).starts_with('V')) {
        return kMsgCurveIndexNot32Bit;
    }
    m_bValid = true;
    return 0;
}

int32_t CCurveBitPageModel::OnOK(bool jqx)
{
    m_bValid = false;
    const std::optional<uint32_t> maximum = UnsignedField(m_strMax);
    const std::optional<uint32_t> minimum = UnsignedField(m_strMin);
    if (!maximum || !minimum) {
        return kMsgCurveEnterAnInteger;
    }
    m_nMax = *maximum;
    m_nMin = *minimum;
    if (!IsValidElement(m_strElement, jqx)) {
        return kMsgCurveElementInvalid;
    }
    // A float holds whole numbers exactly up to 16777216; above that the bound is rounded, so
    // 16777217 becomes 16777216.
    m_fMax = static_cast<float>(m_nMax);
    m_fMin = static_cast<float>(m_nMin);
    m_bValid = true;
    return 0;
}

void CCurveDlgModel::OnInitDialog()
{
    if (m_nPage == kWordPage) {
        m_wordPage.m_strElement = m_strElement;
        // Any width other than 16 is shown as 32 bits, including the 0 of a bit element.
        m_wordPage.m_n32Bit = m_nBits != 16 ? 1 : 0;
        m_wordPage.m_nFormat = m_nFormat != 0 ? 1 : 0;
        m_wordPage.m_fMax = m_fMax;
        m_wordPage.m_fMin = m_fMin;
        m_wordPage.m_strMax = RealText(m_fMax);
        m_wordPage.m_strMin = RealText(m_fMin);
    } else {
        m_bitPage.m_strElement = m_strElement;
        m_bitPage.m_strMax = WholeText(m_fMax);
        m_bitPage.m_strMin = WholeText(m_fMin);
    }
}

int32_t CCurveDlgModel::OnOK()
{
    float maximum = 0.0F;
    float minimum = 0.0F;
    if (m_nPage == kWordPage) {
        if (const int32_t refused = m_wordPage.OnOK(m_bJqx); refused != 0) {
            return refused;
        }
        m_strElement = platform::ToUpperAscii(m_wordPage.m_strElement);
        m_nBits = m_wordPage.m_n32Bit != 0 ? 32 : 16;
        // The page's floating point flag is 1 where the curve stores 2; OnInitDialog maps it back
        // by testing for nonzero.
        m_nFormat = m_wordPage.m_nFormat != 0 ? 2 : 0;
        maximum = m_wordPage.m_fMax;
        minimum = m_wordPage.m_fMin;
    } else {
        if (const int32_t refused = m_bitPage.OnOK(m_bJqx); refused != 0) {
            return refused;
        }
        m_strElement = platform::ToUpperAscii(m_bitPage.m_strElement);
        m_nBits = 0;
        m_nFormat = 0;
        maximum = m_bitPage.m_fMax;
        minimum = m_bitPage.m_fMin;
    }
    m_fMax = maximum;
    m_fMin = minimum;
    // Equal bounds are refused too, such as 5 and 5. The element, width, format and bounds have
    // already been stored by now, so the curve counts as accepted only when 0 is returned.
    if (!(maximum > minimum)) {
        return kMsgMaximumNotAboveMinimum;
    }
    return 0;
}
