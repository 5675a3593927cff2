/*
 * Converts between code-page bytes and UTF-8 through iconv, and cuts or re-cases code-page text
 * without splitting double-byte characters. The public conversions choose a direction and a
 * function that measures one source character, then hand both to one loop, which replaces what
 * iconv refuses and goes on behind it. Open descriptors are kept per thread, while the project's
 * code page is one atomic value shared by all threads. The conversions to and from UTF-8 take
 * their page as an argument and do not consult that value.
 */
#include "platform/CodePage.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace platform {
namespace {

// The values index both kNames and each thread's descriptor cache, so a new direction goes before
// Count and needs its row in kNames at the same position.
enum class Direction { GbkToUtf8, Utf8ToGbk, Big5ToUtf8, Utf8ToBig5, Gb2312ToBig5, Count };

struct DirectionNames {
    const char* to;
    const char* from;
};

constexpr std::array<DirectionNames, static_cast<std::size_t>(Direction::Count)> kNames{{
    {"UTF-8", "GBK"},
    {"GBK", "UTF-8"},
    {"UTF-8", "BIG5"},
    {"BIG5", "UTF-8"},
    {"BIG5", "GB2312"}, // glibc converts this pair directly, simplified to traditional
}};

std::atomic<CodePage> g_projectCodePage{CodePage::Gbk};

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

class Descriptor {
public:
    explicit Descriptor(Direction direction) {
        const DirectionNames& names = kNames[static_cast<std::size_t>(direction)];
        m_cd = iconv_open(names.to, names.from);
    }
    ~Descriptor() {
        if (m_cd != kNoDescriptor) {
            iconv_close(m_cd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd = kNoDescriptor;
};

// A descriptor holds conversion state and may not be shared between threads,
// so each thread opens its own, once per direction.
iconv_t ThreadDescriptor(Direction direction) {
    // A slot is filled even when iconv_open fails, so a missing converter is tried once per thread
    // and direction, not on every call. The descriptors are closed when the thread ends.
    thread_local std::array<std::unique_ptr<Descriptor>, static_cast<std::size_t>(Direction::Count)> cache;
    auto& slot = cache[static_cast<std::size_t>(direction)];
    if (!slot) {
        slot = std::make_unique<Descriptor>(direction);
    }
    return slot->Get();
}

bool IsDbcsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Length of the character that starts text, to step over one that cannot be converted.
std::size_t DbcsCharLength(std::string_view text) {
    if (text.size() >= 2 && IsDbcsLeadByte(text[0]) && IsDbcsTrailByte(static_cast<unsigned char>(text[1]))) {
        return 2;
    }
    return 1;
}

// A broken sequence counts as one character up to its first wrong byte.
std::size_t Utf8CharLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // 0x80 to 0xC1 and 0xF5 upward cannot start a UTF-8 character and count as one byte. For E4 B8
    // 41, the lead expects 3 bytes but 41 is no continuation byte, so the length is 2 and the 'A'
    // survives.
    const std::size_t expected = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    std::size_t length = 1;
    while (length < expected && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

using CharLength = std::size_t (*)(std::string_view);
using Replacement = void (*)(std::string_view character, std::string& out);

void AppendQuestionMark(std::string_view, std::string& out) { out += '?'; }

// Without a descriptor (no converter installed) only ASCII survives.
std::string AsciiOnly(std::string_view text, CharLength charLength) {
    std::string out;
    // Steps by whole characters, so a double-byte character gives one '?' and its trail byte,
    // which may lie in the ASCII range, is not copied as a letter.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = charLength(text.substr(i));
        out += static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?';
        i += length;
    }
    return out;
}

// Converts text, handing every character that cannot be converted to replace.
std::string Convert(Direction direction, std::string_view text, CharLength charLength,
                    Replacement replace = AppendQuestionMark) {
    const iconv_t cd = ThreadDescriptor(direction);
    if (cd == kNoDescriptor) {
        return AsciiOnly(text, charLength);
    }
    // The descriptor is reused from call to call, so it is put back to its initial state before
    // new text.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    // Two-byte characters that become three bytes in UTF-8 grow the text by half; this is only a
    // reservation, and longer output still fits.
    out.reserve(text.size() * 3 / 2 + 4);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    std::array<char, 1024> buffer;
    while (inLeft > 0) {
        char* outPos = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(cd, &in, &inLeft, &outPos, &outLeft);
        out.append(buffer.data(), outPos);
        // E2BIG only means the buffer filled up: its contents are already appended and iconv has
        // moved in and inLeft forward, so the loop resumes there. errno is meaningful only when
        // the result is -1.
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // Here iconv stopped at an invalid, inconvertible or cut-off character, and in points at
        // its first byte. The measured length is at least 1 and at most inLeft, so the loop always
        // advances and never runs past the end.
        const std::size_t length = charLength(std::string_view(in, inLeft));
        replace(std::string_view(in, length), out);
        in += length;
        inLeft -= length;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// A character the direct conversion lacks may still reach Big5 through
// Unicode (a GBK character outside GB2312, for example).
void ConvertThroughUnicode(std::string_view character, std::string& out) {
    // Both steps use other descriptors than the GB2312 to Big5 conversion that calls this, so its
    // state is not disturbed. They also use the default replacement, which ends the recursion: a
    // character that fails on the way to Unicode becomes '?', and that passes through the second
    // step unchanged.
    out += Convert(Direction::Utf8ToBig5, Convert(Direction::GbkToUtf8, character, DbcsCharLength),
                   Utf8CharLength);
}

// Moves the ASCII letters from..from+25 to the case that starts at to.
void MapAsciiLetters(std::string& text, char from, char to) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In the bytes B0 61 the 61 is a trail byte, not an 'a'; changing it would turn the
        // character into another one.
        if (IsDbcsLeadByte(text[i])) {
            ++i;
        } else if (text[i] >= from && text[i] <= from + 25) {
            text[i] = static_cast<char>(text[i] - from + to);
        }
    }
}

} // namespace

std::string ToUtf8(std::string_view text, CodePage page) {
    return Convert(page == CodePage::Big5 ? Direction::Big5ToUtf8 : Direction::GbkToUtf8, text, DbcsCharLength);
}

std::string FromUtf8(std::string_view utf8, CodePage page) {
    return Convert(page == CodePage::Big5 ? Direction::Utf8ToBig5 : Direction::Utf8ToGbk, utf8, Utf8CharLength);
}

std::string Gb2312ToBig5(std::string_view text) {
    return Convert(Direction::Gb2312ToBig5, text, DbcsCharLength, ConvertThroughUnicode);
}

std::size_t ByteLimitLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t end = 0;
    while (end < text.size()) {
        // A lead byte at the very end of the text has no partner and counts as one byte. With B0
        // A1 B0 A1 and a limit of 3, the first character ends at 2, the second would end at 4, and
        // the result is 2.
        const std::size_t length = IsDbcsLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1;
        if (end + length > limit) {
            break;
        }
        end += length;
    }
    return end;
}

std::string CutToByteLimit(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, ByteLimitLength(text, limit)));
}

void MakeUpperAscii(std::string& text) { MapAsciiLetters(text, 'a', 'A'); }

std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    MakeUpperAscii(upper);
    return upper;
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    MapAsciiLetters(lower, 'A', 'a');
    return lower;
}

void SetProjectCodePage(CodePage page) { g_projectCodePage = page; }

CodePage ProjectCodePage() { return g_projectCodePage; }

} // namespace platform
