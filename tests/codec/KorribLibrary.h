/*
 * Gives tests the library's exports as typed function pointers, bound when a KorribLibrary is
 * constructed. A failed load leaves every pointer null, so Loaded() has to be checked before the
 * first call. Encode and RestrictedSetScope both call through these pointers without testing them.
 */
#pragma once
// libkorrib.so loaded by file name and its exports bound by name, the way a
// host binds them.

#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace korribtest {

class KorribLibrary {
public:
    using ParseFn = int (*)(const char*, char*);
    using StepsFn = int (*)(const char*);
    using DecodeFn = int (*)(const unsigned char*, int, char*);
    using ChangeFlagFn = int (*)(int);
    using GetFlagFn = int (*)();
    using TransferFn = int (*)(const char*, void*);

    KorribLibrary() {
        // m_loaded records the load alone. A name that does not bind leaves it true, so tests that
        // need a certain export check its pointer too.
        m_loaded = m_library.Load(std::string(VANTOR_BIN_DIR) + "/libkorrib.so");
        if (m_loaded) {
            ParseBooleanStatement = m_library.Function<ParseFn>("ParseBooleanStatement");
            GetInstSetNum = m_library.Function<StepsFn>("GetInstSetNum");
            CodeToBoolean = m_library.Function<DecodeFn>("CodeToBoolean");
            ChangeJQXFlag = m_library.Function<ChangeFlagFn>("ChangeJQXFlag");
            GetJQXFlag = m_library.Function<GetFlagFn>("GetJQXFlag");
            WriteProToPLC = m_library.Function<TransferFn>("WriteProToPLC");
            ReadProFromPLC = m_library.Function<TransferFn>("ReadProFromPLC");
        }
    }

    bool Loaded() const { return m_loaded; }
    std::string LastError() const { return m_library.LastError(); }

    // The result of ParseBooleanStatement with the words it wrote.
    struct Encoded {
        int result;
        std::string words;
    };
    Encoded Encode(const std::string& statement) const {
        char output[200] = {};
        const int result = ParseBooleanStatement(statement.c_str(), output);
        // The text is taken for a positive result and dropped for zero or a negative one, so
        // callers never see words left by a failed encode.
        return {result, result > 0 ? std::string(output) : std::string()};
    }

    ParseFn ParseBooleanStatement = nullptr;
    StepsFn GetInstSetNum = nullptr;
    DecodeFn CodeToBoolean = nullptr;
    ChangeFlagFn ChangeJQXFlag = nullptr;
    GetFlagFn GetJQXFlag = nullptr;
    TransferFn WriteProToPLC = nullptr;
    TransferFn ReadProFromPLC = nullptr;

private:
    platform::SharedLibrary m_library;
    bool m_loaded = false;
};

// Sets the restricted-set flag for one scope and puts the old value back.
class RestrictedSetScope {
public:
    // The old flag is read in the initialiser list, before the body changes it. Nested scopes
    // therefore unwind correctly, each restoring what it found.
    RestrictedSetScope(const KorribLibrary& korrib, int flag)
        : m_korrib(korrib), m_saved(korrib.GetJQXFlag()) {
        m_korrib.ChangeJQXFlag(flag);
    }
    ~RestrictedSetScope() { m_korrib.ChangeJQXFlag(m_saved); }
    // A copy would restore the flag a second time, perhaps after a later change.
    RestrictedSetScope(const RestrictedSetScope&) = delete;
    RestrictedSetScope& operator=(const RestrictedSetScope&) = delete;

private:
    // Held by reference and used in the destructor, so the library object must outlive the scope.
    const KorribLibrary& m_korrib;
    int m_saved;
};

} // namespace korribtest
