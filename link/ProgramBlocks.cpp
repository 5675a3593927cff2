/*
 * Reads program blocks from the PLC, decodes their code into instruction lines and has the PLC
 * copy its program to flash. BlockCountOfWord normalises the count word and BlockCountRefusal
 * gives the text id for a count that cannot be used. ReadBlockCode removes the session XOR before
 * it returns true, so its bytes are then in the two-bytes-a-word form that DecodeBlockCode walks.
 */
#include "link/ProgramBlocks.h"

#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/TransferSteps.h"
#include "program/BooleanParser.h"

#include <algorithm>

namespace {

enum BlockStringId : int32_t {
    kStrMoreThanEightPrograms = 61496,
    kStrNegativeCount = 61502,
    kStrReadProtected = 63754,
};

constexpr std::size_t kDescriptorWords = 16;
constexpr int32_t kCountPasswordOffset = 16;
constexpr int32_t kCountProtected = 256;
constexpr int32_t kFlashPauses = 5;
constexpr int32_t kFlashPauseMs = 400;

} // namespace

int32_t BlockCountOfWord(uint16_t word) {
    // The word is taken as signed, so 0xFFFF becomes -1, which BlockCountRefusal turns down as
    // negative.
    int32_t count = static_cast<int16_t>(word);
    if (count > static_cast<int32_t>(kPlcMaxBlocks) && count < 24) {
        // With a limit of 8 blocks, a word of 19 becomes 3; 24 and above stay as they are for
        // BlockCountRefusal to judge.
        count -= kCountPasswordOffset;
    }
    return count;
}

int32_t BlockCountRefusal(int32_t count) {
    if (count < 0) {
        return kStrNegativeCount;
    }
    if (count > static_cast<int32_t>(kPlcMaxBlocks)) {
        // The +256 of a project whose option box was ticked: read-protected.
        return count >= kCountProtected ? kStrReadProtected : kStrMoreThanEightPrograms;
    }
    return 0;
}

std::optional<PlcBlockDescriptor> ReadBlockDescriptor(CPlcLink& link, uint8_t station, std::size_t index,
                                                      std::string& status) {
    TransferReply reply;
    const PlcFrame request =
        BuildReadSystemFrame(station, static_cast<uint16_t>(kWordBlockHeaders + kDescriptorWords * index),
                             static_cast<uint16_t>(kDescriptorWords));
    // The expected reply is 37 bytes: station, function and byte count, 32 data bytes, then the
    // CRC. The copy below therefore starts at byte 3.
    if (!ExchangeFor(link, request, 5 + 2 * kDescriptorWords, kFnReadSystem, status, &reply)) {
        return std::nullopt;
    }
    PlcBlockDescriptor descriptor;
    std::copy(reply.bytes.begin() + 3, reply.bytes.begin() + 3 + 2 * kDescriptorWords, descriptor.bytes.begin());
    return descriptor;
}

// Appends to code, keeping what it already holds. When an exchange fails, the pieces read so far
// stay there with the session XOR still on them, so a caller must not use them after false.
bool ReadBlockCode(CPlcLink& link, uint8_t station, std::size_t offset, std::size_t words, std::size_t piece,
                   uint8_t session, std::vector<uint8_t>& code, std::string& status,
                   const std::function<void(std::size_t, std::size_t)>& onPiece) {
    if (piece == 0 || offset + words > kPlcImageWords) {
        return false;
    }
    // Rounds up: 100 words in pieces of 40 make 3 exchanges, of 40, 40 and 20 words.
    const std::size_t pieces = (words + piece - 1) / piece;
    const std::size_t start = code.size();
    code.reserve(start + 2 * words);
    for (std::size_t done = 0, p = 0; done < words; done += piece, ++p) {
        const std::size_t count = std::min(piece, words - done);
        TransferReply reply;
        const PlcFrame frame = BuildReadProgramFrame(station, static_cast<uint16_t>(kWordProgramMemory + offset + done),
                                                     static_cast<uint16_t>(count));
        if (!ExchangeFor(link, frame, 5 + 2 * count, kFnReadProgram, status, &reply)) {
            return false;
        }
        code.insert(code.end(), reply.bytes.begin() + 3, reply.bytes.begin() + 3 + 2 * count);
        if (onPiece) {
            onPiece(p + 1, pieces);
        }
    }
    // Starts at the old end of the vector, because a second XOR over earlier blocks would scramble
    // them again. A session of 0 changes nothing.
    for (std::size_t i = start; i < code.size(); ++i) {
        code[i] ^= session;
    }
    return true;
}

bool DecodeBlockCode(const uint8_t* code, std::size_t words, IlLines& lines) {
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    for (std::size_t at = 0; at < words;) {
        std::string text;
        const int32_t used = parser != nullptr ? parser->DecodeInstruction(code + 2 * at, 2 * (words - at), text) : 0;
        // Stopping here also keeps the loop from standing still on an instruction of no length.
        // Lines decoded before this point remain in the caller's list.
        if (used <= 0) {
            return false;
        }
        lines.push_back(IlLine{used, kIlInstruction, text, 0});
        // The parser's result counts words, whereas the code pointer and the remaining length
        // passed to it are in bytes, hence the factor 2 above.
        at += static_cast<std::size_t>(used);
    }
    return true;
}

int32_t CopyProgramToFlash(CPlcLink& link, uint8_t station, const std::function<void(int32_t)>& onPause) {
    if (!link.LockLink()) {
        return kLinkError;
    }
    uint8_t reply[8] = {};
    // The link stays locked through the whole wait, which begins with 5 pauses of 400 ms, 2
    // seconds in all. Of the reply, just the function byte must echo the request, besides a right
    // CRC.
    const int32_t result =
        link.RawExchange(BuildMemoryCopyFrame(station, 0xFF, 0x00), reply, sizeof reply, 1, {kFlashPauses, kFlashPauseMs, onPause});
    link.UnlockLink();
    return result;
}
