#pragma once
// The code words of one statement as hexadecimal text, four digits a word,
// in a buffer of fixed size: an append that would not fit is refused and
// marks the text as overflowed, so nothing is ever written past its end.
//
// Digits of fixed word texts keep their case ("9F00"); digits formatted from
// numbers are lower case ("200f"); one text may mix both.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korrib {

class CodeText {
public:
    // Capacity in characters; the terminating NUL takes one more byte of the
    // 200-character buffer that callers pass.
    static constexpr size_t kCapacity = 199;

    // A text that keeps only its length: the step count asks how many words
    // a statement takes, not what they are. Length, word count and overflow
    // come out as they would with the words written; View is empty.
    enum CountOnlyTag { kCountOnly };
    CodeText() = default;
    explicit CodeText(CountOnlyTag) : m_countOnly(true) {}

    std::string_view View() const { return {m_text, m_countOnly ? 0 : m_length}; }
    size_t Length() const { return m_length; }
    int WordCount() const { return static_cast<int>(m_length / 4); }
    bool Overflowed() const { return m_overflow; }
    void Clear() { m_length = 0; m_overflow = false; }

    // Fixed text, copied as it stands.
    void Append(std::string_view text) {
        if (text.size() > kCapacity - m_length) {
            m_overflow = true;
            return;
        }
        if (!m_countOnly) {
            for (size_t i = 0; i < text.size(); ++i) {
                m_text[m_length + i] = text[i];
            }
        }
        m_length += text.size();
    }

    // value as `digits` lower-case hex digits, zero-filled.
    void AppendHex(uint32_t value, int digits) {
        if (static_cast<size_t>(digits) > kCapacity - m_length) {
            m_overflow = true;
            return;
        }
        if (!m_countOnly) {
            for (int i = 0; i < digits; ++i) {
                m_text[m_length + i] = "0123456789abcdef"[(value >> (4 * (digits - 1 - i))) & 0xF];
            }
        }
        m_length += static_cast<size_t>(digits);
    }

    // One whole word formatted from a number: "c200", "2f00".
    void AppendWord(uint32_t word) { AppendHex(word & 0xFFFF, 4); }

    // A fixed two-character prefix and a byte formatted from a number:
    // ("C0", 0x0a) gives "C00a".
    void AppendPrefixed(std::string_view prefix, uint32_t byte) {
        Append(prefix);
        AppendHex(byte & 0xFF, 2);
    }

private:
    char m_text[kCapacity];  // only the first m_length characters are ever read
    size_t m_length = 0;
    bool m_overflow = false;
    bool m_countOnly = false;
};

} // namespace korrib
