/*
 * Turns device-memory blocks into text and back. Export builds the whole text in memory and hands
 * it to platform::ReplaceFile. Import reads the same file twice: ReadDeviceMemoryLayout looks at
 * no more than two lines to settle header, format, width and pairing, and ReadDeviceMemoryText
 * then needs a stream at the beginning of the file together with that layout. ParseDataLine checks
 * a line's name, value and kind, while the reader checks that the element numbers run on without a
 * gap. Reading stops at the first refused line, and the elements before it are kept.
 */
#include "document/DeviceMemoryFile.h"

#include "document/DeviceMemory.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "program/TextHelpers.h"

#include <charconv>

namespace {

// A longer line ends the file.
constexpr std::size_t kLongestLine = 65534;

// The position is the stored nFormat number, so the order must match DeviceValueFormat.
constexpr std::string_view kFormatNames[] = {"HEX", "DEC", "FLOAT"};

// Reads one line into buffer, without its LF and a CR before it; false at
// the end of the file and for a line longer than the longest, which is
// never held whole.
bool ReadLine(std::istream& in, std::string& buffer, std::string_view& line) {
    // This leaves room for the longest line, its CR and the terminating null, with one byte to
    // spare. A line just over the limit therefore arrives whole and is refused by the length test
    // at the end.
    buffer.resize(kLongestLine + 3);
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    // A failure without end of file means the line did not fit the buffer. An empty line is not
    // the end: its LF makes the count 1.
    if ((in.fail() && !in.eof()) || (count == 0 && in.eof())) {
        return false;
    }
    // The count includes the LF, which getline removes but does not store; a last line without LF
    // has none to subtract. For "D1", TAB, "5", CR, LF the count is 6, the length 5, and 4 once
    // the CR is dropped.
    std::size_t length = in.eof() ? count : count - 1;
    if (length > 0 && buffer[length - 1] == '\r') {
        --length;
    }
    // The view points into the buffer, so it is valid only until the next call with the same
    // buffer.
    line = std::string_view(buffer.data(), length);
    return length <= kLongestLine;
}

// The separator of a line: its first TAB, else its first comma, else its
// first space.
std::size_t FindSeparator(std::string_view line) {
    // The order ranks the separators, not their positions: "D100, 5" splits at the comma, and the
    // space left before the 5 is trimmed by the callers.
    for (const char separator : {'\t', ',', ' '}) {
        const std::size_t at = line.find(separator);
        if (at != std::string_view::npos) {
            return at;
        }
    }
    return std::string_view::npos;
}

std::string UpperTrimmed(std::string_view text) { return platform::ToUpperAscii(TrimWhiteSpace(text)); }

bool ParseDigits(std::string_view text, int base, uint32_t& value) {
    if (text.empty()) {
        return false;
    }
    // from_chars takes neither blanks nor a plus sign, and no minus for an unsigned value.
    // Comparing the end pointer refuses trailing text such as "12x"; a number past 32 bits comes
    // back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

struct ImportLine {
    int32_t nKind = 0;
    int32_t nNumber = 0;
    uint32_t value = 0;
};

// The kind and number of an element name, within its kind's range on the
// model line. Timers and counters stand only in files with a header, which
// the export writes; C counters of the 32-bit run are kind 3.
std::optional<ImportLine> ParseImportName(std::string_view name, bool header, bool jqxModel) {
    uint32_t number = 0;
    // A name needs its letter and at least one digit. The INT32_MAX test keeps the cast below from
    // turning negative.
    if (name.size() < 2 || !ParseDecimal(name.substr(1), number) || number > INT32_MAX) {
        return std::nullopt;
    }
    ImportLine line;
    line.nNumber = static_cast<int32_t>(number);
    switch (name.front()) {
    case 'D': line.nKind = kDeviceData; break;
    case 'T':
        if (!header) {
            return std::nullopt;
        }
        line.nKind = kDeviceTimer;
        break;
    case 'C':
        if (!header) {
            return std::nullopt;
        }
        // The split between 16-bit and 32-bit counters depends on the model: C210 is a 16-bit
        // counter on the JQX model and a 32-bit one otherwise.
        line.nKind = number < (jqxModel ? 220u : 200u) ? kDeviceCounter16 : kDeviceCounter32;
        break;
    case 'M': line.nKind = kDeviceRelay; break;
    case 'S': line.nKind = kDeviceStep; break;
    default: return std::nullopt;
    }
    if (!IsDeviceRangeAllowed(line.nKind, line.nNumber, line.nNumber, jqxModel)) {
        return std::nullopt;
    }
    return line;
}

// With pairs a data register line fills two registers, so its value may use all 32 bits. Without
// them 70000 is refused for D.
bool FitsKind(int32_t kind, uint32_t value, bool pairs) {
    switch (kind) {
    case kDeviceCounter32: return true;
    case kDeviceRelay:
    case kDeviceStep: return value <= 1;
    case kDeviceData: return pairs || value <= 0xFFFF;
    default: return value <= 0xFFFF;
    }
}

std::optional<ImportLine> ParseDataLine(std::string_view name, std::string_view value, bool pairs, bool header,
                                        bool jqxModel) {
    std::optional<ImportLine> line = ParseImportName(name, header, jqxModel);
    // The order matters: the name must have parsed before line is dereferenced, and
    // ParseImportValue must have filled the value before FitsKind tests it.
    if (!line || (pairs && line->nKind != kDeviceData) || !ParseImportValue(value, line->value) ||
        !FitsKind(line->nKind, line->value, pairs)) {
        return std::nullopt;
    }
    return line;
}

// The number of a data line naming a data register, for the pair decision.
std::optional<int64_t> DataRegisterNumber(std::string_view line) {
    // Without a separator this takes the whole line as the name, which the test below then
    // refuses.
    const std::string name = UpperTrimmed(line.substr(0, FindSeparator(line)));
    uint32_t number = 0;
    if (FindSeparator(line) == std::string_view::npos || name.size() < 2 || name.front() != 'D' ||
        !ParseDecimal(std::string_view(name).substr(1), number)) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::string DeviceMemoryText(const DeviceMemoryBlock& block) {
    std::string text;
    if (block.nFormat >= 0 && block.nFormat < static_cast<int32_t>(std::size(kFormatNames))) {
        text += kFormatNames[block.nFormat];
    }
    text += '\t';
    // A bit block gets an empty width field; on import every width but 32 becomes 0.
    text += block.nWidth == kDevice16 ? "16" : block.nWidth == kDevice32 ? "32" : "";
    text += "\r\n";
    for (std::size_t i = 0; i < block.values.size(); ++i) {
        text += DeviceElementName(block.nKind, block.nFirst + static_cast<int64_t>(i));
        text += '\t';
        // Values are stored signed but written unsigned, so a stored -1 becomes 4294967295, which
        // ParseImportValue accepts.
        text += std::to_string(static_cast<uint32_t>(block.values[i]));
        text += "\r\n";
    }
    return text;
}

bool ExportDeviceMemory(const DeviceMemoryBlock& block, const std::string& path) {
    return platform::ReplaceFile(path, DeviceMemoryText(block));
}

// Reports no errors: a file it cannot make out yields the defaults, no header, HEX, 16 bits and no
// pairs, and the second reading finds the bad line.
DeviceMemoryLayout ReadDeviceMemoryLayout(std::istream& in) {
    DeviceMemoryLayout layout;
    std::string buffer;
    std::string_view line;
    if (!ReadLine(in, buffer, line)) {
        return layout;
    }
    const std::size_t separator = FindSeparator(line);
    if (separator != std::string_view::npos) {
        const std::string format = UpperTrimmed(line.substr(0, separator));
        for (std::size_t n = 0; n < std::size(kFormatNames); ++n) {
            if (format == kFormatNames[n]) {
                layout.bHeader = true;
                layout.nFormat = static_cast<int32_t>(n);
                layout.nWidth = platform::ParseInteger(TrimWhiteSpace(line.substr(separator + 1))) == 32 ? 1 : 0;
                return layout;
            }
        }
    }
    const std::optional<int64_t> first = DataRegisterNumber(line);
    if (!first || !ReadLine(in, buffer, line)) {
        return layout;
    }
    // D100 followed by D102 means pairs, D100 followed by D101 single registers. A second line
    // that names no data register gives an empty optional, which compares unequal.
    layout.bPairs = DataRegisterNumber(line) == *first + 2;
    return layout;
}

DeviceMemoryImport ReadDeviceMemoryText(std::istream& in, const DeviceMemoryLayout& layout, bool jqxModel) {
    DeviceMemoryImport result;
    std::string buffer;
    std::string_view line;
    if (layout.bHeader && !ReadLine(in, buffer, line)) {
        result.nBadLine = 1;
        return result;
    }
    const int32_t elementsPerLine = layout.bPairs ? 2 : 1;
    DeviceMemoryBlock block;
    int32_t number = 0;
    while (ReadLine(in, buffer, line)) {
        ++number;
        const std::size_t separator = FindSeparator(line);
        // A line without a separator, such as a blank one at the end, closes the block quietly
        // once there are values. Before the first value it counts as an error.
        if (separator == std::string_view::npos) {
            if (block.values.empty()) {
                result.nBadLine = number;
            }
            break;
        }
        const std::optional<ImportLine> data = ParseDataLine(
            UpperTrimmed(line.substr(0, separator)), UpperTrimmed(line.substr(separator + 1)), layout.bPairs,
            layout.bHeader, jqxModel);
        const bool first = block.values.empty();
        // The expected number follows from the values held so far. With pairs, a line for D100
        // adds two values, so the next must be D102.
        const bool follows =
            data && (first || (data->nKind == block.nKind &&
                               int64_t{data->nNumber} == int64_t{block.nFirst} + static_cast<int64_t>(block.values.size())));
        const int64_t lastElement = data ? int64_t{data->nNumber} + elementsPerLine - 1 : 0;
        // A line that failed to parse makes follows false, so data is not dereferenced below. The
        // range tested is the whole block up to this line, including the second register of a
        // pair.
        if (!follows || lastElement > INT32_MAX ||
            !IsDeviceRangeAllowed(data->nKind, first ? data->nNumber : block.nFirst, static_cast<int32_t>(lastElement),
                                  jqxModel)) {
            result.nBadLine = number;
            break;
        }
        if (first) {
            block.nKind = data->nKind;
            block.nFirst = data->nNumber;
        }
        if (layout.bPairs) {
            // The low word goes to the lower register: 100000 becomes 34464 in D100 and 1 in D101.
            block.values.push_back(static_cast<int32_t>(data->value & 0xFFFF));
            block.values.push_back(static_cast<int32_t>(data->value >> 16));
        } else {
            block.values.push_back(static_cast<int32_t>(data->value));
        }
    }
    if (block.values.empty()) {
        result.nBadLine = 1;
        return result;
    }
    block.nLast = block.nFirst + static_cast<int32_t>(block.values.size()) - 1;
    // Width and format are taken from the layout without regard to the kind;
    // CDeviceMemoryDlgModel::OnInitDialog adjusts them when the block is opened.
    block.nWidth = layout.nWidth;
    block.nFormat = layout.nFormat;
    result.block = std::move(block);
    return result;
}

std::string DeviceMemoryNameOfFile(const std::string& path) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    // "a/b.c.txt" gives "b.c" and ".txt" an empty name, for which the import command asks the
    // user.
    std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return platform::CutToByteLimit(platform::Utf8ToGbk(name), kDeviceNameLimit);
}

bool CheckImportLine(std::string_view name, std::string_view value, bool pairs, bool header, bool jqxModel) {
    return ParseDataLine(name, value, pairs, header, jqxModel).has_value();
}

bool ParseImportValue(std::string_view text, uint32_t& value) {
    const std::string upper = UpperTrimmed(text);
    std::string_view number = upper;
    // The suffix is tested before the prefix, so "FFH" is 255, while "0X10H" fails on its X.
    if (number.size() >= 2 && number.back() == 'H') {
        number.remove_suffix(1);
        return number.size() <= 8 && ParseHex(number, value);
    }
    if (number.size() > 2 && number.starts_with("0X")) {
        number.remove_prefix(2);
        return number.size() <= 8 && ParseHex(number, value);
    }
    const bool negative = !number.empty() && number.front() == '-';
    const std::size_t length = number.size();
    // Eleven characters are allowed only with a minus: "-2147483648" passes here and "+4294967295"
    // does not.
    if (length > 11 || (length == 11 && !negative)) {
        return false;
    }
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) {
        number.remove_prefix(1);
    }
    uint32_t magnitude = 0;
    // The lower limit needs testing only at full length, since a shorter negative text has at most
    // nine digits.
    if (!ParseDecimal(number, magnitude) || (length == 11 && magnitude > 0x80000000u)) {
        return false;
    }
    // Unsigned subtraction wraps, so "-1" gives 4294967295. FitsKind then refuses it wherever the
    // limit is 65535.
    value = negative ? 0u - magnitude : magnitude;
    return true;
}

bool ParseDecimal(std::string_view text, uint32_t& value) { return ParseDigits(text, 10, value); }

bool ParseHex(std::string_view text, uint32_t& value) { return ParseDigits(text, 16, value); }
