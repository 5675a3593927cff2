// Encode, decode, encode again, over the whole instruction set: for every
// mnemonic of the table and representative operands of every element letter
// its operand rows accept, the words read back must encode to the same words.
// The cases are generated from the tables; a statement the encoder refuses
// (a value out of its range, an element an instruction does not take) is no
// case.

#include "program/InstructionTables.h"
#include "tests/codec/KorribLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool IsWide(int kind) {
    return kind == kOperandBit32 || kind == kOperandDword || kind == kOperandDwordCount;
}

// Word kinds take X, Y, M and S only as bit groups.
bool TakesBitGroups(int kind) {
    return kind == kOperandWord || kind == kOperandWordCount || kind == kOperandDword ||
           kind == kOperandDwordCount;
}

// Operand texts for one element letter in one operand kind: the edges of its
// ranges, an indexed form, and for constants the edges of their width.
std::vector<std::string> Representatives(char letter, int kind) {
    const bool wide = IsWide(kind);
    const bool groups = TakesBitGroups(kind);
    switch (letter) {
    case 'X': return groups ? std::vector<std::string>{"K1X0", wide ? "K8X0" : "K4X10"}
                            : std::vector<std::string>{"X0", "X17", "X377", "X7Z1"};
    case 'Y': return groups ? std::vector<std::string>{"K2Y0", "K1Y370"}
                            : std::vector<std::string>{"Y7", "Y377", "Y0V1"};
    case 'M': return groups ? std::vector<std::string>{"K4M0", wide ? "K8M100" : "K4M0Z1",
                                                       "K2M8000"}
                            : std::vector<std::string>{"M10", "M1535", "M1536", "M7679",
                                                       "M8000", "M8255", "M8256", "M8511",
                                                       "M0Z1"};
    case 'S': return groups ? std::vector<std::string>{"K2S0", "K4S1024"}
                            : std::vector<std::string>{"S0", "S1023", "S1024", "S4095"};
    case 'T': return {"T5", "T234", "T255", "T256", "T511", "T5Z1"};
    case 'C': return {"C7", "C199", "C200", "C234", "C235", "C255", "C7Z1"};
    case 'D': return {"D100", "D0", "D8511", "D10Z1", "D10V2"};
    case 'V': return {"V1", "V15"};
    case 'Z': return {"Z2", "Z15"};
    case 'K': return wide ? std::vector<std::string>{"K2", "K70000", "K-70000", "K2147483647",
                                                     "K-2147483648", "K5Z1"}
                          : std::vector<std::string>{"K2", "K-1", "K32767", "K-32768", "K235",
                                                     "K5V1", "K5Z3", "K-1V1", "K-32768V1",
                                                     "K32767Z2", "K-5V2"};
    case 'H': return wide ? std::vector<std::string>{"H1F", "HFFFFFFFF", "H1FZ1"}
                          : std::vector<std::string>{"H1F", "HFFFF", "H0", "H1FV1"};
    // Reals of 7 to 9 significant digits come back as the same value.
    case 'E': return {"E1.5", "E-2.5", "E150", "E0.5", "E0", "E1234570", "E1.5+2", "E1.5-3",
                      "E2.0+4", "E1.5+0", "E9763335", "E1234567", "E-98765432", "E123456789",
                      "E0.7", "E0.1234567", "E-0.00012345678", "E1.2345678+2",
                      "E-9.87654321-7", "E3.4028234+38"};
    case 'P': return {"P10", "P0", "P255"};
    case 'I': return {"I0", "I10", "I60"};
    case 'N': return {"N0", "N7"};
    default: return {};
    }
}

// Every letter of an operand row's list ("X,Y,M,S,T,C"), registers first:
// a register suits nearly every operand and meets no value check.
std::vector<std::string> Candidates(const OperandInfo& row) {
    std::string letters;
    for (char c : row.letters) {
        if (c != ',') {
            letters += c;
        }
    }
    std::stable_sort(letters.begin(), letters.end(),
                     [](char a, char b) { return (a == 'D') > (b == 'D'); });
    std::vector<std::string> candidates;
    for (char letter : letters) {
        for (std::string& text : Representatives(letter, row.kind)) {
            candidates.push_back(std::move(text));
        }
    }
    return candidates;
}

