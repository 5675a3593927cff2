// The project file: the header, every program with its unit body, the
// element comments and the version-gated sections after them. Files are
// read whole into memory and parsed as untrusted bytes; a file is written
// whole to a new file that then replaces the old one.

#include "document/ProjectFile.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <random>

#include "app/MainFrameState.h"
#include "codec/Korrib.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "document/UnitKinds.h"
#include "link/ModbusCrc.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "program/ByteStream.h"
#include "program/CommentStore.h"
#include "program/ProjectFileVersion.h"
#include "program/TextHelpers.h"

// Used for an empty date stamp both in writing and in reading, so that KeyOfDateStamp gives the
// same key each way.
const char* const kDefaultDateStamp = "2000-01-01 00:00:00";

namespace {

constexpr char kProjectTag[] = "ZUVO";
constexpr std::size_t kTagSize = 4;
// Counted from the start of the file; used only to report where a program count out of range was
// found.
constexpr std::size_t kProgramCountOffset = 20;
constexpr std::size_t kProgramNameSize = 256;
// The 256 bytes of the name plus two 4-byte integers, order and type.
constexpr std::size_t kProgramRecordSize = 264;
constexpr std::size_t kLatchTextSize = 10;
constexpr std::size_t kDocumentTextSize = 100;
constexpr std::size_t kTitleSize = 100;
constexpr std::size_t kCommentSize = 1000;
constexpr std::size_t kBlockNameSize = DeviceMemoryBlock::kNameSize;
// The four integers after the name take 16 bytes. Width and format add 8 more, but only in the
// versions HasBlockDisplay accepts.
constexpr std::size_t kBlockHeadSize = kBlockNameSize + 16;  // name, last, first, kind, count
constexpr std::size_t kPrintJobSize = 12;
constexpr std::size_t kMaxCountedText = 255;  // a one-byte length

// Messages the writer shows when a text is longer than its field.
constexpr const char* kNameTooLong = "ERROR5";
constexpr const char* kDocumentTextTooLong = "ERROR4";

// Versions from which (or in which) a section is in the file.
bool HasParameters(int32_t v) { return v >= 3; }
bool HasPrintSettings(int32_t v) { return v >= 5; }
bool HasElementCommentsFlag(int32_t v) { return v >= 7; }
bool HasDeviceBlocks(int32_t v) { return v >= 6; }
// Two ranges with a gap: a file of version 50 has no width and format, one of 47 or 54 has.
// HasValueTables has the same gap.
bool HasBlockDisplay(int32_t v) { return (v >= 19 && v <= 47) || v >= 54; }
bool HasSimRules(int32_t v) { return v >= 8; }
bool HasEndPositions(int32_t v) { return v >= 9; }
bool HasPasswords(int32_t v) { return v >= 17; }
bool HasValueTables(int32_t v) { return (v >= 18 && v <= 47) || v >= 54; }

void WriteFloat(CByteWriter& out, float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number, so a value returns exactly as it
    // was written.
    std::memcpy(&bits, &value, sizeof bits);
    out.WriteInt32(static_cast<int32_t>(bits));
}

bool ReadFloat(CByteReader& in, float& value)
{
    int32_t bits = 0;
    if (!in.ReadInt32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// Reads in the order of the list and stops at the first failure; the fields after it keep their
// values.
bool ReadInts(CByteReader& in, std::initializer_list<int32_t*> fields)
{
    for (int32_t* field : fields)
        if (!in.ReadInt32(*field))
            return false;
    return true;
}

// A text after its one-byte length.
void WriteCountedText(CByteWriter& out, const std::string& text)
{
    // The length must fit its byte: without the cut, a text of 300 bytes would be announced as 44
    // and the reader would lose its place.
    const std::string fitted = platform::CutToByteLimit(text, kMaxCountedText);
    out.WriteBytes(std::vector<uint8_t>{static_cast<uint8_t>(fitted.size())});
    out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(fitted.data()), fitted.size()));
}

bool ReadByte(CByteReader& in, uint8_t& value)
{
    std::span<const uint8_t> byte;
    if (!in.ReadBytes(1, byte))
        return false;
    value = byte[0];
    return true;
}

bool ReadCountedText(CByteReader& in, std::string& text)
{
    uint8_t length = 0;
    std::span<const uint8_t> bytes;
    if (!ReadByte(in, length) || !in.ReadBytes(length, bytes))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// --- Password records ------------------------------------------------------

constexpr std::size_t kStateOffset = 23;
// The password takes bytes 24 to 31, right behind the state byte at 23. The first 48 bytes are
// scrambled; the check sum follows them at 48 and 49.
constexpr std::size_t kPasswordOffset = 24;
constexpr std::size_t kPasswordSize = 8;
constexpr std::size_t kScrambledSize = 48;

// Guards the generator. FillerByte does not take the lock itself, so its caller must hold it.
std::mutex g_fillerLock;
std::minstd_rand g_filler{std::random_device{}()};

uint8_t FillerByte()
{
    return static_cast<uint8_t>(g_filler() >> 7);
}

// The key of a project's records: FNV-1a over the date stamp, folded to a byte.
uint8_t KeyOfDateStamp(const std::string& dateStamp)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : dateStamp)
        hash = (hash ^ c) * 16777619u;
    // XORs the four bytes of the hash, so that each of them has a part in the key: 0x12345678
    // gives 0x08.
    return static_cast<uint8_t>(hash ^ (hash >> 8) ^ (hash >> 16) ^ (hash >> 24));
}

