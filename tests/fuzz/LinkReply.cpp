// A reply off the serial line, of any bytes: the ASCII and RTU checks, the
// ASCII decoding and the joining of split replies.

#include "link/ModbusCrc.h"
#include "link/PlcLink.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Decoding never writes past its buffer and gives an RTU reply with a
    // right CRC.
    uint8_t out[64];
    const std::size_t length = CPlcLink::DecodeAsciiFrame(text, out, sizeof out);
    FUZZ_CHECK(length <= sizeof out);
    if (length != 0) {
        FUZZ_CHECK(length >= 3);
        const uint16_t crc = ComputeModbusCrc16(out, length - 2);
        FUZZ_CHECK(out[length - 2] == (crc & 0xFF) && out[length - 1] == (crc >> 8));
    }
    if (CPlcLink::CheckAsciiReply(data, size)) {
        FUZZ_CHECK(size >= 7 && data[0] == ':' && data[size - 1] == '\n');
    }
    if (CPlcLink::CheckRtuReply(data, size)) {
        FUZZ_CHECK(size >= 4 && data[1] <= 0x7F);
    }
    CPlcLink::IsExceptionReply(data, size);
    // Joining the input to itself never passes 255 data bytes.
    std::string gathered;
    if (CPlcLink::AppendAsciiChunk(gathered, text)) {
        for (int i = 0; i < 3 && CPlcLink::AppendAsciiChunk(gathered, text); ++i) {
            FUZZ_CHECK(gathered.size() <= 2 * 255 + 11);
        }
    }
    return 0;
}
