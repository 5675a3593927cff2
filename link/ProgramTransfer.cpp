// The program transfer: the chosen programs compiled, encoded and written
// with one header each into the PLC's program memory, scrambled with the
// session byte and saved to flash; and read back, decoded and rebuilt in the
// editor form their headers name.

#include "app/MainFrameState.h"
#include "document/ProjectWindow.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRedraw.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/ProgramBlocks.h"
#include "link/TransferProgress.h"
#include "link/TransferSteps.h"
#include "platform/Numbers.h"
#include "program/BooleanChecker.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"
#include "sfc/SfcProgram.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <random>

namespace {

// Carries a project's programs to the PLC and back over one connected link. A write compiles each
// chosen program, appends its words to one shared buffer and sends its header at once; the buffer
// is then closed with END, scrambled except on the JQX line and sent in pieces. A read takes the
// count word, opens a session, and for each block reads the header, then the code lying right
// behind the previous block's, and builds a unit from it. Writer and reader must agree on the
// header's byte places and check byte. The text for a failure travels in m_strLinkStatus.
enum ProgramStringId : int32_t {
    kStrNoProgramsChosen = 61515,
    kStrMoreThanEightPrograms = 61496,
    kStrDecodeFailed = 61493,
    kStrWriteProgramFailed = 61536,
    kStrReadProgramFailed = 61538,
    kStrWritingProgram = 61547,
    kStrWritingProgramNames = 61550,
    kStrReadingProgram = 61551,
    kStrOverCapacity = 61590,
    kStrFilePrefix = 61598,
    kStrFileSuffix = 61599,
    kStrBadFileSize = 62715,
    kStrInstructionUnavailable = 62772,
    kStrTooLargeWithoutEnd = 62773,
    kStrNoFloatOnOldPlc = 62859,
    kStrVersionPrefix = 62770,
};

constexpr uint16_t kEndWord = 0x9FFF;
// The code image of a read: 32768 bytes, more than any capacity.
constexpr std::size_t kHeaderWords = 16;
constexpr std::size_t kMaxBlocks = 8;
constexpr std::size_t kWriteBlock = 120;
constexpr std::size_t kWriteBlockJqx = 50;
constexpr uint16_t kCountProtected = 256;
constexpr uint16_t kCountPassword = 16;
constexpr int32_t kSessionEndPauseMs = 3000;
constexpr uint16_t kFlashVersion = 12;
// The session start's mask and second byte where the PLC's password level
// gives none.
constexpr uint8_t kDefaultMask = 0x3C;
constexpr uint8_t kDefaultSecond = 0xC3;

// Header bytes: flags, size, name, the password's place.
constexpr std::size_t kNameAt = 3;
// Without a password the name may fill bytes 3 to 28. With one it stops at byte 25, because bytes
// 27 to 31 then hold the mark and the four password bytes.
constexpr std::size_t kNameLength = 26;
constexpr std::size_t kNameLengthWithPassword = 23;
constexpr std::size_t kPasswordMarkAt = 27;
constexpr std::size_t kPasswordAt = 28;
// The FBD mark has two places: byte 30 belongs to the password when there is one, and byte 27
// belongs to the name when there is none.
constexpr std::size_t kFbdMarkAt = 30;

CMainFrameState& Frame() { return *GetMainFrameState(); }
bool Jqx() { return Frame().m_bJQXModel.load() != 0; }
uint8_t Station() { return Frame().StationByte(); }

// A generator set in the frame state takes precedence, which makes the drawn bytes repeatable.
// Otherwise one engine, seeded at the first call, serves all later ones.
uint8_t RandomByte() {
    if (Frame().m_randomByte) {
        return Frame().m_randomByte();
    }
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<uint8_t>(engine() & 0xFF);
}

// The session start's random byte: it shares a bit with the mask, and on
// the JQX line its top bit tells the direction (clear for a read). Nothing
// when no byte can be both, as for a read under the mask 0x80.
std::optional<uint8_t> DrawSessionByte(uint8_t mask, bool jqx, bool read) {
    const uint8_t free = jqx ? 0x7F : 0xFF;
    const uint8_t direction = jqx && !read ? 0x80 : 0;
    const uint8_t choosable = mask & free;
    // With neither a choosable bit nor a direction bit inside the mask, no byte could meet it.
    // Past this test, a byte that misses the mask implies at least one choosable bit, so the
    // remainder taken below never divides by zero.
    if (choosable == 0 && (direction & mask) == 0) {
        return std::nullopt;
    }
    uint8_t random = static_cast<uint8_t>((RandomByte() & free) | direction);
    if ((random & mask) == 0) {
        // One of the mask's bits, drawn too.
        const int bits = std::popcount(choosable);
        // Picks one of the mask's bits by its rank. With mask 0x3C and a random byte of 0x41
        // nothing is shared; a second draw of 6 gives rank 2 of four bits, the loop passes 0x04
        // and 0x08 and sets 0x10, and the result is 0x51. The rank counts down only at bits that
        // are in the mask.
        int pick = RandomByte() % bits;
        for (uint8_t bit = 1; bit != 0; bit = static_cast<uint8_t>(bit << 1)) {
            if ((choosable & bit) != 0 && pick-- == 0) {
                random |= bit;
                break;
            }
        }
    }
    return random;
}

// The check byte the header's password is scrambled with.
uint8_t HeaderCheckByte(const std::array<uint8_t, 32>& header) {
    // Sums the flags and bytes 3 to 26, modulo 256. The size, the mark and the password bytes stay
    // out, so the reader gets the same value from a finished header. Flags 0x5F and the name "AB"
    // give 0x5F + 0x41 + 0x42 = 0xE2.
    uint32_t sum = header[0];
    for (std::size_t i = kNameAt; i <= 26; ++i) {
        sum += header[i];
    }
    return static_cast<uint8_t>(sum);
}

bool HasProgramPassword(const CPlcProgram& unit) { return unit.m_nPasswordState != 0; }

// Fills the 32 header bytes that ReadProgramFromPlc takes apart again. The flags and the name must
// be in place before the check byte is computed, since it covers both.
std::array<uint8_t, 32> BuildHeader(const ProgramEntry& entry, bool current, std::size_t words) {
    std::array<uint8_t, 32> header {};
    const bool fbd = entry.nType == kProgramFbd;
    const int32_t type = fbd ? 0 : entry.nType;
    const bool password = HasProgramPassword(*entry.pUnit);
    // A password moves the type to bits 4 and 5 and sets bit 6: type 1 becomes 0x5F, or 0xDF for
    // the current program. Without a password the type lies in the low bits. FBD is stored as type
    // 0 plus its mark.
    header[0] = static_cast<uint8_t>(password ? 0x4F | (type << 4) : type);
    if (current) {
        header[0] |= 0x80;
    }
    // The size goes high byte first: 300 words are stored as 0x01, 0x2C.
    header[1] = static_cast<uint8_t>(words >> 8);
    header[2] = static_cast<uint8_t>(words);
    const std::size_t limit = password ? kNameLengthWithPassword : kNameLength;
    const std::string name = entry.strName.substr(0, limit);
    std::copy(name.begin(), name.end(), header.begin() + kNameAt);
    if (password) {
        header[kPasswordMarkAt] = fbd ? 1 : 0;
        uint32_t value = 0;
        const std::string& text = entry.pUnit->m_strPassword;
        // The password text is read as a hexadecimal number. The value starts at 0 because
        // from_chars leaves it untouched when the text holds no number or one beyond 32 bits.
        std::from_chars(text.data(), text.data() + text.size(), value, 16);
        const uint8_t check = HeaderCheckByte(header);
        for (std::size_t i = 0; i < 4; ++i) {
            // Stores the number high byte first, each byte XORed with the check byte: a first byte
            // of 0x12 under check 0xE2 is stored as 0xF0.
            header[kPasswordAt + i] = static_cast<uint8_t>((value >> (24 - 8 * i)) ^ check);
        }
    } else if (fbd) {
        header[kFbdMarkAt] = 1;
    }
    return header;
}

std::string VersionText(uint16_t version) {
    // The register holds tenths, so 23 shows as 2.3.
    return LoadLinkString(kStrVersionPrefix) + std::to_string(version / 10) + "." + std::to_string(version % 10);
}

// Writes the count word and reads it back.
bool WriteCountWord(CPlcLink& link, uint16_t count, std::string& status) {
    if (!WriteSystemWords(link, Station(), kWordBlockCount, {count}, status)) {
        return false;
    }
    const std::optional<uint16_t> back = ReadSystemWord(link, Station(), kWordBlockCount, status);
    return back && *back == count;
}

bool CheckerBlocksConversion(const IlLines& lines) {
    // Runs the checker on a scratch copy, so the unit being converted keeps its lines as they are.
    // True means the block must stay an instruction list.
    CBooleanProgram unit;
    unit.m_lines = lines;
    CBooleanChecker checker;
    checker.m_pUnit = &unit;
    checker.m_pLines = &unit.m_lines;
    checker.CheckAll();
    return HoldsConversionBlocker(checker.m_errors);
}

} // namespace