// Byte i of the record is stored XORed with this. The high bit is always
// set, so no character of a password (all ASCII) is ever stored as itself.
uint8_t ScrambleByte(uint8_t key, std::size_t i)
{
    // Only the low seven bits of the sum count, so its size does not matter. With key 0x10 and i 1
    // it is 0x10 + 0x5B + 2 = 0x6D, and the high bit makes 0xED.
    return static_cast<uint8_t>(0x80 | ((key + 0x5B * i + (key >> 3) * i * i) & 0x7F));
}

// XOR undoes itself: the same call with the same key both scrambles a record and opens it.
void Scramble(std::span<uint8_t> bytes, uint8_t key)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= ScrambleByte(key, i);
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The state byte and password text of a stored record; false when its
// check sum is wrong.
bool Unscramble(std::span<const uint8_t> stored, const std::string& dateStamp, uint8_t& state, std::string& text)
{
    // The sum covers the scrambled bytes and is stored low byte first. It is tested before
    // anything is assigned, so a failure leaves state and text alone. The span must hold the two
    // sum bytes behind the 48; both callers make sure of the record's full size.
    const uint16_t crc = ComputeModbusCrc16(stored.data(), kScrambledSize);
    if (stored[kScrambledSize] != static_cast<uint8_t>(crc) || stored[kScrambledSize + 1] != (crc >> 8))
        return false;
    std::array<uint8_t, kScrambledSize> record{};
    std::copy_n(stored.begin(), kScrambledSize, record.begin());
    Scramble(record, KeyOfDateStamp(dateStamp));
    // Always eight characters, zeros included, which is the form StoredPassword gives for
    // comparing.
    text.assign(record.begin() + kPasswordOffset, record.begin() + kPasswordOffset + kPasswordSize);
    state = record[kStateOffset];
    return true;
}

// The password as a record holds it: cut or padded with zeros to its size.
std::string StoredPassword(const std::string& password)
{
    // An empty password becomes eight zero bytes; with state 0, PasswordRecord::Read turns those
    // back into an empty text.
    std::string text = password.substr(0, kPasswordSize);
    text.resize(kPasswordSize, '\0');
    return text;
}

// --- Unit bodies -----------------------------------------------------------

// Hands a streamed project to the new file that replaces the old one.
class CReplacementSink final : public CByteSink {
public:
    // Keeps only a reference, so the file must outlive the sink.
    explicit CReplacementSink(platform::ReplacementFile& file) : m_file(file) {}
    bool Write(std::span<const uint8_t> bytes) override
    {
        return m_file.Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }

private:
    platform::ReplacementFile& m_file;
};

// Point numbers far beyond any chain would overflow when the chain is
// renumbered or a module removed.
bool HasReachablePoints(const ExpansionModule& module)
{
    constexpr int32_t kLastReachablePoint = 0xFFFF;
    for (int32_t field : {module.nInputLast, module.nInputFirst, module.nOutputLast, module.nOutputFirst,
                          module.nAiLast, module.nAiFirst, module.nAoLast, module.nAoFirst})
        if (field < 0 || field > kLastReachablePoint)
            return false;
    return true;
}

bool ReadProgramRecord(CByteReader& in, ProgramEntry& entry)
{
    // One test for the whole record covers the order and name reads below, whose results are
    // therefore not looked at.
    if (in.Remaining() < kProgramRecordSize)
        return false;
    in.ReadInt32(entry.nOrder);
    in.ReadTextField(kProgramNameSize, entry.strName);
    return in.ReadInt32(entry.nType);
}

// Why the reader refused a file: the failure text gets the reason as its
// second line, naming the section it was reading.
class RefusalReason {
public:
    // Keeps references to the reader and the text, so the sizes and positions it reports are those
    // at the time of the refusal. In() has to be called at each new section, or the message names
    // the one before.
    RefusalReason(const CByteReader& in, std::string& text) : m_in(in), m_text(text)
    {
        In(kStrSectionHeader);
    }

    void In(int32_t section) { m_section = LoadDocumentString(section); }
    void In(std::string section) { m_section = std::move(section); }

    // Returns 0, as do the other methods built on it, so that ReadProject can set the text and
    // give up in a single return statement.
    int32_t Because(const std::string& reason)
    {
        m_text = LoadDocumentString(kStrCannotOpenFile) + "\n" + reason;
        return 0;
    }
    int32_t NotProjectFile() { return Because(LoadDocumentString(kStrNotProjectFile)); }
    // The file ends where the reader stands short of what it needs.
    int32_t EndsEarly()
    {
        return Because(platform::Format(LoadDocumentString(kStrFileEndsEarly).c_str(), FileSize(),
                                        m_section.c_str()));
    }
    // A count that does not fit what remains: a file cut short when the
    // count is one a file may hold, else a count out of range.
    int32_t CountOutOfRange(int32_t count, std::size_t at)
    {
        // The limit is 1048576. A count of 1000 without room for it reads as a file cut short; -1
        // or 2000000 is blamed on the count itself.
        constexpr int32_t kPlausibleCount = 1 << 20;
        if (count >= 0 && count <= kPlausibleCount)
            return EndsEarly();
        return Because(platform::Format(LoadDocumentString(kStrCountOutOfRange).c_str(), m_section.c_str(), count,
                                        static_cast<long long>(at)));
    }
    int32_t Damaged(std::size_t at)
    {
        return Because(platform::Format(LoadDocumentString(kStrSectionDamaged).c_str(), m_section.c_str(),
                                        static_cast<long long>(at)));
    }

private:
    // What is read plus what remains is the same sum wherever the reader stands.
    long long FileSize() const { return static_cast<long long>(m_in.Position() + m_in.Remaining()); }

