/*
 * Checks, measures and encodes statements through Korrib functions looked up by name at run time,
 * and decodes code words through a direct call to CodeToBoolean. Text is brought to comma form
 * before it goes to a Korrib function pointer. For step counts and code, a MATH statement is first
 * expanded into parts whose results are added up, and the first failing part ends the work with
 * its own result. The function pointers are set once, when GetInstance makes the object, so a
 * message reporter has to be installed before that call to hear of a failed load.
 */
#include "program/BooleanParser.h"

#include "app/MainFrameState.h"
#include "codec/Korrib.h"
#include "platform/Paths.h"
#include "program/MathExpansion.h"
#include "program/TextHelpers.h"

#include <array>
#include <cstring>
#include <new>

namespace {

constexpr const char* kLibraryFile = "libkorrib.so";

// Buffers as Korrib takes them: the comma form, the code text, a decoded
// statement and the nibble record of one instruction.
constexpr size_t kStatementSize = 100;
constexpr size_t kCodeTextSize = 200;
constexpr size_t kDecodedSize = 256;
constexpr size_t kNibbleRecordSize = 256;

// An instruction this long is taken for damaged code.
constexpr size_t kMaxInstructionWords = 50;

CBooleanParser::MessageReporter g_messageReporter = nullptr;

struct CommaForm {
    std::array<char, kStatementSize> text{};
};

CommaForm ToCommaForm(const std::string& statement)
{
    CommaForm form;
    NormalizeStatement(statement, form.text.data(), form.text.size());
    return form;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool IsContinuation(uint8_t highByte) { return highByte >= 0xC0; }

// How many words the instruction at the start of the code occupies, judged
// by the high byte of its first word; 0 when it cannot start one or runs
// past the words present.
size_t InstructionWords(const uint8_t* code, size_t words)
{
    // A first word with high byte 0xC0 or above belongs to an earlier instruction, so code cannot
    // be read from the middle of one.
    if (words == 0 || IsContinuation(code[0])) {
        return 0;
    }
    const uint8_t high = code[0];
    size_t count = 1;
    if (high == 0x0E || high == 0x0F) {
        // The low nibble counts the words that follow, whatever they are.
        size_t following = code[1] & 0x0F;
        // Nibbles 5 and 9 stand for one word fewer than they say: a first word 0E 15 has low
        // nibble 5, so 4 words follow and the instruction takes 5.
        if (following == 5) {
            following = 4;
        } else if (following == 9) {
            following = 8;
        }
        count += following;
    } else if (high >= 0x92 && high <= 0x97) {
        // Up to and including the first word whose high byte is 0x0C.
        while (count < words && count < kMaxInstructionWords && code[2 * count] != 0x0C) {
            ++count;
        }
        // No closing word was found within the words present or within the limit, so there is no
        // length to report.
        if (count >= words || count >= kMaxInstructionWords) {
            return 0;
        }
        ++count;
    } else {
        // This scan is bounded by the words present but not by kMaxInstructionWords;
        // DecodeInstruction applies that limit itself.
        while (count < words && IsContinuation(code[2 * count])) {
            ++count;
        }
    }
    // Just the nibble-counted form can exceed the words present here, since its length is computed
    // without looking at the words that follow.
    return count <= words ? count : 0;
}

} // namespace

CBooleanParser* CBooleanParser::s_pInstance = nullptr;

CBooleanParser* CBooleanParser::GetInstance()
{
    // A failed allocation leaves the pointer null, so the next call tries again. A failed library
    // load does not: the object exists by then and stays unloaded.
    if (s_pInstance == nullptr) {
        s_pInstance = new (std::nothrow) CBooleanParser();
    }
    return s_pInstance;
}

void CBooleanParser::SetMessageReporter(MessageReporter reporter) { g_messageReporter = reporter; }

CBooleanParser::MessageReporter CBooleanParser::GetMessageReporter() { return g_messageReporter; }

CBooleanParser::CBooleanParser() { LoadParserLibrary(); }

void CBooleanParser::LoadParserLibrary()
{
    // The pointers are cleared before the library is unloaded, so none is left pointing into it,
    // and IsLoaded answers false if the load below fails.
    m_pfnParseBooleanStatement = nullptr;
    m_pfnGetInstSetNum = nullptr;
    m_pfnGetJqxFlag = nullptr;
    m_hLibrary.Unload();
    // The copy next to the program is the one the program links, so this
    // binding shares its restricted-set flag. The bare name finds the
    // linked copy wherever it came from.
    const std::string folder = platform::ProgramFolder();
    // The folder and file name are joined as they are, so the folder must end in its separator. An
    // empty folder skips straight to the bare name.
    if ((folder.empty() || !m_hLibrary.Load(folder + kLibraryFile)) && !m_hLibrary.Load(kLibraryFile)) {
        if (g_messageReporter != nullptr) {
            g_messageReporter(kMsgCannotReadKorrib);
        }
        return;
    }
    m_pfnParseBooleanStatement = m_hLibrary.Function<ParseBooleanStatementFn>("ParseBooleanStatement");
    m_pfnGetInstSetNum = m_hLibrary.Function<GetInstSetNumFn>("GetInstSetNum");
    // IsLoaded does not look at this pointer, so StepCountSetting tests it separately before
    // calling.
    m_pfnGetJqxFlag = m_hLibrary.Function<GetFlagFn>("GetJQXFlag");
}

bool CBooleanParser::IsValidStatement(const std::string& text) const
{
    if (text.empty() || !IsLoaded()) {
        return false;
    }
    const CommaForm form = ToCommaForm(text);
    std::array<char, kCodeTextSize> code{};
    // The result is a word count, so 1 or more means the statement encoded; the code text itself
    // is dropped.
    return m_pfnParseBooleanStatement(form.text.data(), code.data()) >= 1;
}

int32_t CBooleanParser::GetStepCount(const std::string& text) const
{
    if (IsMathStatement(text)) {
        std::vector<std::string> parts;
        ExpandMathStatement(text, parts);
        int32_t steps = 0;
        for (const std::string& part : parts) {
            const int32_t partSteps = GetStepCount(part);
            // One part that does not encode voids the whole sum: part counts 3 and 5 give 8, but 3
            // and -2 give -2. An expansion without parts gives 0.
            if (partSteps <= 0) {
                return partSteps;
            }
            steps += partSteps;
        }
        return steps;
    }
    const CommaForm form = ToCommaForm(text);
    // TRAN is settled before the library is asked, so it counts 1 step even when Korrib is not
    // loaded.
    if (std::strcmp(form.text.data(), "TRAN") == 0) {
        return 1;
    }
    return IsLoaded() ? m_pfnGetInstSetNum(form.text.data()) : 0;
}

StatementFacts CBooleanParser::GetStatementFacts(const std::string& text) const
{
    if (IsMathStatement(text)) {
        return {IsValidStatement(text), GetStepCount(text)};
    }
    const CommaForm form = ToCommaForm(text);
    if (std::strcmp(form.text.data(), "TRAN") == 0) {
        return {IsValidStatement(text), 1};
    }
    if (!IsLoaded()) {
        return {false, 0};
    }
    const int32_t steps = m_pfnGetInstSetNum(form.text.data());
    // Empty text is never valid, whatever count came back, which keeps this answer in line with
    // IsValidStatement.
    return {!text.empty() && steps >= 1, steps};
}

int32_t CBooleanParser::StepCountSetting() const
{
    if (!IsLoaded() || m_pfnGetJqxFlag == nullptr) {
        return 0;
    }
    // Neither value is 0, so a caller can tell a flag that is off from a flag that cannot be read.
    return m_pfnGetJqxFlag() != 0 ? 2 : 1;
}

int32_t CBooleanParser::StatementToCode(const std::string& text, uint8_t* output, size_t capacity) const
{
    if (!IsMathStatement(text)) {
        return EncodePlain(text, output, capacity);
    }
    std::vector<std::string> parts;
    ExpandMathStatement(text, parts);
    int32_t words = 0;
    for (const std::string& part : parts) {
        const size_t used = 2 * static_cast<size_t>(words);
        // Each part goes right behind the words already written: after 3 words it starts at byte 6
        // with capacity - 6 bytes left. EncodePlain refuses what does not fit, so used never
        // exceeds capacity and the subtraction cannot wrap.
        const int32_t partWords = EncodePlain(part, output + used, capacity - used);
        if (partWords <= 0) {
            return partWords;
        }
        words += partWords;
    }
    return words;
}

int32_t CBooleanParser::EncodePlain(const std::string& text, uint8_t* output, size_t capacity) const
{
    if (!IsLoaded()) {
        return 0;
    }
    const CommaForm form = ToCommaForm(text);
    std::array<char, kCodeTextSize> code{};
    const int result = m_pfnParseBooleanStatement(form.text.data(), code.data());
    if (result < 1) {
        return result;
    }
    // Four hex digits a word; anything else is no code we can write.
    const size_t length = strnlen(code.data(), code.size());
    const size_t bytes = 2 * static_cast<size_t>(result);
    // A result of 2 words means 4 bytes and needs exactly 8 digits. As the length is at most
    // kCodeTextSize, this test also keeps bytes within the image array below.
    if (length != 2 * bytes || bytes > capacity || output == nullptr) {
        return 0;
    }
    // The bytes are gathered here first, so a bad digit halfway through leaves the caller's buffer
    // untouched.
    std::array<uint8_t, kCodeTextSize / 2> image{};
    for (size_t i = 0; i < bytes; ++i) {
        const int high = HexValue(code[2 * i]);
        const int low = HexValue(code[2 * i + 1]);
        if (high < 0 || low < 0) {
            return 0;
        }
        image[i] = static_cast<uint8_t>(high * 16 + low);
    }
    std::memcpy(output, image.data(), bytes);
    return result;
}

int32_t CBooleanParser::DecodeInstruction(const uint8_t* code, size_t size, std::string& text) const
{
    if (code == nullptr) {
        return 0;
    }
    // Halving the size drops an odd last byte, which cannot form a word.
    const size_t words = InstructionWords(code, size / 2);
    // The limit also protects the record: at most 49 words pass, which fill 196 of its 256
    // entries.
    if (words == 0 || words >= kMaxInstructionWords) {
        return 0;
    }
    // One nibble a byte, most significant first.
    std::array<unsigned char, kNibbleRecordSize> record{};
    for (size_t i = 0; i < 2 * words; ++i) {
        // A byte 0x3A becomes the two entries 3 and 10.
        record[2 * i] = code[i] >> 4;
        record[2 * i + 1] = code[i] & 0x0F;
    }
    std::array<char, kDecodedSize> statement{};
    // Zero means success here, unlike the word counts elsewhere; on failure the caller's text
    // keeps its old value.
    if (CodeToBoolean(record.data(), static_cast<int>(words), statement.data()) != 0) {
        return 0;
    }
    text.assign(statement.data(), strnlen(statement.data(), statement.size()));
    return static_cast<int32_t>(words);
}

void CBooleanParser::ExpandMathStatement(const std::string& text, std::vector<std::string>& parts) const
{
    const CMainFrameState* frame = GetMainFrameState();
    // With no main frame the ordinary register top is used.
    const bool jqx = frame != nullptr && frame->m_bJQXModel != 0;
    ::ExpandMathStatement(text, parts, jqx ? kMathRegisterTopJqx : kMathRegisterTop);
}