// Appends the code of one program's instruction lines, two bytes a word. The position runs on
// through all programs of a transfer, so the capacity holds for their sum; filling it exactly is
// allowed. Returns 1 when done and -1 when over capacity. On 0 the position no longer counts words
// but is the index of the line that would not encode.
int32_t CQY700Doc::EncodeProgramToCode(const IlLines& lines, std::vector<uint8_t>& code, int32_t& position) {
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != kIlInstruction) {
            continue;
        }
        uint8_t words[256];
        const int32_t count = parser != nullptr ? parser->StatementToCode(lines[i].text, words, sizeof words) : 0;
        if (count < 1) {
            position = static_cast<int32_t>(i);
            return 0;
        }
        code.insert(code.end(), words, words + 2 * count);
        position += count;
        if (position > m_nProgramCapacity) {
            return -1;
        }
    }
    return 1;
}

// Builds the frame that opens a session and returns the byte the code is XORed with, or -1 with
// the text set. That byte is the part the random byte and the mask share, and it is never 0
// because DrawSessionByte gives at least one common bit. The caller still has to send the frame.
int32_t CQY700Doc::BuildSessionStart(PlcFrame& frame, bool read) {
    const int32_t level = ReadPasswordLevel();
    std::string status;
    const std::optional<uint16_t> model = ReadRegisterWord(*m_pLink, Station(), kRegModel, status);
    if (!model) {
        // No frame goes out that the PLC would have to refuse.
        m_strLinkStatus = status.empty() ? LoadLinkString(kStrLinkError) : status;
        return -1;
    }
    // The password level carries the mask in its high byte and the second byte in its low one, and
    // each falls back on its own: 0x5A00 gives mask 0x5A with the default second byte.
    const uint8_t mask = (level >> 8) != 0 ? static_cast<uint8_t>(level >> 8) : kDefaultMask;
    const uint8_t second = (level & 0xFF) != 0 ? static_cast<uint8_t>(level) : kDefaultSecond;
    const std::optional<uint8_t> random = DrawSessionByte(mask, (*model & 1) != 0, read);
    if (!random) {
        m_strLinkStatus = LoadLinkString(kStrLinkError);
        return -1;
    }
    frame = BuildSessionStartFrame(Station(), mask, *random, second);
    return *random & mask;
}