    const CByteReader& m_in;
    std::string& m_text;
    std::string m_section;
};

// The groups the text fields of a project are counted in, one a section
// and one a program: a body its loader rebuilds (a ladder's) keeps the
// fields of the others in their places.
enum FieldGroup : std::size_t {
    // Sections take the low numbers and program i takes 16 + i, so the third program counts in 18.
    // A new section has to stay below 16, and writer and reader must set the same group before the
    // same fields.
    kFieldsComments = 1,
    kFieldsParameters,
    kFieldsPrint,
    kFieldsBlocks,
    kFieldsRules,
    kFieldsValueTables,
    kFieldsPrograms = 16,  // program i counts in kFieldsPrograms + i
};

// The file's text fields kept as they were read, or written as they were
// read, while one project is read or written.
class TextFieldsAsRead {
public:
    TextFieldsAsRead(CByteReader& in, CTextFieldMemory& fields) : m_in(&in) { in.KeepTextFieldsIn(&fields); }
    TextFieldsAsRead(CByteWriter& out, const CTextFieldMemory& fields) : m_out(&out)
    {
        out.WriteTextFieldsAsRead(&fields);
    }
    // Runs on every way out, the many early refusals included, so the stream keeps no pointer to
    // the field memory after the read or write.
    ~TextFieldsAsRead()
    {
        if (m_in != nullptr)
            m_in->KeepTextFieldsIn(nullptr);
        if (m_out != nullptr)
            m_out->WriteTextFieldsAsRead(nullptr);
    }
    TextFieldsAsRead(const TextFieldsAsRead&) = delete;
    TextFieldsAsRead& operator=(const TextFieldsAsRead&) = delete;

private:
    CByteReader* m_in = nullptr;
    CByteWriter* m_out = nullptr;
};

} // namespace

void SeedPasswordFiller(uint32_t seed)
{
    std::lock_guard lock(g_fillerLock);
    // A seed other than 0 makes the filler repeatable; 0 takes one from the random device.
    g_filler.seed(seed ? seed : std::random_device{}());
}

// Writes back the loaded record byte for byte when it still opens to the same state and password
// under this date stamp. The filler is random, so without this an unchanged project would get
// different record bytes with each save.
void PasswordRecord::Write(CByteWriter& out, int32_t state, const std::string& password,
                           const std::string& dateStamp, std::span<const uint8_t> loaded)
{
    // A record knows only 0 and 1: any state of 1 or more is stored as 1, and a negative one as 0.
    const uint8_t storedState = state >= 1 ? 1 : 0;
    uint8_t loadedState = 0;
    std::string loadedText;
    if (loaded.size() == kSize && Unscramble(loaded, dateStamp, loadedState, loadedText) &&
        loadedState == storedState && loadedText == StoredPassword(password)) {
        out.WriteBytes(loaded);
        return;
    }
    std::array<uint8_t, kSize> record{};
    {
        // Held for the whole fill, since each FillerByte call changes the shared generator.
        std::lock_guard lock(g_fillerLock);
        for (uint8_t& byte : record)
            byte = FillerByte();
    }
    record[kStateOffset] = storedState;
    const std::string text = StoredPassword(password);
    std::copy(text.begin(), text.end(), record.begin() + kPasswordOffset);
    // State and password must be in place before the scrambling, and the check sum comes last
    // because it covers the scrambled bytes.
    Scramble(std::span(record).first(kScrambledSize), KeyOfDateStamp(dateStamp));
    const uint16_t crc = ComputeModbusCrc16(record.data(), kScrambledSize);
    record[kScrambledSize] = static_cast<uint8_t>(crc);
    record[kScrambledSize + 1] = static_cast<uint8_t>(crc >> 8);
    out.WriteBytes(record);
}

// Has three outcomes. A damaged record changes none of the outputs; an unreadable one gives state
// 0 and the unset password; a good one gives its state and password and, when asked, a copy of its
// bytes for a later save.
PasswordRecord::Result PasswordRecord::Read(CByteReader& in, const std::string& dateStamp, int32_t& state,
                                            std::string& password, std::vector<uint8_t>* stored)
{
    std::span<const uint8_t> bytes;
    uint8_t storedState = 0;
    std::string text;
    if (!in.ReadBytes(kSize, bytes) || !Unscramble(bytes, dateStamp, storedState, text))
        return kDamaged;
    // A unit whose password is empty (an FBD program's) stores only zeros.
    const bool empty = storedState == 0 && std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; });
    // Without this the unit would carry a text of eight zero characters, which is not an empty
    // string.
    if (empty)
        text.clear();
    // Another program scrambles in its own way: its record gives no password.
    if (!empty && (storedState > 1 || !std::all_of(text.begin(), text.end(), IsHexDigit))) {
        state = 0;
        password = kUnsetProgramPassword;
        return kUnreadable;
    }
    // A record that passed has state 0 or 1 and either an empty password or eight hexadecimal
    // digits.
    state = storedState;
    password = text;
    if (stored != nullptr)
        stored->assign(bytes.begin(), bytes.end());
    return kRead;
}

