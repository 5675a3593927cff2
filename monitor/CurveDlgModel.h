#pragma once
// The rules of the graph monitor's curve dialog: one curve's element, bit
// width, number format and value range, typed on a page for word elements
// or one for bit elements. The dialog takes the page shown and refuses a
// curve it cannot sample; each refusal names the text to show.

#include <cstdint>
#include <string>
#include <string_view>

enum CurveStringId : int32_t {
    kMsgMaximumNotAboveMinimum = 62830,
    kStrCurveUnsigned = 62831,
    kStrCurveFloat = 62832,
    kStrCurveColourColumn = 62833,
    kStrCurveElementColumn = 61600,
    kStrCurveBitsColumn = 62834,
    kStrCurveFormatColumn = 62835,
    kStrCurveMaximumColumn = 62836,
    kStrCurveMinimumColumn = 62837,
    kStrCurveAddTitle = 62838,
    kStrCurveModifyTitle = 62839,
    kMsgCurveElementInvalid = 61483,
    kMsgCurveEnterAnInteger = 61712,
    kMsgCurveEnterANumber = 61713,
    kMsgCurveIndexNot32Bit = 64909,
};

// The letters each kind of curve takes: any, word elements, bit elements.
inline constexpr std::string_view kCurveLetters = "CDMSTVXYZ";
inline constexpr std::string_view kWordCurveLetters = "CDTVZ";
inline constexpr std::string_view kBitCurveLetters = "MSXY";

// An element a curve may sample: one of the letters, decimal digits (X and
// Y none above 7) and a number within the model line's ranges; the text is
// upper-cased on a copy. No index (D100V1), no blanks.
bool IsCurveElement(const std::string& text, std::string_view letters, bool jqx);

// The word page: a register element, 16 or 32 bits, unsigned or floating
// point, and the range as real-number texts.
class CCurveWordPageModel {
public:
    std::string m_strElement;
    int32_t m_n32Bit = 0;   // 0 16 bits, 1 32 bits
    int32_t m_nFormat = 0;  // 0 unsigned, 1 floating point
    std::string m_strMax = "100";
    std::string m_strMin = "0";
    float m_fMax = 100.0F;
    float m_fMin = 0.0F;
    bool m_bValid = false;

    static bool IsValidElement(const std::string& text, bool jqx) { return IsCurveElement(text, kWordCurveLetters, jqx); }
    // Floating point takes 32 bits and locks them; unsigned frees the choice.
    void OnFloat();
    void OnUnsigned() { m_nFormat = 0; }
    bool Is16BitEnabled() const { return m_nFormat == 0; }
    // Takes the texts and checks the element; 0 when valid, else the text
    // to show. A V register holds 16 bits only.
    int32_t OnOK(bool jqx);
};

// The bit page: a bit element and the range as whole-number texts.
class CCurveBitPageModel {
public:
    std::string m_strElement = "X0";
    std::string m_strMax = "1";
    std::string m_strMin = "0";
    uint32_t m_nMax = 1;
    uint32_t m_nMin = 0;
    float m_fMax = 1.0F;
    float m_fMin = 0.0F;
    bool m_bValid = false;

    static bool IsValidElement(const std::string& text, bool jqx) { return IsCurveElement(text, kBitCurveLetters, jqx); }
    int32_t OnOK(bool jqx);
};

class CCurveDlgModel {
public:
    enum Page : int32_t { kBitPage = 0, kWordPage = 1 };

    explicit CCurveDlgModel(bool jqx) : m_bJqx(jqx) {}

    // The curve, in and out.
    int32_t m_bAdd = 1;
    float m_fMax = 400.0F;
    float m_fMin = 0.0F;
    int32_t m_nFormat = 0;  // 0 unsigned, 2 floating point
    int32_t m_nBits = 16;   // 0 a bit element, 16 or 32
    std::string m_strElement = "D0";
    int32_t m_nPage = kWordPage;

    CCurveWordPageModel m_wordPage;
    CCurveBitPageModel m_bitPage;

    int32_t TitleId() const { return m_bAdd != 0 ? kStrCurveAddTitle : kStrCurveModifyTitle; }
    // The chosen page gets the curve; the other keeps its own defaults.
    void OnInitDialog();
    void OnBitDevice() { m_nPage = kBitPage; }
    void OnWordDevice() { m_nPage = kWordPage; }
    // The page shown checks its fields, then the range; 0 closes the
    // dialog with the curve taken, else the text to show.
    int32_t OnOK();

private:
    bool m_bJqx;
};