// Returns 1 when the PLC holds the programs, else 0. The steps talk to the PLC as they go, so a
// failure can leave headers or part of the code already written.
int32_t CQY700Doc::WriteProgramToPlc() {
    m_strLinkStatus = LoadLinkString(kStrWriteProgramFailed);
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed) == 0) {
        return 0;
    }
    // Set again because the unlock may have put its own text there. Later exits that set no text,
    // such as a piece acknowledged with the wrong word count, rely on it.
    m_strLinkStatus = LoadLinkString(kStrWriteProgramFailed);
    const std::size_t count = m_programsToWrite.size();
    if (count == 0 || count > kMaxBlocks) {
        m_strLinkStatus = LoadLinkString(count == 0 ? kStrNoProgramsChosen : kStrMoreThanEightPrograms);
        return 0;
    }
    const bool jqx = Jqx();
    const std::optional<uint16_t> version = ReadRegisterWord(*link, Station(), kRegVersion, m_strLinkStatus);
    if (!version) {
        return 0;
    }
    if (m_pWindow != nullptr) {
        m_pWindow->SetStatusText(4, VersionText(*version));
    }
    ITransferProgress& progress = FrameProgress();
    progress.Begin(static_cast<int32_t>(count) + 1, kStrWritingProgramNames);
    // The count goes to 0 before any header changes and gets its real value only after the session
    // end, so a write that breaks off in between leaves the PLC with a count of 0.
    if (!jqx && !WriteSystemWords(*link, Station(), kWordBlockCount, {0}, m_strLinkStatus)) {
        return 0;
    }

    // The open program is found by its unit and not by its index, because the list to write is a
    // selection with an order of its own. If the open program was not chosen, no header gets the
    // current flag.
    const CPlcProgram* currentUnit = m_nCurProgram >= 0 && static_cast<std::size_t>(m_nCurProgram) < m_programs.size()
                                         ? m_programs[static_cast<std::size_t>(m_nCurProgram)].pUnit.get()
                                         : nullptr;
    std::vector<uint8_t> code;
    int32_t position = 0;
    bool anyPassword = false;
    for (std::size_t i = 0; i < count; ++i) {
        const ProgramEntry& entry = m_programsToWrite[i];
        const std::string fileText = LoadLinkString(kStrFilePrefix) + entry.strName + LoadLinkString(kStrFileSuffix);
        if (!entry.pUnit) {
            m_strLinkStatus = fileText;
            return 0;
        }
        CPlcProgram& unit = *entry.pUnit;
        // An instruction list is already in its final form, so its error flag decides. The other
        // kinds are compiled here into the lines that are encoded next.
        const bool compiled = entry.nType == kProgramIl ? static_cast<CBooleanProgram&>(unit).m_bHasErrors == 0
                                                         : CompileUnit(entry) != 0;
        if (!compiled) {
            m_strLinkStatus = fileText;
            return 0;
        }
        const int32_t start = position;
        const int32_t encoded = EncodeProgramToCode(unit.m_lines, code, position);
        // Here the position is the line index left by the encoder, which names the instruction in
        // the message.
        if (encoded == 0) {
            m_strLinkStatus = platform::Format(LoadLinkString(kStrInstructionUnavailable).c_str(),
                                               unit.m_lines[static_cast<std::size_t>(position)].text.c_str());
            return 0;
        }
        if (encoded < 0) {
            m_strLinkStatus = LoadLinkString(kStrOverCapacity);
            return 0;
        }
        // Float instructions need version 15 on the JQX line and 20 elsewhere.
        if (*version < (jqx ? 15 : 20) && ContainsFloatInstruction(unit.m_lines)) {
            m_strLinkStatus = LoadLinkString(kStrNoFloatOnOldPlc);
            return 0;
        }
        if (entry.nType == kProgramLadder && !RebuildLadder(static_cast<CLadderProgram&>(unit))) {
            m_strLinkStatus = fileText;
            return 0;
        }
        anyPassword = anyPassword || HasProgramPassword(unit);
        const std::array<uint8_t, 32> header =
            BuildHeader(entry, entry.pUnit.get() == currentUnit, static_cast<std::size_t>(position - start));
        // Headers lie 16 words apart, so the third one starts 32 words behind the first. Its size
        // is what this program alone added to the position.
        const PlcFrame frame = BuildWriteBlockFrame(Station(), static_cast<uint16_t>(kWordBlockHeaders + kHeaderWords * i),
                                                    header.data(), kHeaderWords);
        if (!ExchangeFor(*link, frame, 8, kFnWriteSystem, m_strLinkStatus)) {
            return 0;
        }
        progress.SetPosition(static_cast<int32_t>(i) + 2);
    }

    // The code ends with END, which no header counts.
    const auto lastWord = [&code] { return static_cast<uint16_t>(code[code.size() - 2] << 8 | code.back()); };
    // The empty test must come first, as lastWord reads the final two bytes. END is added only
    // while a word is free: with a capacity of 8000, 7999 words without END become 8000, while
    // 8000 without END are refused below.
    if (code.empty() || (lastWord() != kEndWord && position < m_nProgramCapacity)) {
        code.push_back(static_cast<uint8_t>(kEndWord >> 8));
        code.push_back(static_cast<uint8_t>(kEndWord & 0xFF));
        ++position;
    }
    if (lastWord() != kEndWord) {
        m_strLinkStatus = LoadLinkString(kStrTooLargeWithoutEnd);
        return 0;
    }
    if (position > m_nProgramCapacity) {
        return 0;
    }
    const std::size_t total = static_cast<std::size_t>(position);
    const std::size_t blockSize = jqx ? kWriteBlockJqx : kWriteBlock;
    // Rounds up, so the last piece may be short: 250 words go as 120, 120 and 10, or as five
    // pieces of 50 on the JQX line.
    const std::size_t blocks = (total + blockSize - 1) / blockSize;

    if (!jqx) {
        PlcFrame start;
        const int32_t session = BuildSessionStart(start, false);
        if (session < 0) {
            return 0;
        }
        if (!ExchangeFor(*link, start, 5, kFnSessionStart, m_strLinkStatus)) {
            return 0;
        }
        m_nSessionByte = session;
        // Scrambles in place, so the END test has to come before it. The byte is the one sent with
        // the session start, which the PLC has accepted by now.
        for (uint8_t& byte : code) {
            byte ^= static_cast<uint8_t>(session);
        }
    }
    progress.SetRange(static_cast<int32_t>(blocks) + 6);
    progress.SetText(kStrWritingProgram);
    for (std::size_t j = 0; j < blocks; ++j) {
        const std::size_t words = std::min(blockSize, total - j * blockSize);
        // The address counts words and the buffer bytes: piece 2 of 120 words starts at word 240
        // and byte 480.
        const PlcFrame frame = BuildWriteProgramFrame(Station(), static_cast<uint16_t>(kWordProgramMemory + j * blockSize),
                                                      code.data() + 2 * j * blockSize, words);
        TransferReply reply;
        // The reply must repeat the number of words taken; fewer or more ends the transfer.
        if (!ExchangeFor(*link, frame, 8, kFnWriteProgram, m_strLinkStatus, &reply) || reply[5] != words) {
            return 0;
        }
        progress.SetPosition(static_cast<int32_t>(j) + 1);
    }

    // Three programs give 259 while the project password flag is 0, else 19 when one of them has a
    // password, and 3 otherwise. The 256 takes precedence over the 16.
    const uint16_t countWord = static_cast<uint16_t>(count + (Frame().m_bProjectPasswordFlag == 0 ? kCountProtected
                                                              : anyPassword                       ? kCountPassword
                                                                                                  : 0));
    // The JQX line gets its count word and password before the session end; the other models get
    // the count word after it.
    if (jqx) {
        if (!WriteCountWord(*link, countWord, m_strLinkStatus)) {
            return 0;
        }
        // The JQX line takes its password with every program: without one
        // the PLC is told it has none.
        const bool project = Frame().m_nProjectPasswordState != 0;
        std::string password = project ? Frame().m_strProjectPassword : Frame().m_strPlcPassword;
        int32_t level = project ? Frame().m_nProjectPasswordLevel : Frame().m_nPlcPasswordLevel;
        if (!IsPlcPasswordText(password)) {
            password = kClearedPlcPassword;
            level = kPasswordRemove;
        }
        if (!SendPlcPassword(*link, Station(), password, static_cast<uint16_t>(level), kStrSetPasswordFailed,
                             m_strLinkStatus)) {
            return 0;
        }
        m_bPlcUnlocked = 0;
    }
    // The PLC takes the code in while it holds back the session end's reply.
    uint8_t reply[8] = {};
    // The total is the word count of all programs together with the closing END.
    const int32_t ended = link->RawExchange(BuildSessionEndFrame(Station(), static_cast<uint16_t>(total)), reply,
                                            sizeof reply, 1, {1, kSessionEndPauseMs, {}});
    if (!RawStepDone(ended, m_strLinkStatus)) {
        return 0;
    }
    if (jqx) {
        return 1;
    }
    if (!WriteCountWord(*link, countWord, m_strLinkStatus)) {
        return 0;
    }
    if (*version < kFlashVersion) {
        progress.SetPosition(static_cast<int32_t>(blocks) + 6);
        return 1;
    }
    // Pauses 1 to 5 move the bar to blocks + 1 to blocks + 5, and the finished copy to blocks + 6,
    // which is why the range was set 6 above the pieces.
    const auto onPause = [&](int32_t pause) { progress.SetPosition(static_cast<int32_t>(blocks) + pause); };
    if (!RawStepDone(CopyProgramToFlash(*link, Station(), onPause), m_strLinkStatus)) {
        return 0;
    }
    progress.SetPosition(static_cast<int32_t>(blocks) + 6);
    return 1;
}

