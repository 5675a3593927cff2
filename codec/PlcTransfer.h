#pragma once
// Korrib's own program transfer for hosts other than Vantor: an
// instruction-list text file encoded and written to a PLC, and the first
// program words read back as statements, over the host's KorribPort. The
// transfer session's random bytes come from the caller, so the exports can
// draw them and tests can fix them.

#include "codec/Korrib.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korrib {

using TransferRandom = std::function<uint8_t()>;

inline constexpr int kTransferLineLimit = 100;
inline constexpr std::size_t kTransferFileLimit = 65536;
inline constexpr std::size_t kTransferImageLimit = 32768;
inline constexpr int kTransferEmptyLine = -3;

// The statement a file line stands for in the encoder's form: the part
// before "//", trimmed; nothing for a line that holds no statement. A line
// that is all white space gives an empty text. Other statements get their
// blank runs as single commas, upper case; ASC keeps its blanks and its
// text as written.
std::optional<std::string> NormalizeTransferLine(std::string_view line);

int WriteProgramFile(const char* path, const KorribPort* port, const TransferRandom& random);
int ReadProgramFile(const char* path, const KorribPort* port, const TransferRandom& random);

} // namespace korrib
