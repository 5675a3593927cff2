// Korrib's program write and read against a PLC whose every reply, and the
// random bytes of the session, come from the input: the transfer ends with
// 1 or 0 after a bounded number of exchanges, reads nothing past a reply,
// and the read's file holds only whole lines, one for each instruction (a
// word that decodes to no statement gives an empty one).

#include "codec/ModbusCrc.h"
#include "codec/PlcTransfer.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

int AlwaysOpen(void*) { return 1; }
int NoSetUp(void*, const char*, int, int, int, int, int, int) { return 1; }

struct Device {
    fuzz::Input* input;
    int exchanges = 0;
};

// A reply of the input's bytes; the first input byte of each reply says
// whether it fails, comes as it is, or gets the request's function and a
// right CRC (which a transfer needs to go on).
int Hostile(void* context, const unsigned char* request, int requestLength, unsigned char* reply, int replyLength) {
    auto& device = *static_cast<Device*>(context);
    ++device.exchanges;
    FUZZ_CHECK(requestLength >= 4 && replyLength >= 5 && replyLength <= 256);
    const uint32_t shape = device.input->Take(4);
    if (shape == 0) {
        return 1;
    }
    for (int i = 0; i < replyLength; ++i) {
        reply[i] = static_cast<unsigned char>(device.input->Take(256));
    }
    if (shape >= 2) {
        reply[1] = request[1];
        const uint16_t crc = ComputeModbusCrc16(reply, static_cast<std::size_t>(replyLength) - 2);
        reply[replyLength - 2] = static_cast<unsigned char>(crc);
        reply[replyLength - 1] = static_cast<unsigned char>(crc >> 8);
    }
    return 0;
}

// Two programs to write: one block, and more blocks than one frame takes.
std::string Program(bool large) {
    std::string text;
    for (int i = 0; i < (large ? 70 : 1); ++i) {
        text += "LD X000\r\nOUT Y000\r\n";
    }
    return text + "END\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    const uint32_t what = input.Take(3);
    char path[] = "/tmp/korrib-replies-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return 0;
    }
    const std::string program = Program(what == 1);
    const bool written = what == 2 || write(fd, program.data(), program.size()) == static_cast<ssize_t>(program.size());
    close(fd);
    if (written) {
        Device device{&input};
        KorribPort port{&device, AlwaysOpen, NoSetUp, Hostile};
        const korrib::TransferRandom random = [&input] { return static_cast<uint8_t>(input.Take(256)); };
        if (what == 2) {
            const int result = korrib::ReadProgramFile(path, &port, random);
            FUZZ_CHECK(result == 0 || result == 1);
            // The start, the read and the end.
            FUZZ_CHECK(device.exchanges <= 3);
            std::ifstream file(path, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            std::size_t lines = 0;
            for (std::size_t at = 0; at < text.size(); ++lines) {
                const std::size_t end = text.find("\r\n", at);
                FUZZ_CHECK(end != std::string::npos);
                FUZZ_CHECK(text.find('\0', at) == std::string::npos || text.find('\0', at) > end);
                FUZZ_CHECK(end == at || korrib::NormalizeTransferLine(text.substr(at, end - at)).has_value());
                at = end + 2;
            }
            // Four words hold four statements at most.
            FUZZ_CHECK(lines <= 4);
        } else {
            const int result = korrib::WriteProgramFile(path, &port, random);
            FUZZ_CHECK(result == 0 || result == 1);
            // The count, the header, the start, the blocks and the end.
            FUZZ_CHECK(device.exchanges <= (what == 1 ? 6 : 5));
        }
    }
    unlink(path);
    return 0;
}
