/*
 * Wraps single exchanges with the PLC so that callers get a plain success or a value, with the
 * text of a failed transaction left in a string. ExchangeFor carries the word write and the two
 * word reads: it sends a built frame, turns a bad result code into a text and compares the
 * function in the reply. FrameProgress looks the window up on each call, so ProgressHide reaches
 * whichever one the frame has when its scope ends.
 */
#include "link/TransferSteps.h"

#include "app/MainFrameState.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/TransferProgress.h"

namespace {

class NoProgress final : public ITransferProgress {
public:
    void Begin(int32_t, int32_t) override {}
    void SetRange(int32_t) override {}
    void SetText(int32_t) override {}
    void SetPosition(int32_t) override {}
    void End() override {}
};

} // namespace

bool ExchangeFor(CPlcLink& link, const PlcFrame& request, std::size_t replyLength, uint8_t function,
                 std::string& status, TransferReply* reply) {
    TransferReply own;
    TransferReply& answer = reply != nullptr ? *reply : own;
    // A reply buffer starts with 256 bytes, so a length of 257 is refused here, as is an empty
    // request, before anything is sent.
    if (request.empty() || replyLength > answer.bytes.size()) {
        status = LoadLinkString(kStrLinkError);
        return false;
    }
    const int32_t result = link.CommandSend(request, answer.bytes.data(), replyLength);
    if (result != kLinkOk) {
        status = LoadLinkString(TransferResultTextId(result));
        return false;
    }
    return ReplyFunction(answer.data(), replyLength) == function;
}

bool RawStepDone(int32_t result, std::string& status) {
    if (result != kLinkOk && result != kLinkCrcError) {
        status = LoadLinkString(TransferResultTextId(result));
    }
    return result == kLinkOk;
}

bool WriteSystemWords(CPlcLink& link, uint8_t station, uint16_t address, const std::vector<uint16_t>& words,
                      std::string& status) {
    const std::vector<uint8_t> bytes = WordBytes(words);
    // The count is in words, not bytes: three words give six bytes and a count of 3.
    return ExchangeFor(link, BuildWriteBlockFrame(station, address, bytes.data(), words.size()), 8, kFnWriteSystem,
                       status);
}

std::optional<uint16_t> ReadSystemWord(CPlcLink& link, uint8_t station, uint16_t address, std::string& status) {
    TransferReply reply;
    if (!ExchangeFor(link, BuildReadSystemFrame(station, address, 1), 7, kFnReadSystem, status, &reply)) {
        return std::nullopt;
    }
    return reply.Word(0);
}

std::optional<uint16_t> ReadRegisterWord(CPlcLink& link, uint8_t station, uint16_t address, std::string& status) {
    TransferReply reply;
    if (!ExchangeFor(link, BuildReadRegistersFrame(station, address, 1), 7, kFnReadRegisters, status, &reply)) {
        return std::nullopt;
    }
    return reply.Word(0);
}

std::vector<uint8_t> WordBytes(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * words.size());
    for (const uint16_t word : words) {
        // 0x1234 goes out as 0x12, 0x34.
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        bytes.push_back(static_cast<uint8_t>(word));
    }
    return bytes;
}

ITransferProgress& FrameProgress() {
    // One shared object whose methods do nothing, so callers need no null test.
    static NoProgress none;
    const CMainFrameState* frame = GetMainFrameState();
    return frame != nullptr && frame->m_pProgress != nullptr ? *frame->m_pProgress : none;
}

ProgressHide::~ProgressHide() { FrameProgress().End(); }