// Decodes a block into an instruction list and then tries the form its header names. The entry
// already holds the list when a builder runs, so a refused or failed conversion still yields a
// usable program. False means a word did not decode, and the entry is untouched then.
bool CQY700Doc::MakeUnitFromCode(const uint8_t* code, std::size_t words, int32_t type, ProgramEntry& entry) {
    auto unit = std::make_shared<CBooleanProgram>();
    if (!DecodeBlockCode(code, words, unit->m_lines)) {
        return false;
    }
    unit->FoldMathBlocks();
    entry.nType = kProgramIl;
    entry.pUnit = unit;
    // A block that would not come back from its ladder, FBD or chart as it
    // was read stays an instruction list.
    if (type == kProgramLadder && !CheckerBlocksConversion(unit->m_lines)) {
        if (std::unique_ptr<CLadderProgram> ladder = BuildLadderProgram(unit->m_lines)) {
            entry.nType = kProgramLadder;
            entry.pUnit = std::move(ladder);
        }
    }
    if (type == kProgramFbd && !CheckerBlocksConversion(unit->m_lines)) {
        if (std::shared_ptr<CFBDProgram> fbd = BuildFbdProgram(unit->m_lines)) {
            fbd->RebuildElementUsage();
            entry.nType = kProgramFbd;
            entry.pUnit = fbd;
        }
    }
    if (type == kProgramSfc && !CheckerBlocksConversion(unit->m_lines)) {
        if (std::shared_ptr<CSfcProgram> sfc = MakeSfcFromIl(*unit)) {
            entry.nType = kProgramSfc;
            entry.pUnit = std::move(sfc);
        }
    }
    return true;
}

