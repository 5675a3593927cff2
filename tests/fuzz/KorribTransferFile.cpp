// An instruction-list file of any bytes, written to a PLC through Korrib's
// export over a port that answers every request: each line checked,
// normalised and encoded, the frames built, nothing past a buffer.

#include "codec/Korrib.h"
#include "codec/ModbusCrc.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

int AlwaysOpen(void*) { return 1; }
int NoSetUp(void*, const char*, int, int, int, int, int, int) { return 1; }

// Answers with the request's first bytes and a right CRC.
int Echo(void* context, const unsigned char* request, int requestLength, unsigned char* reply, int replyLength) {
    auto* frames = static_cast<int*>(context);
    FUZZ_CHECK(requestLength >= 4 && requestLength <= 255 + 2);
    FUZZ_CHECK(replyLength >= 5 && replyLength <= 256);
    const uint16_t crc = ComputeModbusCrc16(request, static_cast<std::size_t>(requestLength) - 2);
    FUZZ_CHECK(request[requestLength - 2] == (crc & 0xFF) && request[requestLength - 1] == (crc >> 8));
    for (int i = 0; i < replyLength - 2; ++i) {
        reply[i] = i < requestLength - 2 ? request[i] : 0;
    }
    const uint16_t replyCrc = ComputeModbusCrc16(reply, static_cast<std::size_t>(replyLength) - 2);
    reply[replyLength - 2] = static_cast<unsigned char>(replyCrc);
    reply[replyLength - 1] = static_cast<unsigned char>(replyCrc >> 8);
    ++*frames;
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/korrib-transfer-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return 0;
    }
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        int frames = 0;
        KorribPort port{&frames, AlwaysOpen, NoSetUp, Echo};
        const int result = WriteProToPLC(path, &port);
        FUZZ_CHECK(result == 1 || result == 0 || result == -3);
        // The port answers everything rightly: a file that fails was
        // refused before its first frame.
        FUZZ_CHECK(result == 1 || frames == 0);
    }
    unlink(path);
    return 0;
}