// Copies what the project file takes from the frame. The station is captured for writing, but
// ApplyTo does not set it: opening a project leaves the frame's station as it is.
ProjectSettings ProjectSettings::CaptureFrom(const CMainFrameState& frame)
{
    ProjectSettings settings;
    settings.nModelCode = frame.m_nModelCode;
    settings.nStation = frame.m_nStation;
    settings.printSettings = frame.m_printSettings;
    settings.deviceBlocks = frame.m_deviceBlocks;
    settings.simRules = frame.m_sim.m_rules;
    settings.valueTables = frame.m_valueTables;
    settings.nPasswordState = frame.m_nProjectPasswordState;
    settings.nPasswordLevel = frame.m_nProjectPasswordLevel;
    settings.bPasswordFlag = frame.m_bProjectPasswordFlag;
    settings.strPassword = frame.m_strProjectPassword;
    return settings;
}

void ProjectSettings::ApplyTo(CMainFrameState& frame) const
{
    frame.m_nModelCode = nModelCode;
    // The file holds no JQX flag of its own; it follows from the model code and must change
    // together with it, in the frame and through ChangeJQXFlag.
    const int32_t jqx = IsJQXModelCode(static_cast<uint32_t>(nModelCode));
    frame.m_bJQXModel = jqx;
    ChangeJQXFlag(jqx);
    frame.m_printSettings = printSettings;
    frame.m_deviceBlocks = deviceBlocks;
    frame.m_sim.m_rules = simRules;
    frame.m_valueTables = valueTables;
    frame.m_nProjectPasswordState = nPasswordState;
    frame.m_nProjectPasswordLevel = nPasswordLevel;
    frame.m_bProjectPasswordFlag = bPasswordFlag;
    frame.m_strProjectPassword = strPassword;
}

// --- Writing ---------------------------------------------------------------

bool CQY700Doc::WriteProject(const ProjectSettings& s, std::vector<uint8_t>& bytes)
{
    // The buffer is moved into the writer and comes back only on success. After a failure the
    // caller must not count on what it holds.
    CByteWriter out(std::move(bytes));
    if (!WriteProject(s, out))
        return false;
    bytes = out.TakeBytes();
    return true;
}

