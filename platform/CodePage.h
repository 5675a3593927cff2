#pragma once
// Text in the project's code pages: GBK (936) and Big5 (950) bytes held in
// std::string. Conversions to and from UTF-8 happen only at the edges
// (windows, clipboard, messages); the model keeps code-page bytes.
// Every function here may be called from any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class CodePage { Gbk = 936, Big5 = 950 };

// A byte of 0x81 to 0xFE starts a double-byte character, in both code pages.
// Takes a char of a text as it stands ('\xB0' is the byte 0xB0).
constexpr bool IsDbcsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Code-page bytes to UTF-8 and back. A character that cannot be converted
// (or a byte sequence that is not a character) becomes '?'.
std::string ToUtf8(std::string_view text, CodePage page);
std::string FromUtf8(std::string_view utf8, CodePage page);

inline std::string GbkToUtf8(std::string_view text) { return ToUtf8(text, CodePage::Gbk); }
inline std::string Utf8ToGbk(std::string_view utf8) { return FromUtf8(utf8, CodePage::Gbk); }
inline std::string Big5ToUtf8(std::string_view text) { return ToUtf8(text, CodePage::Big5); }
inline std::string Utf8ToBig5(std::string_view utf8) { return FromUtf8(utf8, CodePage::Big5); }

// GB2312 (read as GBK) to Big5, simplified characters mapped to their
// traditional forms; a character Big5 lacks becomes '?'.
std::string Gb2312ToBig5(std::string_view text);

// The code page the project's own texts (program names, comments, aliases,
// block names) are shown in, standing for the system's: GBK unless the
// program is set to Big5. The bytes of the project never change with it.
void SetProjectCodePage(CodePage page);
CodePage ProjectCodePage();

// The longest start of text that fits in limit bytes without splitting a
// double-byte character; and its length.
std::string CutToByteLimit(std::string_view text, std::size_t limit);
std::size_t ByteLimitLength(std::string_view text, std::size_t limit);

// Upper-cases (or lower-cases) the ASCII letters only, stepping over the
// trail byte of every double-byte character (trail bytes include 0x41..0x5A
// and 0x61..0x7A).
void MakeUpperAscii(std::string& text);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

} // namespace platform