bool CQY700Doc::RebuildLadder(CLadderProgram& unit) {
    // The converter is made on first need and must exist before the next line dereferences it.
    EnsureIlToLadderConverter();
    return RedrawLadderFromLines(unit, *m_pIlToLadder);
}

// Opens a read: fetches the block count, sizes the progress bar and starts the session. Returns
// the session byte, or -1 with the text set; the caller must send the session end once the blocks
// are read.
int32_t CQY700Doc::StartProgramRead(CPlcLink& link, int32_t& count) {
    m_strLinkStatus = LoadLinkString(kStrReadProgramFailed);
    const std::optional<uint16_t> countWord = ReadSystemWord(link, Station(), kWordBlockCount, m_strLinkStatus);
    if (!countWord) {
        return -1;
    }
    count = BlockCountOfWord(*countWord);
    if (const int32_t refusal = BlockCountRefusal(count); refusal != 0) {
        m_strLinkStatus = LoadLinkString(refusal);
        return -1;
    }
    FrameProgress().Begin(1000 * count, kStrReadingProgram);
    PlcFrame start;
    const int32_t session = BuildSessionStart(start, true);
    if (session < 0 || !ExchangeFor(link, start, 5, kFnSessionStart, m_strLinkStatus)) {
        return -1;
    }
    m_strLinkStatus = LoadLinkString(kStrReadProgramFailed);
    return session;
}