// Writes each section in the order ReadProject expects. The current version is always used,
// whatever version was loaded, so no section is left out here. Besides writing, it renews the
// header and the global file version, and may create the comment store and fill an empty date
// stamp.
bool CQY700Doc::WriteProject(const ProjectSettings& s, CByteWriter& out)
{
    const TextFieldsAsRead asRead(out, m_textFields);
    g_nProjectFileVersion = kCurrentProjectFileVersion;
    m_header = ProjectFileHeader::Make(static_cast<uint16_t>(kCurrentProjectFileVersion),
                                       static_cast<int32_t>(m_programs.size()), m_nCurProgram);
    m_header.Write(out);

    for (std::size_t i = 0; i < m_programs.size(); ++i) {
        const ProgramEntry& entry = m_programs[i];
        const UnitKind* kind = FindUnitKind(entry.nType);
        // Part of the project may already be in the stream at this point; WriteProjectFile then
        // skips Commit, so the partial output does not become the project file.
        if (!kind || !entry.pUnit)
            return false;  // a unit this program cannot store
        out.TextFieldGroup(kFieldsPrograms + i);
        // A name over the field size is reported, but the save goes on.
        if (entry.strName.size() > kProgramNameSize)
            ShowMessage(kNameTooLong);
        out.WriteInt32(entry.nOrder);
        out.WriteTextField(entry.strName, kProgramNameSize);
        out.WriteInt32(entry.nType);
        kind->save(*entry.pUnit, out);
    }

    EnsureCommentStore();
    out.TextFieldGroup(kFieldsComments);
    m_pComments->Save(out);

    // PLC parameters.
    out.TextFieldGroup(kFieldsParameters);
    out.WriteInt32(s.nModelCode);
    out.WriteInt32(m_nProgramCapacity);
    out.WriteInt32(m_nCommentCapacity);
    out.WriteInt32(static_cast<int32_t>(m_latchRanges.size()));
    for (const std::string& text : m_latchRanges)
        out.WriteTextField(text, kLatchTextSize);
    // Only the low byte is kept: station 257 would be written as 1.
    out.WriteInt32(s.nStation & 0xFF);
    // The table has no count in the file, so all its slots are written, with empty texts for those
    // missing in memory.
    for (std::size_t i = 0; i < kDocumentTableSize; ++i) {
        const std::string& text = i < m_documentTable.size() ? m_documentTable[i] : std::string();
        if (text.size() > kDocumentTextSize)
            ShowMessage(kDocumentTextTooLong);
        out.WriteTextField(text, kDocumentTextSize);
    }
    out.WriteInt32(static_cast<int32_t>(m_modules.size()));
    for (const ExpansionModule& module : m_modules)
        module.Write(out);
    out.WriteTextField(m_strTitle, kTitleSize);
    out.WriteTextField(m_strComment, kCommentSize);
    out.WriteInt32(m_nAdCommonChoice);
    out.WriteBytes(m_abAdModes);
    out.WriteBytes(m_abDaModes);
    for (int32_t counter : {m_nNewAdModules, m_nNewDaChannels, m_nOldAdModules, m_nOldDaChannels})
        out.WriteInt32(counter);

    // Print settings: the comment-list choice stands before the element-comments one.
    const PrintSettings& print = s.printSettings;
    out.TextFieldGroup(kFieldsPrint);
    out.WriteInt32(static_cast<int32_t>(print.jobs.size()));
    for (const PrintJob& job : print.jobs)
        for (int32_t field : {job.nProgram, job.nFirst, job.nLast})
            out.WriteInt32(field);
    for (int32_t field : {print.bCommentList, print.bElementComments, print.bOutputComments, print.bBlockComments,
                          print.bParameters})
        out.WriteInt32(field);
    // The right margin goes before the left one, and the reader takes them in the same order.
    for (float margin : {print.fTopMargin, print.fBottomMargin, print.fRightMargin, print.fLeftMargin})
        WriteFloat(out, margin);
    for (const auto* texts : {&print.headerTexts, &print.footerTexts})
        for (const std::string& text : *texts)
            out.WriteTextField(text, PrintSettings::kSlotTextSize);
    for (const auto* choices : {&print.headerChoices, &print.footerChoices})
        for (int32_t choice : *choices)
            out.WriteInt32(choice);

    // Device-memory blocks: the last element stands before the first.
    out.TextFieldGroup(kFieldsBlocks);
    out.WriteInt32(static_cast<int32_t>(s.deviceBlocks.size()));
    for (const DeviceMemoryBlock& block : s.deviceBlocks) {
        out.WriteTextField(block.szName, kBlockNameSize);
        // The number of values goes before width and format, although the values themselves follow
        // only after those two.
        for (int32_t field : {block.nLast, block.nFirst, block.nKind, static_cast<int32_t>(block.values.size()),
                              block.nWidth, block.nFormat})
            out.WriteInt32(field);
        for (int32_t value : block.values)
            out.WriteInt32(value);
    }

    out.TextFieldGroup(kFieldsRules);
    out.WriteInt32(static_cast<int32_t>(s.simRules.size()));
    for (const SimRule& rule : s.simRules)
        rule.Write(out);

    for (int32_t field : {m_nInputEnd, m_nOutputEnd, m_nModuleOptionChoice, m_nModuleOptionMode,
                          m_nModuleOptionValue})
        out.WriteInt32(field);

    // Passwords, date stamp and aliases.
    out.WriteInt32(s.nPasswordLevel);
    out.WriteInt32(s.bPasswordFlag);
    // The stamp must be settled before it is written and before the first record is made, because
    // the key of every record comes from it.
    if (m_strDateStamp.empty())
        m_strDateStamp = kDefaultDateStamp;
    WriteCountedText(out, m_strDateStamp);
    PasswordRecord::Write(out, s.nPasswordState, s.strPassword, m_strDateStamp, m_loadedPasswordRecord);
    // One record for each program in list order, without a count: the reader takes the number from
    // the header.
    for (const ProgramEntry& entry : m_programs)
        PasswordRecord::Write(out, entry.pUnit->m_nPasswordState, entry.pUnit->m_strPassword, m_strDateStamp,
                              entry.pUnit->m_loadedPasswordRecord);
    // The count takes one byte, so at most 255 aliases are written.
    const std::size_t aliases = std::min(m_aliases.size(), kMaxCountedText);
    out.WriteBytes(std::vector<uint8_t>{static_cast<uint8_t>(aliases)});
    for (std::size_t i = 0; i < aliases; ++i) {
        out.WriteBytes(std::vector<uint8_t>{static_cast<uint8_t>(m_aliases[i].nLabel)});
        WriteCountedText(out, m_aliases[i].strAlias);
    }

    out.TextFieldGroup(kFieldsValueTables);
    out.WriteInt32(static_cast<int32_t>(s.valueTables.size()));
    for (const ValueTableSlot& slot : s.valueTables)
        slot.page.Save(out);
    return true;
}

// Without a frame the project is saved with default settings. A silent save holds back the message
// only; the result still tells of the failure.
int32_t CQY700Doc::SaveProject(const std::string& path)
{
    const CMainFrameState* frame = GetMainFrameState();
    const ProjectSettings settings = frame ? ProjectSettings::CaptureFrom(*frame) : ProjectSettings{};
    const bool saved = WriteProjectFile(path, settings);
    if (!saved && !m_bSilentSave)
        ShowMessage(LoadDocumentString(kStrCannotSaveFile));
    return saved ? 1 : 0;
}

bool CQY700Doc::WriteProjectFile(const std::string& path, const ProjectSettings& settings)
{
    // Streamed: the largest projects are never held in memory whole.
    platform::ReplacementFile file(path);
    CReplacementSink sink(file);
    CByteWriter out(sink);
    // The order matters: Commit is reached only after everything is written and flushed, so a
    // failed save does not replace the old file.
    return WriteProject(settings, out) && out.Flush() && file.Commit();
}

// Runs the same writer as a save to disk but gathers the output as deferred bytes, which
// WriteContentFile can put into a file later. When the writer refuses, content stays as it was.
bool CQY700Doc::TakeProjectContent(const ProjectSettings& settings, CDeferredBytes& content)
{
    CByteWriter out(std::vector<uint8_t>{}, TextFields::Deferred);
    if (!WriteProject(settings, out))
        return false;
    content = out.TakeDeferred();
    return true;
}

