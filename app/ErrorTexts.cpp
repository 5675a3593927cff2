/*
 * Turns lines of a stream into numbered texts and looks a text up by its number. ReadErrorTexts
 * only opens the file and leaves the line rules to ParseErrorTexts, whose file order decides which
 * duplicate FindErrorText returns.
 */
#include "app/ErrorTexts.h"

#include "platform/Numbers.h"

#include <fstream>
#include <string_view>

namespace {

constexpr std::string_view kSeparator = "$$$$";
constexpr std::size_t kMaxLineLength = 65534;

} // namespace

std::vector<ErrorText> ParseErrorTexts(std::istream& in) {
    std::vector<ErrorText> texts;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back(); // a CR LF line end
        }
        if (line.size() > kMaxLineLength) {
            break;
        }
        // The first separator splits the line, so a later "$$$$" stays in the text.
        const std::size_t separator = line.find(kSeparator);
        if (separator == std::string::npos) {
            break;
        }
        texts.push_back({platform::LeadingInt(std::string_view(line).substr(0, separator)),
                         line.substr(separator + kSeparator.size())});
    }
    return texts;
}

std::vector<ErrorText> ReadErrorTexts(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    return ParseErrorTexts(file);
}

std::string FindErrorText(const std::vector<ErrorText>& texts, int32_t number) {
    // An entry with an empty text gives the same result as a missing number.
    for (const ErrorText& entry : texts) {
        if (entry.nNumber == number) {
            return entry.strText;
        }
    }
    return {};
}