// Replaces the project's programs with the PLC's and returns 1, or returns 0 and leaves the old
// list in place.
int32_t CQY700Doc::ReadProgramFromPlc() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(UnlockRule::AnyLevel, kStrReadFailed) == 0) {
        return 0;
    }
    int32_t count = 0;
    const int32_t session = StartProgramRead(*link, count);
    if (session < 0) {
        return 0;
    }
    ITransferProgress& progress = FrameProgress();

    // The programs are read into a list of their own; the project's list
    // changes only when all of them came.
    std::vector<ProgramEntry> read;
    int32_t current = -1;
    std::size_t address = 0;
    const std::size_t piece = Jqx() ? kReadPieceWordsJqx : kReadPieceWords;
    for (int32_t i = 0; i < count; ++i) {
        const std::optional<PlcBlockDescriptor> descriptor =
            ReadBlockDescriptor(*link, Station(), static_cast<std::size_t>(i), m_strLinkStatus);
        if (!descriptor) {
            return 0;
        }
        const std::array<uint8_t, 32>& bytes = descriptor->bytes;
        const std::size_t size = descriptor->Steps();
        // Two limits hold: one block may not exceed the model's capacity, and all blocks together
        // may not run past the program memory image.
        if (static_cast<int64_t>(size) > m_nProgramCapacity) {
            m_strLinkStatus = LoadLinkString(kStrBadFileSize);
            return 0;
        }
        if (address + size > kPlcImageWords) {
            m_strLinkStatus = LoadLinkString(kStrReadProgramFailed);
            return 0;
        }
        const uint8_t flags = bytes[0];
        const bool password = (flags & 0x40) != 0;
        // Undoes BuildHeader's packing: flags 0x5F give (0x5F >> 4) & 3 = 1, and flags 0x81
        // without a password also give 1. A type 0 with the mark set is FBD.
        int32_t type = password ? (flags >> 4) & 3 : flags & 3;
        const uint8_t fbdMark = password ? bytes[kPasswordMarkAt] : bytes[kFbdMarkAt];
        if (type == 0 && (fbdMark & 1) != 0) {
            type = kProgramFbd;
        }
        std::string passwordText;
        if (password) {
            const uint8_t check = HeaderCheckByte(bytes);
            uint32_t value = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                // XOR with the same check byte restores each password byte, so a stored 0xF0 under
                // 0xE2 is 0x12 again. The text comes out as eight digits with leading zeros.
                value = value << 8 | static_cast<uint8_t>(bytes[kPasswordAt + k] ^ check);
            }
            passwordText = platform::Format("%08x", value);
        }
        std::string name;
        const std::size_t nameEnd = password ? kPasswordMarkAt : kNameAt + kNameLength;
        // The name ends at the first zero byte or at its field's end, so a name that fills the
        // field needs no terminator.
        for (std::size_t k = kNameAt; k < nameEnd && bytes[k] != 0; ++k) {
            name.push_back(static_cast<char>(bytes[k]));
        }
        if ((flags & 0x80) != 0) {
            current = i;
        }
        progress.SetPosition(1000 * i + 50);

        // The block's code, then its words as statements.
        std::vector<uint8_t> code;
        const auto onPiece = [&](std::size_t done, std::size_t pieces) {
            // Each block owns 1000 steps, 50 for its header and 950 for its code: with two of five
            // pieces done, block 2 stands at 2000 + 50 + 380 = 2430.
            progress.SetPosition(1000 * i + 50 + static_cast<int32_t>(done * 950 / pieces));
        };
        if (!ReadBlockCode(*link, Station(), address, size, piece, static_cast<uint8_t>(session), code,
                           m_strLinkStatus, onPiece)) {
            return 0;
        }
        ProgramEntry entry;
        if (!MakeUnitFromCode(code.data(), size, type, entry)) {
            m_strLinkStatus = LoadLinkString(kStrDecodeFailed);
            return 0;
        }
        // Headers hold no address. Each block starts where the sizes before it add up to, so the
        // blocks must be read in order and none left out.
        address += size;
        // The password goes onto the unit only now, because the conversion may have replaced the
        // instruction list with another object.
        entry.pUnit->m_nPasswordState = password ? 1 : 0;
        entry.pUnit->m_bHasPassword = password ? 1 : 0;
        entry.pUnit->m_strPassword = password ? passwordText : std::string(kUnsetProgramPassword);
        entry.strName = name;
        read.push_back(std::move(entry));
        progress.SetPosition(1000 * (i + 1));
    }
    // The session is closed before the project changes, so a failure here also keeps the old
    // programs.
    if (!ExchangeFor(*link, BuildSessionEndFrame(Station(), 0xFF00), 8, kFnSessionEnd, m_strLinkStatus)) {
        return 0;
    }
    DeleteAllPrograms();
    for (std::size_t i = 0; i < read.size(); ++i) {
        read[i].nOrder = static_cast<int32_t>(i);
    }
    m_programs = std::move(read);
    AdoptUnits();
    if (!m_programs.empty()) {
        // When no header carried the current flag, the first program is opened.
        ReselectProgram(static_cast<uint32_t>(current >= 0 ? current : 0));
    }
    return 1;
}
