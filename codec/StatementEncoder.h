#pragma once
// The statement encoder: one statement in comma form in, its code words out
// as hex text. Results: the word count, 0 when the instruction is known but
// an operand or the statement's form is refused, -1 when the first token is
// no instruction (or is restricted, or an interrupt label without a code),
// -2 when there is no first token or it is too long.

#include "codec/CodeText.h"
#include "codec/StatementTokens.h"
#include "codec/TableIndex.h"

#include <cstdint>
#include <string_view>

namespace korrib {

inline constexpr int kStatementRefused = 0;
inline constexpr int kNotAnInstruction = -1;
inline constexpr int kNoFirstToken = -2;

// The result of an encoding that has written its words.
inline int EncodedWordCount(const CodeText& out) {
    return out.Overflowed() ? kStatementRefused : out.WordCount();
}

// Korrib's internal codes of the instructions the encoder tells apart.
enum KorribCode : int32_t {
    kCodeNop = 0,
    kCodeJcr = 8,            // ANB, ORB, MPS, MRD, MPP, INV, JCS, JCR: codes 1 to 8
    kCodeSet = 20,
    kCodeRst = 21,
    kCodeLd = 22,            // LD, LDI, AND, ANI, OR, ORI: codes 22 to 27
    kCodeOri = 27,
    kCodeOut = 28,
    kCodeOuti = 29,
    kCodeLdp = 40,           // LDP, LDF, ANDP, ANDF, ORP, ORF: codes 40 to 45
    kCodeOrf = 45,
    kCodePls = 46,
    kCodePlf = 47,
    kCodeFirstCompare = 60,  // the 36 contact comparisons, 32-bit forms odd
    kCodeLastCompare = 95,
    kCodeMov = 96,           // MOV, DMOV, MOVP, DMOVP
    kCodeDmovp = 99,
    kCodeStl = 100,
    kCodeRet = 101,
    kCodeMc = 102,
    kCodeMcr = 103,
    kCodeFend = 104,
    kCodeEnd = 105,
    kCodeDhscr = 255,
    kCodeAsc = 286,
    kCodeSmcs = 388,
    kCodeSmcr = 389,
};

// The steps of ParseBooleanStatement on a statement that the caller has
// bounded to at most kMaxStatementLength + 1 characters.
int ParseStatement(std::string_view statement, CodeText& out);

// The checks of a statement whose instruction is known, then its words.
int EncodeStatement(const StatementTokens& statement, const StatementRow& row, CodeText& out);

// The label statements P0 to P255 and the interrupt labels.
int EncodePointerLabel(std::string_view statement, CodeText& out);
int EncodeInterruptLabel(std::string_view statement, CodeText& out);

} // namespace korrib
