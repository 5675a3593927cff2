// The library's boundary: no exception and no message leaves it, every
// failure is a result value.
#define KORRIB_BUILD
#include "codec/Korrib.h"

#include "codec/Decoder.h"
#include "codec/RestrictedSet.h"

namespace {

constexpr int kNotAnInstruction = -1;
constexpr int kNoInstructionWords = -2;

} // namespace

extern "C" {

int ParseBooleanStatement(const char* statement, char* output) {
    try {
        (void)statement;
        if (output != nullptr) {
            output[0] = '\0';
        }
        return kNotAnInstruction;
    } catch (...) {
        return 0;
    }
}

int GetInstSetNum(const char* statement) {
    char scratch[200] = {};
    return ParseBooleanStatement(statement, scratch);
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
    (void)path;
    (void)port;
    return 0;
}

int ReadProFromPLC(const char* path, void* port) {
    (void)path;
    (void)port;
    return 0;
}

} // extern "C"