std::string CommaForm(const std::vector<std::string>& tokens) {
    std::string statement;
    for (const std::string& token : tokens) {
        statement += (statement.empty() ? "" : ",") + token;
    }
    return statement;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_korrib.Loaded()) << m_korrib.LastError();
    }

    bool Encodes(const std::string& statement) const {
        return m_korrib.Encode(statement).result > 0;
    }

    // The statement of the words that encoding `statement` gave, or a failure text.
    std::string DecodeWords(const std::string& hex, int* result) const {
        std::vector<unsigned char> record;
        for (char digit : hex) {
            record.push_back(static_cast<unsigned char>(std::stoi(std::string(1, digit), nullptr, 16)));
        }
        char statement[100] = {};
        *result = m_korrib.CodeToBoolean(record.data(), static_cast<int>(record.size() / 4),
                                         statement);
        return std::string(statement, strnlen(statement, sizeof statement));
    }

    // Encodes, decodes and encodes again; records a failure for the statement.
    void Check(const std::string& statement) {
        const auto first = m_korrib.Encode(statement);
        if (first.result <= 0) {
            return;
        }
        ++m_cases;
        int result = 0;
        const std::string decoded = DecodeWords(first.words, &result);
        std::string again = decoded;
        if (again.rfind("ASC ", 0) != 0) {
            std::replace(again.begin(), again.end(), ' ', ',');
        }
        const auto second = m_korrib.Encode(again);
        if (result != 0 || Lower(second.words) != Lower(first.words)) {
            std::ostringstream failure;
            failure << statement << " -> " << first.words << " -> [" << result << "] \""
                    << decoded << "\" -> " << second.result << " " << second.words;
            m_failures.push_back(failure.str());
        }
        m_covered.insert(statement.substr(0, statement.find_first_of(", ")));
    }

    // One statement of a mnemonic with the operand rows 1 to arity, each
    // operand in turn taking every candidate while the others keep one that
    // the encoder accepts.
    void CheckInstruction(const InstrSetEntry& entry, int arity) {
        std::vector<std::vector<std::string>> candidates;
        for (int n = 1; n <= arity; ++n) {
            const int32_t row = FindOperandInfo(entry.code, n);
            ASSERT_GE(row, 0) << entry.mnemonic << " operand " << n;
            candidates.push_back(Candidates(OperandTable()[row]));
            ASSERT_FALSE(candidates.back().empty()) << entry.mnemonic << " operand " << n;
        }
        std::vector<std::string> tokens{std::string(entry.mnemonic)};
        for (const auto& list : candidates) {
            tokens.push_back(list.front());
        }
        // A base the encoder accepts, one operand changed at a time.
        for (size_t i = 0; i < candidates.size() && !Encodes(CommaForm(tokens)); ++i) {
            for (const std::string& text : candidates[i]) {
                tokens[i + 1] = text;
                if (Encodes(CommaForm(tokens))) {
                    break;
                }
            }
        }
        Check(CommaForm(tokens));
        for (size_t i = 0; i < candidates.size(); ++i) {
            const std::string kept = tokens[i + 1];
            for (const std::string& text : candidates[i]) {
                tokens[i + 1] = text;
                Check(CommaForm(tokens));
            }
            tokens[i + 1] = kept;
        }
    }

    korribtest::KorribLibrary m_korrib;
    size_t m_cases = 0;
    std::set<std::string> m_covered;
    std::vector<std::string> m_failures;
};

TEST_F(RoundTrip, EveryInstructionReadsBackToItsOwnWords) {
    for (const InstrSetEntry& entry : InstrSetTable()) {
        if (entry.mnemonic == "ASC") {
            // The text stands between blanks, the operand after the last one.
            const int32_t row = FindOperandInfo(entry.code, 2);
            ASSERT_GE(row, 0);
            for (const char* text : {"A", "AB CD", "12345678", "x y"}) {
                for (const std::string& operand : Candidates(OperandTable()[row])) {
                    Check(std::string("ASC ") + text + " " + operand);
                }
            }
            continue;
        }
        CheckInstruction(entry, entry.operandCount);
        // OUT of a timer or counter takes its set value from a second row.
        if (FindOperandInfo(entry.code, entry.operandCount + 1) >= 0) {
            CheckInstruction(entry, entry.operandCount + 1);
        }
    }

    std::vector<std::string> missing;
    for (const InstrSetEntry& entry : InstrSetTable()) {
        if (!m_covered.contains(std::string(entry.mnemonic))) {
            missing.push_back(std::string(entry.mnemonic));
        }
    }
    EXPECT_TRUE(missing.empty()) << "mnemonics without an encoded case: " << ::testing::PrintToString(missing);
    EXPECT_TRUE(m_failures.empty()) << m_failures.size() << " of " << m_cases << " cases:\n"
                                    << ::testing::PrintToString(m_failures);
}

TEST_F(RoundTrip, RealsAndNegativeIndexedConstantsReadBackToTheirOwnWords) {
    for (const char* statement : {"DEMOV,E9763335,D0", "DRAD,E1234567,D0", "MOV,K-1V1,D0", "FOR,K-1V1",
                                  "LD=,K-5V2,D0", "DEMOV,E0.7,D0", "MOV,K-32768Z1,D0", "DTLK,K-1V1"}) {
        const size_t before = m_cases;
        Check(statement);
        EXPECT_GT(m_cases, before) << statement << " is not encoded";
    }
    EXPECT_TRUE(m_failures.empty()) << ::testing::PrintToString(m_failures);
}

TEST_F(RoundTrip, LabelStatementsReadBackToTheirOwnWords) {
    for (int n = 0; n <= 300; ++n) {
        Check("P" + std::to_string(n));
    }
    for (int n = 0; n < 1000; ++n) {
        Check("I" + std::to_string(n));
    }
    EXPECT_TRUE(m_covered.contains("P255"));
    EXPECT_TRUE(m_covered.contains("I899"));
    EXPECT_TRUE(m_failures.empty()) << ::testing::PrintToString(m_failures);
}

} // namespace
