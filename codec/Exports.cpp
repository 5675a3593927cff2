// The library's boundary: no exception and no message leaves it, every
// failure is a result value.
#define KORRIB_BUILD
#include "codec/Korrib.h"

#include "codec/CodeText.h"
#include "codec/Decoder.h"
#include "codec/PlcTransfer.h"
#include "codec/RestrictedSet.h"
#include "codec/StatementEncoder.h"
#include "codec/StatementTokens.h"

#include <cstring>
#include <random>
#include <string_view>

namespace {

// Output buffers for code words hold at least this many characters.
constexpr size_t kCodeBufferSize = 200;
static_assert(korrib::CodeText::kCapacity < kCodeBufferSize);

// The statement, read no further than one character past the longest one
// accepted, so a text without its terminating NUL is never read past that.
std::string_view BoundedStatement(const char* statement) {
    return {statement, strnlen(statement, korrib::kMaxStatementLength + 1)};
}

// The transfer session's random bytes, one engine a calling thread.
uint8_t TransferRandomByte() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<uint8_t>(engine() & 0xFF);
}

} // namespace

extern "C" {

int ParseBooleanStatement(const char* statement, char* output) {
    try {
        if (output != nullptr) {
            output[0] = '\0';
        }
        if (statement == nullptr) {
            return korrib::kNoFirstToken;
        }
        korrib::CodeText words;
        const int result = korrib::ParseStatement(BoundedStatement(statement), words);
        if (result > 0 && output != nullptr) {
            std::memcpy(output, words.View().data(), words.Length());
            output[words.Length()] = '\0';
        }
        return result;
    } catch (...) {
        return korrib::kStatementRefused;
    }
}

// Counts without handing the words out: compiles call this for every line.
int GetInstSetNum(const char* statement) {
    try {
        if (statement == nullptr) {
            return korrib::kNoFirstToken;
        }
        korrib::CodeText words(korrib::CodeText::kCountOnly);
        return korrib::ParseStatement(BoundedStatement(statement), words);
    } catch (...) {
        return korrib::kStatementRefused;
    }
}

int CodeToBoolean(const unsigned char* nibbles, int wordCount, char* output) {
    return korrib::DecodeNibbleRecord(nibbles, wordCount, output);
}

int ChangeJQXFlag(int flag) {
    korrib::SetRestrictedSetFlag(flag);
    return 1;
}

int GetJQXFlag(void) { return korrib::RestrictedSetFlag(); }

int WriteProToPLC(const char* path, void* port) {
    try {
        return korrib::WriteProgramFile(path, static_cast<const KorribPort*>(port), TransferRandomByte);
    } catch (...) {
        return 0;
    }
}

int ReadProFromPLC(const char* path, void* port) {
    try {
        return korrib::ReadProgramFile(path, static_cast<const KorribPort*>(port), TransferRandomByte);
    } catch (...) {
        return 0;
    }
}

} // extern "C"
