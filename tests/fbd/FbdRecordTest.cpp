// The FBD program record and its network records: what older versions
// held, what the writer gives, and damaged bodies refused whole.

#include <gtest/gtest.h>

#include "tests/fbd/FbdTestKit.h"

#include "program/ProjectFileVersion.h"

namespace {

// The id gives the kind of box, not the exact instruction: ADD, ADDP and DADD boxes below share
// this one, and the statement text tells them apart.
constexpr int32_t kAdd = 20;
constexpr int32_t kCmp = 10;
// Each line starts with its step count and its kind; the file stores these two the other way
// round, as OldBody shows.
const IlLines kSecondLines = {{1, kIlInstruction, "LD X000", 0}, {13, kIlInstruction, "DADD D10 D12 D14", 0}};

// Two networks: one with two comments and three boxes wired in a chain and
// a branch, one with a single box and a comment; the second compiled.
void FillTwoNetworks(CFBDProgram& unit)
{
    unit.m_bShowComments = unit.m_bShowNetworkComments = unit.m_bBlockComments = 1;
    CFBDNetwork& first = unit.m_networks.emplace_back();
    first.m_comments.emplace_back().SetText("first network");
    // Double-byte text, so the round trip also covers bytes above 0x7F.
    first.m_comments.emplace_back().SetText("\xB0\xA1\xB0\xA1");
    CFBDBlock& a = first.AddBlock(MakeBox(kAdd, "ADD D0 K1 D2"));
    CFBDBlock& b = first.AddBlock(MakeBox(kCmp, "DCMP D0 D2 M0"));
    CFBDBlock& c = first.AddBlock(MakeBox(kAdd, "ADDP D4 D6 D8"));
    c.SetComment("ab");
    // The order of the two calls is the wire order, which the reread outputs of the first box are
    // compared with.
    EXPECT_TRUE(first.Connect(a, b, 0));
    EXPECT_TRUE(first.Connect(a, c, 0));
    // An uncompiled network stores no instruction lines, so the two networks take both paths
    // through the writer and the reader.
    first.m_bCompiled = 0;
    CFBDNetwork& second = unit.m_networks.emplace_back();
    second.m_comments.emplace_back().SetText("second");
    second.AddBlock(MakeBox(kAdd, "DADD D10 D12 D14"));
    second.m_lines = kSecondLines;
}

std::vector<uint8_t> TwoNetworkBytes()
{
    CFBDProgram unit;
    FillTwoNetworks(unit);
    return BytesOf(unit);
}

// The body does not carry its version; Load takes it from the scope, which must therefore be set
// first. AtEnd also fails a load that succeeds but leaves bytes unread, as it would after skipping
// a field.
bool LoadsAt(int32_t version, const std::vector<uint8_t>& bytes, CFBDProgram& unit)
{
    CProjectFileVersionScope scope(version);
    CByteReader in(bytes);
    return unit.Load(in) && in.AtEnd();
}

TEST(FbdRecord, SavesLoadsAndSavesTheSameBytes)
{
    const std::vector<uint8_t> bytes = TwoNetworkBytes();
    CFBDProgram reread;
    ASSERT_TRUE(LoadsAt(kCurrentProjectFileVersion, bytes, reread));
    // Comparing the bytes also covers the stored fields that have no check of their own below.
    EXPECT_EQ(BytesOf(reread), bytes);

    ASSERT_EQ(reread.m_networks.size(), 2u);
    const CFBDNetwork& first = reread.m_networks[0];
    EXPECT_EQ(first.m_comments.size(), 2u);
    ASSERT_EQ(first.m_blocks.size(), 3u);
    EXPECT_EQ(first.m_blocks[0]->m_strName, "ADD");
    EXPECT_EQ(first.m_blocks[1]->m_strName, "DCMP");
    EXPECT_EQ(first.m_blocks[2]->GetComment(), "ab");
    // The links come back from the wires, in wire order.
    const std::vector<CFBDBlock*> outputs = {first.m_blocks[1].get(), first.m_blocks[2].get()};
    EXPECT_EQ(first.m_blocks[0]->m_outputs, outputs);
    EXPECT_EQ(first.m_blocks[2]->m_pInput, first.m_blocks[0].get());
    EXPECT_EQ(first.m_bCompiled, 0);
    EXPECT_TRUE(first.m_lines.empty());
    EXPECT_EQ(reread.m_networks[1].m_lines, kSecondLines);
}

TEST(FbdRecord, NewUnitWritesItsTables)
{
    const std::vector<uint8_t> bytes = BytesOf(CFBDProgram());
    // Three comment flags of four bytes, the usage tables, and the network count, which is 0.
    ASSERT_EQ(bytes.size(), 12u + 60176u + 4u);
    // Reads one entry of one table: it skips the flags and the tables before it, four bytes an
    // entry, and puts the little-endian value together.
    const auto value = [&](std::size_t table, std::size_t number) {
        std::size_t at = 12;
        for (std::size_t t = 0; t < table; ++t)
            at += 4 * static_cast<std::size_t>(CFBDProgram::kUsageSizes[t]);
        at += 4 * number;
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(value(kUsageP, 63), 1);
    EXPECT_EQ(value(kUsageP, 62), 0);
    for (std::size_t i = 0; i < 900; ++i) {
        // The numbers from 11 to 99 are marked except 20, 30, 40, 50 and 60. So 10 and 20 stay
        // free, while 15, 70 and 90 are taken.
        const bool taken = i >= 11 && i <= 99 && !(i % 10 == 0 && i <= 60);
        EXPECT_EQ(value(kUsageI, i), taken ? 16843009 : 0) << i;
    }
}

// What a body of a version holds before its networks: the comment flags
// (the first and last set to `flag`), the six tables of 52 (all 7) and the
// usage tables (all `usage`).
void WriteHead(CByteWriter& out, int32_t version, int32_t flag, int32_t usage)
{
    if (version >= 51)
        for (int32_t value : {flag, 0, flag})
            out.WriteInt32(value);
    // Version 52 alone has this smaller block, 13888 values. The 7s would show up in the usage
    // checks if a reader took them over.
    if (version == 52)
        for (int32_t i = 0; i < 55552 / 4; ++i)
            out.WriteInt32(7);
    if (version >= 53)
        for (int32_t size : CFBDProgram::kUsageSizes)
            for (int32_t i = 0; i < size; ++i)
                out.WriteInt32(usage);
}

// A body as a file of an older version holds it: one network of one ADD
// box with a comment row, a wire-free contents record.
std::vector<uint8_t> OldBody(int32_t version, int32_t compiled, const std::vector<std::string>& lines)
{
    // The fields go out in file order, and each version test adds a field at its own place. Moving
    // a write would describe a file that never matches the reader.
    CByteWriter out;
    WriteHead(out, version, 1, 3);
    out.WriteInt32(1);
    if (version >= 50)
        out.WriteInt32(compiled);
    if (version >= 48) {
        out.WriteInt32(1);
        CFBDBlock::WriteRecordText(out, "note");
    }
    out.WriteInt32(1);
    std::unique_ptr<CFBDBlock> box = MakeBox(kAdd, "ADD D0 K1 D2");
    box->Save(out);
    // The leading zeros differ from the 1 the constructor gives, so GetOperandFlag(0) tells a
    // stored flag from a default one.
    if (version >= 49)
        for (int32_t flag : {0, 0, 0, 1, 0, 1, 1})
            out.WriteInt32(flag);
    // No wires.
    out.WriteInt32(0);
    if (version >= 50) {
        // The line count is written even for an uncompiled network; only the lines themselves
        // depend on the flag.
        out.WriteInt32(static_cast<int32_t>(lines.size()));
        if (compiled)
            for (const std::string& text : lines) {
                out.WriteInt32(kIlInstruction);  // kind before steps
                out.WriteInt32(5);
                CFBDBlock::WriteRecordText(out, text);
                out.WriteInt32(0);
            }
    }
    return out.TakeBytes();
}

TEST(FbdRecord, ReadsTheFieldsOfEachVersion)
{
    // The versions lie on both sides of each change in the layout, so a field read one version too
    // early or too late shifts what follows and fails the load.
    for (int32_t version : {47, 48, 49, 50, 51, 52, 53, 54}) {
        SCOPED_TRACE(version);
        CFBDProgram unit;
        ASSERT_TRUE(LoadsAt(version, OldBody(version, 1, {"LD X000", "ADD D0 K1 D2"}), unit));
        ASSERT_EQ(unit.m_networks.size(), 1u);
        const CFBDNetwork& network = unit.m_networks[0];
        EXPECT_EQ(network.m_comments.size(), version >= 48 ? 1u : 0u);
        ASSERT_EQ(network.m_blocks.size(), 1u);
        // Operands count from 0 after the instruction name: D0, K1, D2.
        EXPECT_EQ(network.m_blocks[0]->GetOperand(1), "K1");
        // Without stored flags the constructor's stand: every operand unset.
        EXPECT_EQ(network.m_blocks[0]->GetOperandFlag(0), version >= 49 ? 0 : 1);
        EXPECT_EQ(network.m_bCompiled, version >= 50 ? 1 : 0);
        if (version >= 50) {
            ASSERT_EQ(network.m_lines.size(), 2u);
            EXPECT_EQ(network.m_lines[1], (IlLine{5, kIlInstruction, "ADD D0 K1 D2", 0}));
        } else {
            EXPECT_TRUE(network.m_lines.empty());
        }
        EXPECT_EQ(unit.m_bShowComments, version >= 51 ? 1 : 0);
        EXPECT_EQ(unit.m_bBlockComments, version >= 51 ? 1 : 0);
        // Tables of 52 are dropped; from 53 they are the file's.
        EXPECT_EQ(unit.GetElementUsage(kUsageM, 5), version >= 53 ? 3 : 0);
        // A new unit already marks P63 with 1, so 1 here means that the file's tables were not
        // used.
        EXPECT_EQ(unit.GetElementUsage(kUsageP, 63), version >= 53 ? 3 : 1);
    }
}

TEST(FbdRecord, UncompiledNetworkKeepsItsLineCountOnly)
{
    // The flag is 0 but the count is 3, with no lines behind it. The reader must not look for
    // them, and must remember the 3, or the saved bytes would differ.
    const std::vector<uint8_t> bytes = OldBody(54, 0, {"a", "b", "c"});
    CFBDProgram unit;
    ASSERT_TRUE(LoadsAt(54, bytes, unit));
    EXPECT_TRUE(unit.m_networks[0].m_lines.empty());
    EXPECT_EQ(BytesOf(unit), bytes);
}

// --- Damaged bodies ----------------------------------------------------------

void ExpectRefused(const std::vector<uint8_t>& bytes, const char* what)
{
    CFBDProgram unit;
    CProjectFileVersionScope scope(kCurrentProjectFileVersion);
    CByteReader in(bytes);
    EXPECT_FALSE(unit.Load(in)) << what;
}

// The byte offset of the first network's block count in OldBody(54, ...).
constexpr std::size_t kTables = 12 + 60176;
// Past the network count and the compiled flag of the first network, four bytes each.
constexpr std::size_t kCommentCountAt = kTables + 4 + 4;
constexpr std::size_t kCommentTextAt = kCommentCountAt + 4;
// The text record is a four-byte length and the four bytes of "note".
constexpr std::size_t kBlockCountAt = kCommentTextAt + 4 + 4;
constexpr std::size_t kTypeAt = kBlockCountAt + 4;

// Overwrites four bytes in place, low byte first. The cast to unsigned makes the shifts of a
// negative value well defined, so -1 becomes four bytes of 0xFF.
void Put(std::vector<uint8_t>& bytes, std::size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

TEST(FbdRecord, RefusesTruncatedBodies)
{
    // Within the tables the cuts go in steps of 4099 bytes to keep the test quick. As that is not
    // a multiple of four, they also fall inside a value. After the tables each length is tried,
    // except the whole body.
    const std::vector<uint8_t> bytes = TwoNetworkBytes();
    // Past the tables every cut lands inside a record.
    for (std::size_t size = 0; size < bytes.size(); size += size < kTables ? 4099 : 1) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        CFBDProgram unit;
        CProjectFileVersionScope scope(kCurrentProjectFileVersion);
        CByteReader in(cut);
        EXPECT_FALSE(unit.Load(in)) << size;
    }
}

TEST(FbdRecord, RefusesDamagedCountsTextsTypesAndWires)
{
    const std::vector<uint8_t> good = OldBody(54, 1, {"LD X000"});
    // Negative and huge counts must be refused before anything is allocated or read for them.
    // INT32_MIN is the delicate one: taken as unsigned and multiplied by an even record size it
    // wraps to 0 in 32 bits, which would pass a simple check against the remaining bytes.
    for (const auto& [at, value, what] : std::vector<std::tuple<std::size_t, int32_t, const char*>>{
             {kTables, INT32_MIN, "network count 2^31"},
             {kTables, -1, "network count -1"},
             {kCommentCountAt, -1, "comment count -1"},
             {kCommentCountAt, INT32_MAX, "comment count"},
             {kCommentTextAt, 100, "text of 100 bytes"},
             {kCommentTextAt, -1, "text of -1 bytes"},
             {kBlockCountAt, INT32_MIN, "block count 2^31"},
             {kTypeAt, 51, "type id 51"},
             {kTypeAt, 69999, "type id 69999"},
         }) {
        // Each row damages a new copy, so a refusal comes from that one field.
        std::vector<uint8_t> bytes = good;
        Put(bytes, at, value);
        ExpectRefused(bytes, what);
    }

    // Wires: two boxes of one network, and one wire record at the end.
    const auto withWire = [](int32_t target, int32_t pin, int32_t source, bool twice) {
        CFBDProgram unit;
        CFBDNetwork& network = unit.m_networks.emplace_back();
        network.AddBlock(MakeBox(kAdd, "ADD D0 K1 D2"));
        network.AddBlock(MakeBox(kAdd, "ADD D4 K1 D6"));
        // Uncompiled, so no line records follow the line count and the last eight bytes are
        // exactly the two counts replaced below.
        network.m_bCompiled = 0;
        CByteWriter out;
        unit.Save(out);
        std::vector<uint8_t> bytes = out.TakeBytes();
        // The wire count sits before the line count, the last field.
        bytes.resize(bytes.size() - 8);
        CByteWriter wires;
        // The count agrees with the records that follow, so a refusal is due to the wire's values
        // and not to a short body.
        wires.WriteInt32(twice ? 2 : 1);
        for (int k = 0; k < (twice ? 2 : 1); ++k)
            for (int32_t value : {target, pin, source})
                wires.WriteInt32(value);
        // The line count cut off above is put back as 0.
        wires.WriteInt32(0);
        bytes.insert(bytes.end(), wires.Bytes().begin(), wires.Bytes().end());
        return bytes;
    };
    CFBDProgram linked;
    {
        CProjectFileVersionScope scope(kCurrentProjectFileVersion);
        // A valid wire first: from block 0 to pin 0 of block 1. It shows that the assembled bytes
        // load, without which the refusals below would prove nothing.
        const std::vector<uint8_t> bytes = withWire(1, 0, 0, false);
        CByteReader in(bytes);
        ASSERT_TRUE(linked.Load(in));
        EXPECT_EQ(linked.m_networks[0].m_blocks[1]->m_pInput, linked.m_networks[0].m_blocks[0].get());
    }
    // Indices start at 0, so with two blocks 2 is the first target out of range.
    ExpectRefused(withWire(2, 0, 0, false), "target past the blocks");
    ExpectRefused(withWire(1, 0, -1, false), "source -1");
    ExpectRefused(withWire(1, 7, 0, false), "pin 7");
    ExpectRefused(withWire(1, 1, 0, false), "a box has no second pin");
    // The first record links the pin, and the second, equal one must not overwrite that link.
    ExpectRefused(withWire(1, 0, 0, true), "a second wire into a linked pin");
}

} // namespace

namespace {

TEST(FbdRecord, EmptyNetworksOfEveryVersionFitTheirCount)
{
    // Zeros in the fields are an empty network, so each record has the least size. By the layout
    // in OldBody that is 8 bytes for 47 (block and wire counts), 12 for 48 with the comment count,
    // and 20 for 50 with the compiled flag and line count. A least size set too high would make
    // the reader refuse such files; here LoadsAt also fails if the size and the fields read
    // disagree.
    for (int32_t version : {47, 48, 50, 54}) {
        CByteWriter out;
        WriteHead(out, version, 0, 0);
        out.WriteInt32(3);
        for (int n = 0; n < 3; ++n)
            for (std::size_t field = 0; field < CFBDNetwork::LeastRecordSize(version) / 4; ++field)
                out.WriteInt32(0);
        CFBDProgram unit;
        EXPECT_TRUE(LoadsAt(version, out.Bytes(), unit)) << version;
        EXPECT_EQ(unit.m_networks.size(), 3u) << version;
    }
}

} // namespace
