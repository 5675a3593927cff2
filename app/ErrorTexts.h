#pragma once
// The error texts by number of "ERR.DAT": one a line, the decimal number,
// "$$$$", then the text (code-page bytes) to the end of the line.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct ErrorText {
    int32_t nNumber = 0;
    std::string strText;

    bool operator==(const ErrorText&) const = default;
};

inline constexpr const char* kErrorTextsFileName = "ERR.DAT";

// The entries in file order, duplicates included. Reading stops at the
// first line without the separator (an empty line too) and at a line
// longer than 65534 characters.
std::vector<ErrorText> ParseErrorTexts(std::istream& in);
// The entries of the file; none when it cannot be read.
std::vector<ErrorText> ReadErrorTexts(const std::string& path);
// The text of the first entry with the number; empty when there is none.
std::string FindErrorText(const std::vector<ErrorText>& texts, int32_t number);
