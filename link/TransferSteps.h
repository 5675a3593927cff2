#pragma once
// The steps every document-level transfer is made of: one exchange whose
// failure leaves its text, the single system words and registers, and the
// frame's progress window.

#include "link/PlcFrames.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPlcLink;
class ITransferProgress;

struct TransferReply {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(256);
    const uint8_t* data() const { return bytes.data(); }
    uint8_t operator[](std::size_t i) const { return bytes[i]; }
    uint16_t Word(std::size_t k) const { return ReplyWord(bytes.data(), k); }
};

// One exchange that must be answered with `function`: true when it was; a
// failed transaction leaves its text (61488, 61459, 61489) in `status`, a
// reply of another function leaves `status` as it is.
bool ExchangeFor(CPlcLink& link, const PlcFrame& request, std::size_t replyLength, uint8_t function,
                 std::string& status, TransferReply* reply = nullptr);

// The outcome of a raw step (CPlcLink::RawExchange): true when it passed;
// a line that failed leaves its text in `status`, a bad reply leaves
// `status` as it is.
bool RawStepDone(int32_t result, std::string& status);

// Function 106 of words at a system address; function 107 of one word.
bool WriteSystemWords(CPlcLink& link, uint8_t station, uint16_t address, const std::vector<uint16_t>& words,
                      std::string& status);
std::optional<uint16_t> ReadSystemWord(CPlcLink& link, uint8_t station, uint16_t address, std::string& status);
// Function 3 of one register.
std::optional<uint16_t> ReadRegisterWord(CPlcLink& link, uint8_t station, uint16_t address, std::string& status);

// Words as the frames carry them, high byte first, and back.
std::vector<uint8_t> WordBytes(const std::vector<uint16_t>& words);

// The frame's progress window, or one that shows nothing.
ITransferProgress& FrameProgress();

// Hides the frame's progress window however a transfer ends.
class ProgressHide {
public:
    ProgressHide() = default;
    ~ProgressHide();
    ProgressHide(const ProgressHide&) = delete;
    ProgressHide& operator=(const ProgressHide&) = delete;
};