bool CQY700Doc::WriteContentFile(const std::string& path, const CDeferredBytes& content)
{
    platform::ReplacementFile file(path);
    CReplacementSink sink(file);
    // As in WriteProjectFile, nothing is committed unless all the content was written.
    return content.WriteTo(sink) && file.Commit();
}

// --- Reading ---------------------------------------------------------------

int32_t CQY700Doc::ReadProject(CByteReader& in, ProjectSettings& s)
{
    // Reads straight into this document, so a refusal can leave it partly filled; LoadProject
    // therefore calls it on a fresh one. The plain failure text is set first, and RefusalReason
    // adds the reason to it. A result of 1 means that every section was read and no password
    // record was damaged.
    m_strFileError = LoadDocumentString(kStrCannotOpenFile);
    RefusalReason refusal(in, m_strFileError);
    m_textFields.Clear();
    const TextFieldsAsRead asRead(in, m_textFields);
    const std::size_t fileStart = in.Position();
    if (!m_header.Read(in)) {
        // A few bytes that do not begin with the tag are no project file.
        CByteReader probe = in;
        std::span<const uint8_t> start;
        // Compares as many bytes as remain, four at most: with only "ZU" left the file counts as
        // cut short, with "AB" as no project file. Nothing left counts as cut short as well.
        const std::size_t tagSize = std::min(in.Remaining(), kTagSize);
        if (tagSize > 0 && probe.ReadBytes(tagSize, start) && std::memcmp(start.data(), kProjectTag, tagSize) != 0)
            return refusal.NotProjectFile();
        return refusal.EndsEarly();
    }
    if (m_header.nKind != ProjectFileHeader::kKind)
        return refusal.NotProjectFile();
    const int32_t v = m_header.nVersion;
    if (v > kCurrentProjectFileVersion)
        return refusal.Because(LoadDocumentString(kStrNewerFileVersion));
    const CProjectFileVersionScope versionScope(v);

    const int32_t programs = m_header.nPrograms;
    refusal.In(platform::Format(LoadDocumentString(kStrSectionProgram).c_str(), "1"));
    // Tests the count against the bytes left before it is used, so that a wild number in a damaged
    // file ends in a refusal. The other counts in this method get the same test before they size a
    // vector or bound a loop.
    if (!in.Fits(programs, kProgramRecordSize))
        return refusal.CountOutOfRange(programs, fileStart + kProgramCountOffset);
    for (int32_t i = 0; i < programs; ++i) {
        ProgramEntry entry;
        const std::size_t record = in.Position();
        in.TextFieldGroup(kFieldsPrograms + static_cast<std::size_t>(i));
        // Until its name is read a program is called by its number, so a file that ends inside the
        // record can still be reported.
        refusal.In(platform::Format(LoadDocumentString(kStrSectionProgram).c_str(), std::to_string(i + 1).c_str()));
        if (!ReadProgramRecord(in, entry))
            return refusal.EndsEarly();
        refusal.In(platform::Format(LoadDocumentString(kStrSectionProgram).c_str(), entry.strName.c_str()));
        const UnitKind* kind = FindUnitKind(entry.nType);
        if (!kind)
            return refusal.Damaged(record);  // a kind above 3, or one this program cannot read yet
        std::unique_ptr<CPlcProgram> unit = kind->create(*this);
        const std::size_t body = in.Position();
        if (!unit || !kind->load(*unit, in, *this))
            return refusal.Damaged(body);
        entry.pUnit = std::move(unit);
        m_programs.push_back(std::move(entry));
    }
    // The index from the header is selected only now, when every program it may point to is in the
    // list.
    RenumberPrograms();
    SelectProgram(static_cast<uint32_t>(m_header.nCurProgram));
    EnsureCommentStore();
    refusal.In(kStrSectionComments);
    in.TextFieldGroup(kFieldsComments);
    const std::size_t comments = in.Position();
    if (!m_pComments->Load(in))
        return refusal.Damaged(comments);

    if (HasParameters(v)) {
        refusal.In(kStrSectionParameters);
        in.TextFieldGroup(kFieldsParameters);
        int32_t latchCount = 0;
        if (!ReadInts(in, {&s.nModelCode, &m_nProgramCapacity, &m_nCommentCapacity, &latchCount}))
            return refusal.EndsEarly();
        // The count was the last integer read, so it lies 4 bytes before the reader's position.
        // Once it fits, the field reads in the loop cannot run short and go untested.
        if (!in.Fits(latchCount, kLatchTextSize))
            return refusal.CountOutOfRange(latchCount, in.Position() - 4);
        m_latchRanges.assign(static_cast<std::size_t>(latchCount), std::string());
        for (std::string& text : m_latchRanges)
            in.ReadTextField(kLatchTextSize, text);
        // Read to keep the reader in step; the value is not passed on to the settings.
        int32_t station = 0;
        int32_t modules = 0;
        // The table always has its full number of slots in the file, so a single test covers all
        // of them.
        if (!in.ReadInt32(station) || !in.Fits(kDocumentTableSize, kDocumentTextSize))
            return refusal.EndsEarly();
        m_documentTable.assign(kDocumentTableSize, std::string());
        for (std::string& text : m_documentTable)
            in.ReadTextField(kDocumentTextSize, text);
        if (!in.ReadInt32(modules))
            return refusal.EndsEarly();
        if (!in.Fits(modules, ExpansionModule::kSize))
            return refusal.CountOutOfRange(modules, in.Position() - 4);
        m_modules.assign(static_cast<std::size_t>(modules), ExpansionModule{});
        for (ExpansionModule& module : m_modules) {
            const std::size_t at = in.Position();
            // A module is refused as a whole, with the position where its record begins.
            if (!module.Read(in) || !HasReachablePoints(module))
                return refusal.Damaged(at);
        }
        if (!in.ReadTextField(kTitleSize, m_strTitle) || !in.ReadTextField(kCommentSize, m_strComment)
            || !in.ReadInt32(m_nAdCommonChoice) || !in.ReadBytes(m_abAdModes)
            || !in.ReadBytes(m_abDaModes)
            || !ReadInts(in, {&m_nNewAdModules, &m_nNewDaChannels, &m_nOldAdModules, &m_nOldDaChannels}))
            return refusal.EndsEarly();
    }

    PrintSettings& print = s.printSettings;
    // Set before the version test, so a file below version 5 still ends up with complete print
    // settings.
    print = PrintSettings::Defaults(LoadDocumentString(kStrPageNumberMark));
    if (HasPrintSettings(v)) {
        refusal.In(kStrSectionPrint);
        in.TextFieldGroup(kFieldsPrint);
        int32_t jobs = 0;
        if (!in.ReadInt32(jobs))
            return refusal.EndsEarly();
        if (!in.Fits(jobs, kPrintJobSize))
            return refusal.CountOutOfRange(jobs, in.Position() - 4);
        print.jobs.assign(static_cast<std::size_t>(jobs), PrintJob{});
        for (PrintJob& job : print.jobs) {
            int32_t ignored = 0;
            ReadInts(in, {&job.nProgram, &ignored, &ignored});  // the step range comes back whole
        }
        if (!in.ReadInt32(print.bCommentList))
            return refusal.EndsEarly();
        if (HasElementCommentsFlag(v)) {
            if (!in.ReadInt32(print.bElementComments))
                return refusal.EndsEarly();
        } else {
            // Versions 5 and 6 hold one choice for both, so the element comments follow the
            // comment list.
            print.bElementComments = print.bCommentList;
        }
        if (!ReadInts(in, {&print.bOutputComments, &print.bBlockComments, &print.bParameters}))
            return refusal.EndsEarly();
        for (float* margin : {&print.fTopMargin, &print.fBottomMargin, &print.fRightMargin, &print.fLeftMargin})
            if (!ReadFloat(in, *margin))
                return refusal.EndsEarly();
        for (auto* texts : {&print.headerTexts, &print.footerTexts})
            for (std::string& text : *texts)
                if (!in.ReadTextField(PrintSettings::kSlotTextSize, text))
                    return refusal.EndsEarly();
        for (auto* choices : {&print.headerChoices, &print.footerChoices})
            for (int32_t& choice : *choices)
                if (!in.ReadInt32(choice))
                    return refusal.EndsEarly();
    }

    // The settings may arrive with the frame's current content. A file too old for this section
    // would otherwise inherit the blocks of the project open before; the rules and value tables
    // are cleared for the same reason.
    s.deviceBlocks.clear();
    if (HasDeviceBlocks(v)) {
        const std::size_t displaySize = HasBlockDisplay(v) ? 8 : 0;
        refusal.In(kStrSectionDeviceBlocks);
        in.TextFieldGroup(kFieldsBlocks);
        int32_t blocks = 0;
        if (!in.ReadInt32(blocks))
            return refusal.EndsEarly();
        if (!in.Fits(blocks, kBlockHeadSize + displaySize))
            return refusal.CountOutOfRange(blocks, in.Position() - 4);
        for (int32_t b = 0; b < blocks; ++b) {
            DeviceMemoryBlock block;
            int32_t values = 0;
            if (!in.ReadTextField(kBlockNameSize, block.szName)
                || !ReadInts(in, {&block.nLast, &block.nFirst, &block.nKind, &values}))
                return refusal.EndsEarly();
            // Noted here, before width and format move the reader on, so that a bad count is
            // reported at its own place.
            const std::size_t count = in.Position() - 4;
            if (displaySize && !ReadInts(in, {&block.nWidth, &block.nFormat}))
                return refusal.EndsEarly();
            if (!in.Fits(values, 4))
                return refusal.CountOutOfRange(values, count);
            // The values are known to fit by now, so the reads in the loop are not tested.
            block.values.assign(static_cast<std::size_t>(values), 0);
            for (int32_t& value : block.values)
                in.ReadInt32(value);
            s.deviceBlocks.push_back(std::move(block));
        }
    }

    s.simRules.clear();
    if (HasSimRules(v)) {
        refusal.In(kStrSectionSimRules);
        in.TextFieldGroup(kFieldsRules);
        int32_t rules = 0;
        if (!in.ReadInt32(rules))
            return refusal.EndsEarly();
        if (!in.Fits(rules, SimRule::kRecordSize))
            return refusal.CountOutOfRange(rules, in.Position() - 4);
        s.simRules.assign(static_cast<std::size_t>(rules), SimRule{});
        for (SimRule& rule : s.simRules) {
            const std::size_t at = in.Position();
            rule.Read(in);
            // The record is complete, as Fits has shown, but a rule that cannot run refuses the
            // file here, before the simulation gets it.
            if (!rule.IsRunnable())
                return refusal.Damaged(at);
        }
    }

    if (HasEndPositions(v)) {
        refusal.In(kStrSectionEndPositions);
        if (!ReadInts(in, {&m_nInputEnd, &m_nOutputEnd, &m_nModuleOptionChoice, &m_nModuleOptionMode,
                           &m_nModuleOptionValue}))
            return refusal.EndsEarly();
    } else {
        // Files below version 9 hold no end positions, so they are worked out from the modules
        // read above, which have to get their I/O first.
        if (!m_modules.empty())
            AssignExpansionIo();
        SetEndPositionsFromChain();
        m_nModuleOptionChoice = m_nModuleOptionMode = 1;
        m_nModuleOptionValue = 0;
    }

    int32_t result = 1;
    // Set before the version test: a file below version 17 has no password section and would
    // otherwise keep the password captured from the frame.
    s.nPasswordState = 0;
    s.strPassword = kUnsetProgramPassword;
    if (HasPasswords(v)) {
        refusal.In(kStrSectionPasswords);
        if (!ReadInts(in, {&s.nPasswordLevel, &s.bPasswordFlag}) || !ReadCountedText(in, m_strDateStamp))
            return refusal.EndsEarly();
        if (m_strDateStamp.empty())
            m_strDateStamp = kDefaultDateStamp;
        // One record for the project and one for each program: 3 programs need 4 records.
        if (!in.Fits(programs + 1, PasswordRecord::kSize))
            return refusal.EndsEarly();
        // A record of another writer's scrambling opens without its password.
        m_loadedPasswordRecord.clear();
        // This record comes first and decides about the others: if it is damaged, the program
        // records are skipped unread.
        const PasswordRecord::Result project =
            PasswordRecord::Read(in, m_strDateStamp, s.nPasswordState, s.strPassword, &m_loadedPasswordRecord);
        m_bPasswordsRemoved = project == PasswordRecord::kUnreadable;
        if (project != PasswordRecord::kDamaged) {
            for (ProgramEntry& entry : m_programs) {
                CPlcProgram& unit = *entry.pUnit;
                const PasswordRecord::Result read =
                    PasswordRecord::Read(in, m_strDateStamp, unit.m_nPasswordState, unit.m_strPassword,
                                         &unit.m_loadedPasswordRecord);
                // A damaged record leaves its unit's password as created and makes the result 0,
                // but the loop goes on with the next record.
                if (read != PasswordRecord::kDamaged)
                    unit.m_nPasswordFailures = 0;
                else
                    result = 0;
                // Gathers over all records, so one unreadable record is enough to set the flag.
                m_bPasswordsRemoved |= read == PasswordRecord::kUnreadable;
            }
        } else {
            // The program records stay unread, but the aliases come after them.
            in.Skip(static_cast<std::size_t>(programs) * PasswordRecord::kSize);
            result = 0;
        }
        uint8_t aliases = 0;
        if (!ReadByte(in, aliases))
            return refusal.EndsEarly();
        // Emptied only when the count has been read, then filled in file order; a count of 0
        // leaves no aliases.
        m_aliases.clear();
        for (uint8_t a = 0; a < aliases; ++a) {
            PLabelAlias alias;
            uint8_t label = 0;
            if (!ReadByte(in, label) || !ReadCountedText(in, alias.strAlias))
                return refusal.EndsEarly();
            alias.nLabel = label;
            m_aliases.push_back(std::move(alias));
        }
    }

    s.valueTables.clear();
    if (HasValueTables(v)) {
        refusal.In(kStrSectionValueTables);
        in.TextFieldGroup(kFieldsValueTables);
        int32_t tables = 0;
        if (!in.ReadInt32(tables))
            return refusal.EndsEarly();
        // Tables vary in size, so this only asks for 4 bytes each; Load finds out whether a table
        // is whole.
        if (!in.Fits(tables, 4))
            return refusal.CountOutOfRange(tables, in.Position() - 4);
        for (int32_t t = 0; t < tables; ++t) {
            ValueTableSlot slot;
            const std::size_t at = in.Position();
            if (!slot.page.Load(in))
                return refusal.Damaged(at);
            s.valueTables.push_back(std::move(slot));
        }
    }
    // Still 0 when a password record was damaged, although all the sections behind it were read.
    return result;
}

// Reads into a separate document and a copy of the frame's settings, and takes both over only
// after full success. A failed load thus changes nothing here but the error text.
int32_t CQY700Doc::LoadProject(const std::string& path)
{
    m_strFileError = LoadDocumentString(kStrCannotOpenFile);
    // Read in pieces: the largest projects are never held in memory whole.
    const platform::ReadOnlyFile file(path);
    if (!file.IsOpen())
        return 0;
    CFileByteSource source(file);

    CMainFrameState* frame = GetMainFrameState();
    // Starting from the frame's settings lets a field that an old file does not hold, such as the
    // model code below version 3, keep its present value.
    ProjectSettings settings = frame ? ProjectSettings::CaptureFrom(*frame) : ProjectSettings{};
    CQY700Doc fresh;
    CByteReader in(source);
    if (!fresh.ReadProject(in, settings)) {
        m_strFileError = fresh.m_strFileError;
        return 0;
    }
    // The document is replaced before the settings reach the frame; both happen only past the last
    // point of failure.
    TakeProject(std::move(fresh));
    if (frame)
        settings.ApplyTo(*frame);
    return 1;
}
