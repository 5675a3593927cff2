#pragma once
// The statement services: whether an instruction-list statement is valid, how
// many program steps it takes, its code words, and the statement that code
// words read back from the PLC stand for. Every answer comes from Korrib;
// only statement text, integers and buffers of ours cross to it. A statement
// is valid everywhere in Vantor exactly when IsValidStatement says so.
//
// One object per process, made on first use and never destroyed. It is
// meant for the window's thread (the library's restricted-set flag is not
// guarded).

#include "platform/SharedLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Shown once when the library cannot be loaded.
inline constexpr int32_t kMsgCannotReadKorrib = 61674;

// What one look at a statement tells: IsValidStatement and GetStepCount.
struct StatementFacts {
    bool valid = false;
    int32_t steps = 0;
    bool operator==(const StatementFacts&) const = default;
};

class CBooleanParser {
public:
    // Shows a message by its number; the window layer sets it at start-up
    // and clears it (null) at exit.
    using MessageReporter = void (*)(int32_t messageId);

    // The process-wide object, made (and the library loaded) on first use;
    // null only when it cannot be allocated.
    static CBooleanParser* GetInstance();
    static void SetMessageReporter(MessageReporter reporter);
    static MessageReporter GetMessageReporter();

    virtual ~CBooleanParser() = default;
    CBooleanParser(const CBooleanParser&) = delete;
    CBooleanParser& operator=(const CBooleanParser&) = delete;

    // False for an empty text and for MATH statements, which the PLC has no
    // instruction for (their steps and code come from their expansion).
    bool IsValidStatement(const std::string& text) const;

    // The statement's program steps; 0 or less (Korrib's own failure code)
    // when it does not encode. "TRAN" of SFC transitions takes 1 step.
    int32_t GetStepCount(const std::string& text) const;
    // Both answers from one encoding of a plain statement (a statement
    // encodes exactly when its step count is 1 or more); MATH and TRAN
    // statements, whose counts are not the encoding's, are asked apart.
    StatementFacts GetStatementFacts(const std::string& text) const;
    // What the step count of a plain statement depends on besides its
    // text: 0 when it cannot be known (no Korrib), else a value that
    // changes with Korrib's restricted-set flag. MATH statements depend on
    // the open project's model as well.
    int32_t StepCountSetting() const;

    // Writes the statement's code words to output, two bytes a word, high
    // byte first, and returns their number; 0 or less when it does not
    // encode or the words do not fit in capacity bytes. A plain statement
    // that fails writes nothing; a MATH statement leaves the words of the
    // parts before the failing one.
    int32_t StatementToCode(const std::string& text, uint8_t* output, size_t capacity) const;

    // The instruction at the start of `size` bytes of code: its statement in
    // `text` and the number of words it occupies; 0 when the code there is
    // not an instruction, runs past the bytes given, or does not decode.
    int32_t DecodeInstruction(const uint8_t* code, size_t size, std::string& text) const;

    // Appends the NOP-framed arithmetic of a MATH-family statement, with
    // intermediate registers counted down from D7999 (D511 while the open
    // project's model is of the JQX line).
    void ExpandMathStatement(const std::string& text, std::vector<std::string>& parts) const;

    // Whether the by-name binding of Korrib succeeded; without it every
    // statement answers as one that does not encode.
    bool IsLoaded() const { return m_pfnParseBooleanStatement != nullptr && m_pfnGetInstSetNum != nullptr; }
    // The loaded library, for its other exports.
    const platform::SharedLibrary& Library() const { return m_hLibrary; }

private:
    using ParseBooleanStatementFn = int (*)(const char* statement, char* output);
    using GetInstSetNumFn = int (*)(const char* statement);
    using GetFlagFn = int (*)();

    CBooleanParser();
    void LoadParserLibrary();
    int32_t EncodePlain(const std::string& text, uint8_t* output, size_t capacity) const;

    platform::SharedLibrary m_hLibrary;
    ParseBooleanStatementFn m_pfnParseBooleanStatement = nullptr;
    GetInstSetNumFn m_pfnGetInstSetNum = nullptr;
    GetFlagFn m_pfnGetJqxFlag = nullptr;

    static CBooleanParser* s_pInstance;
};
