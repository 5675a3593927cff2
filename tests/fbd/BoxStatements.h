#pragma once
// One statement for every standard box, and its forms: what the box tests
// and the conversion round trip run every row and form through.

#include "fbd/blocks/OperationBox.h"

#include <string>
#include <vector>

// One statement per row: each operand a letter its operand row takes, with
// small numbers the statement services accept in every form of the row.
inline const char* const kRowStatements[] = {
    "ABSD D0 C0 M0 K4",
    "ADD D0 K1 D2",
    "ALT M0",
    "ANR",
    "ANS T0 K10 S900",
    "ARWS X0 D0 Y0 K0",
    "ASCI D0 D10 K4",
    "BCD D0 D2",
    "BIN D0 D2",
    "BMOV D0 D10 K5",
    "BON D0 M0 K3",
    "CCD D0 D10 K10",
    "CML D0 D2",
    "CMP D0 K5 M10",
    "CRC D0 D10 K8",
    "DACOS D0 D2",
    "DASIN D0 D2",
    "DATAN D0 D2",
    "DCOS D0 D2",
    "DDEG D0 D2",
    "DEADD D0 D10 D20",
    "DEBCD D0 D10",
    "DEBIN D0 D10",
    "DEC D0",
    "DECMP D0 D10 Y0",
    "DECO D0 M0 K3",
    "DEDIV D0 D10 D20",
    "DEMOV D0 D10",
    "DEMUL D0 D10 D20",
    "DENEG D0",
    "DESQR D0 D10",
    "DESUB D0 D10 D20",
    "DEXP D0 D10",
    "DEZCP D0 D10 D20 Y0",
    "DHSCR D0 C235 Y0",
    "DHSCS D0 C235 Y0",
    "DHSZ D0 D10 C235 Y0",
    "DIV D0 K2 D4",
    "DLOG10 D0 D10",
    "DLOGE D0 D10",
    "DRAD D0 D10",
    "DRVA K100 K200 Y0 Y4",
    "DRVI K100 K200 Y0 Y4",
    "DSIN D0 D10",
    "DSW X10 Y10 D100 K1",
    "DTAN D0 D10",
    "DTLK K1",
    "DTLK2 D0 K1 K0",
    "ENCO D0 D10 K1",
    "EPSC K1 D0 D10 D20",
    "FLT D0 D10",
    "FMOV D0 D10 K1",
    "GBIN D0 D10",
    "GRY D0 D10",
    "HEX D0 D10 K1",
    "HKY X0 Y0 D0 Y10",
    "INC D0",
    "INCD D0 C0 Y0 K1",
    "INT D0 D10",
    "IST X0 S0 S10",
    "MBUS D0 K1 D10 K1 K1",
    "MEAN D0 D10 K1",
    "MOV D0 D10",
    "MTR X0 Y0 Y10 K1",
    "MUL D0 D10 D20",
    "NEG D0",
    "PG D0",
    "PID D0 D10 D20 D30",
    "PLSR D0 D10 D20 Y0",
    "PLSV D0 Y0 Y10",
    "PLSY D0 D10 Y0",
    "PR D0 Y0",
    "PRUN K1X0 K1Y0",
    "PWM D0 D10 Y0",
    "RAMP D0 D10 D20 K1",
    "RCL D0 K1",
    "RCR D0 K1",
    "REF X0 K1",
    "RMIO K1",
    "ROL D0 K1",
    "ROR D0 K1",
    "ROTC D0 K2 K1 Y0",
    "RS D0 K1 D10 K1 K1",
    "SEGD D0 D10",
    "SEGL D0 Y0 K1",
    "SER D0 D10 D20 K1",
    "SFRD D0 D10 K2",
    "SFTL X0 Y0 K1 K1",
    "SFTR X0 Y0 K1 K1",
    "SFWR D0 D10 K2",
    "SMOV D0 K1 K1 D10 K1",
    "SORT D0 K1 K1 D10 K1",
    "SPD X0 D0 D10",
    "SQR D0 D10",
    "STMR T0 K1 Y0",
    "SUB D0 D10 D20",
    "SUM D0 D10",
    "SWAP D0",
    "TADD D0 D10 D20",
    "TCMP D0 D10 D20 D30 Y0",
    "TEXTP D0 D10 K1",
    "TKY X0 D0 Y0",
    "TRD D0",
    "TSUB D0 D10 D20",
    "TTMR D0 K1",
    "TWR D0",
    "TZCP D0 D10 D20 Y0",
    "VRRD K1 D0",
    "VRSC K1 D0",
    "WAND D0 D10 D20",
    "WOR D0 D10 D20",
    "WSFL D0 D10 K1 K1",
    "WSFR D0 D10 K1 K1",
    "WXOR D0 D10 D20",
    "XCH D0 D10",
    "ZCP D0 D10 D20 Y0",
    "ZRN D0 D10 X0 Y0",
    "ZRST D0 D10",
};

// The statement of a form: the row's statement under the form's name where
// the first word picks the form, else the statement as it stands.
inline std::string FormStatement(const OperationBoxRow& row, const OperationVariant& variant, const std::string& statement)
{
    if (row.rule != VariantRule::kFirstWord) {
        return statement;
    }
    const std::size_t blank = statement.find(' ');
    return std::string(variant.name) + (blank == std::string::npos ? "" : statement.substr(blank));
}

inline std::vector<std::string> Words(const std::string& statement)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t blank; (blank = statement.find(' ', start)) != std::string::npos; start = blank + 1) {
        words.push_back(statement.substr(start, blank - start));
    }
    words.push_back(statement.substr(start));
    return words;
}
